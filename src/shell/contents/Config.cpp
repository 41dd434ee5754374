/*
 * Reads the settings XML into typed members and a map of extra keys, and derives the stage
 * rectangles. load parses the file, apply passes each child to set, and set picks a declared
 * member, a known extra or a new extra, in that order. A domain given by the host is applied last,
 * because it is compared with the one from the file. The rectangles are computed on request from
 * the two stored stage sizes and the menu margins, so they follow later changes to these.
 */
#include "src/shell/contents/Config.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/TextFile.h"
#include "src/shell/support/XmlText.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/io/XmlReader.h"

#include <cmath>
#include <stdexcept>

namespace app {

namespace {

    // Kept in the app context and not in a Config, so the host can set it before a Config exists
    // and each later load finds it.
    struct DomainOverride {
        std::optional<std::string> url;
    };

    bool isRectangleQuery(std::string_view key)
    {
        // These rectangles come from the stage sizes and menu margins, so set refuses them as keys
        // and they do not land among the extras either.
        return key == "stageOrgRect" || key == "stageRect" || key == "deltaStageRect"
            || key == "stageMovedRect" || key == "pageRect";
    }

    std::string lowered(std::string_view text)
    {
        std::string out(text);
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    // The longest run of hexadecimal digits right after "0x", when there is one.
    std::optional<double> leadingHex(std::string_view text)
    {
        if (!text.starts_with("0x"))
            return std::nullopt;
        std::size_t end = 2;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == 2)
            return std::nullopt;
        // For "0x1Fz" the scan stops at z and the result is 1 * 16 + 15 = 31; the tail is ignored.
        double value = 0;
        for (std::size_t i = 2; i < end; ++i)
            value = value * 16 + std::stoi(std::string(1, text[i]), nullptr, 16);
        return value;
    }

    // Converts the text by the type the key holds now.
    ConfigValue convertLike(ConfigValue const& current, std::string const& text)
    {
        // The type never changes here: a key that holds a switch reads "5" as true, not as the
        // number 5.
        if (std::holds_alternative<double>(current))
            return rt::toNumber(text);
        if (std::holds_alternative<bool>(current))
            return Config::toSwitch(text);
        return text;
    }

}

void Config::load(std::string_view fileName)
{
    // An empty text ends the load before the host's domain is looked at, so the defaults stay
    // untouched.
    auto text = TextFile::load(TextFile::inAppFolder(fileName));
    if (text.empty())
        return;
    auto root = rt::XmlReader::parse(text);
    if (!root)
        throw std::runtime_error("The settings file " + std::string(fileName)
            + " is not well-formed XML: " + root.error().message);
    // The file's values must be in place first, since moveToDomain takes the old origin from
    // domain.
    apply(root.value());
    if (auto const& domain = AppContext::current().facadeState<DomainOverride>().url)
        moveToDomain(*domain);
}

void Config::useDomain(std::string url)
{
    AppContext::current().facadeState<DomainOverride>().url = std::move(url);
}

void Config::moveToDomain(std::string const& url)
{
    // The old origin must be taken before domain is overwritten below.
    auto shipped = originOf(domain);
    auto moved = originOf(url);
    domain = url;
    // Without an origin on both sides there is no prefix to exchange; domain has still taken the
    // new URL.
    if (shipped.empty() || moved.empty())
        return;
    auto move = [&shipped, &moved](std::string& text) {
        if (text.starts_with(shipped))
            text = moved + text.substr(shipped.size());
    };
    // Only the leading origin is exchanged, so the path after it survives. Settings on another
    // host stay as they are.
    move(wsdl);
    move(version_controll_url);
    for (auto& [key, value] : m_extras) {
        if (auto* text = std::get_if<std::string>(&value))
            move(*text);
    }
}

std::string Config::originOf(std::string_view url)
{
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    auto path = url.find('/', scheme + 3);
    if (path == std::string_view::npos)
        return std::string(url) + "/";
    return std::string(url.substr(0, path + 1));
}

void Config::apply(rt::XmlElement const& root)
{
    // When a declared key occurs twice, the later element wins.
    for (auto const& child : root.children)
        set(child.name, XmlText::of(&child));
    // A debug size that is not a number falls back to 0, the same value as its default.
    if (std::isnan(debugStageWidth))
        debugStageWidth = 0;
    if (std::isnan(debugStageHeight))
        debugStageHeight = 0;
}

void Config::set(std::string const& key, std::string const& text)
{
    if (isRectangleQuery(key)) {
        rt::trace("Rectangle values cannot be overriten by config xml");
        return;
    }
    if (auto const* member = declaredSetting(key)) {
        // The table holds pointers to members, so the visit gets the field's type at compile time
        // and picks the matching conversion.
        std::visit(
            [this, &text](auto pointer) {
                using Field = std::remove_reference_t<decltype(this->*pointer)>;
                if constexpr (std::is_same_v<Field, double>)
                    this->*pointer = rt::toNumber(text);
                else if constexpr (std::is_same_v<Field, bool>)
                    this->*pointer = toSwitch(text);
                else
                    this->*pointer = text;
            },
            *member);
        return;
    }
    // A repeated extra key keeps the type its first value gave it; only a new key has its type
    // worked out by typed.
    if (auto known = m_extras.find(key); known != m_extras.end()) {
        known->second = convertLike(known->second, text);
        return;
    }
    rt::trace("Config: new key", key, "=", text);
    m_extras.emplace(key, typed(text));
}

Config::Member const* Config::declaredSetting(std::string_view key)
{
    // Built once and never changed, so the returned pointers stay valid. Member pointers let one
    // table serve every Config object. A new declared setting needs an entry here, or its key ends
    // up among the extras.
    static std::map<std::string_view, Member> const s_settings {
        { "domain", &Config::domain },
        { "wsdl", &Config::wsdl },
        { "maximomStageWidth", &Config::maximomStageWidth },
        { "maximomStageHeight", &Config::maximomStageHeight },
        { "debug1", &Config::debug1 },
        { "debug2", &Config::debug2 },
        { "debug3", &Config::debug3 },
        { "debug4", &Config::debug4 },
        { "debugStageWidth", &Config::debugStageWidth },
        { "debugStageHeight", &Config::debugStageHeight },
        { "internal_menu_height_top", &Config::internal_menu_height_top },
        { "internal_menu_height_bottom", &Config::internal_menu_height_bottom },
        { "internal_menu_width_left", &Config::internal_menu_width_left },
        { "internal_menu_width_right", &Config::internal_menu_width_right },
        { "skipAnimations", &Config::skipAnimations },
        { "version_controll_url", &Config::version_controll_url },
        { "activateURLCaller", &Config::activateURLCaller },
    };
    auto found = s_settings.find(key);
    return found == s_settings.end() ? nullptr : &found->second;
}

std::optional<ConfigValue> Config::extra(std::string_view key) const
{
    auto found = m_extras.find(key);
    if (found == m_extras.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> Config::extraNumber(std::string_view key) const
{
    // There is no conversion: a key that holds a text or a switch gives none, just like an absent
    // key.
    auto value = extra(key);
    if (!value || !std::holds_alternative<double>(*value))
        return std::nullopt;
    return std::get<double>(*value);
}

std::optional<std::string> Config::extraText(std::string_view key) const
{
    auto value = extra(key);
    if (!value || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

void Config::setStageOrgRect(rt::Rectangle rectangle)
{
    // Width 0 stands for "not set yet", so a rectangle without width can still be replaced.
    if (m_stageOrgRect.width != 0) {
        rt::trace("Stage size cannot change on Config");
        return;
    }
    m_stageOrgRect = rectangle;
}

rt::Rectangle Config::deltaStageRect() const
{
    // With an original stage of 1000 x 700 and a current one of 1024 x 768 this gives 24 x 68.
    return { 0, 0, m_stageRect.width - m_stageOrgRect.width, m_stageRect.height - m_stageOrgRect.height };
}

rt::Rectangle Config::stageMovedRect() const
{
    // Half the growth goes to each side: a delta of 24 x 68 puts the corner at -12, -34.
    auto delta = deltaStageRect();
    return { -delta.width / 2, -delta.height / 2, m_stageRect.width, m_stageRect.height };
}

rt::Rectangle Config::pageRect() const
{
    // A stage 800 wide with menus of 50 on the left and 30 on the right leaves a page at x 50, 720
    // wide. Nothing is clamped, so menus wider than the stage give a negative width.
    return { internal_menu_width_left, internal_menu_height_top,
        m_stageRect.width - internal_menu_width_left - internal_menu_width_right,
        m_stageRect.height - internal_menu_height_top - internal_menu_height_bottom };
}

bool Config::toSwitch(std::string_view text) { return !text.empty() && lowered(text) != "false"; }

ConfigValue Config::typed(std::string_view text)
{
    // Numbers are tried first, so "1" becomes the number 1 and not a switch. A text that matches
    // none of the shapes is kept unchanged.
    if (double number = rt::toNumber(text); !std::isnan(number))
        return number;
    auto lower = lowered(text);
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    if (auto hex = leadingHex(text))
        return *hex;
    return std::string(text);
}

}
