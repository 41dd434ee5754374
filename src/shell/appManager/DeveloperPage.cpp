/*
 * Binds the panel's drawn parts, rebuilds the name field inside a new container, and routes the
 * two buttons' clicks to a store address or to closing the last pop menu. Required parts are
 * looked up in the initializer list, so a missing one throws before a listener is added or the
 * name field is moved. The click callbacks capture this, so their subscriptions are kept in a
 * member bag.
 */
#include "src/shell/appManager/DeveloperPage.h"

#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"
#include "src/persian/TextPutter.h"
#include "src/persian/UnicodeStatic.h"
#include "src/shell/popForm/PopMenu.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/UrlOpener.h"

#include <stdexcept>

namespace app {

namespace {

    // Turns a null lookup into an exception, which lets the constructor body use the required
    // pointers unchecked.
    template <typename T> std::shared_ptr<T> required(std::string_view name, rt::DisplayObjectContainer* page)
    {
        auto part = Obj::get<T>(name, page);
        if (!part)
            throw std::runtime_error("The developer page needs its part " + std::string(name) + ".");
        return part;
    }

}

DeveloperPage::DeveloperPage()
    : m_storeMC(required<rt::MovieClip>("store_mc", this))
    , m_closeMC(required<rt::MovieClip>("close_mc", this))
    , m_appNameTF(required<rt::TextField>("app_name_txt", this))
    , m_versionTF(Obj::get<rt::TextField>("version_txt", this))
{
    for (auto const& button : { m_storeMC, m_closeMC })
        button->setButtonMode(true);
    m_subscriptions.add(
        m_storeMC->addEventListener(rt::EventType::Click, [this](rt::Event&) { openTheStore(); }));
    m_subscriptions.add(
        m_closeMC->addEventListener(rt::EventType::Click, [this](rt::Event&) { justClosePopMenu(); }));
    placeName();
    // The version field is looked up without the throwing helper, so it may be null.
    if (m_versionTF)
        m_versionTF->setText(DevicePrefrence::appVersion());
}

void DeveloperPage::placeName()
{
    // Parent and child index are read before the removal, so the container can take the field's
    // exact place in the stacking order.
    auto* holder = m_appNameTF->parent();
    m_appNameContainerMC = std::make_shared<rt::MovieClip>();
    m_appNameContainerMC->setPosition({ m_appNameTF->x(), m_appNameTF->y() });
    auto index = holder->childIndex(*m_appNameTF);
    holder->removeChild(*m_appNameTF);
    // The container now carries the offset: a field at (40, 10) becomes a container at (40, 10)
    // holding the field at (0, 0).
    m_appNameTF->setPosition({ 0, 0 });
    m_appNameContainerMC->addChild(m_appNameTF);
    holder->addChildAt(m_appNameContainerMC, index);
    auto name = DevicePrefrence::appName();
    if (StringFunctions::isPersian(name))
        name = UnicodeStatic::convert(name);
    TextPutter::OnButton(
        *m_appNameTF, name, { .arabic = false, .replaceWithBitmap = true, .useCash = false });
}

void DeveloperPage::openTheStore()
{
    std::string address;
    if (DevicePrefrence::isIOS())
        address = DevicePrefrence::downloadLink_iOS();
    else {
        // The first non-empty address wins, in this order: if the first is empty and the other two
        // are set, the second is opened.
        for (auto const& candidate : { DevicePrefrence::downloadLink_playStore(),
                 DevicePrefrence::downloadLink_cafeBazar(), DevicePrefrence::downloadLink_myketStore() }) {
            if (!candidate.empty()) {
                address = candidate;
                break;
            }
        }
    }
    if (address.empty())
        return;
    if (auto opened = AppContext::current().urlOpener().open(address); !opened)
        rt::trace("DeveloperPage: the store page did not open:", opened.error());
}

void DeveloperPage::justClosePopMenu() { PopMenu::closeLast(); }

}
