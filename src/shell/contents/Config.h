#pragma once

#include "platform/display/Rectangle.h"
#include "platform/io/XmlElement.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// A setting of the settings file that the app does not declare: a number, a switch or a text.
using ConfigValue = std::variant<double, bool, std::string>;

// The app's settings: declared settings with typed defaults, extra keys from Data/config.xml,
// and the stage rectangles the shell keeps in step with the screen.
class Config {
public:
    static constexpr std::string_view defaultVersionUrl = "http://127.0.0.1:47800/version/";

    std::string domain {};
    std::string wsdl {};
    double maximomStageWidth = 0;
    double maximomStageHeight = 0;
    bool debug1 = false;
    bool debug2 = false;
    bool debug3 = false;
    bool debug4 = false;
    double debugStageWidth = 0;
    double debugStageHeight = 0;
    double internal_menu_height_top = 0;
    double internal_menu_height_bottom = 0;
    double internal_menu_width_left = 0;
    double internal_menu_width_right = 0;
    bool skipAnimations = false;
    std::string version_controll_url { defaultVersionUrl };
    bool activateURLCaller = false;

    // Reads the file of the app's read-only folder; a missing file keeps every default. A
    // domain given by the host then replaces the file's, see useDomain.
    void load(std::string_view fileName);
    // For this run: `domain` becomes the URL, and every text setting that starts with the
    // origin of the shipped domain (scheme://host:port/) moves to the URL's origin.
    static void useDomain(std::string url);
    void moveToDomain(std::string const& url);
    // "scheme://host:port/" of a URL, or the empty text when it has none.
    static std::string originOf(std::string_view url);
    // Applies the children of a settings root element, in document order.
    void apply(rt::XmlElement const& root);

    // None when the file does not give the key.
    std::optional<ConfigValue> extra(std::string_view key) const;
    std::optional<double> extraNumber(std::string_view key) const;
    std::optional<std::string> extraText(std::string_view key) const;
    std::map<std::string, ConfigValue, std::less<>> const& extras() const { return m_extras; }

    rt::Rectangle stageOrgRect() const { return m_stageOrgRect; }
    // Taken only once (while the kept rectangle has no width).
    void setStageOrgRect(rt::Rectangle rectangle);
    rt::Rectangle stageRect() const { return m_stageRect; }
    void setStageRect(rt::Rectangle rectangle) { m_stageRect = rectangle; }
    rt::Rectangle deltaStageRect() const;
    rt::Rectangle stageMovedRect() const;
    rt::Rectangle pageRect() const;

    // How a text is read as a switch: anything but the empty text and "false" in any case.
    static bool toSwitch(std::string_view text);
    // The shape of a new extra key's text.
    static ConfigValue typed(std::string_view text);

private:
    using Member = std::variant<std::string Config::*, double Config::*, bool Config::*>;
    static Member const* declaredSetting(std::string_view key);
    void set(std::string const& key, std::string const& text);

    std::map<std::string, ConfigValue, std::less<>> m_extras;
    rt::Rectangle m_stageOrgRect {};
    rt::Rectangle m_stageRect {};
};

}
