/*
 * Walks the listing form from end to end by taps, typing, pickers, photos and a map marker, then
 * reads the sent listing back and compares it with what was entered. The fixture's helpers fill
 * the steps, send the form and take the new listing's code from the success notice; that code then
 * finds or identifies the listing on the details page. The cases cover a private sender, an
 * advisor whose first try is refused, and failed sendings that keep the draft. They run once per
 * parameter value, which also selects the stored pictures for the screen comparisons.
 */
#include "tests/journeys/JourneyRun.h"

#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/client/webservice/types/GetFileInformationResult.h"
#include "src/screens/components/ComboBoxSender.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/GallaryListItemList.h"
#include "src/screens/ui/ImageZorv.h"
#include "src/screens/ui/PutCaseForm1.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/backend/headless/HeadlessWebView.h"
#include "platform/core/Number.h"
#include "platform/device/GeoPosition.h"
#include "platform/display/BitmapData.h"
#include "platform/render/BitmapCodec.h"

#include "tests/support/EscapedReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app::test {

namespace {

    // The service has to know this account: the advisor's listing is expected to come back with
    // its agency's name, which the form is never given.
    constexpr char const* advisorUser = "moshaver1";
    constexpr char const* advisorPassword = "zorvane1403";
    // send() skips this notice while it waits. It must match the app's wording exactly, or the
    // waiting notice would be taken for the service's answer.
    std::string const pleaseWait = "لطفا منتظر بمانید";

    // Where the phone says it is, and where the finger then drags the marker.
    constexpr rt::GeoPosition devicePosition { .latitude = 32.6402, .longitude = 51.6611 };
    // Differs from the device's position in both coordinates, so a listing that kept 32.6402
    // instead of 32.6437 shows that the drag was lost.
    constexpr double markerLatitude = 32.6437;
    constexpr double markerLongitude = 51.6658;

    // A photo of two colours, the top half blue and the bottom half orange: a turn shows.
    rt::Bytes photoBytes(int width, int height)
    {
        auto photo = rt::BitmapData::create(width, height, { .transparent = false }).value();
        // Integer halves: with a height of 48, rows 0 to 23 are blue and rows 24 to 47 orange.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                photo->setPixel(x, y, y < height / 2 ? 0x1F5E78 : 0xF28C28);
        }
        return *rt::BitmapCodec::encodeJpeg(*photo, 90);
    }

    std::string lowerCase(std::string text)
    {
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char can give for bytes outside ASCII.
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    }

    class SubmissionJourney : public JourneyRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // From home to the wizard, once its option lists have answered.
        std::shared_ptr<PutCaseForm1> openWizard()
        {
            tap("page_2");
            EXPECT_TRUE(reachPage("page_2"));
            auto wizard = page<PutCaseForm1>();
            // GoogleTest's ASSERT macros return without a value, so a helper that returns a
            // pointer uses EXPECT and hands back null; callers assert on the result.
            EXPECT_TRUE(wizard);
            if (!wizard)
                return nullptr;
            // Waits until every option list of the wizard has entries, since pick() would
            // otherwise open a list with nothing to choose. If the wait runs out, the failure is
            // recorded but the wizard is still returned.
            EXPECT_TRUE(hand().waitUntil([&wizard] {
                return std::ranges::all_of(Obj::findAllClass<ComboBoxSender>(wizard.get()),
                    [](auto const& list) { return list->offersList(); });
            }));
            return wizard;
        }
        // Taps next or previous until the step of that number shows.
        void goToStep(PutCaseForm1& wizard, int n)
        {
            // The direction is decided anew before each tap: from step 3 to step 1 it taps prev_mc
            // twice. The bound is enough for the longest way, stepCount - 1 taps, and ends the
            // loop if a step refuses to change.
            for (int taps = 0; wizard.currentStep() != n && taps < PutCaseForm1::stepCount; ++taps)
                tap(wizard.currentStep() < n ? "next_mc" : "prev_mc");
            ASSERT_EQ(wizard.currentStep(), n);
        }
        // Drags the step at its left margin (clear of the fields) until the clip can be tapped.
        void reveal(PutCaseForm1& wizard, std::string_view path)
        {
            // A taller screen gives the steps its extra height.
            auto const room = PutCaseForm1::stepHeight + std::max(0.0, StageManager::stageDelta().height);
            // Takes a height measured from the top of the step and turns it into a screen point,
            // going from the wizard's coordinates through the stage's. The x of 12 is the left
            // margin that keeps the finger off the fields.
            auto at = [this, &wizard](double y) {
                return hand().stageToScreen(wizard.localToGlobal({ 12, PutCaseForm1::stepTop + y }));
            };
            for (int drags = 0; drags < 8; ++drags) {
                // Looked up again on each round, because the drag before has moved it. A field
                // that isn't found, or is still out of reach after eight drags, is not reported
                // here; the caller's own tap or typing has to deal with it.
                auto field = hand().find(path);
                if (!field || hand().aimAt(*field))
                    return;
                // Compares the field's top edge with the middle of the step, both in global
                // coordinates.
                bool const below = field->localToGlobal({ 0, 0 }).y
                    > wizard.localToGlobal({ 0, PutCaseForm1::stepTop + room / 2 }).y;
                // Both directions move by 45% of the room. With a room of 400, a field below is
                // brought up by dragging from 300 to 120, and one above is brought down by
                // dragging from 100 to 280.
                double const from = below ? room * 0.75 : room * 0.25;
                double const to = below ? room * 0.3 : room * 0.7;
                hand().drag(at(from), at(to));
                hand().wait(60);
            }
        }
        void typeInStep(PutCaseForm1& wizard, std::string_view field, std::string const& text)
        {
            reveal(wizard, field);
            typeInto(field, text);
        }
        void pick(PutCaseForm1& wizard, std::string_view field, std::string const& entry)
        {
            // The field must be within reach before the tap that opens its list, and the list must
            // be open before choose() can find the entry.
            reveal(wizard, field);
            tap(field);
            choose(entry);
        }

        // A photo from the camera or the library stand-in; the editor opens on it.
        void addPhoto(std::string_view button, rt::Bytes photo)
        {
            auto& device = m_backend->device();
            // The bytes are queued before the button is tapped, so that they are ready when the
            // app asks for a photo. Any button other than camera_mc feeds the library.
            if (button == "camera_mc")
                device.scriptedCamera().script().queueBytes(std::move(photo));
            else
                device.scriptedPhotoLibrary().script().queueBytes(std::move(photo));
            tap(button);
            ASSERT_TRUE(hand().waitUntil([] { return PhotoEdit::isOpen(); })) << "the editor did not open";
            hand().wait(30);
        }
        // The editor's save button keeps the picture and closes it.
        void keepEdit()
        {
            tap("save_mc");
            // Waits for the editor to be gone, so that the next tap lands on the wizard and not on
            // the editor above it.
            EXPECT_TRUE(hand().waitUntil([] { return !PhotoEdit::isOpen(); }));
            hand().wait(30);
        }
        std::vector<std::shared_ptr<GallaryListItemList>> photoRows()
        {
            auto step = hand().find("page_6_mc");
            // A step that isn't found gives a null pointer, which dynamic_cast passes on as null,
            // so the result is an empty list and not a crash.
            auto const* container = dynamic_cast<rt::DisplayObjectContainer const*>(step.get());
            return container ? Obj::findAllClass<GallaryListItemList>(container)
                             : std::vector<std::shared_ptr<GallaryListItemList>> {};
        }
        void tapRowButton(std::size_t row, char const* button)
        {
            // Collected afresh on each call, because adding or deleting a photo changes the rows.
            // Numbers start at 0, and the bounds check comes before the row is used.
            auto rows = photoRows();
            ASSERT_LT(row, rows.size());
            auto part = Obj::get(button, rows[row].get());
            ASSERT_TRUE(part) << button;
            tap(*part);
        }

        // The map's stand-in view names the run's folder in its caption: covered before the
        // comparison.
        void expectScreenWithMapCaptionCovered(std::string const& name)
        {
            auto frame = m_backend->screenFrame();
            ASSERT_TRUE(frame);
            // Without a map on show nothing is covered and the whole frame is compared. Otherwise
            // a strip 24 pixels high along the view's top edge is painted over, as its text
            // differs from run to run.
            if (auto view = shownMap()) {
                auto port = view->viewPort();
                frame.value()->fillRect(
                    { int(std::lround(port.x)), int(std::lround(port.y)), int(std::lround(port.width)), 24 },
                    0xFFD0D0D0);
            }
            EXPECT_TRUE(matchesGolden(*frame.value(), name));
        }
        std::shared_ptr<rt::HeadlessWebView> shownMap() const
        {
            for (auto const& view : m_backend->device().webViews()) {
                // Views that were detached or disposed may still be in the device's list, so the
                // first one that is neither counts as the map on show.
                if (view->isAttached() && !view->isDisposed())
                    return view;
            }
            return nullptr;
        }
        // The map page reports a marker the finger dragged, as it does, by its own address.
        void dragMarkerTo(double latitude, double longitude)
        {
            auto view = shownMap();
            ASSERT_TRUE(view) << "no map on show";
            // For the marker constants the text is {"loaction":[{"lat":32.6437,"lng":51.6658}]}.
            rt::test::reportFromPage(*view,
                R"({"loaction":[{"lat":)" + rt::numberToText(latitude) + R"(,"lng":)"
                    + rt::numberToText(longitude) + "}]}");
            hand().wait(2);
        }

        // The save button, then the service's answer; gives the notice it left.
        std::string send()
        {
            tap("savePutCase_mc");
            // Any notice other than pleaseWait ends the wait, including one left from an earlier
            // try. Callers that send twice therefore close the old notice before calling again.
            EXPECT_TRUE(hand().waitUntil([this] {
                auto shown = noticeText();
                return !shown.empty() && shown != pleaseWait;
            }));
            // After a timeout this is empty or still pleaseWait, and codeIn() turns both into an
            // empty code.
            return noticeText();
        }
        // The listing's code from the notice of a sending that succeeded.
        static std::string codeIn(std::string const& notice)
        {
            // The search starts at the beginning of the notice, so sentNotice itself must contain
            // no ASCII digits. Persian digits are not matched.
            auto digits = notice.find_first_of("0123456789");
            if (!notice.starts_with(PutCaseForm1::sentNotice) || digits == std::string::npos)
                return {};
            // With the success text followed by " 1042." this gives "1042". If the digits run to
            // the end, find_first_not_of returns npos and substr stops at the end of the text.
            return notice.substr(digits, notice.find_first_not_of("0123456789", digits) - digits);
        }
        // From home, the listing of that code on the search page's code form.
        std::shared_ptr<GetFileInformationResult> openByCode(std::string const& code)
        {
            tap("page_1");
            EXPECT_TRUE(reachPage("page_1"));
            tap("searchCalseById");
            typeInto("searchCaseByIdBody_mc/location_mc", code);
            tap("search_mc");
            EXPECT_TRUE(reachPage("page_fileInformation"));
            return shownListing();
        }
        // The details on show with the code's row covered: the code the service gives depends
        // on the listings sent before by the test program.
        void expectDetailsScreen(std::string const& name)
        {
            auto details = page<FileInformation>();
            ASSERT_TRUE(details);
            // findIn gives the first LinkItem of the list, so this relies on the code being the
            // first row of the details.
            auto codeRow = findIn<LinkItem>(*details->list());
            ASSERT_TRUE(codeRow);
            auto frame = m_backend->screenFrame();
            ASSERT_TRUE(frame);
            auto bounds = codeRow->bounds(&stage());
            // Both corners are converted and the size is taken from their difference, because the
            // stage and the screen can have different scales.
            auto topLeft = hand().stageToScreen({ bounds.x, bounds.y });
            auto bottomRight = hand().stageToScreen({ bounds.x + bounds.width, bounds.y + bounds.height });
            frame.value()->fillRect({ int(std::lround(topLeft.x)), int(std::lround(topLeft.y)),
                                        int(std::lround(bottomRight.x - topLeft.x)),
                                        int(std::lround(bottomRight.y - topLeft.y)) },
                0xFFD0D0D0);
            EXPECT_TRUE(matchesGolden(*frame.value(), name));
        }
        // The listing on the details page, once its answer and photo have come.
        std::shared_ptr<GetFileInformationResult> shownListing()
        {
            auto details = detailsOnShow();
            if (!details)
                return nullptr;
            // Gives null for a missing answer as well as for an empty one, so callers need a
            // single check before they read the listing.
            auto const& data = details->caller()->data;
            return data && !data->empty() ? data->front() : nullptr;
        }

        // The first five steps of a listing for mortgage and rent in Isfahan, by taps, pickers
        // and typing.
        void fillPropertySteps(PutCaseForm1& wizard)
        {
            goToStep(wizard, 1);
            pick(wizard, "IdKindRequest", "رهن و اجاره");
            pick(wizard, "IdKindCase", "آپارتمان");
            pick(wizard, "IdState", "اصفهان");
            pick(wizard, "IdCity", "اصفهان");
            pick(wizard, "IdRange", "جلفا");
            goToStep(wizard, 2);
            typeInStep(wizard, "Price1", "950000000");
            typeInStep(wizard, "Price2", "25000000");
            typeInStep(wizard, "Metraj", "120");
            goToStep(wizard, 3);
            typeInStep(wizard, "CountBed", "2");
            typeInStep(wizard, "Floor", "3");
            pick(wizard, "CaseSide", "جنوبی");
            goToStep(wizard, 4);
            pick(wizard, "KindKitchen", "اپن");
            goToStep(wizard, 5);
            // Parking and Elevator are switched on while Storage is left alone, so
            // expectPropertyKept() can tell a switch that was sent from one that was not.
            reveal(wizard, "Parking");
            tap("Parking");
            reveal(wizard, "Elevator");
            tap("Elevator");
        }
        void fillContacts(PutCaseForm1& wizard)
        {
            // Goes to the last step itself, so it can be called from whatever step the test has
            // reached.
            goToStep(wizard, PutCaseForm1::stepCount);
            typeInStep(wizard, "Family", "حسن احمدزاده");
            typeInStep(wizard, "Mobile", "09121234567");
        }
        // What the service keeps of the listing filled by the steps above.
        static void expectPropertyKept(GetFileInformationResult const& listing)
        {
            // The form's pickers fill Id fields while the listing comes back with names, so these
            // lines also check that each chosen id belongs to the entry that was picked.
            EXPECT_EQ(listing.NameKindRequest, rt::Text("رهن و اجاره"));
            EXPECT_EQ(listing.NameKindCase, rt::Text("آپارتمان"));
            EXPECT_EQ(listing.NameState, rt::Text("اصفهان"));
            EXPECT_EQ(listing.NameCity, rt::Text("اصفهان"));
            EXPECT_EQ(listing.NameRange, rt::Text("جلفا"));
            EXPECT_EQ(listing.Price1, 950000000);
            EXPECT_EQ(listing.Price2, 25000000);
            EXPECT_EQ(listing.Metraj, 120);
            EXPECT_EQ(listing.CountBed, 2);
            EXPECT_EQ(listing.Floor, 3);
            EXPECT_EQ(listing.NameCaseSide, rt::Text("جنوبی"));
            EXPECT_EQ(listing.NameKindKitchen, rt::Text("اپن"));
            EXPECT_EQ(lowerCase(listing.Parking.value_or("")), "true");
            EXPECT_EQ(lowerCase(listing.Elevator.value_or("")), "true");
            // An absent, empty or "false" value passes; only "true" in any letter case fails.
            EXPECT_NE(lowerCase(listing.Storage.value_or("")), "true");
        }
    };

}

TEST_P(SubmissionJourney, aPrivatePersonSubmitsWithEditedPhotosAndAMapPositionAndFindsTheListingByItsCode)
{
    startJourney(GetParam());
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillPropertySteps(*wizard);

    // Photos: one from the camera turned in the editor, one from the library kept as it came,
    // then turned from its row; the first is deleted after the question.
    goToStep(*wizard, PutCaseForm1::photoStep);
    addPhoto("camera_mc", photoBytes(64, 48));
    tap("rotate_mc");
    keepEdit();
    addPhoto("gallary_mc", photoBytes(80, 40));
    keepEdit();
    ASSERT_EQ(photoRows().size(), 2u);
    // Rows follow the order of adding, so row 1 is the photo from the library.
    tapRowButton(1, "edite_mc");
    ASSERT_TRUE(hand().waitUntil([] { return PhotoEdit::isOpen(); }));
    hand().wait(30);
    tap("rotate_left_mc");
    keepEdit();
    // A quarter turn swaps the sides: the camera's 64 by 48 becomes 48 by 64, and the library's 80
    // by 40 becomes 40 by 80. The widths 48 and 40 thus prove both turns and the order of the
    // list.
    ASSERT_EQ(ImageZorv::ImageList().size(), 2u);
    EXPECT_EQ(ImageZorv::ImageList()[0]->width(), 48) << "the camera's photo was turned";
    EXPECT_EQ(ImageZorv::ImageList()[1]->width(), 40) << "the library's photo was turned from its row";
    expectScreen("journey-submission-photos-" + GetParam());
    tapRowButton(0, "delete_mc");
    EXPECT_EQ(noticeText(), ImageZorv::deleteQuestion);
    answerNotice("بله");
    ASSERT_EQ(photoRows().size(), 1u);
    ASSERT_EQ(ImageZorv::ImageList().size(), 1u);
    // The height tells which photo is left: the library's is 80 high after its turn, while the
    // deleted one was 64.
    EXPECT_EQ(ImageZorv::ImageList()[0]->height(), 80) << "the library's photo stays";

    // The map: the position button takes the device's place, then the marker is dragged.
    goToStep(*wizard, PutCaseForm1::mapStep);
    // Reported before setLocatoin_mc is tapped, so that the button has a position to take.
    m_backend->device().scriptedGeolocation().report(devicePosition);
    hand().wait(2);
    ASSERT_TRUE(hand().waitUntil([this] { return shownMap() != nullptr; }, 2000));
    tap("setLocatoin_mc");
    // Waits for a map again after the tap, and dragMarkerTo() looks the view up itself, so no
    // pointer to a view from before the tap is kept.
    ASSERT_TRUE(hand().waitUntil([this] { return shownMap() != nullptr; }, 2000));
    // Checked before the drag, since the marker's position is expected to replace this one in the
    // listing that is sent.
    EXPECT_DOUBLE_EQ(PutCaseForm1::putCaseRequest()->Lat, devicePosition.latitude);
    dragMarkerTo(markerLatitude, markerLongitude);
    hand().wait(30);
    expectScreenWithMapCaptionCovered("journey-submission-map-" + GetParam());
    // Goes on to the last step and so leaves the map step, which the next check depends on.
    fillContacts(*wizard);
    EXPECT_FALSE(shownMap()) << "the map leaves with its step";

    auto notice = send();
    auto code = codeIn(notice);
    ASSERT_FALSE(code.empty()) << notice;
    // The success notice lies over the home page, so the page is checked first and the notice
    // answered afterwards.
    EXPECT_TRUE(reachPage("home"));
    answerNotice("بازگشت");
    EXPECT_TRUE(ImageZorv::ImageList().empty()) << "a sent listing takes its photos along";

    auto listing = openByCode(code);
    ASSERT_TRUE(listing);
    expectPropertyKept(*listing);
    EXPECT_EQ(listing->Family, rt::Text("حسن احمدزاده"));
    EXPECT_EQ(listing->Mobile, rt::Text("09121234567"));
    EXPECT_FALSE(listing->NameAgency.value_or("").size()) << "a private person names no agency";
    EXPECT_DOUBLE_EQ(listing->Lat, markerLatitude);
    EXPECT_DOUBLE_EQ(listing->Lon, markerLongitude);
    // Only the end of the address is compared, as its beginning depends on where the service runs.
    // Code 1042 gives "/media/photo/1042/1.jpg": the photo left over is numbered 1 although it was
    // added second.
    EXPECT_TRUE(listing->Picture1.value_or("").ends_with("/media/photo/" + code + "/1.jpg"))
        << listing->Picture1.value_or("");
    EXPECT_FALSE(listing->Picture2.value_or("").size()) << "the deleted photo never went out";
    expectDetailsScreen("journey-submission-found-" + GetParam());
    backTo("page_1");
    backTo("home");
}

TEST_P(SubmissionJourney, anAdvisorIsRefusedWithAWrongPasswordThenSendsWithTheRightOne)
{
    startJourney(GetParam());
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillPropertySteps(*wizard);
    goToStep(*wizard, PutCaseForm1::stepCount);
    // UserName and Password can be typed into only after this switch, as they are shown for
    // advisors only.
    tap("radioButtom/yes");
    ASSERT_TRUE(hand().isShown("UserName")) << "the switch shows the account fields";
    typeInStep(*wizard, "UserName", advisorUser);
    typeInStep(*wizard, "Password", "wrong-password");

    EXPECT_EQ(send(), PutCaseForm1::wrongAccountNotice);
    EXPECT_EQ(shownPageId(), "page_2");
    expectScreen("journey-advisor-refused-" + GetParam());
    backTo("page_2");
    EXPECT_TRUE(noticeText().empty()) << "the back key closes the notice first";

    // Only the password is typed again. The sending succeeds with the right values only if the
    // user name and all the earlier steps survived the refusal.
    typeInStep(*wizard, "Password", advisorPassword);
    auto notice = send();
    auto code = codeIn(notice);
    ASSERT_FALSE(code.empty()) << notice;
    EXPECT_TRUE(reachPage("home"));
    answerNotice("بازگشت");

    // The newest listing of the region comes first.
    tap("page_1");
    ASSERT_TRUE(reachPage("page_1"));
    typeInto("searchCaseBody_mc/location_mc", "جلفا");
    tap("searchCaseBody_mc/kind_mc");
    choose("رهن و اجاره");
    tap("searchCaseBody_mc/case_mc");
    choose("آپارتمان");
    tap("search_mc");
    ASSERT_TRUE(reachPage("page_contentSearch"));
    auto results = page<SearchListEstate>();
    ASSERT_TRUE(results && results->list());
    // Takes the first row of the results, which the comparison of IdCase with the code below
    // confirms to be the listing just sent.
    auto row = findIn<LinkItem>(*results->list());
    ASSERT_TRUE(row);
    tap(*row);
    ASSERT_TRUE(reachPage("page_fileInformation"));
    auto listing = shownListing();
    ASSERT_TRUE(listing);
    EXPECT_EQ(rt::numberToText(listing->IdCase()), code);
    expectPropertyKept(*listing);
    // No step of the form asks for an agency, so the name must come from the account.
    EXPECT_EQ(listing->NameAgency, rt::Text("املاک آفتاب")) << "the advisor's agency lists it";
    expectDetailsScreen("journey-advisor-found-" + GetParam());
    backTo("page_contentSearch");
    backTo("page_1");
    backTo("home");
}

TEST_P(SubmissionJourney, aFailedSendingKeepsTheDraftAndPhotosForTheNextVisit)
{
    startJourney(GetParam());
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillPropertySteps(*wizard);
    goToStep(*wizard, PutCaseForm1::photoStep);
    addPhoto("camera_mc", photoBytes(64, 48));
    keepEdit();
    fillContacts(*wizard);

    // The service refuses, then the connection drops: each time its notice, on the last step.
    struct Failure {
        listing::FaultMode mode;
        char const* notice;
    };
    for (auto const& failure : { Failure { listing::FaultMode::Status, PutCaseForm1::serverErrorNotice },
             Failure { listing::FaultMode::Drop, PutCaseForm1::connectionErrorNotice } }) {
        // The fault is set for PutCase alone, so the other requests of the app still get their
        // normal answers.
        service().faults().set("PutCase", { .mode = failure.mode });
        EXPECT_EQ(send(), failure.notice);
        EXPECT_EQ(shownPageId(), "page_2");
        EXPECT_EQ(wizard->currentStep(), PutCaseForm1::stepCount);
        // Closes the notice. Left open, it would end the wait of the next send() at once.
        backTo("page_2");
    }
    // Must come before the last send(), which needs a service that accepts the listing.
    service().faults().clear();

    // Home and back: the draft and the photo are still there.
    backTo("home");
    // Fetched again because the pointer from the first visit refers to that visit's page, not to
    // the one now on show.
    wizard = openWizard();
    ASSERT_TRUE(wizard);
    goToStep(*wizard, PutCaseForm1::photoStep);
    EXPECT_EQ(photoRows().size(), 1u);
    EXPECT_EQ(ImageZorv::ImageList().size(), 1u);
    expectScreen("journey-submission-kept-" + GetParam());
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->Price1, 950000000);
    // The region was picked by name in fillPropertySteps(); the draft keeps it as the id 16.
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->IdRange, 16);

    // A new visit empties the rent, the name and the mobile number, which are typed again.
    goToStep(*wizard, 2);
    // Only the emptied fields are filled in, so expectPropertyKept() further down proves that the
    // rest of the sent listing came from the kept draft.
    typeInStep(*wizard, "Price2", "25000000");
    fillContacts(*wizard);
    auto notice = send();
    auto code = codeIn(notice);
    ASSERT_FALSE(code.empty()) << notice;
    EXPECT_TRUE(reachPage("home"));
    answerNotice("بازگشت");
    auto listing = openByCode(code);
    ASSERT_TRUE(listing);
    expectPropertyKept(*listing);
    EXPECT_TRUE(listing->Picture1.value_or("").ends_with("/media/photo/" + code + "/1.jpg"));
}

// Each value goes to startJourney() and is also the ending of the picture names, so a new value
// here needs its own set of stored pictures.
INSTANTIATE_TEST_SUITE_P(Sizes, SubmissionJourney, ::testing::Values("desktop", "android"));

}
