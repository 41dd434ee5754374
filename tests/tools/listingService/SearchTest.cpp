/*
 * Tests the two listing searches over HTTP against the seeded database of the shared service. The
 * main test reads the whole listings table by SQL, filters and sorts it in C++, and expects
 * GetListFileContent to answer the same ids in the same order. The others compare different
 * spellings of one location, look at the raw answer of a search without matches, and check the
 * distances, city and reach of GetNearestGPS.
 */
#include "tests/tools/listingService/ServiceFixture.h"

#include <algorithm>
#include <functional>
#include <set>

namespace listing::test {
namespace {

    using SearchTest = ServiceTest;

    // A listing as the test reads it straight from the table.
    struct Row {
        // allListings fills these by position, so the field order must stay equal to the column
        // order of its SELECT.
        std::int64_t id, dealKind, propertyKind, dateOrder, photoMask;
        double area, bedrooms, floor, units, price1, price2;
        std::string place, parking, storage, elevator, guard, pool, furnished;
    };

    double number(rt::SqlValue const& value)
    {
        if (auto const* integer = std::get_if<std::int64_t>(&value))
            return static_cast<double>(*integer);
        if (auto const* real = std::get_if<double>(&value))
            return *real;
        // Null or text becomes a value below the lower bound of each numeric case, so such a
        // listing does not match an area, price or rent range.
        return -1e300;
    }

    std::string text(rt::SqlValue const& value)
    {
        // Anything but text becomes the empty string, which isTrue takes as false and in which no
        // place name is found.
        auto const* held = std::get_if<std::string>(&value);
        return held ? *held : std::string();
    }

    bool isTrue(std::string text)
    {
        // The seed stores flags as true, True and TRUE alike, so case is removed before comparing.
        // The unsigned char parameter matters because std::tolower is undefined for negative
        // values.
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text == "true";
    }

    std::vector<Row> allListings()
    {
        // The place columns are joined with '|' so that a phrase cannot match across the end of
        // one name and the start of the next. No order is requested, because the test sorts the
        // rows itself.
        auto rows = ServiceTest::sql("SELECT id, IdKindRequest, IdKindCase, date_order, photo_mask, Metraj, "
                                     "CountBed, Floor, CountUnit, Price1, "
                                     "Price2, NameState || '|' || NameCity || '|' || NameRange || '|' || "
                                     "Confine, Parking, Storage, Elevator, "
                                     "Negahban, Pool, Furned FROM listings");
        std::vector<Row> listings;
        for (auto const& r : rows.rows) {
            listings.push_back({ std::get<std::int64_t>(r[0]), std::get<std::int64_t>(r[1]),
                std::get<std::int64_t>(r[2]), std::get<std::int64_t>(r[3]), std::get<std::int64_t>(r[4]),
                number(r[5]), number(r[6]), number(r[7]), number(r[8]), number(r[9]), number(r[10]),
                text(r[11]), text(r[12]), text(r[13]), text(r[14]), text(r[15]), text(r[16]), text(r[17]) });
        }
        return listings;
    }

    std::vector<std::int64_t> searched(Variables const& changes)
    {
        // searchVariables first fills in the criteria that are not given, so the changes hold just
        // what a case is about. IdCase must be a JSON number here; get would throw on text.
        auto records = ServiceTest::answer("GetListFileContent", searchVariables(changes));
        std::vector<std::int64_t> ids;
        for (auto const& record : records)
            ids.push_back(record["IdCase"].get<std::int64_t>());
        return ids;
    }

    // One criterion written twice: as query variables for the service, and as a predicate over
    // table rows that gives the expected listings.
    struct Case {
        std::string name;
        Variables changes;
        std::function<bool(Row const&)> matches;
    };

}

TEST_F(SearchTest, everyCriterionSelectsExactlyTheMatchingListingsNewestFirst)
{
    auto listings = allListings();
    // At least, not exactly, 2000: the service is shared by the whole program, and submissions add
    // listings after the seeded ones.
    ASSERT_GE(listings.size(), 2000u);
    // Ranges include both ends: with a4=80 and a5=120, areas of exactly 80 and 120 belong to the
    // result. An empty string, NaN and null count as not given, so that case expects the full
    // table. The rent range also sets the deal kind, because its bounds apply to Price2 of kind 3.
    Case const cases[] = {
        { "nothing given", {}, [](Row const&) { return true; } },
        { "location", { { "a1", "تهران" } },
            [](Row const& r) { return r.place.find("تهران") != std::string::npos; } },
        { "two words in any order", { { "a1", "آباد سعادت" } },
            [](Row const& r) { return r.place.find("سعادت آباد") != std::string::npos; } },
        { "deal kind", { { "a2", "3" } }, [](Row const& r) { return r.dealKind == 3; } },
        { "property kind", { { "a3", "2" } }, [](Row const& r) { return r.propertyKind == 2; } },
        { "area range", { { "a4", "80" }, { "a5", "120" } },
            [](Row const& r) { return r.area >= 80 && r.area <= 120; } },
        { "bedrooms", { { "a6", "2" } }, [](Row const& r) { return r.bedrooms == 2; } },
        { "floor", { { "a7", "3" } }, [](Row const& r) { return r.floor == 3; } },
        { "units", { { "a8", "8" } }, [](Row const& r) { return r.units == 8; } },
        { "parking", { { "a9", "true" } }, [](Row const& r) { return isTrue(r.parking); } },
        { "storeroom", { { "a10", "True" } }, [](Row const& r) { return isTrue(r.storage); } },
        { "lift", { { "a11", "true" } }, [](Row const& r) { return isTrue(r.elevator); } },
        { "guard", { { "a12", "true" } }, [](Row const& r) { return isTrue(r.guard); } },
        { "pool", { { "a13", "true" } }, [](Row const& r) { return isTrue(r.pool); } },
        { "furnished", { { "a14", "true" } }, [](Row const& r) { return isTrue(r.furnished); } },
        { "has photo", { { "a15", "true" } }, [](Row const& r) { return r.photoMask != 0; } },
        { "price range", { { "a16", "1000000000" }, { "a17", "5000000000" } },
            [](Row const& r) { return r.price1 >= 1e9 && r.price1 <= 5e9; } },
        { "rent range", { { "a2", "3" }, { "a18", "10000000" }, { "a19", "30000000" } },
            [](Row const& r) { return r.dealKind == 3 && r.price2 >= 1e7 && r.price2 <= 3e7; } },
        { "absent values as the client sends them", { { "a4", "" }, { "a6", "NaN" }, { "a16", "null" } },
            [](Row const&) { return true; } },
        { "five criteria",
            { { "a1", "تهران" }, { "a2", "1" }, { "a3", "1" }, { "a4", "50" }, { "a9", "true" } },
            [](Row const& r) {
                // All five conditions must hold together. The area has just a lower bound, since
                // a5 keeps the -1 it gets from searchVariables.
                return r.place.find("تهران") != std::string::npos && r.dealKind == 1 && r.propertyKind == 1
                    && r.area >= 50 && isTrue(r.parking);
            } },
    };
    for (auto const& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<Row> expected;
        std::copy_if(listings.begin(), listings.end(), std::back_inserter(expected), each.matches);
        // Newest first, and on equal dates the higher id first: ids 7 and 9 of one day come out as
        // 9, 7. Without the second key, listings of the same day would have no fixed order to
        // compare.
        std::sort(expected.begin(), expected.end(), [](Row const& a, Row const& b) {
            return a.dateOrder != b.dateOrder ? a.dateOrder > b.dateOrder : a.id > b.id;
        });
        std::vector<std::int64_t> expectedIds;
        for (auto const& row : expected)
            expectedIds.push_back(row.id);
        // A case without matches would prove little, since an empty answer would then pass.
        EXPECT_FALSE(expectedIds.empty());
        // Comparing whole vectors catches missing, extra, repeated and misplaced listings at once.
        EXPECT_EQ(searched(each.changes), expectedIds);
    }
}

TEST_F(SearchTest, locationIgnoresArabicLettersZeroWidthNonJoinersAndSpaces)
{
    auto plain = searched({ { "a1", "سعادت آباد" } });
    // The spellings below are compared with this result, so it must not be empty, or two failed
    // searches would look equal.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(searched({ { "a1", "سعادت\u200cآباد" } }), plain);
    EXPECT_EQ(searched({ { "a1", "سعادتآباد" } }), plain);
    auto vanak = searched({ { "a1", "ونک" } });
    ASSERT_FALSE(vanak.empty());
    EXPECT_EQ(searched({ { "a1", "ونك" } }), vanak); // Arabic kaf
    EXPECT_EQ(searched({ { "a1", "كوچه ياس" } }).empty(), false); // Arabic kaf and yeh
}

TEST_F(SearchTest, aSearchWithoutMatchesAnswersTheEmptyList)
{
    auto got = get("GetListFileContent", searchVariables({ { "a1", "ناکجاآباد" } }));
    EXPECT_EQ(got.status, 200);
    // Compares the raw body to pin the wrapped form, a quoted JSON text; decoding it would show
    // just an empty array.
    EXPECT_EQ(got.body, "\"[]\"");
}

TEST_F(SearchTest, nearestListingsComeClosestFirstWithinReach)
{
    auto near = answer("GetNearestGPS", { { "a1", "29.6" }, { "a2", "52.55" } }); // Shiraz
    ASSERT_FALSE(near.empty());
    EXPECT_LE(near.size(), 20u);
    // Starting at 0 also refuses a negative distance on the first record.
    double previous = 0;
    bool sawText = false, sawNumber = false;
    for (auto const& each : near) {
        double metres = std::stod(each["ValueNear"].get<std::string>());
        EXPECT_GE(metres, previous);
        previous = metres;
        // Lat must arrive as text in some records and as a number in others, so the flags collect
        // both forms over the whole list.
        sawText |= each["Lat"].is_string();
        sawNumber |= each["Lat"].is_number();
        // The answer about nearby listings carries IdCase as text, unlike the search, where it is
        // a number. The details are fetched to confirm the city.
        auto details = answer("GetFileInformation", { { "a1", each["IdCase"].get<std::string>() } });
        EXPECT_EQ(details[0]["NameCity"], "شیراز");
    }
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(sawNumber);
    // Listings without a position are stored at 0, 0. A search from exactly that point must still
    // find nothing, so they may not count as being at distance zero.
    EXPECT_EQ(get("GetNearestGPS", { { "a1", "0" }, { "a2", "0" } }).body, "\"[]\"");
}

}
