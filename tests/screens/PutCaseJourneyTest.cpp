/*
 * Takes the listing wizard through its steps, its sending and its failures, and checks what the
 * service receives as well as what the app keeps. The helpers page to a step, scroll a field into
 * view, type and save, and a stalled PutCase fault holds the request so that its JSON body can be
 * read before an answer changes anything. The draft, the photo list, the advisor's account and the
 * search criteria are static state that outlives a page, so the order of navigating, saving and
 * clearing faults decides what a later step sees. A successful sending empties the draft, while a
 * failed or cancelled one keeps it.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/map/AddMarker.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/client/webservice/restServices/GetUserPass.h"
#include "src/client/webservice/restServices/PutCase.h"
#include "src/screens/components/ComboBoxSender.h"
#include "src/screens/components/ErrorManager.h"
#include "src/screens/components/GPS.h"
#include "src/screens/support/AdvisorAccount.h"
#include "src/screens/ui/ImageZorv.h"
#include "src/screens/ui/PutCaseForm1.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/screens/ui/ZorvaneLink.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/HeadlessWebView.h"
#include "platform/core/Trace.h"
#include "platform/core/Value.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/io/Base64.h"
#include "platform/render/BitmapCodec.h"
#include "tests/support/EscapedReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace app::test {

namespace {

    // The loopback service has to know this account, since the advisor tests expect it to be
    // accepted and the same user with another password to be refused.
    constexpr char const* advisorUser = "moshaver1";
    constexpr char const* advisorPassword = "zorvane1403";

    class PutCaseJourney : public ScreensRun {
    protected:
        // The wizard with its two required option lists answered.
        std::shared_ptr<PutCaseForm1> openWizard()
        {
            navigate("page_2", 1);
            settle(60);
            auto wizard = page<PutCaseForm1>();
            EXPECT_TRUE(wizard);
            if (!wizard)
                return nullptr;
            // std::ranges::all_of is true for an empty range, so a wizard without any lists would
            // pass at once. The frames settled above give the steps, which are placed one a frame,
            // time to be there first.
            EXPECT_TRUE(waitAndSettle([&wizard] {
                return std::ranges::all_of(Obj::findAllClass<ComboBoxSender>(wizard.get()),
                    [](auto const& list) { return list->offersList(); });
            }));
            return wizard;
        }
        void goToStep(PutCaseForm1& wizard, int n)
        {
            // At most one of the two loops does any tapping: going from step 8 to step 2 takes six
            // taps on the previous button. The limit of eight covers the longest way, which is
            // seven, and keeps a button that doesn't respond from hanging the test.
            for (int taps = 0; wizard.currentStep() < n && taps < 8; ++taps)
                tapOn(*Obj::get("next_mc", &wizard));
            for (int taps = 0; wizard.currentStep() > n && taps < 8; ++taps)
                tapOn(*Obj::get("prev_mc", &wizard));
            settle(10);
            ASSERT_EQ(wizard.currentStep(), n);
        }
        std::shared_ptr<rt::DisplayObject> part(PutCaseForm1& wizard, int step, std::string const& name)
        {
            // The search starts at the step and not at the wizard, so a part of the same name on
            // another step can't be returned.
            auto found = Obj::get(name, wizard.step(step).get());
            EXPECT_TRUE(found) << name;
            return found;
        }
        // Drags the step until the field lies inside the step's window.
        void scrollTo(PutCaseForm1& wizard, int step, rt::DisplayObject const& field)
        {
            auto page = wizard.step(step);
            auto screenY = [&field] { return field.localToGlobal({ 0, 0 }).y; };
            auto windowEnd
                = wizard.localToGlobal({ 0, PutCaseForm1::stepTop + PutCaseForm1::stepHeight - 100 }).y;
            auto windowTop = wizard.localToGlobal({ 0, PutCaseForm1::stepTop }).y;
            // Six drags are the limit, so a field that can't be brought into the window doesn't
            // loop forever. One below the window is pulled up by 300 units at a time and one above
            // it is pulled down by the same amount.
            for (int drags = 0; drags < 6 && (screenY() > windowEnd || screenY() < windowTop); ++drags) {
                double const distance = screenY() > windowEnd ? -300 : 300;
                // Pointer events take screen coordinates, so the point goes from the wizard's
                // units to the stage's and from there through the screen matrix.
                auto at = [this, &wizard](double y) {
                    return stage().screenMatrix().transformPoint(wizard.localToGlobal({ 384, y }));
                };
                m_backend->pointerDown(at(450));
                // The way is split into ten moves, a frame apart, so that it is seen as a drag and
                // not as a jump. Going up, the pointer passes 420, 390 and so on down to 150.
                for (int move = 1; move <= 10; ++move) {
                    m_backend->pointerMove(at(450 + move * distance / 10));
                    settle(1);
                }
                m_backend->pointerUp(at(450 + distance));
                // The step may go on moving after the release, so its position is read again only
                // after these frames.
                settle(90);
            }
        }
        void typeIn(PutCaseForm1& wizard, int step, std::string const& name, std::string const& text)
        {
            goToStep(wizard, step);
            auto field = part(wizard, step, name);
            ASSERT_TRUE(field);
            scrollTo(wizard, step, *field);
            typeInto(*field, text);
        }
        // Every required field of a private person's listing, then the last step.
        void fillListing(PutCaseForm1& wizard)
        {
            // The fields are taken in the order of their steps, which ends on step 8 where the
            // save button shows. The other contact fields are left empty on purpose, as a private
            // person's listing goes out without them.
            typeIn(wizard, 2, "Price1", "950000000");
            typeIn(wizard, 2, "Metraj", "120");
            typeIn(wizard, 3, "CountBed", "2");
            typeIn(wizard, 3, "Floor", "3");
            typeIn(wizard, 8, "Family", "حسن احمدزاده");
            typeIn(wizard, 8, "Mobile", "09121234567");
        }
        void chooseAdvisor(PutCaseForm1& wizard, bool advisor)
        {
            goToStep(wizard, 8);
            auto radio = Obj::get<rt::MovieClip>("radioButtom", wizard.step(8).get());
            ASSERT_TRUE(radio);
            tapOn(*Obj::get(advisor ? "yes" : "no", radio.get()));
            settle(2);
        }
        void save(PutCaseForm1& wizard)
        {
            // The save button is visible on the last step alone, so every saving pages there
            // first. A caller that was on another step finds the wizard on step 8 afterwards.
            goToStep(wizard, 8);
            tapOn(*Obj::get("savePutCase_mc", &wizard));
        }
        // The JSON body of the sending in progress, held by the service until released.
        rt::Value stalledBody(PutCaseForm1& wizard)
        {
            // The sending exists just while its request is under way, so PutCase must be stalled
            // before save is called. When there is none, the empty value returned fails the
            // caller's isObject check.
            EXPECT_TRUE(wizard.sending());
            if (!wizard.sending())
                return {};
            return rt::Value::fromJson(wizard.sending()->pureRequest().body);
        }
        // The codes a search of the district "ونک" finds.
        std::vector<double> codesFoundInVanak()
        {
            // This overwrites the district in the shared criteria and leaves the other criteria as
            // they were, so a search made later in the same test starts from it.
            SearchEstateFristPage::criteria().locationEstate = "ونک";
            // Offline data is refused, because an answer kept from before the sending could not
            // contain the new listing.
            auto search = std::make_shared<GetListFileContent>(CallerOptions { .offlineDataIsOK = false });
            bool answered = false;
            // The listener writes to a local variable by reference, so the handle, the flag and
            // the search all stay in this scope until the wait is over.
            auto listening = search->addEventListener(
                RestZorvEvent::SERVER_RESULT, [&answered](rt::Event&) { answered = true; });
            search->load(SearchEstateFristPage::searchRequest());
            EXPECT_TRUE(waitFor([&answered] { return answered; }));
            std::vector<double> codes;
            for (auto const& row : *search->data)
                codes.push_back(row->IdCase);
            return codes;
        }
        // The screen with the caption of the map's stand-in view, which names a temporary
        // folder, painted over.
        void expectWizardScreen(std::string const& name)
        {
            auto frame = m_backend->screenFrame();
            ASSERT_TRUE(frame);
            for (auto const& view : m_backend->device().webViews()) {
                // Views that are detached or disposed have no place in the picture, and painting
                // at their old position would spoil the golden.
                if (!view->isAttached() || view->isDisposed())
                    continue;
                auto port = view->viewPort();
                frame.value()->fillRect(
                    { int(std::lround(port.x)), int(std::lround(port.y)), int(std::lround(port.width)), 24 },
                    0xFFD0D0D0);
            }
            EXPECT_TRUE(matchesGolden(*frame.value(), name));
        }
        static double codeIn(std::string const& sentNotice)
        {
            // Reads from the first ASCII digit on, and std::stod stops at the closing quote, so a
            // notice ending in "1234" in quotes gives 1234. Without digits the result is NaN,
            // which equals nothing and so fails a later comparison with a code.
            auto digits = sentNotice.find_first_of("0123456789");
            return digits == std::string::npos ? rt::NaN : std::stod(sentNotice.substr(digits));
        }
    };

    // A plain photo of two colours, its size telling it apart.
    rt::Bytes photoBytes(int width, int height)
    {
        // The size is what the tests recognise a photo by. With a height of 48, rows 0 to 23 take
        // the first colour and rows 24 to 47 the second.
        auto photo = rt::BitmapData::create(width, height, { .transparent = false }).value();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                photo->setPixel(x, y, y < height / 2 ? 0x1F5E78 : 0xF28C28);
        }
        return *rt::BitmapCodec::encodeJpeg(*photo, 90);
    }

    // A class of its own keeps the screen sizes to the golden tests. The tests on PutCaseJourney
    // run once each and need no parameter.
    class PutCaseLook : public PutCaseJourney, public ::testing::WithParamInterface<std::string> { };

    // The wizard's steps placed so far (found by name below it, wrapped in a scroller or not),
    // and which of them show.
    struct PlacedSteps {
        // The placed steps are sorted before they are returned, so they can be compared with a
        // plain list. The shown ones stay in the order of the display tree, which makes no
        // difference while a single step shows.
        std::vector<int> placed;
        std::vector<int> shown;
    };
    PlacedSteps placedSteps(rt::DisplayObjectContainer const& wizard)
    {
        PlacedSteps steps;
        // The walk calls itself, which a lambda held by auto can't do by name, so it is kept in a
        // std::function and captured by reference. It must not be used after this function
        // returns.
        std::function<void(rt::DisplayObjectContainer const&)> walk = [&steps, &walk](auto const& container) {
            for (auto const& child : container.children()) {
                for (int n = 1; n <= PutCaseForm1::stepCount; ++n) {
                    if (child->name() == "page_" + std::to_string(n) + "_mc") {
                        steps.placed.push_back(n);
                        if (child->isVisible())
                            steps.shown.push_back(n);
                    }
                }
                // The search goes down into every container, whether or not it matched, so a step
                // inside a scroller is found at any depth.
                if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get()))
                    walk(*inner);
            }
        };
        walk(wizard);
        std::ranges::sort(steps.placed);
        return steps;
    }

    std::string fileText(std::filesystem::path const& path)
    {
        // Binary mode keeps the bytes as they are stored, so the search for a text isn't affected
        // by line-end conversion.
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

}

TEST_P(PutCaseLook, eachStepShowsAloneWithThePagingButtonsDimmedAtTheEnds)
{
    startHome(GetParam());
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    auto next = Obj::get<rt::MovieClip>("next_mc", wizard.get());
    auto prev = Obj::get<rt::MovieClip>("prev_mc", wizard.get());
    auto saveButton = Obj::get<rt::MovieClip>("savePutCase_mc", wizard.get());
    ASSERT_TRUE(next && prev && saveButton);
    EXPECT_DOUBLE_EQ(prev->alpha(), 0.3);
    EXPECT_FALSE(prev->mouseEnabled());
    // A tap on the dimmed button must change nothing, which shows that it is switched off and not
    // just drawn paler.
    tapOn(*prev);
    EXPECT_EQ(wizard->currentStep(), 1);
    for (int n = 1; n <= PutCaseForm1::stepCount; ++n) {
        goToStep(*wizard, n);
        for (int other = 1; other <= PutCaseForm1::stepCount; ++other) {
            // A step that isn't there gives null and is passed over, both here and for the golden
            // picture below.
            if (auto step = wizard->step(other)) {
                EXPECT_EQ(step->isVisible(), other == n) << "step " << other << " on step " << n;
            }
        }
        EXPECT_EQ(saveButton->isVisible(), n == PutCaseForm1::stepCount);
        if (wizard->step(n))
            expectWizardScreen("wizard-step" + std::to_string(n) + "-" + GetParam());
    }
    EXPECT_DOUBLE_EQ(next->alpha(), 0.3);
    EXPECT_FALSE(next->mouseEnabled());
    tapOn(*next);
    EXPECT_EQ(wizard->currentStep(), PutCaseForm1::stepCount);
}

TEST_P(PutCaseLook, anAdvisorSeesTheAccountFieldsAndTheContactsDimmed)
{
    startHome(GetParam());
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    // Turning to an advisor brings up the account fields. The user name alone is typed, so the
    // picture shows one filled account field beside the dimmed contacts.
    chooseAdvisor(*wizard, true);
    auto name = part(*wizard, 8, "UserName");
    ASSERT_TRUE(name);
    scrollTo(*wizard, 8, *name);
    typeInto(*name, advisorUser);
    settle(60);
    expectWizardScreen("wizard-advisor-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PutCaseLook, ::testing::Values("desktop", "android"));

TEST_F(PutCaseJourney, theStepsComeOneAFrameOnceThePageIsOpenAndPagingAheadPlacesTheRestAtOnce)
{
    startHome();
    std::vector<int> const all { 1, 2, 3, 4, 5, 6, 7, 8 };
    navigate("page_2", 1);
    // Stops on the first tick that has the page, because the checks below are about a page whose
    // opening is still playing.
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return page<PutCaseForm1>() != nullptr; }, 120));
    auto const& area = *m_shell->pageManagerObject();
    EXPECT_LT(area.currentFrame(), area.totalFrames());
    EXPECT_EQ(placedSteps(*page<PutCaseForm1>()).placed, std::vector<int> { 1 });
    // Nothing more while the area plays open, then a step a frame.
    ASSERT_TRUE(m_backend->runTicksUntil([&area] { return area.currentFrame() == area.totalFrames(); }, 120));
    // Two steps are allowed because the frame that ends the opening may already have placed the
    // second one.
    EXPECT_LE(placedSteps(*page<PutCaseForm1>()).placed.size(), 2u);
    // One frame for each step is enough, since the first is there from the start and seven at most
    // are left.
    settle(PutCaseForm1::stepCount);
    auto later = placedSteps(*page<PutCaseForm1>());
    EXPECT_EQ(later.placed, all);
    EXPECT_EQ(later.shown, std::vector<int> { 1 });

    // Paging ahead on the page's first frame shows the step asked for, with every step placed.
    navigate("home", 0);
    settle(60);
    navigate("page_2", 1);
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return page<PutCaseForm1>() != nullptr; }, 120));
    auto wizard = page<PutCaseForm1>();
    // If every step were already placed, the call below would prove nothing about placing the rest
    // at once, so the test stops here in that case.
    ASSERT_LT(placedSteps(*wizard).placed.size(), all.size());
    // The paging method is called directly, since a tap would let frames pass and the steps would
    // then be placed in the ordinary way. The state is read straight after it, with no frame in
    // between.
    wizard->fram_fun(3);
    auto paged = placedSteps(*wizard);
    EXPECT_EQ(paged.placed, all);
    EXPECT_EQ(paged.shown, std::vector<int> { 3 });
    // Any placing still due would run during these frames, and it must not bring another step to
    // the front.
    settle(PutCaseForm1::stepCount);
    EXPECT_EQ(placedSteps(*wizard).shown, std::vector<int> { 3 });
}

TEST_F(PutCaseJourney, aPrivatePersonSendsAListingThatASearchThenFinds)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    // The stall is set before saving. Otherwise the answer could arrive and the draft be emptied
    // before the body is read.
    service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
    save(*wizard);
    EXPECT_EQ(noticeText(), "لطفا منتظر بمانید");
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    auto body = stalledBody(*wizard);
    ASSERT_TRUE(body.isObject());
    auto const& sent = body.asObject();
    // A private person is sent as user "0", a text and not a number, with the user name and
    // password left null.
    EXPECT_EQ(sent.get("IdUsers"), rt::Value("0"));
    EXPECT_TRUE(sent.get("UserName").isNull());
    EXPECT_TRUE(sent.get("Password").isNull());
    // All the fields were typed as text, yet the price and the area go out as numbers while the
    // floor stays text.
    EXPECT_EQ(sent.get("Price1"), rt::Value(950000000.0));
    EXPECT_EQ(sent.get("Metraj"), rt::Value(120));
    EXPECT_EQ(sent.get("Floor"), rt::Value("3"));
    EXPECT_EQ(sent.get("Family"), rt::Value("حسن احمدزاده"));
    EXPECT_EQ(sent.get("Mobile"), rt::Value("09121234567"));
    EXPECT_EQ(sent.get("Pic"), rt::Value(rt::ValueList {}));
    // Clearing the faults releases the held request, and its answer then brings the notice awaited
    // below.
    service().faults().clear();

    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }));
    auto code = codeIn(noticeText());
    EXPECT_FALSE(std::isnan(code)) << noticeText();
    // The code is shown in quotes on a line of its own. The cast to int matters, because
    // std::to_string on a double would add ".000000".
    EXPECT_EQ(
        noticeText(), std::string(PutCaseForm1::sentNotice) + "\n\"" + std::to_string(int(code)) + "\"");
    settle(60);
    EXPECT_EQ(shownPageId(), "home");
    // NaN stands for a price that isn't set, so this shows that the draft was emptied by the
    // successful sending.
    EXPECT_TRUE(std::isnan(PutCaseForm1::putCaseRequest()->Price1));
    auto found = codesFoundInVanak();
    ASSERT_FALSE(found.empty());
    // The new listing is expected at the front, so the search has to give the newest first among
    // the matches.
    EXPECT_EQ(found.front(), code);
}

TEST_F(PutCaseJourney, twoEditedPhotosAndAPositionFromTheMapGoOutAndTheListingIsFound)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);

    // Two photos, each turned in the editor before it joins the list.
    goToStep(*wizard, PutCaseForm1::photoStep);
    auto photos = std::dynamic_pointer_cast<ImageZorv>(wizard->step(PutCaseForm1::photoStep));
    ASSERT_TRUE(photos);
    // The photo is queued before the tap, so the scripted camera has something to hand over as
    // soon as it is asked.
    m_backend->device().scriptedCamera().script().queueBytes(photoBytes(64, 48));
    tapOn(*part(*wizard, PutCaseForm1::photoStep, "camera_mc"));
    ASSERT_TRUE(m_backend->runTicksUntil([] { return PhotoEdit::isOpen(); }, 120));
    PhotoEdit::rotate(90);
    PhotoEdit::save();
    settle(30);
    m_backend->device().scriptedPhotoLibrary().script().queueBytes(photoBytes(80, 40));
    tapOn(*part(*wizard, PutCaseForm1::photoStep, "gallary_mc"));
    ASSERT_TRUE(m_backend->runTicksUntil([] { return PhotoEdit::isOpen(); }, 120));
    PhotoEdit::rotate(90);
    PhotoEdit::save();
    settle(30);
    ASSERT_EQ(ImageZorv::ImageList().size(), 2u);
    // A quarter turn swaps the sides, so 64 by 48 becomes 48 wide and 80 by 40 becomes 40 wide.
    // The widths show that the turned photos were kept, in the order they were taken.
    EXPECT_EQ(ImageZorv::ImageList()[0]->width(), 48);
    EXPECT_EQ(ImageZorv::ImageList()[1]->width(), 40);

    // The map opens at the configured centre; the user moves the marker.
    goToStep(*wizard, PutCaseForm1::mapStep);
    auto map = std::dynamic_pointer_cast<GPS>(wizard->step(PutCaseForm1::mapStep));
    ASSERT_TRUE(map && map->mapView());
    // The cast to the headless view gives the test a way to speak as the map's page. The local
    // pointer also keeps the view alive after the step is left.
    auto view = std::dynamic_pointer_cast<rt::HeadlessWebView>(map->mapView()->mapStage());
    ASSERT_TRUE(view);
    rt::test::reportFromPage(*view, R"({"loaction":[{"lat":35.7575,"lng":51.4101}]})");
    settle(2);
    // The position reaches the shared draft as soon as the page reports it, without waiting for
    // the step to be left or the form to be saved.
    EXPECT_DOUBLE_EQ(PutCaseForm1::putCaseRequest()->Lat, 35.7575);
    goToStep(*wizard, PutCaseForm1::stepCount);
    // Leaving the map step takes its map away, while the position stays in the draft for the
    // sending below.
    EXPECT_FALSE(map->mapView());

    service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
    save(*wizard);
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    auto body = stalledBody(*wizard);
    ASSERT_TRUE(body.isObject());
    EXPECT_EQ(body.asObject().get("Lat"), rt::Value(35.7575));
    EXPECT_EQ(body.asObject().get("Lon"), rt::Value(51.4101));
    auto const& sentPhotos = body.asObject().get("Pic");
    ASSERT_TRUE(sentPhotos.isList());
    ASSERT_EQ(sentPhotos.asList().size(), 2u);
    // The photos sent are compared with the list while the request is still held, because a
    // successful answer empties that list. Decoding each one shows that it is a readable picture
    // and not just text of some length.
    for (std::size_t i = 0; i < 2; ++i) {
        auto jpeg = rt::Base64::decode(sentPhotos.asList()[i].toText());
        ASSERT_TRUE(jpeg);
        auto picture = rt::BitmapCodec::decode(*jpeg);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), ImageZorv::ImageList()[i]->width());
    }
    service().faults().clear();

    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }));
    auto code = codeIn(noticeText());
    EXPECT_TRUE(ImageZorv::ImageList().empty());
    // The search is made here and not through codesFoundInVanak, since the test needs the whole
    // row with its picture address and not just the code.
    auto search = std::make_shared<GetListFileContent>(CallerOptions { .offlineDataIsOK = false });
    bool answered = false;
    auto listening = search->addEventListener(
        RestZorvEvent::SERVER_RESULT, [&answered](rt::Event&) { answered = true; });
    SearchEstateFristPage::criteria().locationEstate = "ونک";
    search->load(SearchEstateFristPage::searchRequest());
    ASSERT_TRUE(waitFor([&answered] { return answered; }));
    ASSERT_FALSE(search->data->empty());
    auto const& found = search->data->front();
    EXPECT_EQ(found->IdCase, code);
    // The address ends in the listing's code and the photo's number, such as 1234/1.jpg for the
    // first photo of listing 1234. An absent picture counts as an empty text and fails with a
    // readable message.
    EXPECT_TRUE(
        found->Picture1.value_or("").ends_with("/media/photo/" + std::to_string(int(code)) + "/1.jpg"))
        << found->Picture1.value_or("");
}

TEST_F(PutCaseJourney, aFailedSendingKeepsThePhotosAndASuccessfulOneEmptiesThem)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    goToStep(*wizard, PutCaseForm1::photoStep);
    m_backend->device().scriptedCamera().script().queueBytes(photoBytes(64, 48));
    tapOn(*part(*wizard, PutCaseForm1::photoStep, "camera_mc"));
    ASSERT_TRUE(m_backend->runTicksUntil([] { return PhotoEdit::isOpen(); }, 120));
    PhotoEdit::save();
    settle(30);
    // The service answers with an error status, so the sending fails after the photo was handed
    // over. The list must still hold the photo then.
    service().faults().set("PutCase", { .mode = listing::FaultMode::Status });
    save(*wizard);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == PutCaseForm1::serverErrorNotice; }));
    EXPECT_EQ(ImageZorv::ImageList().size(), 1u);
    service().faults().clear();
    // Gives the error notice time to go away before the wizard is left.
    m_backend->advance(3500);
    settle();
    // Coming back to the wizard shows the kept photo.
    navigate("home", 0);
    settle(60);
    auto again = openWizard();
    ASSERT_TRUE(again);
    auto photos = std::dynamic_pointer_cast<ImageZorv>(again->step(PutCaseForm1::photoStep));
    ASSERT_TRUE(photos && photos->list());
    // The photo list outlives the page, so the new wizard fills its own list of links from it.
    EXPECT_EQ(photos->list()->pageData().links1.size(), 1u);
    // A new page empties the lister's name and mobile number, which are typed again.
    typeIn(*again, 8, "Family", "حسن احمدزاده");
    typeIn(*again, 8, "Mobile", "09121234567");
    save(*again);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }));
    EXPECT_TRUE(ImageZorv::ImageList().empty());
}

TEST_F(PutCaseJourney, anAdvisorIsRefusedWithAWrongPasswordAndSendsWithTheRightOne)
{
    // The capture starts before the app does, so that traces written during the start are covered
    // by the check at the end of the test.
    rt::TraceCapture traces;
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    chooseAdvisor(*wizard, true);
    EXPECT_TRUE(wizard->isAdvisor());
    // The choice is held by the wizard and by the shared account. The account's copy is what the
    // next visit to the page can start from.
    EXPECT_EQ(AdvisorAccount::isAdvisor(), true);
    auto contacts = wizard->step(8);
    EXPECT_EQ(Obj::get<rt::MovieClip>("radioButtom", contacts.get())->currentLabel(), "true");
    for (auto const* name : { "UserName", "Password", "userTitle_mc", "passTitle_mc", "zorvaneLink_mc" })
        EXPECT_TRUE(part(*wizard, 8, name)->isVisible()) << name;
    // The contact fields stay visible and are only dimmed, in contrast to the account fields
    // above, which appear with the choice.
    for (auto const* name : { "Family", "TelUser", "Mobile", "EmailAddress", "titleMovie_mc" })
        EXPECT_DOUBLE_EQ(part(*wizard, 8, name)->alpha(), 0.3) << name;
    // The switch empties the contact fields, which an advisor need not fill.
    EXPECT_FALSE(PutCaseForm1::putCaseRequest()->Mobile.value_or("").size());

    typeIn(*wizard, 8, "UserName", advisorUser);
    typeIn(*wizard, 8, "Password", "wrong-password");
    save(*wizard);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == PutCaseForm1::wrongAccountNotice; }));
    // The account is checked before the listing goes out, so a refusal means that no sending was
    // ever made and the wizard stays open.
    EXPECT_FALSE(wizard->sending());
    EXPECT_EQ(shownPageId(), "page_2");

    // The password alone is typed again. The user name and the rest of the form must have survived
    // the refusal.
    typeIn(*wizard, 8, "Password", advisorPassword);
    service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
    save(*wizard);
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    auto body = stalledBody(*wizard);
    ASSERT_TRUE(body.isObject());
    // An advisor is named by IdUsers, which takes the place of the "0" of a private person. The
    // user name and password stay null in the body, as they serve the account check and not the
    // listing.
    EXPECT_EQ(body.asObject().get("IdUsers"), rt::Value(advisorUser));
    EXPECT_TRUE(body.asObject().get("UserName").isNull());
    EXPECT_TRUE(body.asObject().get("Password").isNull());
    // The account is already stored while the request is still held, so it doesn't depend on how
    // the sending ends.
    EXPECT_EQ(AdvisorAccount::userName(), advisorUser);
    EXPECT_EQ(AdvisorAccount::password(), advisorPassword);
    service().faults().clear();
    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }));

    // The password is kept encrypted: no store file holds its text.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(m_folder.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(fileText(entry.path()).find(advisorPassword), std::string::npos) << entry.path();
        }
    }
    // The next visit starts as an advisor with the account of the last sending.
    settle(60);
    auto again = openWizard();
    ASSERT_TRUE(again);
    // Nothing was chosen on this page, so the switch and both account fields must come from the
    // stored account.
    EXPECT_TRUE(again->isAdvisor());
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->UserName, rt::Text(advisorUser));
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->Password, rt::Text(advisorPassword));
    for (auto const* secret : { advisorPassword, "wrong-password", "em8vedGcAEE4IIO=" })
        EXPECT_FALSE(traces.contains(secret)) << secret;
}

TEST_F(PutCaseJourney, aFailedSendingKeepsTheDraftAndASuccessfulOneClearsIt)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    struct Failure {
        listing::FaultMode mode;
        char const* notice;
    };
    // A failing status and a bare false share one notice, as the service did answer in both cases.
    // A dropped connection has its own.
    for (auto const& failure : { Failure { listing::FaultMode::Status, PutCaseForm1::serverErrorNotice },
             Failure { listing::FaultMode::BareFalse, PutCaseForm1::serverErrorNotice },
             Failure { listing::FaultMode::Drop, PutCaseForm1::connectionErrorNotice } }) {
        service().faults().set("PutCase", { .mode = failure.mode });
        save(*wizard);
        EXPECT_TRUE(waitAndSettle([this, &failure] { return noticeText() == failure.notice; }))
            << noticeText();
        EXPECT_EQ(shownPageId(), "page_2");
        // After each failure the wizard is still on the last step with the draft intact, so the
        // next round can save again without typing anything.
        EXPECT_EQ(wizard->currentStep(), 8);
        EXPECT_EQ(PutCaseForm1::putCaseRequest()->Price1, 950000000.0);
        EXPECT_EQ(PutCaseForm1::putCaseRequest()->Family, rt::Text("حسن احمدزاده"));
        // The notice of this round has to be gone before the next one, because two rounds in a row
        // expect the same text and an old notice would satisfy the second at once.
        m_backend->advance(3500);
        settle();
    }
    service().faults().clear();
    save(*wizard);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }));
    settle(60);
    EXPECT_EQ(shownPageId(), "home");
    EXPECT_TRUE(std::isnan(PutCaseForm1::putCaseRequest()->Price1));
    EXPECT_FALSE(PutCaseForm1::putCaseRequest()->Family);
    // The notice of success stays until it is closed.
    m_backend->advance(10'000);
    settle();
    EXPECT_TRUE(noticeText().starts_with(PutCaseForm1::sentNotice));
    m_backend->pressBack();
    settle();
    // The form starts empty on the next visit.
    auto again = openWizard();
    ASSERT_TRUE(again);
    // With the draft emptied, saving has to stop at the notice about missing fields, which shows
    // that the page as well as the stored draft starts afresh.
    save(*again);
    EXPECT_TRUE(waitAndSettle([this] {
        return noticeText() == "لطفا تمام موارد خواسته شده را تکمیل نمایید";
    })) << noticeText();
}

TEST_F(PutCaseJourney, aPositionNeverChosenIsSentAsNoneAndAChosenOneAsItIs)
{
    struct Case {
        double lat;
        double lon;
        bool sent;
    };
    // A phone without a position: the map step waits and writes nothing, so what the store held
    // is what goes out.
    startHome("android");
    // Both coordinates at zero, or both NaN, mean that no position was chosen. A single zero
    // doesn't, so 35.7 with 0 is sent as it stands.
    for (auto const& position : { Case { 0, 0, false }, Case { rt::NaN, rt::NaN, false },
             Case { 35.7, 0, true }, Case { 35.7137, 51.4149, true } }) {
        // Written before the wizard opens, so that the page starts from these values. The draft is
        // shared, and each round replaces what the last one left.
        PutCaseForm1::putCaseRequest()->Lat = position.lat;
        PutCaseForm1::putCaseRequest()->Lon = position.lon;
        auto wizard = openWizard();
        ASSERT_TRUE(wizard);
        fillListing(*wizard);
        service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
        save(*wizard);
        ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
        auto body = stalledBody(*wizard);
        ASSERT_TRUE(body.isObject());
        if (position.sent) {
            EXPECT_EQ(body.asObject().get("Lat"), rt::Value(position.lat));
            EXPECT_EQ(body.asObject().get("Lon"), rt::Value(position.lon));
        } else {
            // Neither zeros nor NaN may reach the service for a position that wasn't chosen. The
            // fields must read as null.
            EXPECT_TRUE(body.asObject().get("Lat").isNull()) << position.lat;
            EXPECT_TRUE(body.asObject().get("Lon").isNull()) << position.lon;
        }
        // The back key cancels the held sending before the faults are cleared. In the other order
        // the service would release it, and its success would empty the draft and leave the page.
        m_backend->pressBack();
        settle();
        service().faults().clear();
        navigate("home", 0);
        settle(60);
    }
}

TEST_F(PutCaseJourney, aPrivatePersonAfterAnAdvisorsFailedSendingSendsNoUser)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    chooseAdvisor(*wizard, true);
    typeIn(*wizard, 8, "UserName", advisorUser);
    typeIn(*wizard, 8, "Password", advisorPassword);
    service().faults().set("PutCase", { .mode = listing::FaultMode::Status });
    save(*wizard);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == PutCaseForm1::serverErrorNotice; }));
    // The failed sending leaves the advisor's name in the draft. This is the state that the switch
    // to a private person must not carry into the next request.
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->IdUsers, rt::Text(advisorUser));
    m_backend->advance(3500);
    settle();

    chooseAdvisor(*wizard, false);
    EXPECT_FALSE(AdvisorAccount::isAdvisor());
    // The switch to an advisor emptied the contact fields, and a private person's listing needs
    // them again.
    typeIn(*wizard, 8, "Family", "حسن احمدزاده");
    typeIn(*wizard, 8, "Mobile", "09121234567");
    service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
    save(*wizard);
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    // The body shows "0" in place of the advisor's name that was in the draft, so the user is
    // worked out anew for each sending.
    EXPECT_EQ(stalledBody(*wizard).asObject().get("IdUsers"), rt::Value("0"));
    service().faults().clear();
}

TEST_F(PutCaseJourney, theFirstErrorInTheFormsOrderStopsTheSendingBeforeAnyRequest)
{
    struct Case {
        char const* field;
        int step;
        char const* bad;
        char const* good;
        char const* notice;
    };
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    // Counts the requests that reached the service, so a sending that was started and quickly
    // dropped would show up as well.
    auto sendings = [] {
        return std::ranges::count_if(
            service().requests(), [](auto const& request) { return request.endpoint == "PutCase"; });
    };
    // The count is compared with its value before the loop and not with zero, so the check doesn't
    // depend on what came earlier.
    auto const before = sendings();
    // One field is spoiled at a time and put right at the end of its round, so each notice can be
    // traced to a single field. The empty name gives the general notice about missing fields,
    // while the other two have their own.
    for (auto const& field : { Case { "Price1", 2, "12a", "950000000", "مبلغ وارد شده صحیح نمی باشد" },
             Case { "Mobile", 8, "0912", "09121234567", "شماره تلفن همراه اشتباه می باشد" },
             Case { "Family", 8, "", "حسن احمدزاده", "لطفا تمام موارد خواسته شده را تکمیل نمایید" } }) {
        typeIn(*wizard, field.step, field.field, field.bad);
        save(*wizard);
        EXPECT_TRUE(waitAndSettle([this, &field] { return noticeText() == field.notice; }))
            << field.field << ": " << noticeText();
        EXPECT_FALSE(wizard->sending());
        m_backend->advance(3500);
        settle();
        typeIn(*wizard, field.step, field.field, field.good);
    }
    EXPECT_EQ(sendings(), before);
    // An advisor without a password is stopped before the account check.
    chooseAdvisor(*wizard, true);
    typeIn(*wizard, 8, "UserName", advisorUser);
    // The switch to an advisor emptied the contacts, which aren't required of an advisor. With a
    // valid price the missing password is the one thing left to stop the saving.
    typeIn(*wizard, 2, "Price1", "950000000");
    save(*wizard);
    EXPECT_TRUE(waitAndSettle([this] { return noticeText() == "لطفا رمز عبور خود را وارد نمایید"; }))
        << noticeText();
    // No account check exists, so the password's absence is found in the form itself and the
    // service isn't asked about it.
    EXPECT_FALSE(wizard->accountCheck());
}

TEST_F(PutCaseJourney, mortgageAndRentRequiresTheRentAndOtherKindsDimAndEmptyIt)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    auto rent = part(*wizard, 2, "Price2");
    auto caption = Obj::get<rt::MovieClip>("priceTitle_mc", wizard->step(2).get());
    ASSERT_TRUE(rent && caption);
    // The filled form isn't for mortgage and rent at this point, so the rent field starts dimmed
    // and the caption stands on its second frame.
    EXPECT_DOUBLE_EQ(rent->alpha(), 0.3);
    EXPECT_EQ(caption->currentFrame(), 2);

    goToStep(*wizard, 1);
    tapOn(*part(*wizard, 1, "IdKindRequest"));
    choose("رهن و اجاره");
    // The choice on step 1 takes effect at once on step 2, which isn't showing. The alpha and the
    // caption change without paging there.
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->IdKindRequest, 3);
    EXPECT_DOUBLE_EQ(rent->alpha(), 1);
    EXPECT_EQ(caption->currentFrame(), 1);
    // The rent is now required and still empty, so the saving stops with a notice of its own
    // instead of the general one.
    save(*wizard);
    EXPECT_TRUE(waitAndSettle([this] { return noticeText() == "لطفا مبلغ رهن را وارد نمایید"; }))
        << noticeText();
    m_backend->advance(3500);
    settle();

    typeIn(*wizard, 2, "Price2", "5000000");
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->Price2, 5000000);
    goToStep(*wizard, 1);
    tapOn(*part(*wizard, 1, "IdKindRequest"));
    choose("فروش");
    EXPECT_DOUBLE_EQ(rent->alpha(), 0.3);
    EXPECT_EQ(caption->currentFrame(), 2);
    // Written as a negated comparison because it holds for NaN as well as for 0, so either way of
    // emptying the rent passes.
    EXPECT_FALSE(PutCaseForm1::putCaseRequest()->Price2 > 0);
    // The rent must be on the ignore list exactly once after the kind has changed there and back.
    // A duplicate entry could outlast a single removal and keep the rent from being required.
    EXPECT_EQ(std::ranges::count(ErrorManager::ignoreList(), "Price2"), 1);
}

TEST_F(PutCaseJourney, theBackKeyOnTheWaitNoticeOrLeavingThePageCancelsTheSending)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    service().faults().set("PutCase", { .mode = listing::FaultMode::Stall });
    save(*wizard);
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    // The back key takes away the wait notice and the sending together, while the wizard stays
    // usable for the second saving below.
    EXPECT_FALSE(m_backend->pressBack());
    settle();
    EXPECT_EQ(noticeText(), "");
    EXPECT_FALSE(wizard->sending());

    save(*wizard);
    ASSERT_TRUE(waitFor([&wizard] { return wizard->sending() != nullptr; })) << noticeText();
    // This time the page is left while the request is held, so leaving has to cancel the sending
    // without the back key.
    navigate("home", 0);
    settle(60);
    EXPECT_FALSE(wizard->sending());
    service().faults().clear();
    // With the fault cleared, the service is free to answer the abandoned request. The wait gives
    // such an answer time to arrive, and no notice of success may follow from it.
    waitFor([] { return false; }, 500);
    settle();
    EXPECT_FALSE(noticeText().starts_with(PutCaseForm1::sentNotice));
    // The draft stays for the next visit.
    EXPECT_EQ(PutCaseForm1::putCaseRequest()->Family, rt::Text("حسن احمدزاده"));
}

TEST_F(PutCaseJourney, anAdvisorsCheckWithoutNetworkRepeatsAfterTwentySecondsAndThenSends)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    fillListing(*wizard);
    chooseAdvisor(*wizard, true);
    typeIn(*wizard, 8, "UserName", advisorUser);
    typeIn(*wizard, 8, "Password", advisorPassword);
    // Only the account check is dropped, and only once, so its repetition succeeds and the listing
    // can go out after it.
    service().faults().set("GetUserPass", { .mode = listing::FaultMode::Drop, .times = 1 });
    save(*wizard);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == "دسترسی به اینترنت امکان پذیر نمی باشد"; }))
        << noticeText();
    EXPECT_FALSE(wizard->sending());
    // Nothing may be sent at 19 seconds. The second after that makes the 20 at which the check is
    // repeated, and the sending then follows without another tap on save.
    m_backend->advance(19'000);
    EXPECT_FALSE(waitFor([&wizard] { return wizard->sending() != nullptr; }, 300));
    m_backend->advance(1'000);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText().starts_with(PutCaseForm1::sentNotice); }))
        << noticeText();
}

TEST_F(PutCaseJourney, theWebsiteButtonOpensTheSettingsAddressInTheBrowser)
{
    startHome();
    auto wizard = openWizard();
    ASSERT_TRUE(wizard);
    chooseAdvisor(*wizard, true);
    auto link = part(*wizard, 8, "zorvaneLink_mc");
    ASSERT_TRUE(link);
    // The button stands among the account fields of the last step and may lie outside the step's
    // window, where a tap would miss it.
    scrollTo(*wizard, 8, *link);
    tapOn(*link);
    auto const& opened = m_backend->device().recordedUrls().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), ZorvaneLink::address());
    // The port isn't fixed, so just the start of the address is compared. This shows that it comes
    // from the test's settings.
    EXPECT_TRUE(opened.front().starts_with("http://127.0.0.1:"));
}

}
