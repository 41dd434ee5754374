/*
 * Keeps the map from endpoint name to handler, together with the database and media library the
 * handlers work on. The constructor lets the three endpoint groups register themselves through
 * add(), and find() then looks a handler up by name. The free functions turn SQL values into JSON,
 * failed queries into exceptions and photo slots into addresses.
 */
#include "tools/listing-service/EndpointTable.h"

#include "tools/listing-service/ListingDatabase.h"

namespace listing {

EndpointTable::EndpointTable(ListingDatabase& database, MediaLibrary& media)
    : m_database(database)
    , m_media(media)
{
    ListingEndpoints::addTo(*this);
    LookupEndpoints::addTo(*this);
    InformationEndpoints::addTo(*this);
}

void EndpointTable::add(std::string name, Handler handler)
{
    // A second add() under the same name replaces the first handler.
    m_handlers[std::move(name)] = std::move(handler);
}

Handler const* EndpointTable::find(std::string_view name) const
{
    // The map's std::less<> allows this lookup by string_view without building a string.
    auto found = m_handlers.find(name);
    return found == m_handlers.end() ? nullptr : &found->second;
}

std::vector<std::string> EndpointTable::names() const
{
    std::vector<std::string> names;
    for (auto const& [name, handler] : m_handlers)
        names.push_back(name);
    return names;
}

nlohmann::ordered_json sqlToJson(rt::SqlValue const& value)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (auto const* real = std::get_if<double>(&value))
        return *real;
    if (auto const* text = std::get_if<std::string>(&value))
        return *text;
    // NULL becomes JSON null, and so does a blob.
    return nullptr;
}

rt::SqlRows rowsOrThrow(rt::Result<rt::SqlRows, rt::SqlError> result)
{
    if (!result)
        throw std::runtime_error("The database failed: " + result.error().message);
    return std::move(result).value();
}

std::string photoUrl(std::string const& mediaBase, std::int64_t listing, int slot)
{
    return mediaBase + "/media/photo/" + std::to_string(listing) + "/" + std::to_string(slot) + ".jpg";
}

}
