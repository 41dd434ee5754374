/*
 * Brings the app up in a fixed order: classes are registered, the layout file is found and read,
 * its library is shared through ShellArtwork, and the main clip is placed and put on the stage.
 * Each step that fails ends the start with a message instead of a clip.
 */
#include "src/shell/support/MainLayout.h"

#include "src/host/AppContext.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/shell/support/ShellDocument.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/support/ToolkitRegistrations.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Stage.h"
#include "platform/io/FileRoots.h"

#include <exception>

namespace app {

void MainLayout::registerClasses()
{
    auto& registry = rt::ClassRegistry::shared();
    // One shell class stands for both sets, so a second call adds nothing twice.
    if (!registry.has("appManager.MainAnim")) {
        addToolkitClasses(registry);
        addShellClasses(registry);
    }
    // Checked on its own, so a document class registered earlier under this name is kept.
    if (!registry.has(documentClass))
        registry.add<ShellDocument>(std::string(documentClass));
}

rt::Result<std::shared_ptr<App>, std::string> MainLayout::start()
{
    registerClasses();
    auto& context = AppContext::current();
    auto path = context.roots().resolve(rt::FileRoot::Application, file);
    if (!path)
        return rt::fail(
            "The main layout " + std::string(file) + " is not in the app folder: " + path.error().message);
    auto library = rt::ArtworkLibrary::load(path.value());
    if (!library)
        return rt::fail("The main layout does not read: " + library.error());
    // Must come before the placing below, which constructs the shell: until then
    // ShellArtwork::create has no main library to make pages from.
    ShellArtwork::use(library.value());
    try {
        auto placed = std::dynamic_pointer_cast<App>(library.value()->place(mainSymbol));
        if (!placed)
            return rt::fail(
                std::string("The main layout's ") + std::string(mainSymbol) + " symbol is not an App.");
        context.stage().addChild(placed);
        // The document class pinned its clips before the stage held them: scan once more.
        if (StageManager::isSetUp())
            StageManager::unLock();
        return placed;
    } catch (std::exception const& error) {
        return rt::fail(std::string(error.what()));
    }
}

}
