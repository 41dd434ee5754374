/*
 * Fetches photos and videos from the camera, the gallery or a file, turns photos upright, fits
 * them into a box, and makes a still picture of a video. One State per app context holds the
 * newest job, its callback and its results. Callbacks carry no data: callers read imageBytes,
 * imageBitmapData and videoBytes when called. Photo bytes pass through photoBytesArrived to
 * resizeLoadedImage, which starts a decode on the event loop that ends in decoded(). Video bytes
 * are stored as they come, and captureVideoDemo later plays them from a temporary file to draw one
 * frame.
 */
#include "src/toolkit/DeviceImage.h"

#include "src/host/AppContext.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/FileManager.h"

#include "platform/core/EventLoop.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/ExifReader.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/TemporaryFiles.h"
#include "platform/render/PictureDecoder.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // The results and the running job share this one record, so a new job overwrites the callback
    // and sizes of the one before. Sizes that were not given are recognised by a NaN test.
    struct State {
        std::optional<rt::Bytes> imageBytes;
        std::shared_ptr<rt::BitmapData> imageBitmapData;
        std::optional<rt::Bytes> videoBytes;
        bool autoResize = true;
        DeviceImage::Callback pending;
        double requestedWidth = DeviceImage::notGiven;
        double requestedHeight = DeviceImage::notGiven;
        bool videoJob = false;
        // The running decode step.
        double boxWidth = DeviceImage::notGiven;
        double boxHeight = DeviceImage::notGiven;
        unsigned orientation = 0;
        // The size the header gives; the decoder may hand a smaller picture for a fit.
        std::optional<rt::PictureSize> original;
        rt::Subscription decoding;
        // The video still.
        std::shared_ptr<rt::VideoStream> video;
        std::optional<std::filesystem::path> videoFile;
        rt::SubscriptionBag videoWatch;
        // Camera and picker requests stay open after a newer job starts: a late answer goes
        // to the newest job.
        rt::SubscriptionBag deviceRequests;
    };

    State& state() { return AppContext::current().facadeState<State>(); }
    rt::EventLoop& loop() { return AppContext::current().loop(); }
    rt::DeviceServices& device() { return AppContext::current().device(); }

    // The callback stays in place after it has run, so later answers reach it again until a newer
    // job replaces it. An empty callback is skipped.
    void callPending()
    {
        // A copy: the callback may start the next job.
        if (auto callback = state().pending)
            callback();
    }

    void startPhotoJob(DeviceImage::Callback callback, double width, double height)
    {
        auto& current = state();
        current.videoJob = false;
        current.pending = std::move(callback);
        current.requestedWidth = width;
        current.requestedHeight = height;
    }

    // Clears the photo results only; videoBytes survives, and cancelled() resets it separately.
    void clearResults()
    {
        auto& current = state();
        current.imageBytes.reset();
        current.imageBitmapData.reset();
    }

    // Bytes of a photo job go on to the decode step (always, while autoResize holds).
    void photoBytesArrived(rt::Bytes bytes)
    {
        auto& current = state();
        current.imageBytes = std::move(bytes);
        // With autoResize off and no width asked for, the raw bytes are the answer and nothing is
        // decoded. Only the width is tested, so a height alone does not start a decode.
        if (!current.autoResize && std::isnan(current.requestedWidth)) {
            callPending();
            return;
        }
        // The callback travels by value, so resizeLoadedImage can store it again in the field it
        // came from.
        DeviceImage::resizeLoadedImage(current.pending, current.requestedWidth, current.requestedHeight);
    }

    void nothingToDecode(std::string const& why)
    {
        rt::trace("File cannot load:", why);
        clearResults();
        callPending();
    }

    // A load that fails and one that yields nothing both come back as nullopt, so callers have one
    // case to handle.
    std::optional<rt::Bytes> readWholeFile(std::filesystem::path const& file)
    {
        auto loaded = FileManager::loadFile(file);
        if (!loaded || !loaded.value())
            return std::nullopt;
        return std::move(loaded).value();
    }

    void readIntoJob(std::filesystem::path const& file)
    {
        auto bytes = readWholeFile(file);
        // The kind of the current job decides where the bytes go. A video that cannot be read
        // leaves videoBytes empty and still gets its callback; an unreadable photo clears both
        // photo results first.
        if (state().videoJob) {
            state().videoBytes = std::move(bytes);
            callPending();
            return;
        }
        if (!bytes) {
            nothingToDecode(file.string());
            return;
        }
        photoBytesArrived(std::move(*bytes));
    }

    // Nothing can come: the job answers as a cancel does.
    void nothingFromTheDevice(DeviceImage::Callback callback, char const* why)
    {
        rt::trace("DeviceImage:", why);
        // The new callback has to be stored before callPending(), or the previous job would be
        // answered instead.
        startPhotoJob(std::move(callback), DeviceImage::notGiven, DeviceImage::notGiven);
        callPending();
    }

    void cancelled()
    {
        // All three results are emptied before the callback runs, and that is how the caller can
        // tell a cancel from a success.
        auto& current = state();
        current.videoBytes.reset();
        clearResults();
        callPending();
    }

    void picked(std::optional<rt::PickedMedia> media)
    {
        // No media means the user cancelled. Otherwise the answer is either a file still to be
        // read or bytes already in memory, and both ways end in the same photo or video branch.
        if (!media) {
            cancelled();
            return;
        }
        if (media->isFile()) {
            readIntoJob(*media->file);
            return;
        }
        if (state().videoJob) {
            state().videoBytes = std::move(media->bytes);
            callPending();
            return;
        }
        photoBytesArrived(std::move(media->bytes));
    }

    std::shared_ptr<rt::BitmapData> mirrored(rt::BitmapData const& picture)
    {
        // Works on a clone, so the decoded picture itself stays unmirrored.
        auto result = picture.clone();
        for (int y = 0; y < result->height(); ++y) {
            std::uint32_t* row = result->data() + static_cast<std::size_t>(y) * result->width();
            std::reverse(row, row + result->width());
        }
        result->touch();
        return result;
    }

    // Turns 3, 6 and 8, and the mirrored 2, 4, 5 and 7 (mirrored across, then turned).
    std::shared_ptr<rt::BitmapData> turnUpright(std::shared_ptr<rt::BitmapData> picture, unsigned orientation)
    {
        // These are the Exif orientation values. For 5, the mirror takes (x, y) to (width - 1 - x,
        // y) and the turn by -90 takes that to (y, x), which swaps rows and columns.
        switch (orientation) {
        case 2:
            return mirrored(*picture);
        case 3:
            return BitmapEffects::rotateBitmapData(*picture, 180);
        case 4:
            return BitmapEffects::rotateBitmapData(*mirrored(*picture), 180);
        case 5:
            return BitmapEffects::rotateBitmapData(*mirrored(*picture), -90);
        case 6:
            return BitmapEffects::rotateBitmapData(*picture, 90);
        case 7:
            return BitmapEffects::rotateBitmapData(*mirrored(*picture), 90);
        case 8:
            return BitmapEffects::rotateBitmapData(*picture, -90);
        default:
            // Upright pictures and values without a meaning here, such as 0 and 9, return the very
            // same pointer. decoded() compares pointers to learn whether a turn took place.
            return picture;
        }
    }

    // Orientations 5 to 8 include a quarter turn, so width and height change places.
    bool swapsSides(unsigned orientation) { return orientation >= 5 && orientation <= 8; }

    // The box the picture is fitted into, when it is fitted: the scale that brings the turned
    // picture inside the box, measured on the picture before the turn.
    std::optional<double> fitScale(State const& current)
    {
        // Without a size from the header, or with a side of the box missing, there is no fit and
        // the picture keeps its size.
        if (!current.original || std::isnan(current.boxWidth) || std::isnan(current.boxHeight))
            return std::nullopt;
        double width = current.original->width;
        double height = current.original->height;
        if (width <= current.boxWidth && height <= current.boxHeight)
            return std::nullopt;
        if (swapsSides(current.orientation))
            std::swap(width, height);
        // The tighter side decides. A 4000 by 3000 picture with orientation 6 counts as 3000 by
        // 4000, so a box of 1000 by 1000 gives min(0.333, 0.25) = 0.25.
        return std::min(current.boxWidth / width, current.boxHeight / height);
    }

    // Steps 7 to 10 of the decode step, on the decoded picture.
    void decoded(std::shared_ptr<rt::BitmapData> picture)
    {
        auto& current = state();
        // Only the picture is dropped on a failed decode; the bytes that would not decode stay in
        // imageBytes.
        if (!picture) {
            rt::trace("File cannot load");
            current.imageBitmapData.reset();
            callPending();
            return;
        }
        // The turn comes before the fit, because the fitted size is worked out for the upright
        // picture.
        auto result = turnUpright(picture, current.orientation);
        bool isTurned = result != picture;
        auto scale = fitScale(current);
        if (result && scale) {
            // The size the whole picture would have: the decoder may have handed it smaller.
            double width = current.original->width;
            double height = current.original->height;
            if (swapsSides(current.orientation))
                std::swap(width, height);
            // Both sides already follow from one scale, so the ratio needs no further care: 3000
            // by 4000 at 0.25 becomes 750 by 1000. Keeping the ratio here would choose one scale
            // again from the rounded sides and could cut an edge.
            result = BitmapEffects::changeSize(
                *result, std::floor(width * *scale), std::floor(height * *scale), { .keepRatio = false });
        }
        if (!result) {
            rt::trace("File cannot load: the picture cannot be turned or fitted");
            current.imageBitmapData.reset();
            callPending();
            return;
        }
        // An untouched picture keeps its original bytes, which avoids a second JPEG loss. Once the
        // pixels were turned or resized the bytes are made anew, so that they agree with the
        // bitmap.
        if (isTurned || scale)
            current.imageBytes = BitmapEffects::createJPG(*result, DeviceImage::jpegQuality);
        current.imageBitmapData = std::move(result);
        callPending();
    }

    // The stream itself goes when the next still replaces it, never inside its own callbacks.
    void endVideoStill()
    {
        auto& current = state();
        // The watch goes before the stream is closed, so that reports caused by closing do not
        // come back here. The timer that waits to draw the frame sits in the same bag and goes
        // with it.
        current.videoWatch.clear();
        if (current.video)
            current.video->close();
    }

    void videoStillFailed(std::string const& why)
    {
        rt::stub("a still picture of a video (" + why + ")");
        endVideoStill();
        // The caller learns of the failure through the usual callback, by finding imageBitmapData
        // null.
        state().imageBitmapData.reset();
        callPending();
    }

    void takeVideoStill(int width, int height)
    {
        auto& current = state();
        auto canvas
            = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = 0xFFFFFFFF });
        // A video whose reported size cannot make a bitmap, for example one with sound only, ends
        // here as a failure.
        if (!canvas || !current.video) {
            videoStillFailed("the video has no picture");
            return;
        }
        // The frame has to be drawn before endVideoStill() closes the stream.
        current.video->drawFrame(*canvas.value());
        endVideoStill();
        current.imageBitmapData = canvas.value();
        current.imageBytes = BitmapEffects::createJPG(*current.imageBitmapData, 100);
        callPending();
    }

    // Loads the video without playing, seeks to its middle, and draws the picture there a
    // second after the seek is reported.
    void watchVideoStill(std::filesystem::path const& file)
    {
        auto& current = state();
        // The previous stream is released by this assignment, outside its own callbacks.
        current.video = device().createVideoStream();
        // The size is shared because the callbacks run after this function has returned: the
        // metadata callback fills it, and the timer reads it.
        auto size = std::make_shared<rt::VideoMetadata>();
        // Set once the metadata has asked for the seek and cleared by the first Seeked status
        // after it. Other Seeked reports are ignored, so the timer is not started twice for one
        // seek.
        auto seeking = std::make_shared<bool>(false);
        current.videoWatch += current.video->onMetadata([size, seeking](rt::VideoMetadata const& metadata) {
            *size = metadata;
            *seeking = true;
            state().video->pause();
            // The middle of the video: a length of 10 seconds gives the picture at 5.
            state().video->seek(metadata.durationSeconds / 2);
        });
        current.videoWatch += current.video->onStatus([size, seeking](rt::VideoStatus const& status) {
            if (status == rt::VideoStatus::NotFound) {
                videoStillFailed("the video cannot be played here");
                return;
            }
            if (!*seeking || status != rt::VideoStatus::Seeked)
                return;
            *seeking = false;
            state().video->pause();
            state().videoWatch
                += loop().setTimeout(1000, [size] { takeVideoStill(size->width, size->height); });
        });
        current.videoWatch += current.video->onError(
            [](rt::VideoError const&, std::string const& message) { videoStillFailed(message); });
        // Playing starts last, when all the watchers are in place, so no early metadata or error
        // is missed.
        current.video->play(rt::FileRoots::toFileUrl(file));
    }

}

// These getters return references into the shared state, so a caller who needs a result beyond the
// next job must copy it.
std::optional<rt::Bytes> const& DeviceImage::imageBytes() { return state().imageBytes; }
std::shared_ptr<rt::BitmapData> const& DeviceImage::imageBitmapData() { return state().imageBitmapData; }
std::optional<rt::Bytes> const& DeviceImage::videoBytes() { return state().videoBytes; }
bool DeviceImage::autoResize() { return state().autoResize; }
void DeviceImage::setAutoResize(bool resize) { state().autoResize = resize; }

bool DeviceImage::isSupported() { return device().camera().isSupported(); }

void DeviceImage::getCameraImage(Callback onImageReady, double imageW, double imageH,
    std::optional<std::filesystem::path> loadThisFileIfNotSupporting)
{
    // Old photo results go first, so the callback cannot mistake an earlier picture for the new
    // one.
    clearResults();
    if (!isSupported()) {
        if (loadThisFileIfNotSupporting)
            loadFile(std::move(onImageReady), *loadThisFileIfNotSupporting, imageW, imageH);
        else
            nothingFromTheDevice(std::move(onImageReady), "no camera and no file to load instead");
        return;
    }
    // The job is stored before the request goes out, so that an answer finds its callback and
    // sizes ready.
    startPhotoJob(std::move(onImageReady), imageW, imageH);
    state().deviceRequests += device().camera().capture(rt::MediaKind::Image, picked);
}

void DeviceImage::loadImageFromGallery(Callback onImageLoaded, std::optional<rt::Rectangle>, double imageW,
    double imageH, std::optional<std::filesystem::path> loadThisFileIfNotSupporting)
{
    clearResults();
    auto& library = device().photoLibrary();
    // Follows the same path as the camera: a file stands in where browsing is not possible, and
    // without a file the job is answered at once.
    if (!library.isBrowseSupported()) {
        if (loadThisFileIfNotSupporting)
            loadFile(std::move(onImageLoaded), *loadThisFileIfNotSupporting, imageW, imageH);
        else
            nothingFromTheDevice(std::move(onImageLoaded), "no photo library and no file to load instead");
        return;
    }
    startPhotoJob(std::move(onImageLoaded), imageW, imageH);
    state().deviceRequests += library.browse(rt::MediaKind::Image, picked);
}

void DeviceImage::loadFile(
    Callback onImageReady, std::filesystem::path const& file, double imageW, double imageH)
{
    // Earlier results are not cleared here. They stay readable until the new bytes arrive or the
    // load fails, and the old bitmap stays until the new decode ends.
    startPhotoJob(std::move(onImageReady), imageW, imageH);
    readIntoJob(file);
}

void DeviceImage::resizeLoadedImage(Callback onResized, double newWidth, double newHeight,
    std::optional<rt::Bytes> fileBytes, ResizeOptions options)
{
    // 1-3. The job and its bytes.
    auto& current = state();
    current.videoJob = false;
    current.pending = std::move(onResized);
    // With neither new bytes nor earlier ones the callback runs at once, inside this call.
    if (!fileBytes && !current.imageBytes) {
        rt::trace("No image loaded yet");
        callPending();
        return;
    }
    // Given bytes replace the stored ones. Without them the bytes of the last result are worked on
    // again, so a second resize starts from the first one's output.
    if (fileBytes)
        current.imageBytes = std::move(fileBytes);
    // 4-5. The orientation and the box.
    current.orientation = getOrientation(*current.imageBytes);
    current.boxWidth = newWidth;
    current.boxHeight = newHeight;
    // Only the missing sides are filled in: a width of 500 without a height gives a box of 500 by
    // 768. Without the force, a missing side switches the fit off.
    if (options.forceToResize) {
        if (std::isnan(current.boxHeight))
            current.boxHeight = 768;
        if (std::isnan(current.boxWidth))
            current.boxWidth = 1024;
    }
    // 6. Decoded as a picture only, on a later turn; the rest follows in decoded(). A picture
    // that will be fitted needs no more pixels than the fit keeps.
    current.original = rt::ImageCodec::size(*current.imageBytes);
    rt::PictureSize cover {};
    // The size asked of the decoder is that of the stored picture, before the turn: 4000 by 3000
    // at 0.25 gives 1000 by 750. It is rounded up while decoded() rounds down, so the fit does not
    // have to enlarge.
    if (auto scale = fitScale(current)) {
        cover = { static_cast<int>(std::ceil(current.original->width * *scale)),
            static_cast<int>(std::ceil(current.original->height * *scale)) };
    }
    // The decode shares its slot with saveImageToGallery, so a newer decode takes the place of an
    // older one.
    current.decoding = rt::PictureDecoder::decode(
        loop(), *current.imageBytes, decoded, rt::BitmapCodec::s_bitmapLimits, cover);
}

unsigned DeviceImage::getOrientation(std::span<std::uint8_t const> bytes)
{
    // 9 stands for bytes without Exif data and 0 for Exif data without a readable orientation.
    // Neither leads to a turn.
    if (!rt::ExifReader::hasExif(bytes))
        return 9;
    return static_cast<unsigned>(rt::ExifReader::orientation(bytes).value_or(0));
}

void DeviceImage::saveImageToGallery(rt::Bytes bytes, Callback onImageSaved)
{
    auto& current = state();
    current.videoJob = false;
    current.pending = std::move(onImageSaved);
    // The decode only checks that the bytes are a picture. The library receives the original
    // bytes, not the decoded pixels, and the lambda keeps its own copy because it runs after this
    // call.
    current.decoding
        = rt::PictureDecoder::decode(loop(), bytes, [bytes](std::shared_ptr<rt::BitmapData> picture) {
              if (!picture) {
                  rt::trace("File cannot load");
                  callPending();
                  return;
              }
              auto& library = device().photoLibrary();
              if (!library.isAddSupported()) {
                  rt::trace("save not supports");
                  callPending();
                  return;
              }
              // Success and failure end in the same callback; a refusal appears only in the trace.
              state().deviceRequests += library.addImage(bytes, [](rt::Result<void> added) {
                  if (!added)
                      rt::trace("DeviceImage: the photo library did not take the picture:", added.error());
                  callPending();
              });
          });
}

void DeviceImage::loadVideo(Callback onVideoReady, std::filesystem::path const& file)
{
    auto& current = state();
    // The flag has to be set before the file is read, because readIntoJob() chooses the video
    // branch by it.
    current.videoJob = true;
    current.pending = std::move(onVideoReady);
    clearResults();
    readIntoJob(file);
}

void DeviceImage::getVideoCamera(Callback onVideoReady)
{
    auto& current = state();
    current.videoJob = true;
    current.pending = std::move(onVideoReady);
    clearResults();
    // Without a camera the callback runs at once, inside this call; otherwise the answer arrives
    // through picked().
    if (!device().camera().isSupported()) {
        callPending();
        return;
    }
    current.deviceRequests += device().camera().capture(rt::MediaKind::Video, picked);
}

bool DeviceImage::isVideoFromGallerySupports()
{
    // No backend offers a native video picker.
    rt::trace("DeviceImage: no native video picker on this device");
    return false;
}

void DeviceImage::loadVideoFromGallery(
    Callback onImageLoaded, std::optional<std::filesystem::path> loadThisFileIfOnPC)
{
    auto& current = state();
    current.videoJob = true;
    current.pending = std::move(onImageLoaded);
    clearResults();
    if (isVideoFromGallerySupports())
        return;
    if (DevicePrefrence::isItPC() && loadThisFileIfOnPC) {
        // An unreadable file leaves videoBytes empty, and the callback runs all the same.
        current.videoBytes = readWholeFile(*loadThisFileIfOnPC);
        callPending();
    }
}

void DeviceImage::captureVideoDemo(Callback OnDone, std::optional<rt::Bytes> VideoBytes)
{
    auto& current = state();
    current.pending = std::move(OnDone);
    // Without new bytes the still is taken from the video loaded last.
    if (VideoBytes)
        current.videoBytes = std::move(VideoBytes);
    // Stops a still that is under way, so its timer cannot answer the new callback with the old
    // video's frame.
    endVideoStill();
    // On iOS no video is opened: the answer is a plain dark grey square of 200 by 200 pixels.
    if (DevicePrefrence::isIOS()) {
        current.imageBitmapData
            = rt::BitmapData::create(200, 200, { .transparent = false, .fillColor = 0xFF222222 }).value();
        current.imageBytes = BitmapEffects::createJPG(*current.imageBitmapData, 100);
        callPending();
        return;
    }
    // The file of the previous still is deleted only now, after its stream was closed above. The
    // error code overload keeps a failed delete from throwing.
    if (current.videoFile) {
        std::error_code ignored;
        std::filesystem::remove(*current.videoFile, ignored);
        current.videoFile.reset();
    }
    auto file = rt::TemporaryFiles::create(AppContext::current().roots(), "videoDemo_", ".mp4");
    if (!file) {
        videoStillFailed(file.error().message);
        return;
    }
    // Remembered before it is written, so the next call removes the file even if the write fails.
    current.videoFile = file.value();
    std::string failure = FileManager::seveFile(file.value(), current.videoBytes.value_or(rt::Bytes {}));
    if (!failure.empty()) {
        videoStillFailed(failure);
        return;
    }
    watchVideoStill(file.value());
}

}
