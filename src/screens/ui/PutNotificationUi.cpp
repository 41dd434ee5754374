/*
 * Runs an alert form whose entries live in one NotificationForm for the run, so they outlast the
 * page object. setUp wires the buttons, creates the lookup choices and the sender, then builds
 * text boxes whose handlers write straight into that form. A tap on send runs problem() on the
 * form and either shows its notice or builds a request from the same form and hands it to
 * FormSend. Leaving the stage cancels the lookups and the sending and drops the page's listeners.
 */
#include "src/screens/ui/PutNotificationUi.h"

#include "src/client/webservice/restServices/PutNotification.h"
#include "src/host/AppContext.h"
#include "src/screens/components/EmailValidation.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/screens/support/LookupChoices.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/shell/appManager/TitleText.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <cmath>

namespace app {

namespace {

    // -1 marks an unset price and gives an empty box; 0 is an ordinary value and gives "0".
    std::string numberText(std::int32_t value) { return value == -1 ? std::string() : std::to_string(value); }

    std::string reported(rt::Event& event) { return static_cast<ThumbnailEvent&>(event).url().toText(); }

}

NotificationForm& PutNotificationUi::form() { return AppContext::current().facadeState<NotificationForm>(); }

std::shared_ptr<PutNotificationRequest> PutNotificationUi::notificationRequest(bool secondPriceShown)
{
    auto const& f = form();
    auto request = std::make_shared<PutNotificationRequest>();
    request->a1 = f.locationEstate;
    request->a2 = f.kindId;
    request->a3 = f.caseId;
    request->a4 = f.price;
    request->a5 = f.mobile;
    request->a6 = f.email;
    // A second price typed earlier stays in the form after its box is hidden, so it is masked
    // here: with price2 at 500 and the pair hidden, a7 goes out as -1.
    request->a7 = secondPriceShown ? f.price2 : -1;
    return request;
}

std::optional<std::string> PutNotificationUi::problem()
{
    auto const& f = form();
    // Emptiness is tested first, so a blank mobile number or e-mail gets the incomplete notice and
    // not a format one. Kind, case and price are not required; each can go out as -1.
    if (f.locationEstate.empty() || f.mobile.empty() || f.email.empty())
        return FormNotices::incomplete;
    if (!FormNotices::isMobileNumber(f.mobile))
        return FormNotices::badMobile;
    // boxNumber turns unreadable text into 0, which looks like a real price, so only this flag
    // tells the two apart.
    if (f.priceIsInvalid)
        return FormNotices::badPrice;
    if (!EmailValidation::check(std::string_view(f.email)))
        return FormNotices::badEmail;
    return std::nullopt;
}

PutNotificationUi::PutNotificationUi() { findParts(); }

PutNotificationUi::~PutNotificationUi() = default;

void PutNotificationUi::findParts()
{
    m_kindText = Obj::get<TitleText>("kindText_mc", this);
    m_caseText = Obj::get<TitleText>("caseText_mc", this);
    m_priceBox = Obj::get("priceBox_mc", this);
    m_pricePair = Obj::get("priceBoxCseId3_mc", this);
    m_preLoader = Obj::get("preLoader_mc", this);
}

void PutNotificationUi::setUp(PageData const&)
{
    // 1.
    m_leaving = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); });
    // 2.
    for (auto const* name : { "kind_mc", "kindText_mc" })
        m_pageListeners.add(
            Obj::setButton(Obj::get(name, this).get(), this, &PutNotificationUi::openKindPicker));
    for (auto const* name : { "case_mc", "caseText_mc" })
        m_pageListeners.add(
            Obj::setButton(Obj::get(name, this).get(), this, &PutNotificationUi::openCasePicker));
    m_pageListeners.add(
        Obj::setButton(Obj::get("search_mc", this).get(), this, &PutNotificationUi::onSendTap));
    // 3.
    LookupChoices::Handlers handlers {
        .kindChosen =
            [this](LookupChoices::Choice const& choice, LookupChoices::Origin origin) {
                form().kindId = choice.id;
                form().kindTitle = choice.title;
                // Only a choice the user picked switches the price boxes; one with another origin
                // just updates the id and title.
                if (origin == LookupChoices::Origin::Picked)
                    showPricePair(choice.id == mortgageAndRentKind);
                showChoices();
            },
        .caseChosen =
            [this](LookupChoices::Choice const& choice, LookupChoices::Origin) {
                form().caseId = choice.id;
                form().caseTitle = choice.title;
                showChoices();
            },
    };
    m_choices = std::make_shared<LookupChoices>(
        std::move(handlers), LookupChoices::Options { .preLoader = m_preLoader });
    m_send = std::make_shared<FormSend<PutNotification>>();
    m_choices->load();
    // 4. to 6.
    makeTextBoxes();
    showChoices();
    // Each visit starts with the single price box, whatever kind the form still holds.
    showPricePair(false);
}

void PutNotificationUi::makeTextBoxes()
{
    auto const& f = form();
    // Creates one text box and routes its reported text to onText. A missing clip or box is
    // skipped without stopping the rest, and m_boxes keeps a reference to each box created.
    auto bind = [this](rt::DisplayObjectContainer const* in, char const* name, TextBoxOptions options,
                    auto onText) {
        auto clip = Obj::get<rt::MovieClip>(name, in);
        if (!clip)
            return;
        auto box = TextBox::create(*clip, std::move(options));
        if (!box)
            return;
        m_pageListeners.add(box->addEventListener(
            ThumbnailEvent::THUMB_CLICKED, [onText](rt::Event& event) { onText(reported(event)); }));
        m_boxes.push_back(std::move(box));
    };
    // The prompt is only handed to the box as its value; the form's region stays empty, so
    // problem() can still report it as missing.
    bind(this, "location_mc",
        { .value = f.locationEstate.empty() ? locationDefualtView : f.locationEstate,
            .clearAfterClicked = true },
        [](std::string const& text) { form().locationEstate = text; });
    TextBoxOptions const price {
        .value = numberText(f.price), .softKeyFormat = "number", .priceMode = true, .convertArabic = false
    };
    // Price and flag change together: "250.9" stores 250, "abc" stores 0 and sets the flag, and an
    // empty text stores -1 and clears it.
    auto onFirstPrice = [](std::string const& text) {
        form().price = SearchEstateFristPage::boxNumber(text);
        form().priceIsInvalid = !text.empty() && std::isnan(rt::toNumber(text));
    };
    auto const* single = dynamic_cast<rt::DisplayObjectContainer const*>(m_priceBox.get());
    auto const* pair = dynamic_cast<rt::DisplayObjectContainer const*>(m_pricePair.get());
    // Both layouts contain a price_mc and both write form().price, so the last edit counts
    // whichever layout is visible.
    bind(single, "price_mc", price, onFirstPrice);
    bind(pair, "price_mc", price, onFirstPrice);
    auto secondPrice = price;
    secondPrice.value = numberText(f.price2);
    bind(pair, "price2_mc", secondPrice,
        [](std::string const& text) { form().price2 = SearchEstateFristPage::boxNumber(text); });
    bind(this, "mobile_mc", { .value = f.mobile, .softKeyFormat = "number" },
        [](std::string const& text) { form().mobile = text; });
    bind(this, "email_mc", { .value = f.email, .softKeyFormat = "email" },
        [](std::string const& text) { form().email = text; });
}

void PutNotificationUi::showChoices()
{
    if (m_kindText)
        m_kindText->setUp(form().kindTitle);
    if (m_caseText)
        m_caseText->setUp(form().caseTitle);
}

void PutNotificationUi::showPricePair(bool pair)
{
    if (m_priceBox)
        m_priceBox->setVisible(!pair);
    if (m_pricePair)
        m_pricePair->setVisible(pair);
}

// The pair's own visibility is the state, so there is no separate flag to keep in step; a missing
// pair counts as not shown.
bool PutNotificationUi::showsPricePair() const { return m_pricePair && m_pricePair->isVisible(); }

std::shared_ptr<PutNotification> PutNotificationUi::sendCaller() const
{
    return m_send ? m_send->caller() : nullptr;
}

void PutNotificationUi::openKindPicker(rt::Event&) { m_choices->openKindPicker(); }

void PutNotificationUi::openCasePicker(rt::Event&) { m_choices->openCasePicker(); }

void PutNotificationUi::onSendTap(rt::Event&)
{
    if (auto notice = problem()) {
        ui::Hints::show(*notice);
        return;
    }
    m_send->send(notificationRequest(showsPricePair()));
}

// m_leaving is not in the bag cleared here, so the subscription whose handler is running is not
// dropped during its own call.
void PutNotificationUi::unLoad()
{
    if (m_choices)
        m_choices->cansel();
    if (m_send)
        m_send->cansel();
    m_pageListeners.clear();
}

}
