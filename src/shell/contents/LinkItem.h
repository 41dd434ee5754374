#pragma once

#include "src/shell/contents/LinkData.h"

#include "platform/core/Number.h"
#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace rt {
class MouseEvent;
}

namespace app {

class Image;
class LinkItemButtons;
class TextParag;
class TitleText;

struct LinkItemOptions {
    // The row's children take touches themselves (else the row takes every tap as a whole).
    bool mouseChildAccept = false;
    bool searchForElements = true;
};

// The base of every list row: shows a link's picture and name in the parts it finds (an
// Image, a TitleText, else a TextParag), and a tap sends the link's page change, bubbling to
// the screen. The tap that ends a nested scroller's drag and taps while slid aside are ignored.
// A row slides horizontally to uncover a button strip under its trailing end.
class LinkItem : public rt::MovieClip {
public:
    explicit LinkItem(LinkItemOptions options = {});
    ~LinkItem() override;

    unsigned getIndex() const { return m_myIndex; }
    void setIndex(unsigned index) { m_myIndex = index; }
    void setSize(double width, double height);
    virtual void setUp(LinkData const& link);
    // A tap; nothing without a link or while the row is not at home.
    virtual void imSelected(rt::MouseEvent* event);

    // The row's extent the list stacks by; row classes may report a fixed one.
    virtual double rowHeight() const { return height(); }
    virtual double rowWidth() const { return width(); }

    // Slides by `fraction` (-1 to 1) of `distance`; with ease over the frame ticks.
    void slideHorizontal(double fraction = 0, double distance = 0, bool ease = false);
    // Throws std::logic_error: vertical sliding is not built.
    void slideVertical(double fraction, double distance = 0);
    // The first values placed are the row's home.
    void setLinkX(double value);
    void setLinkY(double value);

    double homeX() const { return m_X0; }
    double homeY() const { return m_Y0; }
    double slideTargetX() const { return m_Xn; }
    std::shared_ptr<LinkItemButtons> const& buttons() const { return m_myButtons; }
    void setButtons(std::shared_ptr<LinkItemButtons> strip) { m_myButtons = std::move(strip); }
    LinkData const& linkData() const { return myLinkData; }

protected:
    // Row classes whose link ids are addresses of service records (the details rows) say so;
    // other ids from records never open outside the app.
    virtual bool opensRecordAddresses() const { return false; }
    void stopClickAcceptingAfterScroll();
    void startClckAcceptingAfterScroll();
    void setAnim(double fraction);
    void unLoadTheAnimation();
    void animate();
    void animateSliding();

    std::shared_ptr<Image> myImage;
    std::shared_ptr<TitleText> myTitle;
    std::shared_ptr<TextParag> myParag;
    LinkData myLinkData;
    double myParentWidth = 0;
    double myParentHeight = 0;

private:
    bool isAtHome() const;
    void openOutside(std::string const& address) const;

    double m_X0 = rt::NaN;
    double m_Y0 = rt::NaN;
    double m_Xn = rt::NaN;
    double m_Yn = rt::NaN;
    std::shared_ptr<LinkItemButtons> m_myButtons;
    bool m_animatorActivated = false;
    unsigned m_visibleFrame = 1;
    double m_frameHandler = 1;
    bool m_slideAnimationActivated = false;
    unsigned m_myIndex = 0;
    bool m_acceptsTaps = true;

    rt::Subscription m_waitForRelease;
    rt::Subscription m_acceptAgain;
    rt::Subscription m_easing;
    rt::Subscription m_follower;
    rt::SubscriptionBag m_subscriptions;
};

}
