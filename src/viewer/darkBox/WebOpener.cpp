/*
 * Shows a PDF by one of four routes, chosen in show(): another app, the native reader, pages drawn
 * as bitmaps, or a web view. The web view is not a display object, so its screen rectangle has to
 * be set by hand and it has to be detached when something covers the pane. hide() closes whatever
 * is open, replaces a used web view with a new one and adds the click and frame listeners if they
 * are not there yet. From then on checkCover() runs with each frame tick until the pane leaves the
 * stage.
 */
#include "src/viewer/darkBox/WebOpener.h"

#include "src/host/AppContext.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/myMultiTouch/zoomer2.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/NativePDF.h"
#include "src/viewer/support/LocalFiles.h"
#include "src/viewer/support/WebViewFollower.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/io/FileRoots.h"
#include "platform/render/PdfDocument.h"

#include <algorithm>

namespace app {

WebOpener::WebOpener() { makeWebView(); }

void WebOpener::makeWebView()
{
    // Folder access belongs to the view object, so each new view has to be given it again.
    m_myStageWeb = AppContext::current().device().createWebView();
    m_myStageWeb->allowFilesIn(LocalFiles::appFolders());
}

void WebOpener::placeWebView()
{
    // The screen rectangle depends on the stage; off the stage there is nothing to compute it
    // from.
    if (stage())
        m_myStageWeb->setViewPort(WebViewFollower::screenRectOf(*this));
}

void WebOpener::setUp(rt::Rectangle newSize)
{
    // 1. and 2.
    DefaultImage::setUp(newSize);
    graphics().clear();
    graphics().beginFill(0xFFFFFF, 1);
    graphics().drawRect(0, 0, rect.width, rect.height);
    graphics().endFill();
    // 3.
    if (stage()) {
        placeWebView();
        return;
    }
    m_listeners += addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        // The added event of a child can arrive here as well; the pane is placed for its own event
        // alone.
        if (event.target() == this)
            placeWebView();
    });
}

void WebOpener::show(std::string const& target)
{
    // 1.
    DefaultImage::show(target);
    m_pdftarget = LocalFiles::pathOf(target);
    if (!m_pdftarget || !rt::PdfDocument::startsLikePdf(*m_pdftarget)) {
        rt::trace("WebOpener: not shown, the file is not a PDF document:", target);
        // openOutside() acts whenever a path is set, so a rejected file must not stay here for a
        // later click.
        m_pdftarget.reset();
        return;
    }
    // 2.
    if (DevicePrefrence::isAndroid()) {
        // m_stageVewIsOpened is not set on this route, because nothing opens inside the pane.
        openOutside();
        DarkBox::hide();
        return;
    }
    // 3.
    m_stageVewIsOpened = true;
    if (NativePDF::isSupports()) {
        m_myStageWeb->attach();
        NativePDF::openPDFReader(*m_pdftarget);
        return;
    }
    if (DevicePrefrence::isItPC()) {
        drawPages(*m_pdftarget);
        return;
    }
    placeWebView();
    m_myStageWeb->attach();
    m_myStageWeb->loadUrl(rt::FileRoots::toFileUrl(*m_pdftarget));
}

void WebOpener::drawPages(std::filesystem::path const& file)
{
    if (m_pages && m_pages->parent() == this)
        removeChild(*m_pages);
    // Set before the document is opened: checkCover() takes a non-null m_pages as the sign to
    // leave the web view alone, even if no page can be drawn.
    m_pages = std::make_shared<rt::Sprite>();
    addChild(m_pages);
    auto document = rt::PdfDocument::open(file);
    if (!document) {
        rt::trace("WebOpener:", document.error());
        return;
    }
    // Pages are rendered at screen density, not below one pixel per unit. A pane 400 wide on a
    // stage scaled by 2 asks for pages 800 pixels wide, which are then shown at scale 0.5.
    double pixelsPerUnit = stage() ? std::max(stage()->screenMatrix().a, 1.0) : 1.0;
    int pixelWidth = static_cast<int>(rect.width * pixelsPerUnit);
    double y = 0;
    int count = std::min(document.value()->pageCount(), maxDrawnPages);
    for (int index = 0; index < count; ++index) {
        auto page = document.value()->drawPage(index, pixelWidth);
        // A page that fails is skipped without moving y, so it leaves no gap.
        if (!page)
            continue;
        auto bitmap = std::make_shared<rt::Bitmap>(page, true);
        bitmap->setScaleX(rect.width / page->width());
        // The width ratio serves both axes, which keeps the page's proportions.
        bitmap->setScaleY(rect.width / page->width());
        bitmap->setY(y);
        // A page of 800 by 1000 pixels in a pane 400 wide takes 500 units; with the gap of 8 the
        // next one starts 508 lower.
        y += page->height() * rect.width / page->width() + 8;
        m_pages->addChild(bitmap);
    }
    zoomer2::zoomAct(m_pages, rect);
}

void WebOpener::hide()
{
    // 1.
    DefaultImage::hide();
    // 2.
    if (m_stageVewIsOpened && stage()) {
        // The used view is disposed of and a new one put in place, so the next show does not start
        // with the old document.
        m_myStageWeb->dispose();
        makeWebView();
        placeWebView();
    }
    if (m_pages && m_pages->parent() == this)
        removeChild(*m_pages);
    m_pages.reset();
    // 3.
    m_myStageWeb->detach();
    // Left at true, it would let checkCover() attach the view again on the next frame tick.
    m_stageVewIsOpened = false;
    setVisible(false);
    // 4. Once each (a listener already present is not doubled).
    if (m_watch.isEmpty()) {
        m_watch += addEventListener(rt::EventType::Click, [this](rt::Event&) { openOutside(); });
        m_watch += addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { checkCover(); });
        m_watch += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
            if (event.target() == this)
                m_watch.clear();
        });
    }
}

void WebOpener::checkCover()
{
    if (!m_stageVewIsOpened || m_pages)
        return;
    if (Obj::isAccesibleByMouse(this)) {
        placeWebView();
        m_myStageWeb->attach();
    } else {
        m_myStageWeb->detach();
    }
}

void WebOpener::openOutside()
{
    // Without an accepted file a click does nothing.
    if (m_pdftarget)
        LocalFiles::openDownloaded(rt::FileRoots::toFileUrl(*m_pdftarget), rt::LocalFileKind::Pdf);
}

}
