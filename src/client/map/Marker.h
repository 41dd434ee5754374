#pragma once

#include "platform/core/Object.h"
#include "platform/core/Value.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// One marker of a map view. A non-empty icon names a picture of the app's read-only folder:
// it is copied to a new temporary file, whose URL the page loads; a missing picture gives the
// empty text (the page's default picture). A marker made without an icon has none (null).
class Marker : public rt::Object {
public:
    Marker(double lat, double lng, std::string id = {}, std::string label = {}, std::string title = {},
        std::string icon = {});

    double getLat() const { return m_lat; }
    void setLat(double lat) { m_lat = lat; }
    double getLng() const { return m_lng; }
    void setLng(double lng) { m_lng = lng; }
    std::string const& getId() const { return m_id; }
    void setId(std::string id) { m_id = std::move(id); }
    std::string const& getLabel() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    std::string const& getTitle() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::optional<std::string> const& getIcon() const { return m_icon; }

    // The marker as the page takes it: lat, lng, label, title, id and icon (null when none).
    rt::Value toPageObject() const;
    // The pictures of Data/ that a reported marker may name as its icon.
    static constexpr std::array<std::string_view, 1> reportableIcons { "Data/myLocation.png" };

    // A marker the page reported. Its icon is never a path the page chose: it keeps the icon
    // of the app's own marker with the same id (sharing its copy), else an icon of
    // reportableIcons gets a copy of its own, else it has none.
    static std::shared_ptr<Marker> fromReport(rt::Value const& reported, rt::ValueList const& ownMarkers);
    bool hasIconCopy() const { return m_iconCopy.has_value(); }
    // Deletes the temporary copy of the icon, if this marker made one.
    void deleteIconCopy();

private:
    Marker() = default;

    double m_lat { 0 };
    double m_lng { 0 };
    std::string m_id;
    std::string m_label;
    std::string m_title;
    std::optional<std::string> m_icon;
    std::optional<std::filesystem::path> m_iconCopy;
};

}
