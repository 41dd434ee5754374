/*
 * Keeps the advisor switch and user name in named string stores and the password in a protected
 * store. The named stores are set up afresh for each call, while the protected store is opened on
 * first use and then shared through the current AppContext. If it cannot be opened, reading the
 * password gives empty text and writing it returns false.
 */
#include "src/screens/support/AdvisorAccount.h"

#include "src/host/AppContext.h"
#include "src/toolkit/save/MultiSaveString.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"
#include "platform/io/ProtectedStore.h"

#include <memory>

namespace app {

namespace {

    constexpr char const* advisorStore = "moshaver";
    constexpr char const* userNameStore = "username";
    constexpr char const* passwordEntry = "password";

    struct ProtectedState {
        std::unique_ptr<rt::ProtectedStore> store;
        bool tried = false;
    };

    rt::ProtectedStore* protectedStore()
    {
        auto& state = AppContext::current().facadeState<ProtectedState>();
        if (!state.tried) {
            // Marked before opening, so a failed open is traced once and not tried again while
            // this state lives; later calls get null.
            state.tried = true;
            auto folder = AppContext::current().roots().folder(rt::FileRoot::Storage)
                / AdvisorAccount::protectedFolder;
            auto opened = rt::ProtectedStore::open(folder);
            if (opened)
                state.store = std::move(opened.value());
            else
                rt::trace("The protected store does not open:", opened.error().message);
        }
        return state.store.get();
    }

    MultiSaveString named(std::string_view name)
    {
        MultiSaveString store;
        store.setup(name);
        return store;
    }

}

// Anything but the exact text "true" reads as not an advisor.
bool AdvisorAccount::isAdvisor() { return named(advisorStore).value() == "true"; }

void AdvisorAccount::setAdvisor(bool advisor) { named(advisorStore).setValue(advisor ? "true" : "false"); }

std::string AdvisorAccount::userName() { return named(userNameStore).value(); }

void AdvisorAccount::setUserName(std::string_view name) { named(userNameStore).setValue(name); }

std::string AdvisorAccount::password()
{
    auto* store = protectedStore();
    // The type check turns an entry that is not text into the empty password instead of converting
    // it.
    if (!store || !store->get(passwordEntry).isText())
        return {};
    return store->get(passwordEntry).toText();
}

bool AdvisorAccount::setPassword(std::string_view password)
{
    auto* store = protectedStore();
    if (!store)
        return false;
    // Removing the entry makes a cleared password read the same as one never set.
    auto written = password.empty() ? store->remove(passwordEntry)
                                    : store->set(passwordEntry, rt::Value(std::string(password)));
    if (!written)
        rt::trace("The protected store could not keep the password:", written.error().message);
    return bool(written);
}

}
