/*
 * Checks phone numbers and shows how a form's send ended, replacing the wait notice with the
 * success or failure text.
 */
#include "src/screens/support/FormNotices.h"

#include "src/screens/components/ErrorManager.h"
#include "src/screens/ui/Hints.h"

#include "platform/core/Number.h"
#include "platform/core/Utf8.h"

#include <cmath>

namespace app {

bool FormNotices::isMobileNumber(std::string const& text)
{
    if (text.empty() || std::isnan(rt::toNumber(text)))
        return false;
    // Length is counted in code points, not bytes, and both limits are inclusive.
    auto const length = rt::Utf8::countCodePoints(text);
    return length >= ErrorManager::shortestPhone && length <= ErrorManager::longestPhone;
}

void FormNotices::showOutcome(bool accepted)
{
    ui::Hints::hide();
    if (accepted)
        ui::Hints::show(sent, { .delyTime = sentNoticeMs });
    else
        ui::Hints::show(notSent);
}

}
