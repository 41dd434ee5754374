#pragma once

#include "platform/io/SqlConnection.h"
#include "tools/listing-service/RequestVariables.h"
#include "tools/listing-service/WireFormat.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace listing {

class ListingDatabase;
class MediaLibrary;

// What a handler gets of one request.
struct Call {
    RequestVariables const& variables;
    nlohmann::ordered_json const* body; // the JSON object of a POST, else nullptr
    std::string const& mediaBase; // "http://host:port", for the addresses of pictures
    ListingDatabase& database;
    MediaLibrary& media;
};

using Handler = std::function<Answer(Call const&)>;

// The endpoints under /Service.svc/ by name. Handlers may throw BadRequest.
class EndpointTable {
public:
    EndpointTable(ListingDatabase&, MediaLibrary&);

    void add(std::string name, Handler);
    Handler const* find(std::string_view name) const;
    std::vector<std::string> names() const;

    ListingDatabase& database() const { return m_database; }
    MediaLibrary& media() const { return m_media; }

private:
    ListingDatabase& m_database;
    MediaLibrary& m_media;
    std::map<std::string, Handler, std::less<>> m_handlers;
};

// Helpers the endpoint groups share.
nlohmann::ordered_json sqlToJson(rt::SqlValue const&);
rt::SqlRows rowsOrThrow(rt::Result<rt::SqlRows, rt::SqlError>);
std::string photoUrl(std::string const& mediaBase, std::int64_t listing, int slot);

// The three groups of endpoints.
struct ListingEndpoints {
    static void addTo(EndpointTable&);
};
struct LookupEndpoints {
    static void addTo(EndpointTable&);
};
struct InformationEndpoints {
    static void addTo(EndpointTable&);
};

}
