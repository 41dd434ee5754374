#pragma once

#include "src/shell/appManager/Image.h"
#include "src/toolkit/BitmapEffects.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class AsyncFile;
class Bitmap;
class Sprite;
}

namespace app {

class URLSaver;

enum class BitmapHandOver { Share, Copy };

// The working picture widget: a web address (http or https), a local file the app shipped or
// wrote, bytes or a bitmap, fetched once through the download cache, read and decoded on later
// turns, sized to its area, watermarked, optionally greyed and faded in; "complete" when it
// shows, "unload" on a failure followed by a new attempt 10 s later. Work starts on a frame
// tick after the ask, one picture a frame; a picture is sized in later frames than its
// decoding (a large one over several). Leaving the display tree releases the pixels and
// cancels the download, the read, the decoding and the sizing.
class LightImage : public Image {
public:
    static constexpr char const* UNLOAD = "unload";
    static constexpr std::string_view _full = "_full";
    static constexpr double retryDelayMs = 10'000;
    static constexpr double maximomImageLoadingDelay = 8000;
    static constexpr double minimomImageLoadingDelay = 4000;
    // A decoded picture is sized in the picture turns after its decoding's, this many of its
    // pixels a turn (a few milliseconds of smoothing): a smaller one in one turn.
    static constexpr std::int64_t sizingPixelsPerFrame = 250'000;

    explicit LightImage(std::uint32_t backColor = 0, double backAlpha = 0);
    ~LightImage() override;

    // Reads the file through the photo import (upright, within 1024 by 768) and keeps it as
    // the watermark of every picture shown afterwards; a relative path is in the app folder.
    static void addWaterMark(std::filesystem::path const& file);
    static std::shared_ptr<rt::BitmapData> const& watermarkBitmapData();
    // The fade-in switch of every widget (on by default).
    static bool acitvateAnimation();
    static void setAcitvateAnimation(bool on);

    bool isLoading() const { return m_isLoading; }
    // Whether a decoded picture waits for its sizing or is being sized.
    bool isSizing() const { return m_sizing.has_value(); }
    void setWatermark(bool on) { m_watermark = on; }
    // The target size once known, else the drawn size.
    double areaWidth() const;
    double areaHeight() const;
    // The picture shown, none before "complete" and after the widget left the display tree.
    std::shared_ptr<rt::BitmapData> shownBitmapData() const;

    void setUp2(bool animate = true) { animated = animate; }
    void setUp(std::optional<std::string> address, ImageArea area = {}) override;
    // The widget keeps its own copy of the bytes.
    void setUpBytes(rt::Bytes bytes, ImageArea area = {});
    void setUpBitmapData(std::shared_ptr<rt::BitmapData> bitmap, ImageArea area = {},
        BitmapHandOver handOver = BitmapHandOver::Share);

    bool animated = true;
    bool grayScaledImage = false;
    // Alpha step per frame tick of the fade; 0 takes the fade's default.
    double animateSpeed = 0;

protected:
    // Waits for the picture's frame, then starts (deferred while the frame watch runs).
    void startWork();
    void startLoading();
    void imageSaved(std::string const& offlineTarget);
    void fileLoaded(rt::Bytes bytes);
    void imageNotFound();
    void imageLoaded(std::shared_ptr<rt::BitmapData> decoded);
    void clearTheBitmap();
    void unLoaded();

private:
    enum class AddressKind { Web, Local, Refused };
    static AddressKind kindOf(std::string const& address);

    void decode(rt::Bytes bytes);
    bool startSizing(std::shared_ptr<rt::BitmapData const> source);
    void sizeOverFrames();
    void showSizedPicture();
    void showPicture(std::shared_ptr<rt::BitmapData> picture);
    void drawWatermark(rt::BitmapData& picture) const;
    // The watermark drawn over a picture of that size, made again only for another size.
    static std::shared_ptr<rt::BitmapData> const& fittedWatermark(
        std::shared_ptr<rt::BitmapData> const& watermark, int width, int height);
    void startWhenIdle();
    void stopWork();

    std::uint32_t m_backColor;
    double m_backAlpha;
    double m_W = 0;
    double m_H = 0;
    bool m_loadInThisArea = false;
    bool m_keepImageRatio = true;
    bool m_watermark = true;
    bool m_isLoading = false;
    bool m_startOnEveryAdd = false;
    std::optional<rt::Bytes> m_loadedBytes;
    std::shared_ptr<rt::BitmapData> m_loadedBitmap;
    std::shared_ptr<rt::Sprite> m_holder;
    std::shared_ptr<rt::Bitmap> m_newBitmap;
    std::shared_ptr<URLSaver> m_cacheRequest;
    std::shared_ptr<rt::AsyncFile> m_fileReader;
    std::optional<BitmapEffects::BandedChangeSize> m_sizing;

    rt::SubscriptionBag m_cacheListeners;
    rt::SubscriptionBag m_readerListeners;
    rt::Subscription m_decoder;
    rt::Subscription m_pictureTurn;
    rt::Subscription m_sizingTurn;
    rt::Subscription m_retryTimer;
    rt::Subscription m_idleTimer;
    rt::Subscription m_watchListener;
    rt::Subscription m_watchStart;
    rt::Subscription m_startOnAdd;
    rt::SubscriptionBag m_subscriptions;
};

}
