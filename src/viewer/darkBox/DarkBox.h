/*
 * Declares the media viewer and its options. Callers use the static operations, which forward to
 * the instance held by ME; the private methods carry an item from open through present to
 * showItem, and close ends the showing. The panes and controls are shared with the display tree,
 * and three listener bags separate what lasts for an item, a layout and the viewer's life.
 */
#pragma once

#include "src/viewer/darkBox/ImageFile.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Forward declarations are enough here, as the class holds these types only through shared
// pointers.
class BinaryFile;
class FlatImage;
class PanoramaImage;
class SphereImage;
class StageVideo;
class TitleText;
class VideoImage;
class WebOpener;

// setUp takes over the whole set at each call, so a field left out goes back to its default and
// does not keep its last value. An empty downloadFunction hides the download button.
struct DarkBoxSetUp {
    std::string noNetHintText = "No Internet Connection Available";
    std::string noImageHereText = "";
    std::function<void()> downloadFunction = {};
    bool titleInFullLine = false;
    bool RightToLeft = true;
    bool activateAutoSize = true;
};

// The full-screen media viewer, drawn once in the main layout: one item at a time in the pane
// of its kind, with title, arrows, swipes, download progress and the close controls; reached
// through its static operations.
class DarkBox : public rt::MovieClip {
public:
    // A press and release on the backdrop closes the viewer only when less than this time lies
    // between them.
    static constexpr double closingTapMs = 100;
    // High, so that the viewer sees the keys before stage listeners of lower priority and can stop
    // them.
    static constexpr int keyPriority = 100000;

    DarkBox();
    ~DarkBox() override;

    // The registry's factory: the new viewer is the one instance.
    static std::shared_ptr<rt::Object> create();
    static std::shared_ptr<DarkBox> ME();

    // Throws std::runtime_error on a desktop run whose Android descriptor lacks hardware
    // acceleration.
    static void setUp(rt::Rectangle newSize, DarkBoxSetUp options = {});
    static void show(std::vector<std::shared_ptr<ImageFile>> const& Images, unsigned currentIndex = 0,
        std::function<void()> onClosed = {});
    static void hide();
    static unsigned getCurrentImageIndex();
    static std::shared_ptr<ImageFile> currentMedia();

    // The laid-out state, for tests and the panes.
    rt::Rectangle const& imageSize() const { return m_imageSize; }
    std::vector<std::shared_ptr<ImageFile>> const& images() const { return m_images; }
    std::shared_ptr<StageVideo> const& stageVideo() const { return m_stageVideo; }
    bool isOpen() const { return m_open; }
    std::shared_ptr<rt::DisplayObject> part(std::string_view name) const;
    std::shared_ptr<rt::DisplayObject> const& nextArrow() const { return m_next; }
    std::shared_ptr<rt::DisplayObject> const& prevArrow() const { return m_prev; }
    std::shared_ptr<FlatImage> const& flatPane() const { return m_flat; }
    std::shared_ptr<PanoramaImage> const& panoramaPane() const { return m_panorama; }
    std::shared_ptr<SphereImage> const& spherePane() const { return m_sphere; }
    std::shared_ptr<BinaryFile> const& binaryPane() const { return m_binary; }
    std::shared_ptr<VideoImage> const& videoPane() const { return m_video; }
    std::shared_ptr<WebOpener> const& pdfPane() const { return m_pdf; }
    std::string shownTitle() const;

    // Needs a viewer already owned by a shared pointer, because it calls shared_from_this; it
    // cannot be called from the constructor.
    void layOut(rt::Rectangle area);

private:
    void open(std::vector<std::shared_ptr<ImageFile>> Images, unsigned currentIndex,
        std::function<void()> onClosed);
    void close();
    void present(unsigned index);
    void showItem(ImageFile& item);
    void hideEverything();
    void moveBy(int step);
    void swipe(std::shared_ptr<rt::DisplayObject> const& arrow);
    void keyDown(rt::Event& event);
    void progress(rt::Event& event);
    void setTitle(std::string const& text);
    void relayOutOnResize();

    std::vector<std::shared_ptr<ImageFile>> m_images;
    // An index into m_images that is 0 for an empty list too, so it is compared with the size
    // before use.
    unsigned m_currentImage = 0;
    unsigned m_totalImages = 0;
    std::function<void()> m_closeFunction;
    // m_area is the rectangle given to layOut, in the parent's coordinates; m_imageSize is the
    // part below the banner, in the viewer's own.
    rt::Rectangle m_area;
    rt::Rectangle m_imageSize;
    double m_mouseDownTime = NAN;
    // Not the same as visible: it turns false as soon as closing begins, while the viewer stays
    // visible until the fade ends.
    bool m_open = false;
    // In stage coordinates and shared with the swipe detector, so it is changed in place.
    std::shared_ptr<rt::Rectangle> m_swipeArea = std::make_shared<rt::Rectangle>();
    bool m_swipesRegistered = false;

    std::shared_ptr<rt::DisplayObject> m_watermark;
    std::shared_ptr<rt::DisplayObject> m_banner;
    std::shared_ptr<rt::DisplayObject> m_percent;
    std::shared_ptr<rt::DisplayObject> m_back;
    std::shared_ptr<rt::DisplayObject> m_close;
    std::shared_ptr<TitleText> m_title;
    std::shared_ptr<rt::DisplayObject> m_wait;
    std::shared_ptr<rt::DisplayObject> m_download;
    // Named by their step, not their drawing: which button each one holds depends on the reading
    // direction and is settled in layOut.
    std::shared_ptr<rt::DisplayObject> m_next;
    std::shared_ptr<rt::DisplayObject> m_prev;
    std::shared_ptr<FlatImage> m_flat;
    std::shared_ptr<PanoramaImage> m_panorama;
    std::shared_ptr<SphereImage> m_sphere;
    std::shared_ptr<BinaryFile> m_binary;
    std::shared_ptr<VideoImage> m_video;
    std::shared_ptr<WebOpener> m_pdf;
    // Set only while a video other than flv is on show.
    std::shared_ptr<StageVideo> m_stageVideo;

    // Emptied at each change of item; the arrows' bag is emptied at each layout, and the last one
    // is kept for the viewer's whole life.
    rt::SubscriptionBag m_itemListeners;
    rt::SubscriptionBag m_arrowListeners;
    rt::SubscriptionBag m_listeners;
};

}
