#pragma once

#include "src/shell/appManager/AppWithContent.h"

#include "platform/core/Subscription.h"

#include <memory>
#include <string_view>

namespace app {

class ImageEvent;

// The document class: the main clip of the layout. It starts the shell with the app's
// switches and the shell's own steps, then configures the services of every subsystem once,
// in a fixed order.
class zorvane : public AppWithContent {
public:
    zorvane();

    // A tapped picture whose tap reaches the root shows full screen.
    void showDarkImage_fun(ImageEvent& event);

    static constexpr std::string_view waterMarkFile = "Data/image/waterMark1.png";
    // The screens' drawings, placed when a page of their class is shown.
    static constexpr std::string_view screensArtwork = "Data/artwork/screens.xml";
    // The form fields' drawings.
    static constexpr std::string_view formsArtwork = "Data/artwork/forms.xml";
    // The alert and inquiry forms' drawings.
    static constexpr std::string_view alertsArtwork = "Data/artwork/alerts.xml";
    // The news, article and about pages' drawings.
    static constexpr std::string_view infoArtwork = "Data/artwork/info.xml";

private:
    // The wait animation of the selector facade: drawn, without behaviour.
    static std::shared_ptr<rt::DisplayObject> hintPreLoader();
    void setUpMediaViewer();
    void setUpPhotoEditor();
    void useWaterMark();
    void useScreensArtwork(std::string_view path);

    rt::Subscription m_imageSelected;
};

}
