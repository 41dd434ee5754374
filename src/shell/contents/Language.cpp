#include "src/shell/contents/Language.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/TextFile.h"

#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "platform/io/LocalStores.h"
#include "platform/io/XmlReader.h"

#include <stdexcept>

namespace app {

std::optional<std::string> Language::Texts::find(std::string_view key) const
{
    auto found = m_texts.find(key);
    if (found == m_texts.end())
        return std::nullopt;
    return found->second;
}

Language::Language()
    : m_savedChoice(AppContext::current().stores().open(storeName, "/"))
{
}

void Language::setUp(std::string_view fileName)
{
    auto path = TextFile::inAppFolder(fileName);
    auto bytes = rt::Files::read(path);
    if (!bytes)
        throw std::runtime_error(
            "Cannot read the language file " + std::string(fileName) + ": " + bytes.error().message);
    auto parsed = rt::XmlReader::parse(
        std::string_view(reinterpret_cast<char const*>(bytes.value().data()), bytes.value().size()));
    if (!parsed)
        throw std::runtime_error("The language file " + std::string(fileName)
            + " is not well-formed XML: " + parsed.error().message);
    m_file = std::move(parsed.value());
    auto const& saved = m_savedChoice->get("lang");
    if (saved.isText() && !saved.asText().empty())
        changeLanguage(saved.asText());
    else if (auto const* current = m_file->child("currentlang"))
        changeLanguage(current->text);
    else
        changeLanguage({});
    rt::trace("Language: automatic conversion of the display is off");
    m_langDispatcher->dispatchEvent(rt::Event(std::string(IM_READY_EVENT)));
}

void Language::changeLanguage(std::string const& languageId)
{
    m_id = languageId;
    if (auto written = m_savedChoice->write("lang", rt::Value(languageId)); !written)
        rt::trace("Language: cannot save the choice:", written.error().message);
    readTexts();
    m_isArabic = flagOf("arabic");
    m_rtl = flagOf("rtl");
    dispatchEvent(rt::Event(std::string(LANGUAGE_CHANGED)));
}

bool Language::hasThisLangID(std::string_view languageId) const
{
    auto const* info = m_file ? m_file->child("language_info") : nullptr;
    return info && info->child(languageId);
}

void Language::readTexts()
{
    m_texts.clear();
    auto const* texts = m_file ? m_file->child("texts") : nullptr;
    if (!texts)
        return;
    for (auto const& key : texts->children) {
        auto const* inLanguage = key.child(m_id);
        m_texts.set(key.name, inLanguage ? inLanguage->text : std::string {});
    }
}

bool Language::flagOf(std::string_view attribute) const
{
    auto const* info = m_file ? m_file->child("language_info") : nullptr;
    auto const* language = info ? info->child(m_id) : nullptr;
    auto value = language ? language->attribute(attribute) : std::nullopt;
    return value && !value->empty() && *value != "0";
}

}
