#include "src/shell/contents/Contents.h"

#include "src/shell/contents/TextFile.h"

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

    void substitute(std::string& field, Language::Texts const& texts)
    {
        if (auto text = texts.find(field))
            field = std::move(*text);
    }

}

void Contents::setUp(ContentsOptions options)
{
    s_config = std::make_shared<Config>();
    if (options.loadConfig)
        s_config->load(configFile);
    s_lang = std::make_shared<Language>();
    s_langEnabled = options.multiLanguage;
    s_autoLangUpdate = options.multiLanguage && options.autoConvert;
    s_stage = options.stage;
    setUpLanguage();
    readPageList();
    if (options.onStart)
        options.onStart();
    if (!s_loadedOnce)
        eventDispatcher().dispatchEvent(ContentsEvent());
    s_loadedOnce = true;
}

void Contents::reset()
{
    s_config.reset();
    s_lang.reset();
    s_eventDispatcher.reset();
    s_langEnabled = s_autoLangUpdate = s_debug = s_loadedOnce = false;
    s_stage = nullptr;
    s_pages.clear();
}

ContentEventDispatcher& Contents::eventDispatcher()
{
    if (!s_eventDispatcher)
        s_eventDispatcher = std::make_shared<ContentEventDispatcher>();
    return *s_eventDispatcher;
}

void Contents::setUpLanguage()
{
    if (s_langEnabled)
        s_lang->setUp(langFile);
}

void Contents::readPageList()
{
    auto text = TextFile::load(TextFile::inAppFolder(dataFile));
    s_pages.clear();
    s_debug = false;
    if (text.empty())
        return;
    auto root = parseOrThrow(text, dataFile);
    s_debug = root.child("debug") != nullptr;
    for (auto const* page : root.childrenNamed("page"))
        s_pages.emplace_back(*page);
}

PageData Contents::getPage(std::string_view pageId, PageLookup lookup)
{
    if (s_debug) {
        rt::trace(debugWarning);
        setUpLanguage();
        readPageList();
    }
    auto found = std::ranges::find(s_pages, pageId, &PageData::id);
    PageData page = found == s_pages.end() ? PageData {} : found->clone();
    if (s_langEnabled && !lookup.skipLanguage && s_lang)
        putLanguageTexts(page, s_lang->t());
    return page;
}

void Contents::putLanguageTexts(PageData& page, Language::Texts const& texts)
{
    substitute(page.musicURL, texts);
    substitute(page.imageTarget, texts);
    substitute(page.title, texts);
    substitute(page.content, texts);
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
    auto root = parseOrThrow("<pages>" + std::string(pageElements) + "</pages>", "The added pages");
    for (auto const& element : root.children)
        addSinglePageData(PageData(element));
}

void Contents::addSinglePageData(PageData page)
{
    if (auto same = std::ranges::find(s_pages, page.id, &PageData::id); same != s_pages.end())
        s_pages.erase(same);
    s_pages.push_back(std::move(page));
}

std::string Contents::exportAll()
{
    std::string out;
    for (auto const& page : s_pages)
        out += page.exportElement() + "\n";
    return out;
}

bool Contents::hasThisLanguage(std::string_view languageId)
{
    return s_langEnabled && s_lang && s_lang->hasThisLangID(languageId);
}

void Contents::changeLanguage(std::string const& languageId)
{
    if (!s_langEnabled || !s_lang)
        throw std::runtime_error("Lanuage is not enabled yet.");
    rt::trace("Contents: change language to", languageId);
    s_lang->changeLanguage(languageId);
}

}
