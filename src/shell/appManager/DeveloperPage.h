#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <memory>

namespace app {

// The about-the-app panel shown in a dialog: the app's name, its version and a button that
// opens the app's page in a store. Its drawn parts: store_mc, close_mc and app_name_txt
// (required) and version_txt.
class DeveloperPage : public rt::MovieClip {
public:
    static constexpr char const* className = "appManager.DeveloperPage";

    // Throws std::runtime_error naming a required part that is missing.
    DeveloperPage();

    std::shared_ptr<rt::MovieClip> const& storeMC() const { return m_storeMC; }
    std::shared_ptr<rt::MovieClip> const& closeMC() const { return m_closeMC; }
    std::shared_ptr<rt::TextField> const& appNameTF() const { return m_appNameTF; }
    std::shared_ptr<rt::MovieClip> const& appNameContainerMC() const { return m_appNameContainerMC; }
    std::shared_ptr<rt::TextField> const& versionTF() const { return m_versionTF; }

protected:
    // Opens the app's page in the store of this system, when its address is known.
    virtual void openTheStore();
    virtual void justClosePopMenu();

private:
    void placeName();

    std::shared_ptr<rt::MovieClip> m_storeMC;
    std::shared_ptr<rt::MovieClip> m_closeMC;
    std::shared_ptr<rt::TextField> m_appNameTF;
    std::shared_ptr<rt::MovieClip> m_appNameContainerMC;
    std::shared_ptr<rt::TextField> m_versionTF;
    rt::SubscriptionBag m_subscriptions;
};

}
