/*
 * Drives picture and video loading through a scripted camera and photo library and through files.
 * The jobs deliver nothing to their callback; they leave the bitmap and the encoded bytes in
 * static results, which the tests read once the callback has run. A job may need several turns and
 * frames of the loop, so most tests start it through one helper that counts the callbacks, and
 * expect exactly one. Later tests cover answers that are cancelled, broken, late or not supported
 * by the device.
 */
#include "src/toolkit/DeviceImage.h"

#include "tests/support/AppContextFixture.h"

#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/render/BitmapCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app {
namespace {

    // ZORV_FIXTURES is a macro holding the folder of the fixtures, so these tests don't depend on
    // the working directory.
    std::filesystem::path fixture(std::string const& name)
    {
        return std::filesystem::path(ZORV_FIXTURES) / "photos" / name;
    }

    rt::Bytes jpeg(int width, int height)
    {
        rt::RasterImage image { .width = width, .height = height, .rgba = {} };
        // Four bytes a pixel, each 180, give a plain grey picture: these tests look at its size,
        // not at its content. The cast comes first so that the product is computed in size_t.
        image.rgba.resize(static_cast<std::size_t>(width) * height * 4, 180);
        return rt::ImageCodec::encodeJpeg(image, 80).value();
    }

    // The bytes with an EXIF segment holding the orientation (or no orientation entry at 0).
    rt::Bytes withOrientation(rt::Bytes bytes, std::uint8_t orientation)
    {
        // The tag is stored low byte first, so 0x12 followed by 0x01 reads as 0x0112, the EXIF
        // orientation. With 0x10 the segment is still well formed, but its one entry is a
        // different tag.
        std::uint8_t tag = orientation ? 0x12 : 0x10;
        // The length of 34 counts itself and what follows, but not the two marker bytes: 2 for the
        // length, 6 for "Exif" and its zeros, 8 for the little endian header, 2 for the entry
        // count, 12 for the entry and 4 for the empty link to a next directory. It must change
        // with the list.
        rt::Bytes segment = { 0xff, 0xe1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
            tag, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0, 0, 0, 0, 0 };
        // The segment goes right behind the two bytes that start a JPEG, so the input must be at
        // least that long.
        bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
        return bytes;
    }

    // Compares red, green and blue and leaves alpha out. The tolerance is needed because JPEG
    // doesn't keep colours exactly.
    bool near(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift : { 0, 8, 16 }) {
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

    // Works on static results, so a test that expects an empty one either starts fresh or first
    // loads something that must be cleared.
    class DeviceImageTest : public test::AppContextFixture {
    protected:
        // Runs the job and the turns and frames it takes (a large JPEG decodes over frames);
        // gives how often the callback ran.
        int run(std::function<void(DeviceImage::Callback)> const& job)
        {
            int calls = 0;
            job([&calls] { ++calls; });
            m_loop.runUntilIdle();
            // Frames are advanced only while no callback has come, and at most 300 of them, so a
            // job that never answers ends with a count of 0 instead of hanging.
            for (int frame = 0; frame < 300 && calls == 0; ++frame)
                m_loop.advanceTicks(1);
            // Lets a second, unwanted callback arrive before the count is returned.
            m_loop.runUntilIdle();
            return calls;
        }

        // Reads the current static result on each call, so it follows the latest job.
        std::shared_ptr<rt::BitmapData> const& picture() { return DeviceImage::imageBitmapData(); }
    };

    TEST_F(DeviceImageTest, everyExifOrientationComesOutUpright)
    {
        // The fixtures show red, green, blue and yellow quadrants once upright (48 by 32).
        std::uint32_t const quadrants[] = { 0xE02020, 0x20C040, 0x2040E0, 0xF0D020 };
        for (int orientation = 1; orientation <= 8; ++orientation) {
            auto file = fixture("orientation-" + std::to_string(orientation) + ".jpg");
            auto input = rt::Files::read(file).value();
            EXPECT_EQ(DeviceImage::getOrientation(input), unsigned(orientation));
            // The box is larger than the 48 by 32 picture, so nothing is scaled and the
            // orientation alone decides what changes.
            ASSERT_EQ(run([&file](auto done) { DeviceImage::loadFile(done, file, 1024, 768); }), 1);
            ASSERT_TRUE(picture()) << orientation;
            ASSERT_EQ(picture()->width(), 48) << orientation;
            ASSERT_EQ(picture()->height(), 32) << orientation;
            for (int i = 0; i < 4; ++i) {
                // The centres of the quadrants, (12, 8), (36, 8), (12, 24) and (36, 24), lie far
                // from the borders, where JPEG mixes the colours.
                int x = 12 + 24 * (i % 2), y = 8 + 16 * (i / 2);
                EXPECT_TRUE(near(picture()->pixel(x, y), quadrants[i], 24))
                    << "orientation " << orientation << " quadrant " << i << ": " << std::hex
                    << picture()->pixel(x, y);
            }
            // Only a picture that was changed is encoded again.
            EXPECT_EQ(DeviceImage::imageBytes() == input, orientation == 1) << orientation;
        }
    }

    TEST_F(DeviceImageTest, aTurnedPhotoIsFittedIntoTheBoxKeepingItsProportions)
    {
        // Orientation 6 is a quarter turn, so 2000 by 1500 becomes 1500 by 2000. The height
        // decides the fit: 768 / 2000 = 0.384, and 1500 * 0.384 = 576.
        auto input = withOrientation(jpeg(2000, 1500), 6);
        ASSERT_EQ(run([&input](auto done) { DeviceImage::resizeLoadedImage(done, 1024, 768, input); }), 1);
        ASSERT_TRUE(picture());
        EXPECT_EQ(picture()->width(), 576);
        EXPECT_EQ(picture()->height(), 768);
        ASSERT_TRUE(DeviceImage::imageBytes());
        // The bytes must hold the turned and fitted picture as well, not the input.
        auto encoded = rt::BitmapCodec::decode(*DeviceImage::imageBytes());
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded->width(), 576);
        EXPECT_EQ(encoded->height(), 768);
    }

    TEST_F(DeviceImageTest, theFitTestMeasuresThePictureBeforeTheTurn)
    {
        struct Case {
            char const* what;
            rt::Bytes input;
            double width;
            double height;
            ResizeOptions options;
            int expectedWidth;
            int expectedHeight;
            bool keepsBytes;
        };
        // A missing side of the box falls back to 1024 or 768. For the 1000 by 900 picture the
        // height limits the scale to 768 / 900, which makes the width 853; 1600 by 1200 scales by
        // 0.64 to fill the default box exactly. Without a size and with forceToResize off, the
        // picture is turned but keeps its 1500 by 2000 pixels.
        const Case cases[] = {
            { "no EXIF, inside the box", jpeg(800, 600), 1024, 768, {}, 800, 600, true },
            // Turned to 700 by 1000, higher than the box, and still not fitted.
            { "turned, inside before the turn", withOrientation(jpeg(1000, 700), 6), 1024, 768, {}, 700, 1000,
                false },
            { "never fitted without force or size", withOrientation(jpeg(2000, 1500), 6),
                DeviceImage::notGiven, DeviceImage::notGiven, { .forceToResize = false }, 1500, 2000, false },
            { "only a width: the box is 768 high", jpeg(1000, 900), 2000, DeviceImage::notGiven, {}, 853, 768,
                false },
            { "no size: the box is 1024 by 768", jpeg(1600, 1200), DeviceImage::notGiven,
                DeviceImage::notGiven, {}, 1024, 768, false },
        };
        for (auto const& c : cases) {
            ASSERT_EQ(run([&c](auto done) {
                DeviceImage::resizeLoadedImage(done, c.width, c.height, c.input, c.options);
            }),
                1)
                << c.what;
            ASSERT_TRUE(picture()) << c.what;
            EXPECT_EQ(picture()->width(), c.expectedWidth) << c.what;
            EXPECT_EQ(picture()->height(), c.expectedHeight) << c.what;
            // Input that needs neither turn nor fit keeps its exact bytes, which avoids the loss
            // of a second JPEG encoding.
            EXPECT_EQ(DeviceImage::imageBytes() == c.input, c.keepsBytes) << c.what;
        }
    }

    TEST_F(DeviceImageTest, orientationIsNineWithoutExifAndZeroWithoutTheEntry)
    {
        auto png = rt::ImageCodec::encodePng({ .width = 2, .height = 2, .rgba = rt::Bytes(16, 9) }).value();
        // The two special answers differ: 9 means there is no EXIF data at all, as in a PNG or a
        // bare JPEG, and 0 means EXIF data without an orientation entry. Neither is one of the
        // real orientations 1 to 8.
        EXPECT_EQ(DeviceImage::getOrientation(png), 9u);
        EXPECT_EQ(DeviceImage::getOrientation(jpeg(8, 8)), 9u);
        EXPECT_EQ(DeviceImage::getOrientation(withOrientation(jpeg(8, 8), 0)), 0u);
        EXPECT_EQ(DeviceImage::getOrientation(withOrientation(jpeg(8, 8), 3)), 3u);
    }

    TEST_F(DeviceImageTest, badInputCallsBackWithNoBitmap)
    {
        auto good = jpeg(64, 48);
        struct Case {
            char const* what;
            rt::Bytes bytes;
        };
        const Case cases[] = {
            { "truncated JPEG", rt::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 3)) },
            { "PNG over the pixel cap", rt::Files::read(fixture("over-cap.png")).value() },
            { "no image", rt::Bytes { '<', 's', 'v', 'g', ' ', 'o', 'n', 'l', 'o', 'a', 'd', '>' } },
            { "empty", {} },
        };
        for (auto const& c : cases) {
            // A good picture is loaded before each bad one, so an empty result shows that the job
            // cleared it and not that it was empty from the start.
            ASSERT_EQ(run([](auto done) { DeviceImage::resizeLoadedImage(done, 100, 100, jpeg(8, 8)); }), 1);
            ASSERT_TRUE(picture());
            EXPECT_EQ(run([&c](auto done) { DeviceImage::resizeLoadedImage(done, 1024, 768, c.bytes); }), 1)
                << c.what;
            EXPECT_FALSE(picture()) << c.what;
            // The input bytes stay available though they couldn't be decoded. For the empty input
            // the result is set and holds no bytes, which differs from no result.
            EXPECT_EQ(DeviceImage::imageBytes(), c.bytes) << c.what;
        }
        // A file that can't be read still ends in a single callback, so callers need no separate
        // error path.
        EXPECT_EQ(run([](auto done) { DeviceImage::loadFile(done, "/no/such/photo.jpg"); }), 1);
        EXPECT_FALSE(picture());
    }

    TEST_F(DeviceImageTest, withoutBytesTheCallbackRunsAtOnceAndResultsStay)
    {
        int calls = 0;
        // The loop isn't run here, so the count of 1 shows that the callback comes from inside the
        // call.
        DeviceImage::resizeLoadedImage([&calls] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(picture());
    }

    TEST_F(DeviceImageTest, cameraAndLibraryDeliverFilesAndBytesAndCancels)
    {
        auto& camera = device().scriptedCamera().script();
        auto& library = device().scriptedPhotoLibrary().script();
        // Answers are queued before the request that takes them; the scripted device doesn't wait
        // for a user.
        camera.queueFile(fixture("orientation-6.jpg"));
        ASSERT_EQ(run([](auto done) { DeviceImage::getCameraImage(done, 1024, 768); }), 1);
        ASSERT_TRUE(picture());
        EXPECT_EQ(picture()->width(), 48);

        library.queueBytes(jpeg(40, 30));
        ASSERT_EQ(run([](auto done) { DeviceImage::loadImageFromGallery(done, std::nullopt, 20, 20); }), 1);
        ASSERT_TRUE(picture());
        // 40 by 30 in a box of 20 by 20 scales by 0.5 to 20 by 15.
        EXPECT_EQ(picture()->width(), 20);
        EXPECT_EQ(picture()->height(), 15);

        camera.queueCancel();
        ASSERT_EQ(run([](auto done) { DeviceImage::getCameraImage(done); }), 1);
        // A cancel clears the bitmap and the bytes of the job before it, so an empty result after
        // the callback is how a caller recognises it.
        EXPECT_FALSE(picture());
        EXPECT_FALSE(DeviceImage::imageBytes());
    }

    TEST_F(DeviceImageTest, withoutTheDeviceTheFallbackFileIsRead)
    {
        // With neither device available, both calls read the file given as their last argument,
        // and the result is fitted in the same way: 48 by 32 in a box of 24 by 24 becomes 24 wide.
        device().scriptedCamera().setSupported(false);
        device().scriptedPhotoLibrary().setBrowseSupported(false);
        EXPECT_FALSE(DeviceImage::isSupported());
        ASSERT_EQ(run([](auto done) {
            DeviceImage::getCameraImage(done, 1024, 768, fixture("orientation-3.jpg"));
        }),
            1);
        ASSERT_TRUE(picture());
        ASSERT_EQ(run([](auto done) {
            DeviceImage::loadImageFromGallery(done, std::nullopt, 24, 24, fixture("orientation-1.jpg"));
        }),
            1);
        ASSERT_TRUE(picture());
        EXPECT_EQ(picture()->width(), 24);
        // The camera must not even be asked when it isn't supported.
        EXPECT_EQ(device().scriptedCamera().script().requestCount(), 0);
        // Without a file to read instead, nothing comes.
        EXPECT_EQ(run([](auto done) { DeviceImage::getCameraImage(done); }), 1);
        EXPECT_FALSE(picture());
    }

    TEST_F(DeviceImageTest, aLateAnswerOfAnAbandonedJobGoesToTheNewestJob)
    {
        device().scriptedCamera().script().queueFile(fixture("orientation-1.jpg"));
        // The library is told to stay silent, so the only answer that can arrive is the camera's,
        // which belongs to the first job.
        device().scriptedPhotoLibrary().script().queueNoAnswer();
        int first = 0;
        int second = 0;
        DeviceImage::getCameraImage([&first] { ++first; }, 1024, 768);
        DeviceImage::loadImageFromGallery([&second] { ++second; }, std::nullopt, 24, 24);
        // Both jobs are started before the loop turns, so the camera's answer finds the second job
        // in charge.
        m_loop.runUntilIdle();
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        ASSERT_TRUE(picture());
        // The width shows whose settings were used: the first job's box would leave the picture at
        // 48, and the second job's box of 24 halves it.
        EXPECT_EQ(picture()->width(), 24);
    }

    TEST_F(DeviceImageTest, savingDecodesFirstAndAlwaysCallsBack)
    {
        auto picture = jpeg(16, 16);
        EXPECT_EQ(run([&picture](auto done) { DeviceImage::saveImageToGallery(picture, done); }), 1);
        EXPECT_EQ(device().scriptedPhotoLibrary().addedImages().size(), 1u);
        device().scriptedPhotoLibrary().setAddSupported(false);
        EXPECT_EQ(run([&picture](auto done) { DeviceImage::saveImageToGallery(picture, done); }), 1);
        // Three bytes that are no picture end in a callback too, and nothing is added to the
        // library.
        EXPECT_EQ(run([](auto done) { DeviceImage::saveImageToGallery({ 1, 2, 3 }, done); }), 1);
        EXPECT_EQ(device().scriptedPhotoLibrary().addedImages().size(), 1u);
    }

    TEST_F(DeviceImageTest, videoEntryPointsReadFilesAndAnswerNotSupportedHere)
    {
        auto clip = m_folder / "clip.mp4";
        // Eight bytes can't be a playable clip; they suffice because loading a video only reads
        // the file and doesn't decode it.
        ASSERT_TRUE(rt::Files::write(clip, rt::Bytes { 0, 0, 0, 24, 'f', 't', 'y', 'p' }));
        ASSERT_EQ(run([&clip](auto done) { DeviceImage::loadVideo(done, clip); }), 1);
        ASSERT_TRUE(DeviceImage::videoBytes());
        EXPECT_EQ(DeviceImage::videoBytes()->size(), 8u);

        // Without support for videos in the gallery, the call still answers once, and the eight
        // bytes are there afterwards.
        EXPECT_FALSE(DeviceImage::isVideoFromGallerySupports());
        ASSERT_EQ(run([&clip](auto done) { DeviceImage::loadVideoFromGallery(done, clip); }), 1);
        EXPECT_EQ(DeviceImage::videoBytes()->size(), 8u);

        // The headless device plays no video it does not know: the still comes back empty.
        ASSERT_EQ(run([](auto done) { DeviceImage::captureVideoDemo(done); }), 1);
        EXPECT_FALSE(picture());

        device().scriptedCamera().setSupported(false);
        int calls = 0;
        // No loop turn follows, so without a camera the callback has to run within the call.
        DeviceImage::getVideoCamera([&calls] { ++calls; });
        EXPECT_EQ(calls, 1);
    }

    TEST_F(DeviceImageTest, onIosTheVideoStillIsAPlainDarkPicture)
    {
        useProfile("ios");
        // The three bytes are no video, so the picture can't come from them: on this profile a
        // plain 0x222222 bitmap, 200 wide, takes the place of a still, together with its JPEG
        // bytes.
        ASSERT_EQ(run([](auto done) { DeviceImage::captureVideoDemo(done, rt::Bytes { 1, 2, 3 }); }), 1);
        ASSERT_TRUE(picture());
        EXPECT_EQ(picture()->width(), 200);
        EXPECT_EQ(picture()->pixel(100, 100), 0x222222u);
        ASSERT_TRUE(DeviceImage::imageBytes());
        EXPECT_EQ(rt::ImageCodec::sniff(*DeviceImage::imageBytes()), rt::ImageFormat::Jpeg);
    }

}
}
