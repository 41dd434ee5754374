#pragma once

#include "src/viewer/support/WebViewFollower.h"
#include "src/viewer/videoShow/VideoClient.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/device/VideoStream.h"
#include "platform/device/VideoSurface.h"
#include "platform/display/Sprite.h"

#include <cmath>
#include <memory>
#include <string>

namespace app {

// A video on a progressive stream drawn into a video surface (on iOS an mp4 goes into a web
// view, where no frame can be drawn). Sends VideoEvents; leaving the display tree unloads it.
class VideoClass : public rt::Sprite {
public:
    explicit VideoClass(double width = 0, double height = 0);
    ~VideoClass() override;

    void loadThiwVideo(std::string const& url, bool autoPlay = true, double Width = NAN, double Height = NAN,
        std::string const& extension = "", bool showByHtmlVideoTag = true);
    void play();
    void pause();
    // The play position as a fraction of the duration; 0 until the duration is known.
    double seek() const;
    void setSeek(double fraction);
    bool isLoaded() const { return m_duration > 0; }
    bool statusPlay() const { return m_playing; }
    double loadedStreamPercent() const;
    // The current picture on opaque black: the web view's viewport size when the video shows
    // there, else width by height with the component drawn in.
    std::shared_ptr<rt::BitmapData> createBitmap();
    void unLoad();

    std::shared_ptr<rt::VideoSurface> const& videoObject() const { return m_videoObject; }
    double duration() const { return m_duration; }
    bool isShownInWebView() const { return m_shownInWebView; }

private:
    void onMetaData(rt::Value const& info);
    void onPlayStatus(rt::Value const& info);
    void showInWebView(std::string const& url);
    void fitSurface(int videoWidth, int videoHeight);
    void sendEvent(char const* type);

    double m_width;
    double m_height;
    std::shared_ptr<rt::VideoStream> m_stream;
    VideoClient m_client;
    std::shared_ptr<rt::VideoSurface> m_videoObject;
    double m_duration = 0;
    bool m_playing = false;
    std::shared_ptr<rt::WebView> m_webView;
    bool m_shownInWebView = false;
    WebViewFollower m_follower;
    rt::SubscriptionBag m_streamListeners;
    rt::SubscriptionBag m_listeners;
};

}
