/*
 * Loads settings, language texts and the page list into state held by the app context, and hands
 * out pages from it. setUp must run first, as it creates the settings and language objects; it
 * reads the settings, then the languages, then the pages. Stored pages keep their text keys, and
 * getPage fills in the current language on a copy, so a language change shows at the next lookup.
 * Pages can be added or replaced at run time.
 */
#include "src/shell/contents/Contents.h"

#include "src/shell/contents/TextFile.h"

#include "src/host/AppContext.h"

#include "platform/core/Trace.h"
#include "platform/io/XmlReader.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

    rt::XmlElement parseOrThrow(std::string_view text, std::string_view what)
    {
        auto parsed = rt::XmlReader::parse(text);
        if (!parsed)
            throw std::runtime_error(
                std::string(what) + " is not well-formed XML: " + parsed.error().message);
        return std::move(parsed.value());
    }

    // The whole field must equal a key; a key inside a longer text is left alone.
    void substitute(std::string& field, Language::Texts const& texts)
    {
        if (auto text = texts.find(field))
            field = std::move(*text);
    }

}

Contents::State& Contents::state() { return AppContext::current().facadeState<State>(); }

void Contents::setUp(ContentsOptions options)
{
    auto& kept = state();
    // Each set-up makes new settings and language objects, so a raw pointer from config() or
    // lang() must not be kept across it.
    kept.config = std::make_shared<Config>();
    if (options.loadConfig)
        kept.config->load(configFile);
    kept.lang = std::make_shared<Language>();
    kept.langEnabled = options.multiLanguage;
    // The display conversion of the language texts needs the stage; the app leaves it off.
    kept.autoLangUpdate = options.multiLanguage && options.autoConvert && options.stage;
    // The stage is not owned here, and is kept only when the display conversion needs it.
    kept.stage = kept.autoLangUpdate ? options.stage : nullptr;
    setUpLanguage();
    readPageList();
    if (options.onStart)
        options.onStart();
    // Sent on the first set-up only, after onStart. loadedOnce is set afterwards, so isReady() is
    // still false inside the listeners.
    if (!kept.loadedOnce)
        eventDispatcher().dispatchEvent(ContentsEvent());
    kept.loadedOnce = true;
}

ContentEventDispatcher& Contents::eventDispatcher()
{
    // Created on demand, so listeners can be added before setUp runs.
    auto& kept = state();
    if (!kept.eventDispatcher)
        kept.eventDispatcher = std::make_shared<ContentEventDispatcher>();
    return *kept.eventDispatcher;
}

void Contents::setUpLanguage()
{
    if (state().langEnabled)
        state().lang->setUp(langFile, state().stage);
}

void Contents::readPageList()
{
    auto& kept = state();
    auto text = TextFile::load(TextFile::inAppFolder(dataFile));
    // Cleared before parsing: a missing or empty file leaves no pages, and malformed XML throws
    // with the list already empty.
    kept.pages.clear();
    kept.debug = false;
    if (text.empty())
        return;
    auto root = parseOrThrow(text, dataFile);
    // The presence of the element is enough; its content is not read.
    kept.debug = root.child("debug") != nullptr;
    for (auto const* page : root.childrenNamed("page"))
        kept.pages.emplace_back(*page);
}

PageData Contents::getPage(std::string_view pageId, PageLookup lookup)
{
    auto& kept = state();
    // In debug mode the language and page files are read again at each lookup, before the search,
    // so edits show without a restart.
    if (kept.debug) {
        rt::trace(debugWarning);
        setUpLanguage();
        readPageList();
    }
    auto found = std::ranges::find(kept.pages, pageId, &PageData::id);
    // The texts are put into a clone, because writing them into the stored page would lose the
    // keys needed for another language.
    PageData page = found == kept.pages.end() ? PageData {} : found->clone();
    if (kept.langEnabled && !lookup.skipLanguage && kept.lang)
        putLanguageTexts(page, kept.lang->t());
    return page;
}

void Contents::putLanguageTexts(PageData& page, Language::Texts const& texts)
{
    substitute(page.musicURL, texts);
    substitute(page.imageTarget, texts);
    substitute(page.title, texts);
    substitute(page.content, texts);
    // Link ids are looked up as well as names, so a language can send a link to a different page.
    for (auto* links : { &page.links1, &page.links2 }) {
        for (auto& link : *links) {
            substitute(link.name, texts);
            substitute(link.id, texts);
        }
    }
    for (auto& picture : page.images)
        substitute(picture.text, texts);
}

LinkData Contents::homeLink()
{
    LinkData link;
    link.id = homeID;
    link.level = 0;
    return link;
}

void Contents::addMoreData(std::string_view pageElements)
{
    // XML allows one root only, so the elements are wrapped to let the caller pass several pages
    // side by side. Malformed text throws before any page is added.
    auto root = parseOrThrow("<pages>" + std::string(pageElements) + "</pages>", "The added pages");
    for (auto const& element : root.children)
        addSinglePageData(PageData(element));
}

void Contents::addSinglePageData(PageData page)
{
    auto& pages = state().pages;
    // A replaced page moves to the end of the list. Erasing and adding can invalidate references
    // taken from pages().
    if (auto same = std::ranges::find(pages, page.id, &PageData::id); same != pages.end())
        pages.erase(same);
    pages.push_back(std::move(page));
}

std::string Contents::exportAll()
{
    std::string out;
    // The stored pages are written, so text keys appear here and not the translated texts.
    for (auto const& page : state().pages)
        out += page.exportElement() + "\n";
    return out;
}

bool Contents::hasThisLanguage(std::string_view languageId)
{
    // The earlier checks let this be called before set-up, when it returns false.
    return langEnabled() && lang() && lang()->hasThisLangID(languageId);
}

void Contents::changeLanguage(std::string const& languageId)
{
    if (!langEnabled() || !lang())
        throw std::runtime_error("Lanuage is not enabled yet.");
    rt::trace("Contents: change language to", languageId);
    lang()->changeLanguage(languageId);
}

}
