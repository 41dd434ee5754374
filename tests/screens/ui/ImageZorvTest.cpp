/*
 * Drives the photo step of the case form inside the running shell, with a headless device standing
 * in for camera and photo library. A test queues what the device will give, taps a button of the
 * step, works in the editor that opens, and then reads the photos back from ImageZorv. That photo
 * list is static and outlives a single step, so the fixture empties it before and after each test.
 * open() has to come first, because the helpers reach the step through m_step. Photos are told
 * apart by size or by pointer, and the look of the whole step is compared with stored pictures.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/screens/components/ComponentManager.h"
#include "src/screens/image/BitmapImage.h"
#include "src/screens/image/BitmapImageEvent.h"
#include "src/screens/support/FormState.h"
#include "src/screens/ui/GallaryListItemList.h"
#include "src/screens/ui/ImageZorv.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContenDisplay.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"
#include "platform/render/BitmapCodec.h"
#include "platform/render/Renderer.h"

#include <cstdlib>
#include <fstream>

namespace app::test {

namespace {

    // A plain photo of one colour, its size telling it apart.
    rt::Bytes photoBytes(int width, int height, std::uint32_t colour = 0x1F5E78)
    {
        // JPEG is lossy, so pixels do not come back exactly as they were set. The tests therefore
        // compare sizes, which survive the encoding.
        auto photo = rt::BitmapData::create(width, height, { .transparent = false }).value();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                photo->setPixel(x, y, y < height / 2 ? colour : 0xF28C28);
        }
        return *rt::BitmapCodec::encodeJpeg(*photo, 90);
    }

    // Compared as a whole, so a quarter turn shows as swapped numbers: 200 by 150 turned once must
    // equal 150 by 200.
    struct Size {
        int width;
        int height;
        bool operator==(Size const&) const = default;
    };

    Size sizeOf(rt::BitmapData const& bitmap) { return { bitmap.width(), bitmap.height() }; }

    class ImageZorvTest : public ScreensRun {
    protected:
        // The photo list is static, so photos left by an earlier test in the same process would
        // otherwise count towards this one.
        ImageZorvTest() { ImageZorv::resat(); }
        ~ImageZorvTest() override
        {
            // The parent is asked for instead of assumed, because expectStep moves the step from
            // the page layer into a holder of its own. A test that never opened a step, or failed
            // to make one, has nothing to detach.
            if (m_step && m_step->parent())
                m_step->parent()->removeChild(*m_step);
            m_step.reset();
            ImageZorv::resat();
        }

        // The home page has to be up before the step is made, since newStep hangs the step beside
        // the shell's page manager.
        void open(std::string const& profile = "desktop")
        {
            startHome(profile);
            m_step = newStep();
        }
        std::shared_ptr<ImageZorv> newStep()
        {
            // Made through the artwork so that the named children the tests tap, such as camera_mc
            // and gallary_mc, are there. A failed cast is recorded and gives null, so the calls
            // below never run on a missing step.
            auto step = std::dynamic_pointer_cast<ImageZorv>(ShellArtwork::create("zorvane.ui.ImageZorv"));
            EXPECT_TRUE(step);
            if (!step)
                return nullptr;
            step->setY(112);
            // Above the home page, below the editor and the dialogs of the main layout.
            m_shell->pageManagerObject()->parent()->addChild(step);
            settle(2);
            return step;
        }
        rt::HeadlessDevice& device() { return m_backend->device(); }
        std::shared_ptr<rt::DisplayObject> part(rt::DisplayObjectContainer const& in, char const* name)
        {
            auto found = Obj::get(name, &in);
            EXPECT_TRUE(found) << name;
            return found;
        }

        // A tap on an add button; the photo the device gives goes into the editor.
        bool bringPhoto(char const* button)
        {
            tapOn(*part(*m_step, button));
            // Returns once the editor is open, and gives false if that does not happen within 120
            // ticks, so a photo that never arrives fails the caller's assertion instead of hanging
            // the run.
            return m_backend->runTicksUntil([] { return PhotoEdit::isOpen(); }, 120);
        }
        bool takePhoto(rt::Bytes bytes)
        {
            // The bytes are queued before the tap, so the answer is already waiting when the step
            // asks the device for a photo.
            device().scriptedCamera().script().queueBytes(std::move(bytes));
            return bringPhoto("camera_mc");
        }
        bool pickPhoto(rt::Bytes bytes)
        {
            device().scriptedPhotoLibrary().script().queueBytes(std::move(bytes));
            return bringPhoto("gallary_mc");
        }
        void saveEdit()
        {
            // The ticks after saving let the edited photo reach the list and the rows before a
            // test reads them.
            PhotoEdit::save();
            settle(2);
        }
        void cancelEdit()
        {
            PhotoEdit::close();
            settle(2);
        }
        void addPhotos(int count)
        {
            for (int i = 0; i < count; ++i) {
                // The widths run 40, 41, 42 and so on, which lets a later check tell which photo
                // it holds. A failed ASSERT leaves this helper but not the test that called it, so
                // a test that depends on the count should check it again.
                ASSERT_TRUE(takePhoto(photoBytes(40 + i, 30)));
                saveEdit();
            }
        }

        std::vector<std::string> rowIds() const
        {
            // Read from the list's page data and not from the drawn rows, so it covers the ids in
            // their order whatever is on screen.
            std::vector<std::string> ids;
            for (auto const& link : m_step->list()->pageData().links1)
                ids.push_back(link.id);
            return ids;
        }
        std::shared_ptr<GallaryListItemList> row(std::size_t index) const
        {
            auto rows = m_step->list()->liveRows();
            // EXPECT_LT records a bad index but does not stop, so the range is tested again before
            // the vector is indexed.
            EXPECT_LT(index, rows.size());
            return index < rows.size() ? std::dynamic_pointer_cast<GallaryListItemList>(rows[index])
                                       : nullptr;
        }
        // The second dialog's button: 0 is yes, 1 is no.
        void answer(std::size_t button)
        {
            // The first wait lets the dialog come up before it is searched for, and the one after
            // the tap lets the answer take effect on the list.
            settle(10);
            auto dialog = Obj::findThisClass<PopMenu2>(&stage(), { .searchOnGrandChilds = true });
            ASSERT_TRUE(dialog && dialog->isShown());
            tapOn(*dialog->layout().buttons().at(button));
            settle(10);
        }
        void expectButtons(double alpha, bool takeTaps)
        {
            // Both buttons must always agree. mouseChildren stays false in either state, so a tap
            // counts for the button as a whole and not for a part drawn inside it.
            for (auto const* name : { "camera_mc", "gallary_mc" }) {
                auto button = std::dynamic_pointer_cast<rt::MovieClip>(part(*m_step, name));
                ASSERT_TRUE(button);
                EXPECT_DOUBLE_EQ(button->alpha(), alpha) << name;
                EXPECT_EQ(button->mouseEnabled(), takeTaps) << name;
                EXPECT_FALSE(button->mouseChildren()) << name;
            }
        }

        // The step over the page background, as the screen shows it.
        void expectStep(std::string const& name)
        {
            // The step gets a holder with a plain background, so nothing of the home page gets
            // into the picture. It is moved up to y 0 because the holder has no header above it.
            // Coming back to the stage makes the thumbnails show anew from alpha 0, hence the
            // longer wait before the capture.
            auto holder = std::make_shared<rt::Sprite>();
            auto background = std::make_shared<rt::Shape>();
            background->graphics().beginFill(0xF6F3EE);
            background->graphics().drawRect(0, 0, 768, 800);
            holder->addChild(background);
            m_step->parent()->removeChild(*m_step);
            m_step->setY(0);
            holder->addChild(m_step);
            stage().addChild(holder);
            settle(40);
            rt::Renderer renderer;
            // Captured at the stage's own horizontal scale, so the stored picture has the pixel
            // size the profile's screen would show.
            auto shot = renderer.capture(*holder, stage().screenMatrix().a);
            ASSERT_TRUE(shot);
            EXPECT_TRUE(matchesGolden(*shot.value().bitmap, name));
        }

        std::shared_ptr<ImageZorv> m_step;
    };

}

TEST_F(ImageZorvTest, aTakenAndAPickedPhotoGoThroughTheEditorIntoTheDraftsPhotos)
{
    open();
    // Both photos are turned in the editor before they join.
    ASSERT_TRUE(takePhoto(photoBytes(200, 150)));
    EXPECT_EQ(sizeOf(*PhotoEdit::getImage()), (Size { 200, 150 }));
    // The turn swaps the sides, 200 by 150 becoming 150 by 200. The list must hold that edited
    // photo at full size, while the thumbnail is a separate bitmap.
    PhotoEdit::rotate(90);
    saveEdit();
    ASSERT_TRUE(pickPhoto(photoBytes(120, 90)));
    PhotoEdit::rotate(90);
    saveEdit();

    ASSERT_EQ(ImageZorv::ImageList().size(), 2u);
    EXPECT_EQ(sizeOf(*ImageZorv::ImageList()[0]), (Size { 150, 200 }));
    EXPECT_EQ(sizeOf(*ImageZorv::ImageList()[1]), (Size { 90, 120 }));
    EXPECT_EQ(rowIds(), (std::vector<std::string> { "0", "1" }));
    auto first = row(0);
    ASSERT_TRUE(first && first->bitmapImage());
    ASSERT_TRUE(first->bitmapImage()->shownBitmap());
    // The upright 150 by 200 photo still fills a 200 by 150 area: it is scaled by 200/150 to about
    // 200 by 267, and what exceeds the height is cut off.
    EXPECT_EQ(sizeOf(*first->bitmapImage()->shownBitmap()), (Size { 200, 150 }))
        << "a thumbnail covers its drawn area";

    // The form's photos are encoded when asked, into the record alone.
    auto draft = std::make_shared<PutCaseRequest>();
    auto form = std::make_shared<ComponentManager>();
    // addImages takes no argument, so the record it fills has to be set up on the form beforehand.
    form->setup(draft);
    int completed = 0;
    auto listening = m_step->addEventListener(
        std::string(BitmapImageEvent::BASE64_COMPELETED), [&completed](rt::Event&) { ++completed; });
    m_step->addImages();
    // Checked without letting ticks pass, so the event must be sent before addImages returns.
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(draft->Pic.size(), 2u);
    std::vector<Size> sent;
    for (auto const& text : draft->Pic) {
        auto const& base64 = text.asText();
        // The text must be one unbroken run, as some Base64 encoders insert line breaks.
        EXPECT_EQ(base64.find_first_of("\r\n"), std::string::npos);
        auto jpeg = rt::Base64::decode(base64);
        ASSERT_TRUE(jpeg);
        auto decoded = rt::ImageCodec::decode(*jpeg);
        ASSERT_TRUE(decoded);
        sent.push_back({ decoded->width, decoded->height });
    }
    EXPECT_EQ(sent, (std::vector<Size> { { 150, 200 }, { 90, 120 } }));
    EXPECT_FALSE(FormState::current().store.find("Pic")) << "the store never holds the photos' texts";
    // A step made in code alone, as the form makes one to send, gives the same photos.
    draft->Pic.clear();
    // This step has no artwork and was never on the stage. It can still give both photos because
    // they live in the static list. Pic is cleared first so that the count shows what this call
    // alone added.
    std::make_shared<ImageZorv>()->addImages();
    EXPECT_EQ(draft->Pic.size(), 2u);
    expectStep("photo-step-two-desktop");
}

TEST_F(ImageZorvTest, theStepOnAPhone)
{
    open("android");
    addPhotos(3);
    // addPhotos can give up early without ending this test, so the count is checked before the
    // picture is compared.
    ASSERT_EQ(ImageZorv::ImageList().size(), 3u);
    expectStep("photo-step-three-android");
}

TEST_F(ImageZorvTest, theNinthPhotoDimsTheAddButtonsUntilOneIsDeleted)
{
    open();
    // Eight photos must leave the buttons alone and the ninth must dim them, which pins the limit
    // from both sides.
    addPhotos(8);
    expectButtons(1, true);
    addPhotos(1);
    expectButtons(ImageZorv::dimmedAlpha, false);
    // Counting the requests shows that the tap never reached the device, which is stronger than
    // seeing that no editor opened.
    int const requests = device().scriptedCamera().script().requestCount();
    tapOn(*part(*m_step, "camera_mc"));
    EXPECT_EQ(device().scriptedCamera().script().requestCount(), requests) << "a dimmed button takes no tap";

    // A new step for the same run shows the nine photos, dimmed.
    m_step->parent()->removeChild(*m_step);
    // The new step adds no photo itself, so it has to work out the dimmed state from the photos
    // already in the list.
    m_step = newStep();
    EXPECT_EQ(m_step->list()->length(), 9u);
    expectButtons(ImageZorv::dimmedAlpha, false);

    tapOn(*part(*row(0), "delete_mc"));
    answer(0);
    EXPECT_EQ(ImageZorv::ImageList().size(), 8u);
    expectButtons(1, true);
}

TEST_F(ImageZorvTest, deletingAsksFirstAndKeepsTheOrderOfTheRest)
{
    open();
    addPhotos(4);
    // A copy of the list, taken before the dialogs. Its elements are pointers, so the comparisons
    // below ask for the same bitmaps and not merely for equal pictures.
    auto const before = ImageZorv::ImageList();

    tapOn(*part(*row(2), "delete_mc"));
    answer(1);
    EXPECT_EQ(ImageZorv::ImageList(), before) << "no keeps the photo";

    tapOn(*part(*row(2), "delete_mc"));
    answer(0);
    EXPECT_EQ(ImageZorv::ImageList(), (std::vector { before[0], before[1], before[3] }));
    // Ids are positions and not lasting names: once the photo at 2 is gone, the one that had id 3
    // takes id 2.
    EXPECT_EQ(rowIds(), (std::vector<std::string> { "0", "1", "2" }));
}

TEST_F(ImageZorvTest, anEditReplacesThePhotoInPlaceAndACancelledOneChangesNothing)
{
    open();
    addPhotos(2);
    auto const before = ImageZorv::ImageList();

    tapOn(*part(*row(1), "edite_mc"));
    settle(2);
    ASSERT_TRUE(PhotoEdit::isOpen());
    EXPECT_EQ(sizeOf(*PhotoEdit::getImage()), sizeOf(*before[1]));
    cancelEdit();
    // Equal pointers show that opening and cancelling left the very same bitmaps in the list.
    EXPECT_EQ(ImageZorv::ImageList(), before);

    tapOn(*part(*row(1), "edite_mc"));
    settle(2);
    PhotoEdit::rotate(90);
    saveEdit();
    ASSERT_EQ(ImageZorv::ImageList().size(), 2u);
    EXPECT_EQ(ImageZorv::ImageList()[0], before[0]);
    // The second photo was 41 by 30, so one quarter turn makes it 30 by 41. Its place in the list
    // stays and its neighbour keeps the same bitmap.
    EXPECT_EQ(sizeOf(*ImageZorv::ImageList()[1]), (Size { 30, 41 }));
    EXPECT_EQ(sizeOf(*row(1)->bitmapImage()->shownBitmap()), (Size { 200, 150 }));

    // A tap on the row beside its buttons opens nothing and goes nowhere.
    auto const page = shownPageId();
    tapOn(*row(0)->bitmapImage());
    EXPECT_FALSE(PhotoEdit::isOpen());
    EXPECT_EQ(shownPageId(), page);
}

TEST_F(ImageZorvTest, aCameraPhotoMarkedAsTurnedArrivesUprightInTheEditor)
{
    open();
    device().scriptedCamera().script().queueFile(
        std::filesystem::path(ZORV_FIXTURES) / "photos/orientation-6.jpg");
    ASSERT_TRUE(bringPhoto("camera_mc"));
    // Orientation 6 in a photo's EXIF data calls for a quarter turn, which swaps width and height.
    // The size expected here is the one after that turn.
    EXPECT_EQ(sizeOf(*PhotoEdit::getImage()), (Size { 48, 32 }));
    cancelEdit();
}

TEST_F(ImageZorvTest, whatTheDeviceGivesOrWithholds)
{
    open();
    // A cancelled capture and bytes that are no picture add nothing and open no editor.
    device().scriptedCamera().script().queueCancel();
    tapOn(*part(*m_step, "camera_mc"));
    device().scriptedPhotoLibrary().script().queueBytes({ 1, 2, 3, 4 });
    tapOn(*part(*m_step, "gallary_mc"));
    // Nothing is expected to happen, so the test has to wait long enough for a wrongly opened
    // editor to show up.
    settle(30);
    EXPECT_FALSE(PhotoEdit::isOpen());
    EXPECT_TRUE(ImageZorv::ImageList().empty());

    // A desktop without a camera reads the picture on the user's desktop.
    rt::test::TemporaryFolder desktop;
    auto const bytes = photoBytes(64, 48);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tap that reads it.
    std::ofstream(desktop.path() / ImageZorv::desktopPictureName, std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    setenv("XDG_DESKTOP_DIR", desktop.path().c_str(), 1);
    device().scriptedCamera().setSupported(false);
    // The result is kept and asserted after the variable is unset, since a failing ASSERT returns
    // at once and would leave the changed environment to later tests.
    bool const opened = bringPhoto("gallary_mc");
    unsetenv("XDG_DESKTOP_DIR");
    ASSERT_TRUE(opened);
    EXPECT_EQ(sizeOf(*PhotoEdit::getImage()), (Size { 64, 48 }));
    PhotoEdit::rotate(90);
    cancelEdit();
    // Cancelling drops the turn but not the new photo, which joins as it arrived, 64 by 48.
    // Cancelling the edit of a photo already in the list leaves that list as it was.
    ASSERT_EQ(ImageZorv::ImageList().size(), 1u) << "a cancelled edit still adds the photo";
    EXPECT_EQ(sizeOf(*ImageZorv::ImageList()[0]), (Size { 64, 48 })) << "unedited";
}

TEST_F(ImageZorvTest, aPhoneWithoutACameraAddsNothing)
{
    open("android");
    device().scriptedCamera().setSupported(false);
    tapOn(*part(*m_step, "camera_mc"));
    tapOn(*part(*m_step, "gallary_mc"));
    settle(30);
    EXPECT_FALSE(PhotoEdit::isOpen());
    // On the phone the gallery button does not even ask the library when there is no camera,
    // whereas the desktop falls back to a picture file.
    EXPECT_EQ(device().scriptedPhotoLibrary().script().requestCount(), 0);
}

TEST_F(ImageZorvTest, afterResatANewStepIsEmptyAndItsPhotosEncodeToAnEmptyList)
{
    open();
    // Nine photos dim the buttons first, so finding them lit on the new step shows that resat
    // cleared the limit along with the list.
    addPhotos(9);
    ImageZorv::resat();
    m_step->parent()->removeChild(*m_step);
    m_step = newStep();
    EXPECT_EQ(m_step->list()->length(), 0u);
    expectButtons(1, true);

    auto draft = std::make_shared<PutCaseRequest>();
    std::make_shared<ComponentManager>()->setup(draft);
    int completed = 0;
    auto listening = m_step->addEventListener(
        std::string(BitmapImageEvent::BASE64_COMPELETED), [&completed](rt::Event&) { ++completed; });
    m_step->addImages();
    // The completion event has to come even with nothing to encode, or a listener waiting for it
    // would never go on.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(draft->Pic.empty());
}

}
