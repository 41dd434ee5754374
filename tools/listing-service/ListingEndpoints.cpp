/*
 * Searches, shows and stores listings and checks advisor logins. The reading handlers bind the
 * request variables to fixed statements and shape the rows into JSON. putCaseAnswer() first checks
 * and looks up the whole submission and then writes the listing, its photos and the submitted body
 * in one transaction, so refused input leaves nothing behind. The photo mask links writing and
 * reading: bit 0 stands for slot 1, and the same numbering is used for the stored photos, the
 * addresses and the details.
 */
#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"
#include "tools/listing-service/AdvisorPasswords.h"
#include "tools/listing-service/EndpointTable.h"
#include "tools/listing-service/ListingDatabase.h"
#include "tools/listing-service/PersianCalendar.h"
#include "tools/listing-service/PersianText.h"
#include "tools/listing-service/Schema.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace listing {

namespace {

    using json = nlohmann::ordered_json;
    using rt::SqlBindings;
    using rt::SqlValue;

    // Must equal the number of @w conditions in searchListings.
    constexpr int locationWords = 6;
    constexpr std::size_t nearestCount = 20;
    constexpr double nearestRadiusMetres = 100'000;
    // 8 * 2^20 = 8,388,608 bytes; the error text in decodePhotos() shifts it back to 8 MB.
    constexpr std::size_t maxPhotoBytes = 8u << 20;

    // A criterion bound as NULL switches its condition off, and so does a flag bound as 0. Once a
    // criterion is set, rows with NULL in that column drop out, because a comparison with NULL is
    // not true. The ten selected columns are read by position in searchListingsAnswer().
    constexpr std::string_view searchListings
        = "SELECT id, photo_mask, Metraj, Price1, Price2, Floor, CountBed, Parking, Elevator, Storage "
          "FROM listings WHERE "
          "(@w1 IS NULL OR instr(place_key, @w1) > 0) AND (@w2 IS NULL OR instr(place_key, @w2) > 0) AND "
          "(@w3 IS NULL OR instr(place_key, @w3) > 0) AND (@w4 IS NULL OR instr(place_key, @w4) > 0) AND "
          "(@w5 IS NULL OR instr(place_key, @w5) > 0) AND (@w6 IS NULL OR instr(place_key, @w6) > 0) AND "
          "(@dealKind IS NULL OR IdKindRequest = @dealKind) AND "
          "(@propertyKind IS NULL OR IdKindCase = @propertyKind) AND "
          "(@minArea IS NULL OR Metraj >= @minArea) AND (@maxArea IS NULL OR Metraj <= @maxArea) AND "
          "(@bedrooms IS NULL OR CountBed = @bedrooms) AND (@floor IS NULL OR Floor = @floor) AND "
          "(@units IS NULL OR CountUnit = @units) AND "
          "(@parking = 0 OR lower(Parking) = 'true') AND (@storage = 0 OR lower(Storage) = 'true') AND "
          "(@lift = 0 OR lower(Elevator) = 'true') AND (@guard = 0 OR lower(Negahban) = 'true') AND "
          "(@pool = 0 OR lower(Pool) = 'true') AND (@furnished = 0 OR lower(Furned) = 'true') AND "
          "(@hasPhoto = 0 OR photo_mask <> 0) AND "
          "(@minPrice IS NULL OR Price1 >= @minPrice) AND (@maxPrice IS NULL OR Price1 <= @maxPrice) AND "
          "(@minRent IS NULL OR Price2 >= @minRent) AND (@maxRent IS NULL OR Price2 <= @maxRent) "
          "ORDER BY date_order DESC, id DESC";
    // The column order is left open here, so detailsAnswer() finds the columns by name.
    constexpr std::string_view selectListing = "SELECT * FROM listings WHERE id = @id";
    // A latitude and longitude of 0 together mean that no position was given, which is also what
    // putCaseAnswer() stores when both are missing.
    constexpr std::string_view selectPositions
        = "SELECT id, Lat, Lon FROM listings WHERE Lat <> 0 OR Lon <> 0";
    constexpr std::string_view selectLookupName = "SELECT name FROM lookups WHERE list = @list AND id = @id";
    // Finds a row when the district lies in the city and the city in the province. The names come
    // in the order province, city, district.
    constexpr std::string_view selectPlace
        = "SELECT p.name, c.name, r.name FROM ranges r JOIN cities c ON c.id = r.city "
          "JOIN provinces p ON p.id = c.province WHERE r.id = @range AND c.id = @city AND p.id = @province";
    constexpr std::string_view selectAdvisor
        = "SELECT salt, digest, agency FROM advisors WHERE user_name = @user";
    // Gives 1 for an empty table. The number is free just as long as no other writer comes
    // between, so it has to be read inside the transaction that inserts the listing.
    constexpr std::string_view selectNextListing = "SELECT coalesce(max(id), 0) + 1 FROM listings";
    constexpr std::string_view insertPhoto
        = "INSERT INTO uploaded_photos (listing, slot, jpeg) VALUES (@listing, @slot, @jpeg)";
    constexpr std::string_view insertSubmission
        = "INSERT INTO submissions (listing, body, received) VALUES (@listing, @body, @received)";

    // An absent value becomes SQL NULL, which searchListings takes as no condition.
    SqlValue optionalValue(std::optional<std::int64_t> value)
    {
        return value ? SqlValue(*value) : SqlValue();
    }

    SqlValue optionalValue(std::optional<std::string> value)
    {
        return value ? SqlValue(std::move(*value)) : SqlValue();
    }

    // Finds the lowest bit set: the mask 6 is binary 110, so slot 1 is free and the answer is 2.
    // An empty mask gives 0, which is no valid slot, so callers can test the result as a
    // condition.
    int firstSlot(std::int64_t mask)
    {
        for (int slot = 1; slot <= Schema::maxPhotos; ++slot) {
            if (mask & (1 << (slot - 1)))
                return slot;
        }
        return 0;
    }

    // Builds the bindings for all parameters of searchListings, runs it and lists the matches with
    // their first photo. Each variable may be left out, and a request without any lists all
    // listings.
    Answer searchListingsAnswer(Call const& call)
    {
        auto const& in = call.variables;
        SqlBindings bindings;
        // With no words the six parameters are NULL and the place is not restricted, unlike the
        // news and article searches, which then answer nothing.
        auto words = PersianText::searchWords(in.text("a1").value_or(""));
        for (int i = 0; i < locationWords; ++i) {
            auto key = "@w" + std::to_string(i + 1);
            bindings.emplace_back(key,
                i < static_cast<int>(words.size()) ? SqlValue(words[static_cast<std::size_t>(i)])
                                                   : SqlValue());
        }
        // The flags go in as 0 or 1 and not as NULL, since the statement compares them with 0.
        bindings.insert(bindings.end(),
            {
                { "@dealKind", optionalValue(in.criterion("a2")) },
                { "@propertyKind", optionalValue(in.criterion("a3")) },
                { "@minArea", optionalValue(in.criterion("a4")) },
                { "@maxArea", optionalValue(in.criterion("a5")) },
                { "@bedrooms", optionalValue(in.criterion("a6")) },
                { "@floor", optionalValue(in.criterion("a7")) },
                { "@units", optionalValue(in.criterion("a8")) },
                { "@parking", std::int64_t { in.flag("a9") } },
                { "@storage", std::int64_t { in.flag("a10") } },
                { "@lift", std::int64_t { in.flag("a11") } },
                { "@guard", std::int64_t { in.flag("a12") } },
                { "@pool", std::int64_t { in.flag("a13") } },
                { "@furnished", std::int64_t { in.flag("a14") } },
                { "@hasPhoto", std::int64_t { in.flag("a15") } },
                { "@minPrice", optionalValue(in.criterion("a16")) },
                { "@maxPrice", optionalValue(in.criterion("a17")) },
                { "@minRent", optionalValue(in.criterion("a18")) },
                { "@maxRent", optionalValue(in.criterion("a19")) },
            });
        auto rows = rowsOrThrow(call.database.run(searchListings, bindings));
        json answer = json::array();
        for (auto const& row : rows.rows) {
            auto id = sqlInteger(row[0]);
            int slot = firstSlot(sqlInteger(row[1]));
            // Area and prices keep the number type they have in the database. A NULL in Price2 is
            // shown as 0, while a NULL area or Price1 stays null. The three flags are passed on as
            // the texts stored.
            answer.push_back({
                { "IdCase", id },
                { "Picture1", slot ? photoUrl(call.mediaBase, id, slot) : "" },
                { "Metraj", sqlToJson(row[2]) },
                { "Price1", sqlToJson(row[3]) },
                { "Price2", isSqlNull(row[4]) ? json(0) : sqlToJson(row[4]) },
                { "Floor", sqlInteger(row[5]) },
                { "CountBed", sqlInteger(row[6]) },
                { "Parking", sqlText(row[7]) },
                { "Elevator", sqlText(row[8]) },
                { "Storage", sqlText(row[9]) },
            });
        }
        return Answer::wrapped(std::move(answer));
    }

    // Answers a list with one record, or an empty list if the code belongs to no listing.
    Answer detailsAnswer(Call const& call)
    {
        double code = call.variables.requiredNumber("a1", "listing code");
        // A fractional code, one below 1 or one above 10^12 cannot name a listing and is answered
        // like an unknown one. The test also has to come before the cast to an integer below.
        if (code != std::floor(code) || code < 1 || code > 1e12)
            return Answer::wrapped(json::array());
        auto rows
            = rowsOrThrow(call.database.run(selectListing, { { "@id", static_cast<std::int64_t>(code) } }));
        if (rows.rows.empty())
            return Answer::wrapped(json::array());
        auto const& row = rows.rows[0];
        // Returns a reference into rows, so rows must outlive its results. A column named in the
        // schema but absent from the table throws instead of being left out silently.
        auto column = [&rows, &row](std::string_view name) -> SqlValue const& {
            for (std::size_t i = 0; i < rows.columns.size(); ++i) {
                if (rows.columns[i] == name)
                    return row[i];
            }
            throw std::runtime_error("The listings table has no column " + std::string(name));
        };
        auto id = sqlInteger(column("id"));
        auto mask = sqlInteger(column("photo_mask"));
        json record = json::object();
        record["IdCase"] = id;
        // The JSON object keeps the order of insertion, so the order of detailColumns is the order
        // of the members in the answer.
        for (auto const& detail : Schema::detailColumns) {
            // The photo members have no column of their own; they are slipped in just before Lat.
            if (detail.name == "Lat") {
                for (int slot = 1; slot <= Schema::maxPhotos; ++slot) {
                    // The mask 5 is binary 101, so slots 1 and 3 get addresses and the others an
                    // empty text. The photo members are thus always present.
                    bool has = mask & (1 << (slot - 1));
                    record[std::string(Schema::photoKeys[slot - 1])]
                        = has ? photoUrl(call.mediaBase, id, slot) : "";
                }
            }
            auto const& value = column(detail.name);
            // A NULL column leaves its member out of the record altogether, in contrast to the
            // empty photo texts.
            if (!isSqlNull(value))
                record[std::string(detail.name)] = sqlToJson(value);
        }
        return Answer::wrapped(json::array({ std::move(record) }));
    }

    // Great-circle distance by the haversine formula, on a sphere. One degree of latitude along a
    // meridian gives 6,371,000 * pi / 180, about 111,195 metres.
    double metresBetween(double lat1, double lon1, double lat2, double lon2)
    {
        constexpr double earthRadius = 6'371'000;
        constexpr double toRadians = M_PI / 180;
        double dLat = (lat2 - lat1) * toRadians;
        double dLon = (lon2 - lon1) * toRadians;
        double a = std::sin(dLat / 2) * std::sin(dLat / 2)
            + std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLon / 2)
                * std::sin(dLon / 2);
        // Rounding can lift the root slightly above 1 for points on opposite sides of the globe,
        // and asin() would then give NaN.
        return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(a)));
    }

    // Without a precision, to_chars() writes the shortest text that reads back as the same double:
    // 35.7 gives "35.7", not a long row of digits. It also does not depend on the locale.
    std::string shortestText(double value)
    {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string("0");
    }

    // Measures the distance to each listing that has a position, keeps those within the radius and
    // answers the closest ones, nearest first.
    Answer nearestAnswer(Call const& call)
    {
        double lat = call.variables.requiredNumber("a1", "latitude");
        double lon = call.variables.requiredNumber("a2", "longitude");
        if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
            throw BadRequest("a1 and a2 must be a latitude (-90 to 90) and a longitude (-180 to 180).");
        auto rows = rowsOrThrow(call.database.run(selectPositions));
        struct Near {
            std::int64_t id;
            double lat, lon, metres;
        };
        std::vector<Near> near;
        for (auto const& row : rows.rows) {
            double listingLat = sqlNumber(row[1]);
            double listingLon = sqlNumber(row[2]);
            double metres = metresBetween(lat, lon, listingLat, listingLon);
            // The limit belongs to the circle: a listing at exactly 100,000 metres is kept.
            if (metres <= nearestRadiusMetres)
                near.push_back({ sqlInteger(row[0]), listingLat, listingLon, metres });
        }
        // Equal distances are ordered by id. Without that, the order of listings in one building
        // could change between calls, and with it which of them survive the cut below.
        std::sort(near.begin(), near.end(), [](Near const& a, Near const& b) {
            return a.metres != b.metres ? a.metres < b.metres : a.id < b.id;
        });
        if (near.size() > nearestCount)
            near.resize(nearestCount);
        json answer = json::array();
        for (auto const& each : near) {
            // Positions come as texts or as numbers, as the old service mixed them.
            bool asText = each.id % 2 == 0;
            // The id and the distance are texts for each entry, the distance rounded to whole
            // metres: 1234.6 gives "1235". Entries with an even id carry their coordinates as
            // texts, those with an odd id as numbers, so a given listing has the same form in each
            // answer.
            answer.push_back({
                { "IdCase", std::to_string(each.id) },
                { "ValueNear", std::to_string(std::llround(each.metres)) },
                { "Lat", asText ? json(shortestText(each.lat)) : json(each.lat) },
                { "Lon", asText ? json(shortestText(each.lon)) : json(each.lon) },
            });
        }
        return Answer::wrapped(std::move(answer));
    }

    // The members of a submission, read with the rules of the query variables.
    class Submission {
    public:
        // Splits the body into the photos and the rest. Pic is taken out before the variables are
        // made, so the picture texts are neither read as a variable nor kept in the stored copy of
        // the body.
        explicit Submission(json const& body)
        {
            if (!body.is_object())
                throw BadRequest("The body must be a JSON object.");
            json scalars = body;
            scalars.erase("Pic");
            m_variables = RequestVariables::fromJsonObject(scalars);
            // Moved after the variables have been built from it; the other order would hand over
            // an emptied object.
            m_scalars = std::move(scalars);
            // A body without Pic leaves the empty list in place. Other content is taken as it is
            // and checked in decodePhotos().
            if (auto found = body.find("Pic"); found != body.end())
                m_photos = *found;
        }

        RequestVariables const& variables() const { return m_variables; }
        json const& scalars() const { return m_scalars; }
        json const& photos() const { return m_photos; }

    private:
        RequestVariables m_variables;
        json m_scalars;
        json m_photos = json::array();
    };

    // Turns the id of a lookup entry into its name, which is what a listing stores. A missing id
    // or 0 means that nothing was chosen and gives an empty name, while an id that is not in the
    // list is refused with the field named in the message.
    std::string lookupName(
        ListingDatabase& database, std::string_view list, std::optional<double> id, std::string_view field)
    {
        if (!id || *id == 0)
            return {};
        // Must precede the cast below, which would turn 2.5 into entry 2.
        if (*id != std::floor(*id))
            throw BadRequest(
                std::string(field) + " must be the whole id of an entry of " + std::string(list) + ".");
        auto rows = rowsOrThrow(database.run(
            selectLookupName, { { "@list", std::string(list) }, { "@id", static_cast<std::int64_t>(*id) } }));
        if (rows.rows.empty())
            throw BadRequest(std::string(field) + " " + shortestText(*id) + " is not an entry of "
                + std::string(list) + ".");
        return sqlText(rows.rows[0][0]);
    }

    // Writes the flag in the form that the conditions of searchListings compare with.
    std::string flagText(RequestVariables const& in, std::string const& name)
    {
        return in.flag(name) ? "true" : "false";
    }

    // Reads a number from a free text by way of its search key. What is not a number becomes NULL
    // rather than an error, so an odd entry does not refuse the whole listing.
    SqlValue numberFromText(std::optional<std::string> const& text)
    {
        if (!text)
            return {};
        auto key = PersianText::searchKey(*text);
        double value = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
        // The whole key has to be used up, so a key like "3b" gives NULL and not 3. from_chars()
        // also accepts "inf" and "nan", which the last test turns away, and an empty key fails
        // with an error code.
        if (error != std::errc() || end != key.data() + key.size() || !std::isfinite(value))
            return {};
        return value == std::floor(value) && std::fabs(value) < 1e15
            ? SqlValue(static_cast<std::int64_t>(value))
            : SqlValue(value);
    }

    // Stores whole values as integers, so that an area of 120 appears as 120 in the JSON answers
    // and not as 120.0. Below 10^15 a double holds whole numbers exactly, so the cast loses
    // nothing.
    SqlValue wholeOrReal(double value)
    {
        return value == std::floor(value) && std::fabs(value) < 1e15
            ? SqlValue(static_cast<std::int64_t>(value))
            : SqlValue(value);
    }

    // Checks and decodes the submitted pictures in their order. The position in the result decides
    // the slot, so the list must not be reordered afterwards.
    std::vector<std::vector<std::uint8_t>> decodePhotos(json const& photos)
    {
        // An explicit null counts as no photos, just like a missing Pic.
        if (photos.is_null())
            return {};
        if (!photos.is_array())
            throw BadRequest("Pic must be a list of Base64 JPEG texts.");
        std::vector<std::vector<std::uint8_t>> decoded;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            auto const& photo = photos[i];
            auto where = "Pic[" + std::to_string(i) + "]";
            if (!photo.is_string())
                throw BadRequest(where + " must be a Base64 JPEG text.");
            auto const& text = photo.get_ref<std::string const&>();
            // Empty texts are skipped and later pictures move up: of "", A, "", B, picture A gets
            // slot 1 and B slot 2.
            if (text.empty())
                continue;
            // Base64 writes 3 bytes as 4 characters, so 8 MB come to 11,184,812 characters with
            // the allowance for the last group. Testing the text avoids decoding an oversized one.
            if (text.size() > maxPhotoBytes / 3 * 4 + 4)
                throw BadRequest(where + " is larger than " + std::to_string(maxPhotoBytes >> 20) + " MB.");
            auto bytes = rt::Base64::decode(text);
            // The tests run from cheap to costly: the Base64 has to decode first, then the format
            // is recognised, and last the picture is really decoded. A file that merely begins
            // like a JPEG is therefore refused.
            if (!bytes || rt::ImageCodec::sniff(*bytes) != rt::ImageFormat::Jpeg
                || !rt::ImageCodec::decodeJpeg(*bytes))
                throw BadRequest(where + " is not a Base64 JPEG picture.");
            decoded.push_back(std::move(*bytes));
        }
        // Counted after the empty texts are gone, so blanks in the list do not use up places. The
        // count also bounds the shift that makes the photo mask.
        if (decoded.size() > static_cast<std::size_t>(Schema::maxPhotos))
            throw BadRequest("A listing holds at most " + std::to_string(Schema::maxPhotos) + " photos.");
        return decoded;
    }

    // Stores a new listing and answers its id. All that can be refused is checked before the
    // transaction starts; BadRequest is for faulty input, runtime_error for a failing database.
    Answer putCaseAnswer(Call const& call)
    {
        if (!call.body)
            throw BadRequest("PutCase takes a JSON object as a POST body.");
        Submission submission(*call.body);
        auto const& in = submission.variables();
        auto& database = call.database;

        auto dealKind = in.requiredInteger("IdKindRequest", "deal kind", 1, 1'000'000);
        auto propertyKind = in.requiredInteger("IdKindCase", "property kind", 1, 1'000'000);
        auto province = in.requiredInteger("IdState", "province", 1, 1'000'000);
        auto city = in.requiredInteger("IdCity", "city", 1, 1'000'000);
        auto district = in.requiredInteger("IdRange", "district", 1, 1'000'000);
        // The names are stored with the listing, so showing it later needs no lookup. The ids are
        // at least 1 here, so the case of 0 in lookupName() does not arise.
        auto dealName
            = lookupName(database, "GetDataRequestKind", static_cast<double>(dealKind), "IdKindRequest");
        auto kindName
            = lookupName(database, "GetDataRequestCase", static_cast<double>(propertyKind), "IdKindCase");
        // Checks the three ids together, since each may exist while the district belongs to
        // another city.
        auto place = rowsOrThrow(database.run(
            selectPlace, { { "@range", district }, { "@city", city }, { "@province", province } }));
        if (place.rows.empty())
            throw BadRequest("IdRange, IdCity and IdState do not name a district of a city of a province.");
        // The upper bound of 10^7 is enforced as well, with the same message.
        auto area = in.requiredNumber("Metraj", "floor area");
        if (area <= 0 || area > 1e7)
            throw BadRequest("Metraj must be a floor area above 0 square metres.");
        auto price1 = in.requiredNumber("Price1", "price or mortgage");
        // Price2 may be left out and then counts as 0, while Price1 has to be given.
        auto price2 = in.number("Price2").value_or(0);
        if (price1 < 0 || price2 < 0 || price1 > 1e15 || price2 > 1e15)
            throw BadRequest("Price1 and Price2 must lie between 0 and 10^15.");
        // Missing coordinates become 0 and 0, which selectPositions leaves out, so such a listing
        // does not turn up among the nearest ones.
        auto lat = in.number("Lat").value_or(0);
        auto lon = in.number("Lon").value_or(0);
        if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
            throw BadRequest("Lat and Lon must be a latitude and a longitude.");

        std::string agency;
        auto advisor = in.text("IdUsers", 100);
        // "0" stands for no advisor, the same as a missing member; the listing then has a NULL
        // advisor and an empty agency.
        if (advisor == "0")
            advisor.reset();
        if (advisor) {
            auto found = rowsOrThrow(database.run(selectAdvisor, { { "@user", *advisor } }));
            if (found.rows.empty())
                throw BadRequest("IdUsers names no advisor account.");
            agency = sqlText(found.rows[0][2]);
        }
        auto photos = decodePhotos(submission.photos());
        // Sets one bit for each photo from the lowest up: 3 photos give 8 - 1 = 7, which means
        // slots 1 to 3, and none give 0. It holds because decodePhotos() leaves no gaps.
        std::int64_t mask = (std::int64_t { 1 } << photos.size()) - 1;

        // Province, city and district names, at 0, 1 and 2 as selectPlace orders them.
        auto names = place.rows[0];
        auto confine = in.text("Confine", 200);
        auto today = PersianCalendar::today();
        // Holds the parameters of the insert except @id, which is known only inside the
        // transaction. The lookups in this list can still throw BadRequest, and at this point
        // nothing has been written. The place key covers province, city, district and Confine, so
        // a search for any of them finds the listing. The phone number is read from TelUser; the
        // member Tel is a flag and goes to Telephone. The position is bound as doubles, other
        // numbers as integers where they are whole.
        SqlBindings row {
            { "@IdKindCase", propertyKind },
            { "@IdState", province },
            { "@IdCity", city },
            { "@IdRange", district },
            { "@place_key",
                PersianText::searchKey(
                    sqlText(names[0]) + sqlText(names[1]) + sqlText(names[2]) + confine.value_or("")) },
            { "@date_order", today },
            { "@photo_mask", mask },
            { "@email", optionalValue(in.text("EmailAddress", 200)) },
            { "@advisor", optionalValue(advisor) },
            { "@NameAgency", agency },
            { "@Family", in.text("Family", 100).value_or("") },
            { "@Tel", in.text("TelUser", 30).value_or("") },
            { "@Mobile", in.text("Mobile", 30).value_or("") },
            { "@NameState", names[0] },
            { "@NameRange", names[2] },
            { "@NameKindRequest", dealName },
            { "@NameKindCase", kindName },
            { "@NameCity", names[1] },
            { "@Metraj", wholeOrReal(area) },
            { "@Price1", wholeOrReal(price1) },
            { "@Price2", wholeOrReal(price2) },
            { "@CountFloor", wholeOrReal(in.number("CountFloor").value_or(0)) },
            { "@Floor", numberFromText(in.text("Floor", 30)) },
            { "@Unit", numberFromText(in.text("Unit", 30)) },
            { "@CountUnit", wholeOrReal(in.number("CountUnit").value_or(0)) },
            { "@NameCaseSide", lookupName(database, "GetCaseSide", in.number("CaseSide"), "CaseSide") },
            { "@CountBed", wholeOrReal(in.number("CountBed").value_or(0)) },
            { "@Parking", flagText(in, "Parking") },
            { "@Storage", flagText(in, "Storage") },
            { "@Elevator", flagText(in, "Elevator") },
            { "@NameKindRoof", lookupName(database, "GetRoof", in.number("KindRoof"), "KindRoof") },
            { "@NameKindKitchen",
                lookupName(database, "GetKitchen", in.number("KindKitchen"), "KindKitchen") },
            { "@NameKindCabinet",
                lookupName(database, "GetCabinet", in.number("KindCabinet"), "KindCabinet") },
            { "@Gas", flagText(in, "Gas") },
            { "@NameWindows", lookupName(database, "GetWindows", in.number("Windows"), "Windows") },
            { "@NamekindService",
                lookupName(database, "GetService", in.number("kindService"), "kindService") },
            { "@Furned", flagText(in, "Furned") },
            { "@Age", numberFromText(in.text("Age", 30)) },
            { "@Confine", confine.value_or("") },
            { "@Door", flagText(in, "Door") },
            { "@Pool", flagText(in, "Pool") },
            { "@Comment", in.text("Comment", 4000).value_or("") },
            { "@NameNama", lookupName(database, "GetNama", in.number("Nama"), "Nama") },
            { "@DateIn", PersianCalendar::dateText(today) },
            { "@VisitorCount", std::int64_t { 0 } },
            { "@NSarama", lookupName(database, "GetSystemS", in.number("Sarmayesh"), "Sarmayesh") },
            { "@NGarma", lookupName(database, "GetSystemG", in.number("Garmayesh"), "Garmayesh") },
            { "@NMasahat", in.number("Masahat") ? shortestText(*in.number("Masahat")) : std::string() },
            { "@Loby", flagText(in, "Loby") },
            { "@Fire", flagText(in, "Fire") },
            { "@Shooting", flagText(in, "Shooting") },
            { "@Shomineh", flagText(in, "Shomineh") },
            { "@Sona", flagText(in, "Sona") },
            { "@Negahban", flagText(in, "Negahban") },
            { "@Takhlie", flagText(in, "Takhlie") },
            { "@Pasio", flagText(in, "Pasio") },
            { "@Anten", flagText(in, "Anten") },
            { "@Telephone", flagText(in, "Tel") },
            { "@Camera", flagText(in, "Camera") },
            { "@Pele", flagText(in, "Pele") },
            { "@Lat", lat },
            { "@Lon", lon },
            { "@IdKindRequest", dealKind },
        };
        // Checked last so that every text above has passed its own checks.
        (void)in.text("Password", 400);
        (void)in.text("UserName", 100);

        // Declared outside so that the transaction can fill it in and the answer can give it back.
        std::int64_t listing = 0;
        // Choosing the id and writing the listing, the photos and the submission succeed or fail
        // together. Since the transaction takes the write lock at its start, two submissions at
        // once cannot choose the same id.
        auto stored = database.transaction([&](rt::SqlConnection& sql) -> rt::Result<void, std::string> {
            auto next = sql.execute(selectNextListing);
            if (!next)
                return rt::fail(next.error().message);
            // A max() without grouping yields one row even for an empty table, so the first row
            // can be read without a test.
            listing = sqlInteger(next.value().rows[0][0]);
            // Adds to the captured bindings, and the photos below are moved out of their list, so
            // this function can run once only; a retry would need both built anew.
            row.emplace_back("@id", listing);
            if (auto inserted = sql.execute(Schema::insertListing(), row); !inserted)
                return rt::fail(inserted.error().message);
            for (std::size_t i = 0; i < photos.size(); ++i) {
                // Photo i goes to slot i + 1, which matches bit i of the mask stored with the
                // listing.
                auto saved = sql.execute(insertPhoto,
                    { { "@listing", listing }, { "@slot", static_cast<std::int64_t>(i + 1) },
                        { "@jpeg", rt::SqlBlob { std::move(photos[i]) } } });
                if (!saved)
                    return rt::fail(saved.error().message);
            }
            auto received = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            // Keeps the body as it was sent, apart from Pic, on one line. The replace handler puts
            // a substitute character for invalid UTF-8, where the default one would throw out of
            // the open transaction.
            auto kept = sql.execute(insertSubmission,
                { { "@listing", listing },
                    { "@body", submission.scalars().dump(-1, ' ', false, json::error_handler_t::replace) },
                    { "@received", static_cast<std::int64_t>(received) } });
            if (!kept)
                return rt::fail(kept.error().message);
            return {};
        });
        // The input has passed its checks by now, so a failure here is the service's own and not
        // reported as a bad request.
        if (!stored)
            throw std::runtime_error("The listing could not be stored: " + stored.error());
        return Answer::wrapped(listing);
    }

    // Checks an advisor's name and password. Success is answered with the bare word true, a
    // refusal with a list holding one object, so the two differ in shape as well as in value.
    Answer userPassAnswer(Call const& call)
    {
        if (!call.body)
            throw BadRequest("GetUserPass takes a JSON object as a POST body.");
        auto in = RequestVariables::fromJsonObject(*call.body);
        auto user = in.text("UserName", 100);
        auto encoded = in.text("Password", 400);
        // One and the same answer serves missing fields, an unknown name and a wrong password, so
        // the reply does not tell them apart.
        auto refused = Answer::wrapped(json::array({ { { "bool", false } } }));
        if (!user || !encoded)
            return refused;
        auto password = rt::Base64::decode(*encoded);
        // Text that is not Base64 is a malformed request and not a wrong password, so it throws
        // instead of being refused.
        if (!password)
            throw BadRequest("Password must be Base64 text.");
        auto found = rowsOrThrow(call.database.run(selectAdvisor, { { "@user", *user } }));
        if (found.rows.empty())
            return refused;
        // The pointers are null if a column holds something other than a blob; the test below then
        // refuses the login.
        auto const* salt = std::get_if<rt::SqlBlob>(&found.rows[0][0]);
        auto const* digest = std::get_if<rt::SqlBlob>(&found.rows[0][1]);
        // A view of the decoded bytes without a copy, so password has to live until the comparison
        // is done. The length is passed along, so a zero byte does not end the text.
        std::string_view typed(reinterpret_cast<char const*>(password->data()), password->size());
        if (!salt || !digest || !AdvisorPasswords::matches(salt->bytes, digest->bytes, typed))
            return refused;
        return Answer::bareTrue();
    }

}

// The first three handlers read the request variables; PutCase and GetUserPass need a JSON body
// and refuse a call without one.
void ListingEndpoints::addTo(EndpointTable& table)
{
    table.add("GetListFileContent", searchListingsAnswer);
    table.add("GetFileInformation", detailsAnswer);
    table.add("GetNearestGPS", nearestAnswer);
    table.add("PutCase", putCaseAnswer);
    table.add("GetUserPass", userPassAnswer);
}

}
