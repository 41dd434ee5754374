/*
 * Registers handlers that answer id-and-name lookups from the listing database as JSON. At
 * registration, addTo makes one handler for each row of namedLists, then adds three whose queries
 * differ. On a call, a handler runs its query, records pairs the columns with the given keys, and
 * Answer::wrapped packs the result. The handlers keep no rows between calls, so an answer follows
 * the tables as they are then.
 */
#include "tools/listing-service/EndpointTable.h"
#include "tools/listing-service/ListingDatabase.h"

namespace listing {

namespace {

    using json = nlohmann::ordered_json;

    constexpr std::string_view selectLookup = "SELECT id, name FROM lookups WHERE list = @list ORDER BY id";
    constexpr std::string_view selectProvinces = "SELECT id, name FROM provinces ORDER BY id";
    constexpr std::string_view selectCities
        = "SELECT id, name FROM cities WHERE province = @province ORDER BY id";
    constexpr std::string_view selectRanges
        = "SELECT area, id, name FROM ranges WHERE city = @city ORDER BY id";

    // The record keys of each id-and-name lookup.
    struct NamedList {
        // Serves twice: as the name the handler is registered under and as the value matched
        // against lookups.list, so a rename needs the stored rows changed too.
        std::string_view endpoint;
        std::string_view idKey;
        std::string_view nameKey;
    };

    constexpr NamedList namedLists[] = {
        { "GetDataRequestKind", "IdKindRequest", "NameKindRequest" },
        { "GetDataRequestCase", "IdKindCase", "NameKindCase" },
        { "GetCabinet", "fID", "CabinetName" },
        { "GetRoof", "fID", "NameRoof" },
        { "GetSystemS", "fID", "SystemSName" },
        { "GetSystemG", "fID", "SystemGName" },
        { "GetWindows", "fID", "WindowsName" },
        { "GetService", "fID", "ServiceName" },
        { "GetCaseSide", "fID", "Name" },
        { "GetKitchen", "fID", "KitchenName" },
        { "GetNama", "fID", "NamaName" },
    };

    // Keys are matched to columns by position, so they must follow the order of the SELECT and not
    // outnumber its columns. GetRange, for example, reads area, id, name into IdArea, IdRange,
    // NameRange. No rows gives an empty array, not null.
    json records(rt::SqlRows const& rows, std::initializer_list<std::string_view> keys)
    {
        json answer = json::array();
        for (auto const& row : rows.rows) {
            json record = json::object();
            std::size_t column = 0;
            for (auto key : keys)
                record[std::string(key)] = sqlToJson(row[column++]);
            answer.push_back(std::move(record));
        }
        return answer;
    }

}

void LookupEndpoints::addTo(EndpointTable& table)
{
    for (auto const& list : namedLists) {
        // The handler outlives this loop, so it takes its own copy of the row; the views inside
        // point at string literals.
        table.add(std::string(list.endpoint), [list](Call const& call) {
            auto rows
                = rowsOrThrow(call.database.run(selectLookup, { { "@list", std::string(list.endpoint) } }));
            return Answer::wrapped(records(rows, { list.idKey, list.nameKey }));
        });
    }
    table.add("GetState", [](Call const& call) {
        return Answer::wrapped(
            records(rowsOrThrow(call.database.run(selectProvinces)), { "IdState", "NameState" }));
    });
    table.add("GetCity", [](Call const& call) {
        // The limits are those of a signed 32-bit integer.
        auto province = call.variables.requiredInteger("a1", "province", -2'147'483'648, 2'147'483'647);
        auto rows = rowsOrThrow(call.database.run(selectCities, { { "@province", province } }));
        return Answer::wrapped(records(rows, { "IdCity", "NameCity" }));
    });
    table.add("GetRange", [](Call const& call) {
        auto city = call.variables.requiredInteger("a1", "city", -2'147'483'648, 2'147'483'647);
        auto rows = rowsOrThrow(call.database.run(selectRanges, { { "@city", city } }));
        return Answer::wrapped(records(rows, { "IdArea", "IdRange", "NameRange" }));
    });
}

}
