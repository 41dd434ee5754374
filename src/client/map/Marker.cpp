/*
 * Turns markers into page objects and page reports back into markers, and manages the temporary
 * picture files behind their icons. A marker built with an icon owns its file until
 * deleteIconCopy, which the holder must call, as there is no destructor here that does it. A
 * marker matched to one of the app's own only borrows the icon URL.
 */
#include "src/client/map/Marker.h"

#include "src/host/AppContext.h"

#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "platform/io/TemporaryFiles.h"

#include <algorithm>

namespace app {

namespace {

    std::string textOf(rt::Value const& value) { return value.isNullish() ? std::string() : value.toText(); }

    // A fresh temporary file holding the picture; the file stays empty when the picture is
    // missing or cannot be read.
    std::optional<std::filesystem::path> copyIcon(std::string const& icon, bool& copied)
    {
        auto& roots = AppContext::current().roots();
        auto extension = std::filesystem::path(icon).extension().string();
        auto copy = rt::TemporaryFiles::create(roots, "marker", extension);
        // Tries once more without the extension, in case the one taken from the icon name is what
        // made the creation fail.
        if (!copy.isOk())
            copy = rt::TemporaryFiles::create(roots, "marker", "");
        if (!copy.isOk())
            return std::nullopt;
        auto source = roots.resolve(rt::FileRoot::Application, icon);
        copied = source.isOk() && rt::Files::exists(source.value())
            && rt::Files::copy(source.value(), copy.value(), rt::CopyMode::Overwrite).isOk();
        // The path is returned even when copying failed, so that the empty file can still be
        // deleted later; copied tells the two cases apart.
        return copy.value();
    }

}

Marker::Marker(double lat, double lng, std::string id, std::string label, std::string title, std::string icon)
    : m_lat(lat)
    , m_lng(lng)
    , m_id(std::move(id))
    , m_label(std::move(label))
    , m_title(std::move(title))
{
    // Leaves m_icon unset, which toPageObject writes as null, unlike the empty text of a failed
    // copy.
    if (icon.empty())
        return;
    bool copied = false;
    m_iconCopy = copyIcon(icon, copied);
    if (copied) {
        m_icon = rt::FileRoots::toFileUrl(*m_iconCopy);
    } else {
        rt::trace("Marker: no picture", icon);
        m_icon = std::string();
    }
}

rt::Value Marker::toPageObject() const
{
    return rt::Value::object({ { "lat", m_lat }, { "lng", m_lng }, { "label", m_label }, { "title", m_title },
        { "id", m_id }, { "icon", m_icon ? rt::Value(*m_icon) : rt::Value::null() } });
}

std::shared_ptr<Marker> Marker::fromReport(rt::Value const& reported, rt::ValueList const& ownMarkers)
{
    // Uses new because make_shared cannot reach the private default constructor.
    auto marker = std::shared_ptr<Marker>(new Marker());
    marker->m_lat = reported["lat"].toNumber();
    marker->m_lng = reported["lng"].toNumber();
    marker->m_id = textOf(reported["id"]);
    marker->m_label = textOf(reported["label"]);
    marker->m_title = textOf(reported["title"]);
    for (auto const& own : ownMarkers) {
        if (own["id"].isText() && own["id"].asText() == marker->m_id) {
            // Only the URL is taken over, not m_iconCopy, so hasIconCopy is false here and the
            // file is left for the app's own marker to delete.
            auto const& icon = own["icon"];
            if (icon.isText())
                marker->m_icon = icon.asText();
            return marker;
        }
    }
    auto const icon = textOf(reported["icon"]);
    // An exact match with the list is required; the public constructor then makes a fresh copy,
    // which the caller has to delete.
    if (std::ranges::find(reportableIcons, icon) != reportableIcons.end())
        return std::make_shared<Marker>(
            marker->m_lat, marker->m_lng, marker->m_id, marker->m_label, marker->m_title, icon);
    return marker;
}

void Marker::deleteIconCopy()
{
    if (!m_iconCopy)
        return;
    (void)rt::Files::remove(*m_iconCopy);
    // Forgetting the path turns a second call into a no-op, whether or not the removal worked.
    m_iconCopy.reset();
}

}
