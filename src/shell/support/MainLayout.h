#pragma once

#include "src/shell/appManager/App.h"

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// Starts the app on the stage of the current app context: reads the main layout from the
// app folder's Data/artwork/main.xml, places its main clip (which constructs the shell) and
// adds it to the stage.
class MainLayout {
public:
    MainLayout() = delete;

    static constexpr std::string_view file = "Data/artwork/main.xml";
    static constexpr std::string_view mainSymbol = "Main";
    static constexpr std::string_view documentClass = "zorvane";

    // The toolkit's and the shell's classes and, until the screens give one, the stand-in
    // document class.
    static void registerClasses();
    // The placed main clip, or why it could not be made (a layout that does not read, or a
    // shell misconfiguration).
    static rt::Result<std::shared_ptr<App>, std::string> start();
};

}
