#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/contents/LinkData.h"
#include "src/shell/contents/PageData.h"

#include "platform/core/Number.h"
#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MouseEvent;
class Timeline;
}

namespace app {

class LinkItem;
class LinkItemButtons;
class ScrollKivra;

// The lazy list: the layout draws one sample row (a LinkItem class) inside the list clip, and
// the list shows a page's links1 as new rows of that class, made as they come into view and
// let go (with what they held) when they drift out of it. At the end of the links it shows a
// preloader and asks its owner once for more; the scroll position of each page id is kept for
// the run.
class DynamicLinks : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr double deltaY = 20;
    static constexpr double deltaX = 20;
    static constexpr unsigned menuFirstPosition = 1;
    // Rows are let go beyond half the area past either end and made (again) within a quarter,
    // so the rows that exist cover the view and one more area's length.
    static constexpr double takeOutBeyond = 0.5;
    static constexpr double makeAgainWithin = 0.25;
    // Rows of the margin ahead of the view a frame tick makes (the view's own rows come at once).
    static constexpr unsigned rowsPerFrame = 1;
    static constexpr double mouseDeltaToSlide = 50;
    static constexpr char const* noListName = "no_link_mc";

    // Throws std::runtime_error when the drawing holds no sample row.
    DynamicLinks();
    ~DynamicLinks() override;

    void setUp(PageData const& page) override;
    void addLink(std::vector<LinkData> links);
    void canGetMore(std::function<void()> requestMore, std::shared_ptr<rt::DisplayObject> preLoader);
    void noMoreLinks();

    double listHeight() const;
    void setListHeight(double height) { chageHeight(height); }
    void chageHeight(double height);
    double listWidth() const { return m_areaRect.width; }
    void setListWidth(double width) { m_areaRect.width = width; }
    PageData const& pageData() const { return m_myPageData; }
    unsigned length() const { return static_cast<unsigned>(m_myPageData.links1.size()); }
    void changeDeltaXY(double x = rt::NaN, double y = rt::NaN);
    void set_dynamicHeigh(bool on = true);
    void activateAtoScroll(double speed = 0);
    void setRevertList(bool on);
    void setRevertListX(bool on) { m_revertedX = on; }
    void setRevertListY(bool on) { m_revertedY = on; }
    void setAbsolutePose(double x, double y);
    void lockScroll(double x = 0, double y = 0);
    void scrollReset();
    void updateLinksPosition(rt::Event* event);
    bool showThempRemovedLink(unsigned slot);
    void addReloadFeature(std::shared_ptr<rt::MovieClip> clip);

    // The run's remembered position of a page id on the list's axis.
    static std::optional<double> scrollPose(std::string const& pageId);

    // State, readable for screens and tests.
    rt::Rectangle const& areaRect() const { return m_areaRect; }
    std::shared_ptr<rt::Sprite> const& linksContainer() const { return m_linksContainer; }
    std::shared_ptr<ScrollKivra> const& linkScroller() const { return m_linkScroller; }
    // The rows that exist now, in link order.
    std::vector<std::shared_ptr<LinkItem>> liveRows() const;
    unsigned createdCount() const { return static_cast<unsigned>(m_slots.size()); }
    bool isWaitingForMore() const { return m_addingLinksOver; }
    std::shared_ptr<rt::DisplayObject> const& preLoader() const { return m_requestPreLoader; }

    bool showStepByStep = false;
    bool horizontalMenu = false;
    bool acceptAnimation = true;
    unsigned iconsPerLine = 1;

protected:
    virtual double MenuDirectionX() const { return m_revertedX ? -1 : 1; }
    virtual double MenuDirectionY() const { return m_revertedY ? -1 : 1; }
    virtual double MenuDirection() const { return m_revertedX || m_revertedY ? -1 : 1; }
    virtual void controllMouseSlide(rt::MouseEvent& event);
    virtual void canselSliding(rt::MouseEvent& event);
    virtual void controllsliding(rt::MouseEvent& event);
    virtual void reloadReleased();
    virtual unsigned howManyLinksGenerates() const { return iconsPerLine; }
    virtual void createLinkOn(LinkItem& row, rt::Sprite& sensor, unsigned index, unsigned perLine);

private:
    // One created row: the row while it exists, and what making it again takes.
    struct Slot {
        std::shared_ptr<LinkItem> row;
        unsigned index = 0;
        double x = 0;
        double y = 0;
        double length = 0;
    };

    // The rows still to make or make again, the nearest to the view first; the distance
    // is 0 for a row in view or before it.
    struct Work {
        double distance = 0;
        std::optional<std::size_t> slot;
    };
    // TheView: everything the view needs now; Spread (a frame tick): that and a row ahead.
    enum class Fill { Spread, TheView };

    void readLayout();
    void buildTheList();
    void controllSensor(Fill fill);
    std::optional<Work> nearestWork(double margin) const;
    // How far the sensor lies past the area's end in the growing direction (< 0 inside).
    double sensorBeyondArea() const;
    std::size_t linksLeft() const;
    void creatOneLink();
    void reachedTheEnd();
    bool isFar(Slot const& slot) const;
    void takeOutFarRows();
    void thempRemoveLink(Slot& slot);
    std::shared_ptr<LinkItem> makeRow() const;
    void updateDynamicLinsBackGround();
    void saveScrollPosition();
    void restoreScrollPosition();
    void hookTheChecks();
    void unLoad();
    void followReloader();
    void giveStrip(Slot& slot);

    bool isVertical() const { return !horizontalMenu; }
    bool isReversedOnAxis() const { return isVertical() ? m_revertedY : m_revertedX; }
    double axisDirection() const { return isVertical() ? MenuDirectionY() : MenuDirectionX(); }
    double along(rt::DisplayObject const& object) const { return isVertical() ? object.y() : object.x(); }
    double areaStart() const { return isVertical() ? m_areaRect.y : m_areaRect.x; }
    double areaLength() const { return isVertical() ? m_areaRect.height : m_areaRect.width; }
    double rowLength(LinkItem const& row) const;
    double sampleLength() const;

    PageData m_myPageData;
    std::shared_ptr<LinkItem> m_sampleLink;
    std::string m_linkClass;
    std::shared_ptr<rt::Timeline const> m_linkTimeline;
    std::shared_ptr<rt::DisplayObject> m_noList;
    std::shared_ptr<LinkItemButtons> m_sampleLinkButton;
    std::string m_stripClass;
    std::shared_ptr<rt::Timeline const> m_stripTimeline;
    bool m_activeSlideButtons = false;
    double m_linkItemButtonsWidth = 0;
    std::optional<double> m_mouseFirstPose;
    std::weak_ptr<LinkItem> m_draggableLinkItem;
    std::shared_ptr<rt::MovieClip> m_reloaderMC;
    double m_reloaderMCFrame = 1;
    std::shared_ptr<ScrollKivra> m_linkScroller;
    rt::Rectangle m_areaRect;
    std::shared_ptr<rt::Sprite> m_linksContainer;
    std::shared_ptr<rt::Sprite> m_buttonsContainer;
    std::shared_ptr<rt::Sprite> m_linksSensor;
    std::vector<Slot> m_slots;
    unsigned m_lastGeneratedLinkIndes = 0;
    double m_myDeltaY = deltaY;
    double m_myDeltaX = deltaX;
    std::function<void()> m_requestMore;
    std::shared_ptr<rt::DisplayObject> m_requestPreLoader;
    bool m_revertedX = false;
    bool m_revertedY = false;
    bool m_reversedByLayout = false;
    bool m_loadAllLinksInstantly = false;
    bool m_dynamicHeight = false;
    bool m_addingLinksOver = false;
    double m_driftSpeed = 0;

    rt::Subscription m_tick;
    rt::Subscription m_unloadNotice;
    rt::Subscription m_saveOnLeaving;
    rt::Subscription m_reloadRelease;
    rt::SubscriptionBag m_slideListeners;
    rt::SubscriptionBag m_subscriptions;
};

}
