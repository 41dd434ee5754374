#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <memory>

namespace app {

class ParagPage;
class RestZorvEvent;
class RestZorvServiceCaller;
class TextParag;

// What the news page and the article page share: a paragraph page grown with the screen and
// clipped (and zoomable) to its visible height, an optional headline, and one caller whose
// answers (stored copy first, then the fresh one) build the page. A connection failure says so
// and asks again after 20 s; a service failure says so and goes back.
class InformationPage : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr double titleBarRoom = 160;

    InformationPage();
    ~InformationPage() override;

    std::shared_ptr<ParagPage> const& paragPage() const { return m_paragPage; }
    std::shared_ptr<TextParag> const& headline() const { return m_headline; }
    double visibleHeight() const { return m_visibleHeight; }

protected:
    // Set-up steps around the request: the geometry first, then `caller` is heard and loaded
    // by `load`, then the clip and zoom of the text area.
    void prepare();
    void listenTo(RestZorvServiceCaller& caller);
    void finishSetUp();
    // The rectangle the paragraphs are laid out in.
    rt::Rectangle textArea() const;

    virtual void build() = 0;
    virtual RestZorvServiceCaller* caller() const = 0;
    // What a subclass lets go when the page leaves the display tree.
    virtual void leave() { }

private:
    void answered(RestZorvEvent&);
    void connectionError(RestZorvEvent&);
    void serverError(RestZorvEvent&);
    void showPreLoader(bool shown);
    void unLoad();

    std::shared_ptr<ParagPage> m_paragPage;
    std::shared_ptr<TextParag> m_headline;
    double m_visibleHeight = 0;

    rt::SubscriptionBag m_callerListeners;
    rt::SubscriptionBag m_subscriptions;
};

}
