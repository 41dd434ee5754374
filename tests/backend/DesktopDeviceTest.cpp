/*
 * Runs the SDL desktop device through the same DeviceServices interface the app uses, on a virtual
 * event loop that moves only when a test runs it. A fixture writes a small photo folder, builds a
 * device from settings and an app folder, and removes the folder afterwards. Requests are made
 * first, the loop is run next, and the answers collected by callbacks are checked last. Settings
 * parsing is tested on its own values, and the last test leaves the fixture aside to watch how
 * many bytes the SDL audio output queues.
 */
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlDevice.h"
#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace rt {
namespace {

    // The desktop device through the interface the app uses; no window is needed.
    class DesktopDeviceTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // The folder holds two images, one video and one file that is neither. The upper-case
            // extension and the creation order, b before a, make sure that picks depend on neither
            // letter case nor the order of writing.
            std::filesystem::create_directories(m_photos);
            for (char const* name : { "b.JPG", "a.png", "notes.txt", "clip.mp4" })
                std::ofstream(m_photos / name) << "x";
        }
        void TearDown() override { std::filesystem::remove_all(m_photos); }

        // The default app folder is the source tree, where the sample photos are looked for. A
        // test that wants a device with no photos at all has to pass another folder.
        std::unique_ptr<SdlDevice> makeDevice(
            DesktopSettings settings, std::filesystem::path appFolder = ZORV_SOURCE_ROOT)
        {
            return std::make_unique<SdlDevice>(m_loop, DeviceProfile::named("desktop").value(),
                ApplicationDescriptor::parse("<application><id>a.b</id></application>").value(),
                std::move(appFolder), std::move(settings));
        }

        // The process id in the name keeps test processes that run side by side from deleting each
        // other's files.
        std::filesystem::path m_photos { std::filesystem::temp_directory_path()
            / ("zorv-photos-" + std::to_string(getpid())) };
        // Devices are built on this loop as locals of the tests, so they are gone before the
        // fixture destroys it.
        VirtualEventLoop m_loop;
    };

    TEST_F(DesktopDeviceTest, cameraAndLibraryTakeThePhotoFolderInNameOrder)
    {
        auto device = makeDevice({ .photoFolder = m_photos });
        DeviceServices& app = *device;
        EXPECT_TRUE(app.camera().isSupported());
        EXPECT_TRUE(app.photoLibrary().isBrowseSupported());
        std::vector<std::string> picked;
        auto record = [&picked](std::optional<PickedMedia> media) {
            picked.push_back(media ? media->file->filename().string() : "cancel");
        };
        // The subscriptions are kept until after the loop has run, so that no request ends before
        // its answer.
        std::vector<Subscription> requests;
        requests.push_back(app.camera().capture(MediaKind::Image, record));
        requests.push_back(app.photoLibrary().browse(MediaKind::Image, record));
        requests.push_back(app.camera().capture(MediaKind::Image, record));
        requests.push_back(app.photoLibrary().browse(MediaKind::Video, record));
        EXPECT_TRUE(picked.empty());
        m_loop.runUntilIdle();
        // Camera and library share one position in the sorted images: the camera gets a.png, the
        // library b.JPG, and the third request wraps round to a.png. The video request passes over
        // the images, and notes.txt is never offered.
        EXPECT_EQ(picked, (std::vector<std::string> { "a.png", "b.JPG", "a.png", "clip.mp4" }));
    }

    TEST_F(DesktopDeviceTest, withoutAFolderTheShippedSamplePhotosAreOffered)
    {
        auto device = makeDevice({});
        DeviceServices& app = *device;
        EXPECT_TRUE(app.camera().isSupported());
        EXPECT_TRUE(app.photoLibrary().isBrowseSupported());
        std::vector<std::filesystem::path> picked;
        auto record = [&picked](std::optional<PickedMedia> media) {
            if (media)
                picked.push_back(*media->file);
        };
        auto first = app.camera().capture(MediaKind::Image, record);
        auto second = app.photoLibrary().browse(MediaKind::Image, record);
        m_loop.runUntilIdle();
        // This must stop the test on failure, because the lines below index both entries.
        ASSERT_EQ(picked.size(), 2u);
        auto samples = std::filesystem::path(ZORV_SOURCE_ROOT) / SdlDevice::samplePhotoFolder;
        EXPECT_EQ(picked[0].parent_path(), samples);
        EXPECT_EQ(picked[1].parent_path(), samples);
        // Two picks in a row differ, since the library goes on from where the camera stopped.
        EXPECT_NE(picked[0], picked[1]);
    }

    TEST_F(DesktopDeviceTest, withoutAnyFolderNothingIsSupportedAndPicksCancel)
    {
        // This path is never created, so neither a chosen photo folder nor a sample folder under
        // the app folder exists.
        auto device = makeDevice({}, m_photos / "no-app-here");
        DeviceServices& app = *device;
        EXPECT_FALSE(app.camera().isSupported());
        EXPECT_FALSE(app.photoLibrary().isBrowseSupported());
        EXPECT_FALSE(app.photoLibrary().isAddSupported());
        int cancels = 0;
        // An empty answer adds 1 and a picked file adds 0, so the count shows both that the
        // callback ran and that it was a cancel.
        auto pick = app.camera().capture(
            MediaKind::Image, [&cancels](std::optional<PickedMedia> media) { cancels += !media; });
        std::string addError;
        auto add = app.photoLibrary().addImage(
            { 1 }, [&addError](Result<void> outcome) { addError = outcome ? "" : outcome.error(); });
        m_loop.runUntilIdle();
        EXPECT_EQ(cancels, 1);
        EXPECT_NE(addError.find("no photo library"), std::string::npos);
    }

    TEST_F(DesktopDeviceTest, positionComesFromTheSettingAndPushIsUnsupported)
    {
        // Here the option and its value are two separate arguments, latitude before longitude; the
        // null pointers stand for unset environment values.
        auto settings = DesktopSettings::read(
            std::vector<std::string> { "--position", "35.6997,51.338" }, nullptr, nullptr);
        ASSERT_TRUE(settings) << settings.error();
        auto device = makeDevice(settings.value());
        DeviceServices& app = *device;
        ASSERT_TRUE(app.geolocation().isSupported());
        std::optional<GeoPosition> heard;
        auto watch = app.geolocation().watch([&heard](GeoPosition const& position) { heard = position; });
        m_loop.runUntilIdle();
        ASSERT_TRUE(heard);
        EXPECT_DOUBLE_EQ(heard->latitude, 35.6997);
        EXPECT_DOUBLE_EQ(heard->longitude, 51.338);

        EXPECT_FALSE(app.pushNotifications().isSupported());
        EXPECT_FALSE(app.pushNotifications().isAvailable());
        // The temporary device lives until the end of the statement, long enough for the reference
        // to its geolocation to be used.
        EXPECT_FALSE(makeDevice({})->geolocation().isSupported());
    }

    TEST_F(DesktopDeviceTest, settingsComeFromOptionsBeforeTheEnvironmentAndBadPositionsFail)
    {
        // With no options given, the second argument supplies the photo folder and the third the
        // position.
        auto fromEnvironment = DesktopSettings::read({}, "/photos", "1.5,2.5");
        ASSERT_TRUE(fromEnvironment);
        EXPECT_EQ(*fromEnvironment.value().photoFolder, "/photos");
        EXPECT_DOUBLE_EQ(fromEnvironment.value().position->longitude, 2.5);

        // This option carries its value after an equals sign. It wins over the environment's
        // folder, while the position, given by neither source, stays empty.
        auto fromOptions
            = DesktopSettings::read(std::vector<std::string> { "--photos=/mine" }, "/photos", nullptr);
        ASSERT_TRUE(fromOptions);
        EXPECT_EQ(*fromOptions.value().photoFolder, "/mine");
        EXPECT_FALSE(fromOptions.value().position);

        // In turn: one number, words, a latitude above 90, a longitude above 180, three numbers,
        // and a NaN, which many number parsers accept and which a plain "greater than" range check
        // would let through.
        for (char const* bad : { "35.7", "north,east", "91,0", "0,181", "1,2,3", "nan,1" })
            EXPECT_FALSE(DesktopSettings::parsePosition(bad)) << bad;
    }

    TEST_F(DesktopDeviceTest, webViewsHaveTheEngineAndVideoIsNotFound)
    {
        auto device = makeDevice({});
        DeviceServices& app = *device;
        auto view = app.createWebView();
        EXPECT_TRUE(view->drawsPage()) << "the desktop's web views are the engine's, not the panel";
        int loads = 0;
        auto done = view->onLoadComplete([&loads] { ++loads; });
        view->loadString("<title>x</title>");
        // The loop runs until the load is counted instead of until idle, with 20000 as the limit,
        // so a page that never loads fails the test and does not hang it.
        EXPECT_TRUE(m_loop.runUntil([&loads] { return loads == 1; }, 20000));
        EXPECT_EQ(device->webViews().size(), 1u);
        view->dispose();

        auto stream = app.createVideoStream();
        bool notFound = false;
        // Each status overwrites the flag, so it is true at the end only if NotFound was the last
        // status sent.
        auto status
            = stream->onStatus([&notFound](VideoStatus value) { notFound = value == VideoStatus::NotFound; });
        stream->play("file:///clip.mp4");
        m_loop.runUntilIdle();
        EXPECT_TRUE(notFound);
    }

    TEST(SdlAudio, queuesTheMixOnlyWhileSoundsPlay)
    {
        // SDL reads this variable when its audio starts, so it has to be set before SdlAudio is
        // constructed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        VirtualEventLoop loop;
        SoundSystem sounds(loop, ZORV_SOURCE_ROOT);
        SdlAudio audio(sounds);
        if (!audio.isOpen())
            GTEST_SKIP() << "SDL's dummy audio driver did not open";
        audio.pump();
        EXPECT_EQ(audio.queuedBytes(), 0u) << "silence is not queued";
        DecodedSound tone;
        // These 88200 samples last much longer than a tenth of a second, so the upper bound below
        // tests the queue's limit and not the length of the sound.
        tone.samples.assign(44100 * 2, 1000);
        auto channel = sounds.play(std::make_shared<DecodedSound const>(std::move(tone)), {});
        audio.pump();
        // About 100 ms are queued; the device drains them in real time.
        EXPECT_GT(audio.queuedBytes(), 0u);
        // The bound is 4410 frames of 4 bytes, 17640 bytes in all.
        EXPECT_LE(audio.queuedBytes(), 44100u / 10 * 4);
        // The channel leaves the sound system at once: the count is 0 without another pump or a
        // turn of the loop.
        channel->stop();
        EXPECT_EQ(sounds.playingChannelCount(), 0u);
    }

}
}
