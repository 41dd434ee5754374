/*
 * Loads the language file, fills the text table and, given a stage, converts clips and text fields
 * as they enter the display. setUp parses the file and picks the language; changeLanguage rebuilds
 * the texts and flags, then walks the tree. MangeItem handles one item, whether it comes from that
 * walk or from the stage's Added listener. m_converted lists finished items so that they are
 * skipped, and a change of language empties it. The texts, flags and rules come from m_file, so
 * setUp has to run before changeLanguage can find them.
 */
#include "src/shell/contents/Language.h"

#include "src/host/AppContext.h"
#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/UnicodeStatic.h"
#include "src/shell/contents/TextFile.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/io/Files.h"
#include "platform/io/LocalStores.h"
#include "platform/io/XmlReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace app {

// Needs a current AppContext, as the store is opened right here.
Language::Language()
    : m_savedChoice(AppContext::current().stores().open(storeName, "/"))
{
}

namespace {

    bool sameName(std::string_view a, std::string_view b)
    {
        // Names of different length are unequal. The casts matter because tolower is undefined for
        // negative char values.
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    // Converted items are checked for leaving the tree once a second.
    constexpr double sweepIntervalMs = 1000;
    // Runs before the listeners of the default priority.
    constexpr int conversionPriority = 1;

}

void Language::setUp(std::string_view fileName, rt::Stage* stage)
{
    // With m_stage null, the changeLanguage call below fills the texts and leaves the display
    // alone. If reading or parsing throws, the earlier file and texts stay, but conversion has
    // stopped.
    m_subscriptions.clear();
    m_stage = nullptr;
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
    // The saved choice wins over the file's currentlang. changeLanguage saves whichever is taken,
    // so after a successful save of a non-empty id the file's default no longer decides.
    auto const& saved = m_savedChoice->get("lang");
    if (saved.isText() && !saved.asText().empty())
        changeLanguage(saved.asText());
    else if (auto const* current = m_file->child("currentlang"))
        changeLanguage(current->text);
    else
        changeLanguage({});
    if (stage) {
        m_stage = stage;
        // Added bubbles, so one listener on the stage serves the whole tree and the event's target
        // is the new item.
        m_subscriptions.add(stage->addEventListener(rt::EventType::Added,
            [this](rt::Event& event) {
                if (auto* item = dynamic_cast<rt::DisplayObject*>(event.target()))
                    MangeItem(item->strongReference());
            },
            { .priority = conversionPriority }));
        m_subscriptions.add(
            AppContext::current().loop().setInterval(sweepIntervalMs, [this] { dropConvertedOffStage(); }));
    } else {
        rt::trace("Language: automatic conversion of the display is off");
    }
    // Goes out through langDispatcher, unlike LANGUAGE_CHANGED, which this object sends itself.
    // The texts and flags are ready by then.
    m_langDispatcher->dispatchEvent(rt::Event(std::string(IM_READY_EVENT)));
}

void Language::changeLanguage(std::string const& languageId)
{
    // Items finished for the old language would otherwise be skipped by isConverted. The id has to
    // be set before readTexts and flagOf, which look it up, and the flags before convertDisplay,
    // which depends on them.
    m_converted.clear();
    m_id = languageId;
    // A failed save is only traced; the language still changes for this run.
    if (auto written = m_savedChoice->write("lang", rt::Value(languageId)); !written)
        rt::trace("Language: cannot save the choice:", written.error().message);
    readTexts();
    m_isArabic = flagOf("arabic");
    m_rtl = flagOf("rtl");
    if (m_stage)
        convertDisplay();
    else
        rt::trace("Language: the display does not follow the language");
    dispatchEvent(rt::Event(std::string(LANGUAGE_CHANGED)));
}

void Language::convertDisplay()
{
    // These follow the Arabic flag, not the right-to-left one: a language marked only rtl turns
    // the converters off.
    UnicodeStatic::deactiveConvertor = !m_isArabic;
    FarsiInputCorrection::preventConvertor = !m_isArabic;
    FarsiInputCorrection::detectArabic = m_isArabic;
    manageAll(*m_stage);
    m_stage->dispatchEvent(rt::Event(std::string(LANGUAGE_CHANGED)));
}

void Language::manageAll(rt::DisplayObjectContainer& container)
{
    // A copy, because converting a child moves clips to other frames and sends events, and either
    // may change the child list during the walk.
    auto children = std::vector(container.children().begin(), container.children().end());
    for (auto const& child : children)
        MangeItem(child);
}

void Language::MangeItem(std::shared_ptr<rt::DisplayObject> const& item)
{
    if (!item || isConverted(*item))
        return;
    // A MovieClip is a container too, so it is tested first; as a plain container it would never
    // get its frame. Other containers are walked but not recorded.
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(item))
        convertClip(clip);
    else if (auto field = std::dynamic_pointer_cast<rt::TextField>(item))
        convertField(field);
    else if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(item))
        manageAll(*container);
}

bool Language::isConverted(rt::DisplayObject const& item) const
{
    // An expired entry locks to null, which matches no item.
    return std::ranges::any_of(m_converted, [&item](auto const& kept) { return kept.lock().get() == &item; });
}

void Language::convertClip(std::shared_ptr<rt::MovieClip> const& clip)
{
    auto const* clips = m_file ? m_file->child("movieclips") : nullptr;
    auto const* entry = clips ? clips->child(clip->name()) : nullptr;
    if (entry && (!entry->text.empty() || !entry->children.empty())) {
        auto const* inLanguage = entry->child(m_id);
        // With 10 frames, "3.7" shows frame 3 and "25" shows frame 10. A missing language, 0 or
        // text that is no number fails the test below and leaves the clip's frame alone, yet the
        // clip counts as converted.
        double frame = inLanguage ? std::trunc(rt::toNumber(inLanguage->text)) : NAN;
        if (frame >= 1)
            clip->gotoAndStop(int(std::min(frame, double(clip->totalFrames()))));
        m_converted.push_back(clip);
    }
    // Comes after the frame change, since the new frame may hold other children.
    manageAll(*clip);
}

void Language::convertField(std::shared_ptr<rt::TextField> const& field)
{
    auto format = m_textManager.initialFormat(field);
    // Taken before the loop, so rules compare with the initial font and not with the result of an
    // earlier rule. When several rules match, the last one sets the font.
    auto const initialFont = format.font.value_or("");
    auto const initialBold = std::string(format.bold.value_or(false) ? "true" : "false");
    auto const* rules = m_file ? m_file->child("fonts_switch") : nullptr;
    for (auto const* rule : rules ? rules->childrenNamed("font") : std::vector<rt::XmlElement const*> {}) {
        auto const* inLanguage = rule->child(m_id);
        auto const* from = inLanguage ? inLanguage->child("from") : nullptr;
        auto const* to = inLanguage ? inLanguage->child("to") : nullptr;
        // Bold is compared as text, so a rule whose from element has no bold attribute matches
        // nothing.
        if (!from || !to || !sameName(from->attribute("name").value_or(""), initialFont)
            || from->attribute("bold").value_or("") != initialBold)
            continue;
        // Mirrors left and right only, and only for a field that some rule matches; centred text
        // stays centred.
        auto align = format.align.value_or(rt::TextAlign::Left);
        if (m_isArabic && align == rt::TextAlign::Left)
            format.align = rt::TextAlign::Right;
        else if (!m_isArabic && align == rt::TextAlign::Right)
            format.align = rt::TextAlign::Left;
        format.font = std::string(to->attribute("name").value_or(""));
        format.bold = to->attribute("bold") == "true";
        field->setEmbedFonts(true);
    }
    // Recorded before the changes below, so an event they cause cannot lead to a second conversion
    // of the field.
    m_converted.push_back(field);
    field->setDefaultTextFormat(format);
    bool empty = field->length() == 0;
    // setTextFormat works on the characters present, so an empty field holds a dash for the
    // moment.
    if (empty)
        field->setText("-");
    field->setTextFormat(format);
    if (empty)
        field->setText("");
    field->dispatchEvent(rt::Event(std::string(EVENT_TEXT_RESIZED)));
}

void Language::dropConvertedOffStage()
{
    // An item that leaves the stage and is dropped here gets converted afresh when it is added
    // again.
    std::erase_if(m_converted, [](auto const& kept) {
        auto item = kept.lock();
        return !item || !item->stage();
    });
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
        // A key without an entry for this language is stored as empty text, not left out.
        auto const* inLanguage = key.child(m_id);
        m_texts.saveValue(key.name, inLanguage ? inLanguage->text : std::string {});
    }
    m_texts.saveForCompiler();
}

bool Language::flagOf(std::string_view attribute) const
{
    auto const* info = m_file ? m_file->child("language_info") : nullptr;
    auto const* language = info ? info->child(m_id) : nullptr;
    auto value = language ? language->attribute(attribute) : std::nullopt;
    // Only a missing or empty value and "0" mean no; "false" would count as yes.
    return value && !value->empty() && *value != "0";
}

}
