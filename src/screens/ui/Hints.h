#pragma once

#include "src/shell/popForm/Hints.h"
#include "src/shell/popForm/PopButtonData.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/shell/popForm/PopMenuEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}

// The screens' package: its notice facade shares its name with the dialog library's.
namespace app::ui {

struct ShowOptions {
    bool canselable = true;
    // -1: the notice time; 0: until a button closes it.
    double delyTime = -1;
};

struct SelectorOptions {
    std::function<void(std::string const& typed)> onSearchButton {};
    unsigned defButtonFrame = 1;
    unsigned itemFrame = 2;
};

// The screens' notices, waits and yes-or-no questions, each one dialog on the second pop-up
// (PopMenu2), so that they never replace a picker of the first. Button titles are language
// texts looked up when the dialog is built.
class Hints {
public:
    Hints() = delete;

    static constexpr double noticeTimeMs = 3000;
    static constexpr double waitTimeMs = 40000;

    static inline std::string const id_back = "back";
    static inline std::string const id_yes = "yes";
    static inline std::string const id_no = "no";
    static inline std::string const id_search = "search";
    static inline std::string const id_please_wait = "please_wait";
    static inline std::string const id_no_internet = "no_internet";
    static inline std::string const id_no_matches_found = "no_matches_found";

    static void show(std::string const& str, ShowOptions options = {});
    static void noInternet();
    // Without a handler: no button, closes after 40 s. With one: a back button that calls it.
    static void pleaseWait(PopAnswerHandler onClosed = {});
    static void ask(std::string const& title, std::string const& question, std::function<void()> onDone,
        std::shared_ptr<rt::DisplayObject> innerDisplayObject = nullptr);
    static void selector(std::string const& title, std::string const& text,
        std::vector<PopMenuEntry> buttonsList, std::function<void(PopMenuEvent&)> onButtonSelected,
        SelectorOptions options = {});
    // Closes the dialog without calling any handler.
    static void hide();
    static bool isOpen();
    static void setPreLoader(std::shared_ptr<rt::DisplayObject> preLoaderMC);

    static std::string text(std::string const& key);
};

}
