#pragma once

#include "src/viewer/darkBox/DefaultImage.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/device/WebView.h"
#include "platform/display/Sprite.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

// The PDF pane. On Android the file leaves the app; elsewhere it goes to the native reader
// when there is one, else into a web view over the pane. On the desktop, whose web engine has
// no PDF viewer, poppler draws the pages in the view's place. Only a file that starts with
// "%PDF-" is shown or handed on.
class WebOpener : public DefaultImage {
public:
    static constexpr int maxDrawnPages = 10;

    WebOpener();

    void setUp(rt::Rectangle newSize) override;
    void show(std::string const& target = "") override;
    void hide() override;

    bool stageVewIsOpened() const { return m_stageVewIsOpened; }
    std::shared_ptr<rt::WebView> const& myStageWeb() const { return m_myStageWeb; }
    std::optional<std::filesystem::path> const& pdftarget() const { return m_pdftarget; }
    std::shared_ptr<rt::Sprite> const& pages() const { return m_pages; }
    // The frame tick's check: the web view attached exactly while nothing covers the pane.
    void checkCover();

private:
    void makeWebView();
    void placeWebView();
    void drawPages(std::filesystem::path const& file);
    void openOutside();

    std::optional<std::filesystem::path> m_pdftarget;
    bool m_stageVewIsOpened = false;
    std::shared_ptr<rt::WebView> m_myStageWeb;
    std::shared_ptr<rt::Sprite> m_pages;
    rt::SubscriptionBag m_watch;
    rt::SubscriptionBag m_listeners;
};

}
