#pragma once

#include "src/client/webservice/types/PutInquiryRequst.h"
#include "src/screens/support/FormSend.h"
#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Event;
}

namespace app {

class GetInquiryType;
class PutInquiry;
class RestZorvEvent;
class TextBox;
class TitleText;

// What the inquiry form holds for the run.
struct InquiryForm {
    // The chosen inquiry type (IdInquiry); -1: none.
    double InquiryListNum = -1;
    std::string Inquiry_TextStr {};
    std::string mobileStr {};
    std::string emailStr {};
};

// The inquiry form: a type from the service's list, a text, a mobile number and an e-mail
// address, sent to the service.
class PutInquiryUi : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* typePickerTitle = "نوع استعلام";

    static InquiryForm& form();
    static std::shared_ptr<PutInquiryRequst> inquiryRequest();
    // The notice of the first check the form fails, none when it may be sent.
    static std::optional<std::string> problem();

    PutInquiryUi();
    ~PutInquiryUi() override;

    void setUp(PageData const& page) override;

    std::shared_ptr<GetInquiryType> const& typeCaller() const { return m_typeCaller; }
    std::shared_ptr<PutInquiry> sendCaller() const;

private:
    void findParts();
    void loadTypes();
    void makeTextBoxes();
    void typesArrived(RestZorvEvent&);
    void typesFailed(RestZorvEvent&);
    void showType(std::string const& title);
    void openTypePicker(rt::Event&);
    void onSendTap(rt::Event&);
    void unLoad();

    std::shared_ptr<TitleText> m_typeText;
    std::shared_ptr<rt::DisplayObject> m_preLoader;

    std::shared_ptr<GetInquiryType> m_typeCaller;
    std::shared_ptr<FormSend<PutInquiry>> m_send;
    std::vector<std::shared_ptr<TextBox>> m_boxes;

    rt::SubscriptionBag m_typeListeners;
    rt::SubscriptionBag m_pageListeners;
    rt::Subscription m_leaving;
};

}
