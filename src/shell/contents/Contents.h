#pragma once

#include "src/shell/contents/Config.h"
#include "src/shell/contents/Language.h"
#include "src/shell/contents/LinkData.h"
#include "src/shell/contents/PageData.h"

#include "platform/core/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Stage;
}

namespace app {

class ContentEventDispatcher : public rt::EventDispatcher { };

// "contentsAreReady": the content store has read its files for the first time.
class ContentsEvent : public rt::Event {
public:
    static constexpr std::string_view CONTENT_READY_EVENT = "contentsAreReady";
    explicit ContentsEvent(std::string_view type = CONTENT_READY_EVENT)
        : rt::Event(std::string(type))
    {
    }
};

struct ContentsOptions {
    std::function<void()> onStart {};
    bool multiLanguage = false;
    bool autoConvert = true;
    rt::Stage* stage = nullptr;
    bool loadConfig = false;
};

struct PageLookup {
    bool skipLanguage = false;
};

// The app's content: the settings, the language texts and the page list read at start-up;
// hands out copies of pages by id with the current language's texts put in.
class Contents {
public:
    Contents() = delete;

    static inline std::string const homeID = "home";
    static inline std::string const developer_static_page = "developer_static_page";
    static constexpr std::uint32_t id_music = 1001;
    static constexpr std::uint32_t id_music2 = 1004;
    static constexpr std::uint32_t id_soundEffects = 1002;
    static constexpr std::string_view dataFile = "Data/data.xml";
    static constexpr std::string_view langFile = "Data/language.xml";
    static constexpr std::string_view configFile = "Data/config.xml";
    static constexpr std::string_view debugWarning = "Debug mode. Warning: Debug mode will remove all pages "
                                                     "that added dynamicaly like News nad webGalleries!";

    // Reads the three files synchronously and calls onStart before it returns. Throws
    // std::runtime_error on malformed XML or a missing language file.
    static void setUp(ContentsOptions options);

    static bool isReady() { return state().loadedOnce; }
    static bool langEnabled() { return state().langEnabled; }
    static bool autoLangUpdate() { return state().autoLangUpdate; }
    // Absent before set-up.
    static Config* config() { return state().config.get(); }
    static Language* lang() { return state().lang.get(); }
    static ContentEventDispatcher& eventDispatcher();

    // A copy of the first page with that id, language texts put in; an empty page for none.
    static PageData getPage(std::string_view pageId, PageLookup lookup = {});
    static LinkData homeLink();
    static PageData homePage() { return getPage(homeID); }
    static std::vector<PageData> const& pages() { return state().pages; }

    // Adds or replaces pages at run time (a page replaces the first one with its id).
    static void addMoreData(std::string_view pageElements);
    static void addSinglePageData(PageData page);
    static std::string exportAll();
    static bool hasThisLanguage(std::string_view languageId);
    // Throws "Lanuage is not enabled yet." without language texts.
    static void changeLanguage(std::string const& languageId);

    // Replaces each field whose whole value is a text key by that key's text.
    static void putLanguageTexts(PageData& page, Language::Texts const& texts);

private:
    struct State {
        std::shared_ptr<Config> config;
        std::shared_ptr<Language> lang;
        std::shared_ptr<ContentEventDispatcher> eventDispatcher;
        bool langEnabled = false;
        bool autoLangUpdate = false;
        rt::Stage* stage = nullptr;
        std::vector<PageData> pages;
        bool debug = false;
        bool loadedOnce = false;
    };
    static State& state();
    static void setUpLanguage();
    static void readPageList();
};

}
