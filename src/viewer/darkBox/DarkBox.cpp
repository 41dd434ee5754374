/*
 * Runs a viewer that shows one media item at a time and is reached through static calls, which
 * find the latest instance by a weak pointer kept in the application context. setUp stores the
 * options and lays the viewer out; show goes through open to present, which either shows the item
 * at once or waits for its download events before showItem picks the pane. A change of item passes
 * through hideEverything, which cancels downloads, drops the item's listeners and hides the panes.
 * Arrows and swipes meet in moveBy; the close button, a short tap, the keys and hide meet in
 * close.
 */
#include "src/viewer/darkBox/DarkBox.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/AnimData.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/MouseDrag.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"
#include "src/viewer/darkBox/BinaryFile.h"
#include "src/viewer/darkBox/FlatImage.h"
#include "src/viewer/darkBox/PanoramaImage.h"
#include "src/viewer/darkBox/SphereImage.h"
#include "src/viewer/darkBox/VideoImage.h"
#include "src/viewer/darkBox/WebOpener.h"
#include "src/viewer/videoShow/StageVideo.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace app {

namespace {

    // Options and the instance live in the application context, so setUp can store them before a
    // viewer exists. ME is weak: whoever receives the result of create must keep the viewer alive.
    struct State {
        std::weak_ptr<DarkBox> ME;
        std::string noNetTitle = "No Internet Connection Available";
        std::string noImageTitle;
        bool rtf = true;
        std::function<void()> saveButtonFunction;
        bool showTitleInFullLine = false;
        rt::Subscription resize;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    constexpr char const* manifestMessage
        = "You have to add below permition to Android manifest to make StageVideo works:\n\n"
          "<application android:enabled=\"true\" android:hardwareAccelerated=\"true\"/>\n\n"
          "or\n\n"
          "<application android:enabled=\"true\" android:hardwareAccelerated=\"true\">";

    // Works on its own copy and finds the ending anywhere, in any case, so "CLIP.FLV?x=1" counts.
    // The unsigned char parameter matters, as tolower is undefined for negative values.
    bool containsFlv(std::string text)
    {
        std::ranges::transform(
            text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text.find(".flv") != std::string::npos;
    }

    // Mouse input has two switches, one for the object and one for its children; the casts skip
    // the switch that a plain display object does not have.
    void setEnabled(rt::DisplayObject* object, bool enabled)
    {
        if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(object))
            interactive->setMouseEnabled(enabled);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(object))
            container->setMouseChildren(enabled);
    }

}

DarkBox::DarkBox()
    : m_watermark(Obj::get("Watermarkdark_mc", this))
    , m_banner(Obj::get("banner_mc", this))
    , m_percent(Obj::get("percent_mc", this))
    , m_back(Obj::get("back_mc", this))
    , m_close(Obj::get("close_mc", this))
    , m_title(Obj::get<TitleText>("title_mc", this))
    , m_wait(Obj::get("wait_mc", this))
    , m_download(Obj::get("download_mc", this))
    , m_flat(Obj::findThisClass<FlatImage>(this))
    , m_panorama(Obj::findThisClass<PanoramaImage>(this))
    , m_sphere(Obj::findThisClass<SphereImage>(this))
    , m_binary(Obj::findThisClass<BinaryFile>(this))
    , m_video(Obj::findThisClass<VideoImage>(this))
{
    // The watermark and the video pane may be lacking and are tested before use; the parts tested
    // here are used unchecked from now on. The arrows are looked up in layOut and may be null too.
    if (!m_banner || !m_percent || !m_back || !m_close || !m_title || !m_wait || !m_download || !m_flat
        || !m_panorama || !m_sphere || !m_binary)
        throw std::runtime_error("DarkBox: the viewer's drawing lacks a named part or a pane");
    // 2.
    if (auto* button = dynamic_cast<rt::Sprite*>(m_download.get()))
        button->setButtonMode(true);
    m_listeners += m_download->addEventListener(rt::EventType::Click, [](rt::Event&) {
        // Runs a copy, so a callback that calls setUp, and so replaces saveButtonFunction, does
        // not destroy the function being run.
        if (auto callback = state().saveButtonFunction)
            callback();
    });
    // 3.
    m_wait->setVisible(false);
    m_percent->setVisible(false);
    if (m_watermark)
        setEnabled(m_watermark.get(), false);
    // 4.
    m_listeners += m_close->addEventListener(rt::EventType::Click, [this](rt::Event&) { close(); });
    m_listeners += m_back->addEventListener(rt::EventType::MouseDown,
        [this](rt::Event&) { m_mouseDownTime = AppContext::current().loop().now(); });
    // The time of the press starts as NaN, and a comparison with NaN is false, so a release with
    // no press before it does not close the viewer.
    m_listeners += m_back->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) {
        if (AppContext::current().loop().now() - m_mouseDownTime < closingTapMs)
            close();
    });
    // 5.
    m_pdf = std::make_shared<WebOpener>();
    // The PDF pane is made here, not found in the drawing, and must exist before hideEverything,
    // which calls it unchecked.
    addChild(m_pdf);
    // 6.
    setAlpha(0);
    hideEverything();
    setVisible(false);
    setEnabled(this, false);
    // Hides the panes once more after the delay, unless the viewer has been opened by then;
    // without that test an item just shown would vanish.
    m_listeners += AppContext::current().loop().setTimeout(closingTapMs, [this] {
        if (!m_open)
            hideEverything();
    });
    // 7.
    m_listeners += AppContext::current().stage().addEventListener(
        rt::EventType::KeyDown, [this](rt::Event& event) { keyDown(event); }, { .priority = keyPriority });
}

DarkBox::~DarkBox() = default;

std::shared_ptr<rt::Object> DarkBox::create()
{
    auto viewer = std::make_shared<DarkBox>();
    state().ME = viewer;
    return viewer;
}

// Null before create and once the viewer has been destroyed, so callers test the result.
std::shared_ptr<DarkBox> DarkBox::ME() { return state().ME.lock(); }

std::shared_ptr<rt::DisplayObject> DarkBox::part(std::string_view name) const { return Obj::get(name, this); }

std::string DarkBox::shownTitle() const { return m_title->text(); }

// The options are stored before the layout because layOut reads them. Without a viewer they are
// still kept, for the layout of a later call.
void DarkBox::setUp(rt::Rectangle newSize, DarkBoxSetUp options)
{
    auto& current = state();
    current.rtf = options.RightToLeft;
    current.showTitleInFullLine = options.titleInFullLine;
    current.saveButtonFunction = options.downloadFunction;
    current.noNetTitle = options.noNetHintText;
    current.noImageTitle = options.noImageHereText;
    auto viewer = ME();
    if (viewer)
        viewer->layOut(newSize);
    // The old subscription is ended first, so repeated calls leave at most one, and a call with
    // activateAutoSize off ends the resizing.
    current.resize.cancel();
    if (options.activateAutoSize)
        current.resize = StageManager::eventDispatcher().addEventListener(
            StageManagerEvent::STAGE_RESIZED, [](rt::Event&) {
                if (auto box = ME())
                    box->relayOutOnResize();
            });
    // This check comes last: when it throws, the options, the layout and the resize listener are
    // already in place. The attribute is searched for literally, so spaces around its equals sign
    // would make it count as absent.
    auto const& descriptor = DevicePrefrence::appDescriptorText();
    if (DevicePrefrence::isItPC() && descriptor.find("<android>") != std::string::npos
        && descriptor.find("android:hardwareAccelerated=\"true\"") == std::string::npos)
        throw std::runtime_error(manifestMessage);
}

void DarkBox::relayOutOnResize()
{
    // layOut places the viewer at the corner of the stage rectangle and measures the swipe area
    // there. The viewer is then moved by half the stage's growth, 100 more in width giving x =
    // -50, so the area has to be measured again.
    layOut(StageManager::stageRect());
    auto delta = StageManager::stageDelta();
    setX(-delta.width / 2);
    setY(-delta.height / 2);
    // The swipe area follows the viewer's new place.
    auto topLeft = localToGlobal({ 0, 0 });
    auto bottomRight = localToGlobal({ m_area.width, m_area.height });
    *m_swipeArea = { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
}

void DarkBox::layOut(rt::Rectangle area)
{
    auto& current = state();
    m_area = area;
    // 1. to 3.
    m_arrowListeners.clear();
    auto nextMc = Obj::get("next_mc", this);
    auto prevMc = Obj::get("prev_mc", this);
    // m_next is the button that steps forward: next_mc when rtf is set, prev_mc otherwise. A new
    // layout may swap the two, so the listeners of the last one had to go first, or one click
    // would step twice or both ways.
    m_next = current.rtf ? nextMc : prevMc;
    m_prev = current.rtf ? prevMc : nextMc;
    for (auto const& button : { m_next, m_prev, m_close })
        if (auto* sprite = dynamic_cast<rt::Sprite*>(button.get()))
            sprite->setButtonMode(true);
    if (m_next)
        m_arrowListeners += m_next->addEventListener(rt::EventType::Click, [this](rt::Event&) { moveBy(1); });
    if (m_prev)
        m_arrowListeners
            += m_prev->addEventListener(rt::EventType::Click, [this](rt::Event&) { moveBy(-1); });
    // 4. and 5.
    setX(area.x);
    setY(area.y);
    // In the viewer's own coordinates, the part below the banner: an area of 800 by 600 with a
    // banner 50 high leaves 0, 50, 800, 550.
    m_imageSize = { 0, m_banner->height(), area.width, area.height - m_banner->height() };
    // 6.
    m_banner->setX(0);
    m_close->setX(area.width - m_close->width());
    m_download->setX(m_close->x() - m_download->width());
    m_download->setVisible(static_cast<bool>(current.saveButtonFunction));
    // 7. and 11.
    double prevRight = m_prev ? m_prev->x() + m_prev->width() : 0;
    // The title fills the gap between the previous arrow and the download button. With a width of
    // 800, the arrow at 50 and each button 40 wide, it starts at 90 and is 800 - (40 + 50 + 40 +
    // 40) = 630 wide, ending at 720 where the download button begins.
    m_title->setX(current.showTitleInFullLine ? 0 : prevRight);
    if (auto field = m_title->field())
        field->setFieldWidth(current.showTitleInFullLine ? area.width
                                                         : area.width
                    - (m_close->width() + (m_prev ? m_prev->x() : 0) + (m_prev ? m_prev->width() : 0)
                        + m_download->width()));
    // 8. to 10. and 12.
    m_wait->setX(m_imageSize.width / 2);
    m_wait->setY(m_imageSize.y + m_imageSize.height / 2);
    m_percent->setX(0);
    m_percent->setY(area.height);
    m_back->setWidth(area.width);
    m_back->setHeight(area.height);
    m_banner->setWidth(area.width);
    // 13.
    m_flat->setUp(m_imageSize);
    m_panorama->setUp(m_imageSize);
    m_binary->setUp(m_imageSize);
    m_pdf->setUp(m_imageSize);
    m_sphere->setUp(m_imageSize);
    if (m_video)
        m_video->setUp(m_imageSize);
    // 14. The swipe area is the viewer's rectangle on the stage, read at each release.
    auto topLeft = localToGlobal({ 0, 0 });
    auto bottomRight = localToGlobal({ area.width, area.height });
    *m_swipeArea = { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y };
    MouseDrag::setUp(AppContext::current().stage());
    // The detector is given the functions once, however often the layout runs. It holds the same
    // rectangle object, so later layouts write into m_swipeArea and must not replace the pointer.
    // The weak pointer keeps the functions from owning the viewer.
    if (!m_swipesRegistered) {
        m_swipesRegistered = true;
        // The detector's next slot is a swipe to the left, its previous slot one to the right.
        auto weak = std::weak_ptr<DarkBox>(std::static_pointer_cast<DarkBox>(shared_from_this()));
        // As m_next and m_prev swap with rtf as well, a swipe to the left stands for the prev_mc
        // button in both settings and one to the right for next_mc; only the step differs.
        auto onLeft = [weak] {
            if (auto box = weak.lock())
                box->swipe(state().rtf ? box->m_prev : box->m_next);
        };
        auto onRight = [weak] {
            if (auto box = weak.lock())
                box->swipe(state().rtf ? box->m_next : box->m_prev);
        };
        MouseDrag::addFunctions(onLeft, onRight, m_swipeArea);
    }
}

void DarkBox::swipe(std::shared_ptr<rt::DisplayObject> const& arrow)
{
    // A hidden arrow blocks its swipe, and since present hides the arrows at the ends of the list,
    // a swipe cannot go past them.
    if (!m_open || !isVisible() || !arrow || !arrow->isVisible() || m_currentImage >= m_images.size())
        return;
    // Panorama and sphere items ignore swipes; there only the arrows change the item.
    int type = m_images[m_currentImage]->type;
    if (type == ImageFile::TYPE_PANORAMA || type == ImageFile::TYPE_SPHERE)
        return;
    moveBy(arrow == m_next ? 1 : -1);
}

// Without a viewer the call does nothing, and onClosed is not called.
void DarkBox::show(std::vector<std::shared_ptr<ImageFile>> const& Images, unsigned currentIndex,
    std::function<void()> onClosed)
{
    if (auto viewer = ME())
        viewer->open(Images, currentIndex, std::move(onClosed));
}

void DarkBox::hide()
{
    if (auto viewer = ME())
        viewer->close();
}

unsigned DarkBox::getCurrentImageIndex()
{
    auto viewer = ME();
    // Zero also stands for no viewer and for an empty list; currentMedia tells these apart by
    // returning null.
    return viewer ? viewer->m_currentImage : 0;
}

std::shared_ptr<ImageFile> DarkBox::currentMedia()
{
    auto viewer = ME();
    if (!viewer || viewer->m_currentImage >= viewer->m_images.size())
        return nullptr;
    return viewer->m_images[viewer->m_currentImage];
}

void DarkBox::open(
    std::vector<std::shared_ptr<ImageFile>> Images, unsigned currentIndex, std::function<void()> onClosed)
{
    // 1. to 4.
    m_closeFunction = std::move(onClosed);
    m_images = std::move(Images);
    // For an empty list present returns before it sets a title, so the text is set here.
    if (m_images.empty())
        setTitle(state().noImageTitle);
    m_currentImage = currentIndex;
    m_totalImages = static_cast<unsigned>(m_images.size());
    // 5.
    m_open = true;
    setEnabled(this, true);
    setVisible(true);
    AnimData::fadeIn(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    // 6.
    present(currentIndex);
}

void DarkBox::hideEverything()
{
    // Cancels every item of the list, not just the current one. Dropping the listeners then keeps
    // late download events from reaching the viewer.
    for (auto const& item : m_images)
        item->cansel();
    m_itemListeners.clear();
    m_flat->hide();
    m_panorama->hide();
    m_binary->hide();
    m_pdf->hide();
    m_sphere->hide();
    if (m_video)
        m_video->hide();
    // Another item never shows over a video's web view: it goes with every change.
    if (m_stageVideo) {
        m_stageVideo->unLoad();
        if (m_stageVideo->parent() == this)
            removeChild(*m_stageVideo);
        m_stageVideo.reset();
    }
}

void DarkBox::present(unsigned index)
{
    // 1. and 2.
    m_currentImage = m_totalImages == 0 ? 0 : std::min(index, m_totalImages - 1);
    hideEverything();
    if (m_images.empty()) {
        if (m_next)
            m_next->setVisible(false);
        if (m_prev)
            m_prev->setVisible(false);
        return;
    }
    // 3.
    if (m_prev)
        m_prev->setVisible(m_currentImage != 0);
    if (m_next)
        m_next->setVisible(m_currentImage + 1 < m_totalImages);
    // 4.
    auto item = m_images[m_currentImage];
    setTitle(item->title);
    // 5.
    if (!item->storeOffline) {
        m_wait->setVisible(false);
        m_percent->setVisible(false);
        showItem(*item);
        return;
    }
    m_wait->setVisible(true);
    m_percent->setVisible(true);
    m_percent->setScaleX(0);
    // The listener sits on the item itself, so it holds a plain pointer; a shared one would make
    // the item own itself.
    auto* raw = item.get();
    m_itemListeners
        += item->addEventListener(URLSaverEvent::LOAD_COMPLETE, [this, raw](rt::Event&) { showItem(*raw); });
    // Only the title changes here. The listeners stay, so a LOAD_COMPLETE that comes later still
    // shows the item.
    m_itemListeners += item->addEventListener(
        URLSaverEvent::NO_INTERNET, [this](rt::Event&) { setTitle(state().noNetTitle); });
    m_itemListeners
        += item->addEventListener(URLSaverEvent::LOADING, [this](rt::Event& event) { progress(event); });
    // Started after the listeners are in place, so that events sent during the call itself are not
    // missed.
    item->download();
}

void DarkBox::progress(rt::Event& event)
{
    auto& loading = static_cast<URLSaverEvent&>(event);
    double fraction = std::clamp(loading.precent, 0.0, 1.0);
    // The bar's width becomes the share loaded of the backdrop's width.
    double drawnWidth = m_percent->localBounds().width;
    // The scale is taken from the unscaled width: half loaded, with a backdrop of 800 and a bar
    // drawn 200 wide, gives 0.5 * 800 / 200 = 2, so 400 on screen. A bar without width gets 0
    // instead of a division by zero.
    m_percent->setScaleX(drawnWidth > 0 ? fraction * m_back->width() / drawnWidth : 0);
}

// 7.
void DarkBox::showItem(ImageFile& item)
{
    // An item that is no longer the current one is ignored, so a finished download cannot replace
    // what the user has moved on to.
    if (m_currentImage >= m_images.size() || m_images[m_currentImage].get() != &item)
        return;
    m_wait->setVisible(false);
    m_percent->setVisible(false);
    switch (item.type) {
    case ImageFile::TYPE_FLAT:
        m_flat->show(item.target);
        break;
    case ImageFile::TYPE_PANORAMA:
        m_panorama->show(item.target);
        break;
    case ImageFile::TYPE_SPHERE:
        m_sphere->show(item.target);
        break;
    case ImageFile::TYPE_BINARY:
        m_binary->show(item.target);
        break;
    case ImageFile::TYPE_PDF:
        m_pdf->show(item.target);
        break;
    case ImageFile::TYPE_VIDEO:
        // Other videos get a new StageVideo, which hideEverything removes again; flv goes to the
        // drawn pane, and if the drawing has none, nothing is shown.
        if (!containsFlv(item.target)) {
            m_stageVideo = std::make_shared<StageVideo>(m_imageSize.width, m_imageSize.height);
            m_stageVideo->setX(m_imageSize.x);
            m_stageVideo->setY(m_imageSize.y);
            addChild(m_stageVideo);
            m_stageVideo->loadThiwVideo(item.target);
        } else if (m_video) {
            m_video->setUp(m_imageSize);
            m_video->show(item.target);
        }
        break;
    default:
        break;
    }
}

void DarkBox::moveBy(int step)
{
    if (!m_open)
        return;
    // Going back from 0 must stop here, since -1 as unsigned is huge and present would turn it
    // into the last item. A step past the end needs no test: it is cut to the last index, which is
    // presented again.
    if (step < 0 && m_currentImage == 0)
        return;
    present(static_cast<unsigned>(static_cast<int>(m_currentImage) + step));
}

void DarkBox::setTitle(std::string const& text) { m_title->setUp(text); }

void DarkBox::close()
{
    // 1.
    if (auto callback = m_closeFunction)
        callback();
    // 2. and 5.
    hideEverything();
    if (m_currentImage < m_images.size())
        m_images[m_currentImage]->cansel();
    // 3. and 4.
    m_open = false;
    // Input stops at once, while the picture is still fading. The list and the index are kept, so
    // currentMedia still answers after closing.
    setEnabled(this, false);
    AnimData::fadeOut(
        std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), [weak = weak_from_this()] {
            // The viewer may have been destroyed or opened again during the fade; in both cases it
            // is left as it is.
            if (auto box = std::dynamic_pointer_cast<DarkBox>(weak.lock()); box && !box->m_open)
                box->setVisible(false);
        });
}

void DarkBox::keyDown(rt::Event& event)
{
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key || !isVisible())
        return;
    if (key->keyCode() != rt::KeyCode::Back && key->keyCode() != rt::KeyCode::Home)
        return;
    // The key is used up here, so stage listeners of lower priority do not act on the same press.
    // A hidden viewer has returned above and leaves the key to them.
    event.stopImmediatePropagation();
    event.preventDefault();
    close();
}

}
