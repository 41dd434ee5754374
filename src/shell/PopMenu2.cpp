/*
 * Forwards static calls to the one dialog registered in the current AppContext, with no growth of
 * its own. popUp and popDispatcher throw if the layout has none; close then does nothing and
 * isOpen is false.
 */
#include "src/shell/PopMenu2.h"

#include "src/host/AppContext.h"

#include <stdexcept>

namespace app {

namespace {

    struct Second {
        PopMenu2* me = nullptr;
    };

    Second& second() { return AppContext::current().facadeState<Second>(); }

    PopMenu2& me()
    {
        if (!second().me)
            throw std::logic_error("The main layout has no PopMenu2.");
        return *second().me;
    }

}

PopMenu2::PopMenu2() { second().me = this; }

PopMenu2::~PopMenu2()
{
    // A later PopMenu2 may have taken the entry, so only its own registration is removed.
    if (AppContext::exists() && second().me == this)
        second().me = nullptr;
}

void PopMenu2::popUp(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
    double closeAfterMs, Callback callback)
{
    me().popUp2(title, type, std::move(content), closeAfterMs, std::move(callback));
}

PopMenuDispatcher& PopMenu2::popDispatcher() { return me().PopMenu::popDispatcher(); }

void PopMenu2::close()
{
    if (second().me)
        me().PopMenu::close();
}

// The order of the tests matters: second() needs a context and me() throws without an instance.
bool PopMenu2::isOpen() { return AppContext::exists() && second().me && me().isShown(); }

}
