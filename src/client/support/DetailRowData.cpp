#include "src/client/support/DetailRowData.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/LinkData.h"

#include "platform/device/UrlOpener.h"

#include <memory>

namespace app {

std::optional<std::string> DetailRowData::telURL(std::string_view value)
{
    bool const isInternational = value.find_first_of("+0123456789") != std::string_view::npos
        && value[value.find_first_of("+0123456789")] == '+';
    std::string digits;
    for (char const c : value) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    if (digits.empty())
        return std::nullopt;
    return std::string(isInternational ? "tel:+" : "tel:") + digits;
}

bool DetailRowData::dial(LinkData const& row)
{
    auto const data = std::dynamic_pointer_cast<DetailRowData>(row.dynamicData);
    if (!data || !data->call)
        return false;
    auto const url = telURL(row.id);
    if (!url)
        return false;
    return AppContext::current().urlOpener().open(*url).isOk();
}

std::vector<rt::RecordField> DetailRowData::recordFields()
{
    using R = DetailRowData;
    return {
        rt::field("price", &R::price),
        rt::field("call", &R::call),
        rt::field("IdKindRequest", &R::IdKindRequest),
    };
}

}
