#pragma once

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

namespace app {

// A handler that takes the answer, or one that takes nothing and is called bare.
class PopAnswerHandler {
public:
    PopAnswerHandler() = default;
    PopAnswerHandler(std::function<void()> bare)
        : m_bare(std::move(bare))
    {
    }
    PopAnswerHandler(std::function<void(PopMenuEvent&)> withAnswer)
        : m_withAnswer(std::move(withAnswer))
    {
    }

    explicit operator bool() const { return m_bare || m_withAnswer; }
    void operator()(PopMenuEvent& answer) const
    {
        if (m_withAnswer)
            m_withAnswer(answer);
        else if (m_bare)
            m_bare();
    }

private:
    std::function<void()> m_bare;
    std::function<void(PopMenuEvent&)> m_withAnswer;
};

// The language keys of the facade's texts; public and changeable.
struct HintsKeys {
    std::string id_back { "back" };
    std::string id_yes { "yes" };
    std::string id_no { "no" };
    std::string id_search { "search" };
    std::string id_please_wait { "please_wait" };
    std::string id_no_internet { "no_internet" };
    std::string id_no_matches_found { "no_matches_found" };
};

struct HintsShowOptions {
    bool cancelable = true;
    // -1: the notice time; 0: until a button closes it.
    double delayMs = -1;
    std::shared_ptr<rt::DisplayObject> clip {};
    std::string title {};
};

struct HintsSelectorOptions {
    // With it, a search box and a search button come first.
    std::function<void(std::string const& typed)> onSearch {};
    unsigned defaultFrame = 1;
    unsigned itemFrame = 2;
    std::function<void()> onBack {};
};

// The common dialogs of the library as one call each on the first dialog (PopMenu1): notices,
// the no-internet notice, waits, yes-or-no questions and list selectors with a search box.
// Button titles are language texts looked up at call time.
class Hints {
public:
    Hints() = delete;

    static constexpr double noticeTimeMs = 3000;
    static constexpr double waitTimeMs = 40000;

    static HintsKeys& keys();
    static bool isOpen();
    static void show(std::string const& text, HintsShowOptions options = {});
    static void noInternet();
    // Closes PopMenu1 without calling any handler.
    static void hide();
    static void pleaseWait(PopAnswerHandler onClosed = {});
    static void ask(std::string const& title, std::string const& question, std::function<void()> onYes,
        std::shared_ptr<rt::DisplayObject> object = nullptr, std::function<void()> onNotYes = {});
    static void selector(std::string const& title, std::string const& text, std::vector<PopMenuEntry> items,
        std::function<void(PopMenuEvent&)> onSelected, HintsSelectorOptions options = {});
    static void selector(std::string const& title, std::string const& text,
        std::vector<std::shared_ptr<PopButtonData>> const& items,
        std::function<void(PopMenuEvent&)> onSelected, HintsSelectorOptions options = {});
    static void setPreLoader(std::shared_ptr<rt::DisplayObject> clip);

private:
    static std::string text(std::string const& key);
};

}
