/*
 * Starts the application from its constructor, in an order the steps depend on. The artwork
 * libraries are registered first, because the hint animation is searched for in them; the shell
 * starts next, and the settings are read only after that. The service address, media viewer and
 * notifications are set up only if settings exist. A missing artwork file or watermark does not
 * stop the start: it is traced or passed over.
 */
#include "src/screens/zorvane.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/localData/FavoritList.h"
#include "src/client/notification/NotificationManager.h"
#include "src/client/restZorvService/RestZorvService.h"
#include "src/host/AppContext.h"
#include "src/shell/appManager/ImageEvent.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/DynamicPage.h"
#include "src/shell/popForm/Hints.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/shell/support/ShellDocument.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/ImageFile.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"

#include <filesystem>

namespace app {

zorvane::zorvane()
    : AppWithContent(ShellDocument::appSwitches())
{
    useScreensArtwork(screensArtwork);
    useScreensArtwork(formsArtwork);
    useScreensArtwork(alertsArtwork);
    useScreensArtwork(infoArtwork);
    // Must follow the artwork calls above, since the symbol is looked up in the registered
    // libraries.
    Hints::setPreLoader(hintPreLoader());
    DynamicPage::dontAddWaterMarks();
    ShellDocument::startShell();
    // Without a domain the service is left without an address from here.
    if (auto const* config = Contents::config(); config && !config->domain.empty())
        RestZorvService::setUp(config->domain);
    // The answer cache copies and syncs its files when it opens: done here, before the first
    // frame, not inside the frame of the first page that reads it.
    SavedDatas2::setUp();
    setUpMediaViewer();
    // The subscription is kept in a member so that it lasts as long as the root clip. Events of
    // another type are ignored.
    m_imageSelected = addEventListener(ImageEvent::IMAGE_SELECTED, [this](rt::Event& event) {
        if (auto* selected = dynamic_cast<ImageEvent*>(&event))
            showDarkImage_fun(*selected);
    });
    FavoritList::setup();
    setUpPhotoEditor();
    useWaterMark();
    if (auto const* config = Contents::config())
        NotificationManager::setupFromSettings(*config);
}

// The first library that has the symbol wins; if none has it, an empty clip stands in.
std::shared_ptr<rt::DisplayObject> zorvane::hintPreLoader()
{
    for (auto const& library : ShellArtwork::pageLibraries()) {
        if (library->hasSymbol("HintPreLoader"))
            return library->place("HintPreLoader");
    }
    return std::make_shared<rt::MovieClip>();
}

void zorvane::setUpMediaViewer()
{
    auto const* config = Contents::config();
    if (!config || !DarkBox::ME())
        return;
    // Starts half the extra height above the stage's origin, so the viewer covers both added
    // strips. With a height delta of 176 and a stage height of 1200, it runs from -88 to 1112.
    DarkBox::setUp({ 0, -config->deltaStageRect().height / 2, 768, config->stageRect().height });
}

void zorvane::showDarkImage_fun(ImageEvent& event)
{
    if (!DarkBox::ME())
        return;
    DarkBox::show({ std::make_shared<ImageFile>(event.url, "", ImageFile::TYPE_FLAT) });
}

void zorvane::setUpPhotoEditor()
{
    auto area = StageManager::stageVisibleArea();
    // Moves the editor's left edge to 0 and keeps the width, top and height of the visible area.
    area.x = 0;
    PhotoEdit::setUp(area, { .autoSaveOnDevice = false });
}

void zorvane::useWaterMark()
{
    auto file = AppContext::current().roots().resolve(rt::FileRoot::Application, waterMarkFile);
    // The overload with an error code does not throw, so an unreadable path simply means no
    // watermark.
    std::error_code ignored;
    if (file && std::filesystem::is_regular_file(file.value(), ignored))
        LightImage::addWaterMark(file.value());
}

// Registers one drawing library. Resolving and reading can each fail; either failure is traced and
// the remaining libraries still load.
void zorvane::useScreensArtwork(std::string_view path)
{
    auto file = AppContext::current().roots().resolve(rt::FileRoot::Application, path);
    if (!file) {
        rt::trace("The screens' artwork is not in the app folder:", file.error().message);
        return;
    }
    auto library = rt::ArtworkLibrary::load(file.value());
    if (!library) {
        rt::trace("The screens' artwork does not read:", library.error());
        return;
    }
    ShellArtwork::addPages(library.value());
}

}
