/*
 * Runs an inquiry form whose values live in the app's state, so they outlast the page. setUp()
 * wires the buttons, loads the inquiry types and binds the text boxes; typing and picking write
 * straight into form(). A tap on send checks those values with problem() and passes a copy of them
 * to the sender. Removal from the stage calls unLoad(), which cancels what is pending and drops
 * the listeners.
 */
#include "src/screens/ui/PutInquiryUi.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetInquiryType.h"
#include "src/client/webservice/restServices/PutInquiry.h"
#include "src/host/AppContext.h"
#include "src/screens/components/EmailValidation.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/popForm/Hints.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

namespace app {

InquiryForm& PutInquiryUi::form() { return AppContext::current().facadeState<InquiryForm>(); }

// Builds a new request from copies, so typing after a send does not alter the request already
// handed over.
std::shared_ptr<PutInquiryRequst> PutInquiryUi::inquiryRequest()
{
    auto const& f = form();
    auto request = std::make_shared<PutInquiryRequst>();
    request->a1 = f.InquiryListNum;
    request->a2 = f.emailStr;
    request->a3 = f.mobileStr;
    request->a4 = f.Inquiry_TextStr;
    return request;
}

// Returns the first problem found, or nothing. Gaps are checked before formats, so an empty mobile
// number gives the incomplete notice, not the bad number one; -1 stands for no type chosen.
std::optional<std::string> PutInquiryUi::problem()
{
    auto const& f = form();
    if (f.InquiryListNum == -1 || f.Inquiry_TextStr.empty() || f.mobileStr.empty() || f.emailStr.empty())
        return FormNotices::incomplete;
    if (!FormNotices::isMobileNumber(f.mobileStr))
        return FormNotices::badMobile;
    if (!EmailValidation::check(std::string_view(f.emailStr)))
        return FormNotices::badEmail;
    return std::nullopt;
}

PutInquiryUi::PutInquiryUi() { findParts(); }

PutInquiryUi::~PutInquiryUi() = default;

void PutInquiryUi::findParts()
{
    m_typeText = Obj::get<TitleText>("Inquiry_list_mc", this);
    m_preLoader = Obj::get("preLoader_mc", this);
}

// m_leaving is kept apart from m_pageListeners because unLoad() clears that bag while the leaving
// listener is still running.
void PutInquiryUi::setUp(PageData const&)
{
    // 1.
    m_leaving = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); });
    // 2.
    m_pageListeners.add(Obj::setButton(Obj::get("submit_mc", this).get(), this, &PutInquiryUi::onSendTap));
    for (auto const* name : { "Inquiry_list_mc", "Inquiry_list2_mc" })
        m_pageListeners.add(Obj::setButton(Obj::get(name, this).get(), this, &PutInquiryUi::openTypePicker));
    m_send = std::make_shared<FormSend<PutInquiry>>();
    // 3. and 4.
    loadTypes();
    makeTextBoxes();
}

void PutInquiryUi::loadTypes()
{
    m_typeCaller = std::make_shared<GetInquiryType>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true });
    m_typeListeners.add(
        m_typeCaller->addEventListener(RestZorvEvent::SERVER_RESULT, this, &PutInquiryUi::typesArrived));
    for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
        m_typeListeners.add(m_typeCaller->addEventListener(type, this, &PutInquiryUi::typesFailed));
    // Comes after the listeners are added, so an answer given during load() is not missed.
    m_typeCaller->load();
}

void PutInquiryUi::makeTextBoxes()
{
    auto const& f = form();
    // Ties a box to one field of the form through a member pointer, so the three boxes share this
    // code. A clip that is missing is skipped. The starting value comes from form(), which brings
    // earlier text back when the page is opened again.
    auto bind = [this](char const* name, TextBoxOptions options, std::string InquiryForm::*field) {
        auto clip = Obj::get<rt::MovieClip>(name, this);
        auto box = clip ? TextBox::create(*clip, std::move(options)) : nullptr;
        if (!box)
            return;
        m_pageListeners.add(box->addEventListener(ThumbnailEvent::THUMB_CLICKED, [field](rt::Event& event) {
            form().*field = static_cast<ThumbnailEvent&>(event).url().toText();
        }));
        m_boxes.push_back(std::move(box));
    };
    bind("Inquiry_Text_mc", { .value = f.Inquiry_TextStr }, &InquiryForm::Inquiry_TextStr);
    bind("mobile_mc", { .value = f.mobileStr, .softKeyFormat = "number" }, &InquiryForm::mobileStr);
    bind("email_mc", { .value = f.emailStr, .softKeyFormat = "email" }, &InquiryForm::emailStr);
}

void PutInquiryUi::typesArrived(RestZorvEvent&)
{
    // An empty list changes nothing.
    if (m_typeCaller->data->empty())
        return;
    if (m_preLoader)
        m_preLoader->setVisible(false);
    // The first type becomes both the stored choice and the title shown, so the two agree without
    // a pick.
    auto const& first = m_typeCaller->data->front();
    form().InquiryListNum = first->IdInquiry;
    showType(first->NamedInquiry.value_or(""));
}

void PutInquiryUi::typesFailed(RestZorvEvent&) { ui::Hints::noInternet(); }

void PutInquiryUi::showType(std::string const& title)
{
    if (m_typeText)
        m_typeText->setUp(title);
}

// Does nothing until types have arrived. Each button carries its type's IdInquiry as id, which the
// answer hands back to be stored. The page is held weakly, so an answer after it is gone changes
// neither the form nor the title.
void PutInquiryUi::openTypePicker(rt::Event&)
{
    if (!m_typeCaller || m_typeCaller->data->empty())
        return;
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *m_typeCaller->data)
        buttons.push_back(std::make_shared<PopButtonData>(entry->NamedInquiry.value_or(""),
            PopButtonOptions { .buttonFrame = 2, .id = rt::Value(entry->IdInquiry) }));
    Hints::selector(typePickerTitle, "", buttons, [weak = weak_from_this()](PopMenuEvent& answer) {
        auto page = std::static_pointer_cast<PutInquiryUi>(weak.lock());
        if (!page)
            return;
        form().InquiryListNum = answer.buttonID.toNumber();
        page->showType(answer.buttonTitle);
    });
}

std::shared_ptr<PutInquiry> PutInquiryUi::sendCaller() const { return m_send ? m_send->caller() : nullptr; }

void PutInquiryUi::onSendTap(rt::Event&)
{
    if (auto notice = problem()) {
        ui::Hints::show(*notice);
        return;
    }
    m_send->send(inquiryRequest());
}

// The type listeners are dropped before the caller is cancelled, so a late result cannot reach the
// page.
void PutInquiryUi::unLoad()
{
    m_typeListeners.clear();
    if (m_typeCaller)
        m_typeCaller->cansel();
    if (m_send)
        m_send->cansel();
    m_pageListeners.clear();
}

}
