#include "src/shell/appManager/LightImage.h"

#include "src/host/AppContext.h"
#include "src/toolkit/AnimData.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/DeviceImage.h"
#include "src/toolkit/netManager/urlSaver/URLSaver.h"
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"
#include "src/toolkit/support/Drawing.h"
#include "src/toolkit/utils/CPUController.h"
#include "src/toolkit/utils/CPUEvents.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/io/AsyncFile.h"
#include "platform/io/FileEvent.h"
#include "platform/io/FileRoots.h"
#include "platform/render/PictureDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

namespace app {

namespace {

    struct LightImageState {
        std::shared_ptr<rt::BitmapData> watermark;
        bool acitvateAnimation = true;
        // The deferred starts' random share; the same sequence on every run.
        std::minstd_rand random;
        // The watermark fitted to the last picture size it was drawn on (a list's pictures
        // share one size), with the watermark and revision it was made from.
        std::shared_ptr<rt::BitmapData> fittedWatermark;
        std::weak_ptr<rt::BitmapData> fittedFrom;
        std::uint64_t fittedRevision = 0;
    };

    LightImageState& state() { return AppContext::current().facadeState<LightImageState>(); }

    // -1 means "from the picture" (0 here); 0 the drawn size now; anything else as given.
    double targetSize(double asked, double drawn)
    {
        if (asked == -1 || std::isnan(asked))
            return 0;
        return asked != 0 ? asked : drawn;
    }

    bool isSet(double coordinate) { return coordinate != 0 && !std::isnan(coordinate); }

    std::string lowered(std::string_view text)
    {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower;
    }

}

LightImage::LightImage(std::uint32_t backColor, double backAlpha)
    : m_backColor(backColor)
    , m_backAlpha(backAlpha)
{
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoaded();
    }));
}

LightImage::~LightImage() = default;

void LightImage::addWaterMark(std::filesystem::path const& file)
{
    std::filesystem::path const path
        = file.is_absolute() ? file : AppContext::current().roots().folder(rt::FileRoot::Application) / file;
    DeviceImage::loadFile([] { state().watermark = DeviceImage::imageBitmapData(); }, path);
}

std::shared_ptr<rt::BitmapData> const& LightImage::watermarkBitmapData() { return state().watermark; }

bool LightImage::acitvateAnimation() { return state().acitvateAnimation; }

void LightImage::setAcitvateAnimation(bool on) { state().acitvateAnimation = on; }

double LightImage::areaWidth() const { return m_W != 0 ? m_W : width(); }

double LightImage::areaHeight() const { return m_H != 0 ? m_H : height(); }

std::shared_ptr<rt::BitmapData> LightImage::shownBitmapData() const
{
    return m_newBitmap ? m_newBitmap->bitmapData() : nullptr;
}

LightImage::AddressKind LightImage::kindOf(std::string const& address)
{
    std::string const lower = lowered(address);
    if (lower.starts_with("http://") || lower.starts_with("https://"))
        return AddressKind::Web;
    // Any other scheme ("ftp:", "data:", "javascript:", "httpx:") is no picture address;
    // "file:" URLs and paths are local files, which the cache reads only inside the app's folders.
    auto const colon = lower.find(':');
    auto const slash = lower.find('/');
    bool const hasScheme = colon != std::string::npos && colon > 0
        && (slash == std::string::npos || colon < slash)
        && std::all_of(lower.begin(), lower.begin() + static_cast<std::ptrdiff_t>(colon),
            [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
    if (hasScheme && !lower.starts_with("file:"))
        return AddressKind::Refused;
    return AddressKind::Local;
}

void LightImage::setUpBytes(rt::Bytes bytes, ImageArea area)
{
    m_loadedBytes = std::move(bytes);
    m_loadedBitmap.reset();
    URL.reset();
    setUp(std::nullopt, area);
}

void LightImage::setUpBitmapData(
    std::shared_ptr<rt::BitmapData> bitmap, ImageArea area, BitmapHandOver handOver)
{
    m_loadedBytes.reset();
    m_loadedBitmap = bitmap && handOver == BitmapHandOver::Copy ? bitmap->clone() : std::move(bitmap);
    URL.reset();
    setUp(std::nullopt, area);
}

void LightImage::setUp(std::optional<std::string> address, ImageArea area)
{
    // 1-2. The same address again, or nothing to show (an empty address is none).
    if (address && address->empty())
        address.reset();
    if (address && URL && *address == *URL)
        return;
    if (!address && !m_loadedBytes && !m_loadedBitmap)
        return;
    // 3. A new source starts over from any state.
    stopWork();
    m_isLoading = true;
    if (address) {
        m_loadedBytes.reset();
        m_loadedBitmap.reset();
    }
    URL = std::move(address);
    // 4. The target size.
    m_W = targetSize(area.imageW, width());
    m_H = targetSize(area.imageH, height());
    // 5. The area: invisible by default, and still taking taps.
    m_keepImageRatio = area.keepRatio;
    clearTheBitmap();
    removeChildren();
    graphics().clear();
    graphics().beginFill(m_backColor, m_backAlpha);
    graphics().drawRect(0, 0, m_W, m_H);
    graphics().endFill();
    // 6-7.
    m_loadInThisArea = area.loadInThisArea || name().find(_full) != std::string::npos;
    if (isSet(area.X))
        setX(area.X);
    if (isSet(area.Y))
        setY(area.Y);
    // 8. Outside the display tree (a text page sets its pictures up before adding them) work
    // starts at every arrival.
    m_startOnEveryAdd = !isOnStage();
    if (m_startOnEveryAdd) {
        m_startOnAdd = addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
            if (event.target() == this)
                startWork();
        });
    } else {
        m_startOnAdd.cancel();
        startWork();
    }
    // 9. The picture shows at W by H, the size the clip had on screen.
    setScaleX(1);
    setScaleY(1);
}

void LightImage::startWork()
{
    // A frame after the ask at the earliest, and one widget a frame: a list that makes a row
    // in one frame reads, decodes and sizes its picture in a later one.
    auto& loop = AppContext::current().loop();
    std::uint64_t const askedOn = loop.frameCount();
    m_pictureTurn = addEventListener(rt::EventType::EnterFrame, [this, askedOn, &loop](rt::Event&) {
        if (loop.frameCount() <= askedOn || !loop.takePictureTurn())
            return;
        m_pictureTurn.cancel();
        startWhenIdle();
    });
}

void LightImage::startWhenIdle()
{
    auto watch = CPUController::isSatUp() ? CPUController::eventDispatcher() : nullptr;
    if (!watch || !animated) {
        startLoading();
        return;
    }
    std::uniform_real_distribution<double> share(0, 1);
    double const delay = minimomImageLoadingDelay
        + (maximomImageLoadingDelay - minimomImageLoadingDelay) * share(state().random);
    m_idleTimer = AppContext::current().loop().setTimeout(delay, [this] { startLoading(); });
    m_watchListener = watch->addEventListener(CPUEvents::PERVECT_CPU, [this](rt::Event&) {
        // On the next turn: starting cancels this listener, which must not happen while it runs.
        m_watchStart = AppContext::current().loop().post([this] { startLoading(); });
    });
}

void LightImage::startLoading()
{
    m_idleTimer.cancel();
    m_watchListener.cancel();
    m_watchStart.cancel();
    if (!URL) {
        if (m_loadedBitmap)
            imageLoaded(nullptr);
        else if (m_loadedBytes)
            decode(*m_loadedBytes);
        return;
    }
    AddressKind const kind = kindOf(*URL);
    if (kind == AddressKind::Refused) {
        // No later attempt can change the answer.
        rt::trace("LightImage: not a picture address:", *URL);
        dispatchEvent(rt::Event(UNLOAD));
        return;
    }
    m_cacheListeners.clear();
    if (m_cacheRequest)
        m_cacheRequest->cansel();
    m_cacheRequest = std::make_shared<URLSaver>(URLSaverDelivery::OfflineURLOnly);
    m_cacheListeners.add(m_cacheRequest->addEventListener(URLSaverEvent::LOAD_COMPLETE,
        [this](rt::Event& event) { imageSaved(static_cast<URLSaverEvent&>(event).offlineTarget); }));
    m_cacheListeners.add(m_cacheRequest->addEventListener(
        URLSaverEvent::NO_INTERNET, [this](rt::Event&) { imageNotFound(); }));
    bool const delivering = m_cacheRequest->load(*URL);
    // A local file that is missing (or lies outside the app's folders) fails like a
    // picture that does not decode: the app may write it later.
    if (kind == AddressKind::Local && !delivering)
        imageNotFound();
}

void LightImage::imageSaved(std::string const& offlineTarget)
{
    m_readerListeners.clear();
    m_fileReader.reset();
    auto const file = rt::FileRoots::fromFileUrl(offlineTarget);
    std::error_code ignored;
    if (!file || !std::filesystem::is_regular_file(*file, ignored)) {
        imageNotFound();
        return;
    }
    m_fileReader = std::make_shared<rt::AsyncFile>(AppContext::current().loop());
    m_readerListeners.add(m_fileReader->addEventListener(rt::EventType::Complete,
        [this](rt::Event& event) { fileLoaded(static_cast<rt::FileEvent&>(event).bytes()); }));
    m_readerListeners.add(m_fileReader->addEventListener(rt::EventType::IoError, [this](rt::Event& event) {
        rt::trace("LightImage: the cached file could not be read:",
            static_cast<rt::FileEvent&>(event).error().message);
    }));
    m_fileReader->read(*file);
}

void LightImage::fileLoaded(rt::Bytes bytes)
{
    // The reader is done (it is let go by the next load: this runs inside its dispatch).
    m_readerListeners.clear();
    decode(std::move(bytes));
}

void LightImage::decode(rt::Bytes bytes)
{
    rt::PictureSize cover {};
    if (m_W > 0 && m_H > 0)
        cover = { static_cast<int>(std::ceil(m_W)), static_cast<int>(std::ceil(m_H)) };
    m_decoder = rt::PictureDecoder::decode(
        AppContext::current().loop(), std::move(bytes),
        [this](std::shared_ptr<rt::BitmapData> decoded) {
            if (decoded)
                imageLoaded(std::move(decoded));
            else
                imageNotFound();
        },
        rt::BitmapCodec::s_bitmapLimits, cover);
}

void LightImage::imageNotFound()
{
    dispatchEvent(rt::Event(UNLOAD));
    m_retryTimer = AppContext::current().loop().setTimeout(retryDelayMs, [this] { startWork(); });
}

bool LightImage::startSizing(std::shared_ptr<rt::BitmapData const> source)
{
    ChangeSizeOptions const options {
        .keepRatio = m_keepImageRatio, .keepAllImageInFrame = m_loadInThisArea, .changePhotoDymention = true
    };
    double const pictureW = source->width();
    double const pictureH = source->height();
    double width = m_W;
    double height = m_H;
    if (m_W > 0 && m_H <= 0)
        height = pictureH * m_W / pictureW;
    else if (m_H > 0 && m_W <= 0)
        width = pictureW * m_H / pictureH;
    m_sizing.emplace(std::move(source), width, height, options);
    if (!m_sizing->isValid())
        return false;
    // The side taken from the picture is the canvas's.
    if (m_H <= 0)
        m_H = m_sizing->result()->height();
    if (m_W <= 0)
        m_W = m_sizing->result()->width();
    return true;
}

void LightImage::sizeOverFrames()
{
    // One band a frame, in a frame no other picture works in.
    m_sizingTurn = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) {
        if (!AppContext::current().loop().takePictureTurn())
            return;
        m_sizing->drawNext(sizingPixelsPerFrame);
        if (!m_sizing->isDone())
            return;
        m_sizingTurn.cancel();
        showSizedPicture();
    });
}

void LightImage::showSizedPicture()
{
    auto picture = m_sizing->result();
    m_sizing.reset();
    showPicture(std::move(picture));
}

void LightImage::drawWatermark(rt::BitmapData& picture) const
{
    auto const& watermark = state().watermark;
    if (!watermark || !m_watermark)
        return;
    if (auto const& fitted = fittedWatermark(watermark, picture.width(), picture.height()))
        Drawing::renderer().draw(picture, *fitted, { .smoothing = true });
}

std::shared_ptr<rt::BitmapData> const& LightImage::fittedWatermark(
    std::shared_ptr<rt::BitmapData> const& watermark, int width, int height)
{
    auto& shared = state();
    auto& fitted = shared.fittedWatermark;
    bool const current = fitted && shared.fittedFrom.lock() == watermark
        && shared.fittedRevision == watermark->revision() && fitted->width() == width
        && fitted->height() == height;
    if (!current) {
        fitted = BitmapEffects::changeSize(*watermark, width, height,
            { .keepRatio = true, .keepAllImageInFrame = true, .changePhotoDymention = true });
        shared.fittedFrom = watermark;
        shared.fittedRevision = watermark->revision();
    }
    return fitted;
}

void LightImage::imageLoaded(std::shared_ptr<rt::BitmapData> decoded)
{
    m_decoder.cancel();
    // 1. The picture shown before goes.
    clearTheBitmap();
    // 2. The source; the decoded picture is let go once it is sized.
    std::shared_ptr<rt::BitmapData const> source = m_loadedBitmap ? m_loadedBitmap : std::move(decoded);
    if (!source)
        return;
    // 3-4. Neither side known: a copy at the picture's own size.
    if (m_W <= 0 && m_H <= 0) {
        m_W = source->width();
        m_H = source->height();
        showPicture(source->clone());
        return;
    }
    if (!startSizing(std::move(source))) {
        m_sizing.reset();
        imageNotFound();
        return;
    }
    // The decoding had this frame's picture turn: the sizing waits for a later one.
    sizeOverFrames();
}

void LightImage::showPicture(std::shared_ptr<rt::BitmapData> picture)
{
    // 5-6.
    drawWatermark(*picture);
    if (grayScaledImage)
        picture = BitmapEffects::setGrayScale(std::move(picture));
    // 7.
    m_holder = std::make_shared<rt::Sprite>();
    m_newBitmap = std::make_shared<rt::Bitmap>(std::move(picture), true);
    m_holder->addChild(m_newBitmap);
    addChild(m_holder);
    // 8.
    if (acitvateAnimation() && animated) {
        setAlpha(0);
        AnimData::fadeIn(strongReference(), {}, animateSpeed);
    }
    // 9.
    m_isLoading = false;
    dispatchEvent(rt::Event(rt::EventType::Complete));
}

void LightImage::clearTheBitmap()
{
    if (m_newBitmap)
        m_newBitmap->setBitmapData(nullptr);
    if (m_holder && m_holder->parent() == this)
        removeChild(*m_holder);
    m_newBitmap.reset();
    m_holder.reset();
}

void LightImage::stopWork()
{
    m_pictureTurn.cancel();
    m_idleTimer.cancel();
    m_retryTimer.cancel();
    m_watchListener.cancel();
    m_watchStart.cancel();
    m_readerListeners.clear();
    if (m_fileReader)
        m_fileReader->close();
    m_fileReader.reset();
    m_cacheListeners.clear();
    if (m_cacheRequest)
        m_cacheRequest->cansel();
    m_cacheRequest.reset();
    m_decoder.cancel();
    m_sizingTurn.cancel();
    m_sizing.reset();
}

void LightImage::unLoaded()
{
    stopWork();
    m_loadedBytes.reset();
    clearTheBitmap();
}

}
