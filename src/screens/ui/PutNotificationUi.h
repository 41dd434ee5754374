#pragma once

#include "src/client/webservice/types/PutNotificationRequest.h"
#include "src/screens/support/FormSend.h"
#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Event;
}

namespace app {

class LookupChoices;
class PutNotification;
class TextBox;
class TitleText;

// What the alert form holds for the run.
struct NotificationForm {
    std::string kindTitle {};
    std::int32_t kindId = -1;
    std::string caseTitle {};
    std::int32_t caseId = -1;
    std::string locationEstate {};
    std::int32_t price = -1;
    std::int32_t price2 = -1;
    std::string mobile {};
    std::string email {};
    // The last first-price text did not read as a number.
    bool priceIsInvalid = false;
};

// The search-alert form: region, deal kind, property type, a price (a mortgage and a rent for
// mortgage and rent), a mobile number and an e-mail address, sent to the service, which then
// writes when a matching listing comes in.
class PutNotificationUi : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* locationDefualtView = "استان، شهر، محله...";
    // The deal kind whose price is a mortgage and a rent.
    static constexpr std::int32_t mortgageAndRentKind = 3;

    static NotificationForm& form();
    // The alert of the form; the second price counts only while its box shows.
    static std::shared_ptr<PutNotificationRequest> notificationRequest(bool secondPriceShown);
    // The notice of the first check the form fails, none when it may be sent.
    static std::optional<std::string> problem();

    PutNotificationUi();
    ~PutNotificationUi() override;

    void setUp(PageData const& page) override;

    bool showsPricePair() const;
    std::shared_ptr<PutNotification> sendCaller() const;

private:
    void findParts();
    void makeTextBoxes();
    void showChoices();
    void showPricePair(bool pair);
    void onSendTap(rt::Event&);
    void openKindPicker(rt::Event&);
    void openCasePicker(rt::Event&);
    void unLoad();

    std::shared_ptr<TitleText> m_kindText;
    std::shared_ptr<TitleText> m_caseText;
    std::shared_ptr<rt::DisplayObject> m_priceBox;
    std::shared_ptr<rt::DisplayObject> m_pricePair;
    std::shared_ptr<rt::DisplayObject> m_preLoader;

    std::shared_ptr<LookupChoices> m_choices;
    std::shared_ptr<FormSend<PutNotification>> m_send;
    std::vector<std::shared_ptr<TextBox>> m_boxes;

    rt::SubscriptionBag m_pageListeners;
    rt::Subscription m_leaving;
};

}
