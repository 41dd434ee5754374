/*
 * Checks the data that ListingDatabase::open puts into a new database, and what happens to a file
 * that already exists. Counting queries on the shared service confirm that the unusual values are
 * present, and the news and article endpoints are paged to their end. The restart tests work on
 * files in their own temporary folders, so they leave the shared database alone. The last test
 * checks the calendar conversion by itself.
 */
#include "tests/tools/listingService/ServiceFixture.h"
#include "tools/listing-service/PersianCalendar.h"
#include "tools/listing-service/Seeder.h"

#include <fstream>
#include <set>

namespace listing::test {
namespace {

    using SeedTest = ServiceTest;

    std::int64_t count(std::string_view statement)
    {
        // The statement must give a row whose first column is an integer; std::get throws on any
        // other type.
        return std::get<std::int64_t>(ServiceTest::sql(statement).rows[0][0]);
    }

    rt::SqlRows everyListing(ListingDatabase& database)
    {
        // Limited to the seeded ids, because submissions add higher ones, and ordered so that two
        // databases can be compared row by row.
        return database.run("SELECT * FROM listings WHERE id <= 2000 ORDER BY id").value();
    }

}

TEST_F(SeedTest, theSeedCoversWhatTheScreensMustShow)
{
    EXPECT_EQ(count("SELECT count(*) FROM listings WHERE id <= 2000"), 2000);
    EXPECT_EQ(count("SELECT count(DISTINCT IdState) FROM listings"), 8);
    EXPECT_GE(count("SELECT count(DISTINCT IdCity) FROM listings"), 16);
    EXPECT_GE(count("SELECT count(DISTINCT IdRange) FROM listings"), 60);
    EXPECT_EQ(count("SELECT count(DISTINCT IdKindRequest) FROM listings"), 5);
    EXPECT_EQ(count("SELECT count(DISTINCT IdKindCase) FROM listings"), 8);
    // The cast drops a decimal part before counting digits, so 1200.0 counts as 1200 and has four.
    for (int digits = 4; digits <= 11; ++digits) {
        SCOPED_TRACE(digits);
        EXPECT_GT(count("SELECT count(*) FROM listings WHERE length(CAST(Price1 AS INTEGER)) = "
                      + std::to_string(digits)),
            0);
    }
    for (auto const* flag : { "true", "True", "TRUE", "false", "False", "FALSE" })
        EXPECT_GT(count("SELECT count(*) FROM listings WHERE Parking = '" + std::string(flag) + "'"), 0)
            << flag;
    // Each set bit stands for one photo, so a mask of 5, binary 101, counts as two. The set must
    // hold each count from 0 to 9 and nothing else.
    std::set<int> photoCounts;
    for (auto const& row : sql("SELECT photo_mask FROM listings").rows)
        photoCounts.insert(
            __builtin_popcountll(static_cast<unsigned long long>(std::get<std::int64_t>(row[0]))));
    EXPECT_EQ(photoCounts, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    // In SQLite & binds tighter than =, unlike in C++, so this reads as (photo_mask & 1) = 0. It
    // looks for masks such as 6, where the lowest bit is clear but others are set.
    EXPECT_GT(count("SELECT count(*) FROM listings WHERE photo_mask & 1 = 0 AND photo_mask <> 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM listings WHERE Lat = 0 AND Lon = 0"), 0);
    // Listings at 0, 0 have no position and are left out; the rest must lie within latitudes 25 to
    // 40 and longitudes 44 to 63.
    EXPECT_EQ(count("SELECT count(*) FROM listings WHERE Lat <> 0 AND (Lat < 25 OR Lat > 40 OR Lon < 44 OR "
                    "Lon > 63)"),
        0);
    // Finds comments made of spaces alone, which are not empty but show nothing.
    EXPECT_GT(count("SELECT count(*) FROM listings WHERE trim(Comment) = '' AND Comment <> ''"), 0);
    EXPECT_GT(count("SELECT count(*) FROM listings WHERE CountBed = 0"), 0);

    auto kinds = answer("GetDataRequestKind");
    // Equality of ordered_json objects includes the order of their keys, so a record matches just
    // with these two fields in this order.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(),
                  Json { { "IdKindRequest", 3 }, { "NameKindRequest", "رهن و اجاره" } }),
        kinds.end());
    for (auto const& kind : answer("GetDataRequestCase"))
        EXPECT_NE(kind["IdKindCase"], -1);
}

TEST_F(SeedTest, newsAndArticlesPageToTheThirdPageAndThenAnswerTheEmptyList)
{
    for (auto const* endpoint : { "GetDataNews", "GetDataKnown" }) {
        SCOPED_TRACE(endpoint);
        // The 450 records give pages of 200, 200 and 50, and page four is past the end.
        EXPECT_EQ(answer(endpoint, { { "a1", "1" }, { "a2", "200" } }).size(), 200u);
        EXPECT_EQ(answer(endpoint, { { "a1", "2" }, { "a2", "200" } }).size(), 200u);
        EXPECT_EQ(answer(endpoint, { { "a1", "3" }, { "a2", "200" } }).size(), 50u);
        EXPECT_EQ(get(endpoint, { { "a1", "4" }, { "a2", "200" } }).body, "\"[]\"");
    }
    auto first = answer("GetDataNews", { { "a1", "1" }, { "a2", "2" } });
    auto second = answer("GetDataNews", { { "a1", "2" }, { "a2", "2" } });
    // Ids run downwards: with two records a page, page one holds 450 and 449, so page two starts
    // at 448.
    EXPECT_EQ(first[0]["IdNews"], 450);
    EXPECT_EQ(second[0]["IdNews"], 448);
}

TEST_F(SeedTest, theSameSeedOnEveryStartAndKeptAcrossRestarts)
{
    rt::test::TemporaryFolder folder;
    auto seeded = ListingDatabase::open(folder / "a.sqlite", SeedPolicy::KeepExisting);
    ASSERT_TRUE(seeded.isOk()) << seeded.error();
    EXPECT_EQ(everyListing(*seeded.value()).rows, everyListing(service().database()).rows);
    // Marks one row, so that later opens show whether the stored data was kept or seeded again.
    ASSERT_TRUE(seeded.value()->run("UPDATE listings SET Comment = 'kept' WHERE id = 1").isOk());
    // Lets go of the database before the same file is opened again, as a restart would.
    seeded.value().reset();

    auto reopened = ListingDatabase::open(folder / "a.sqlite", SeedPolicy::KeepExisting);
    ASSERT_TRUE(reopened.isOk());
    EXPECT_EQ(reopened.value()->run("SELECT Comment FROM listings WHERE id = 1").value().rows[0][0],
        rt::SqlValue(std::string("kept")));
    reopened.value().reset();
    auto reset = ListingDatabase::open(folder / "a.sqlite", SeedPolicy::Reset);
    ASSERT_TRUE(reset.isOk());
    EXPECT_NE(reset.value()->run("SELECT Comment FROM listings WHERE id = 1").value().rows[0][0],
        rt::SqlValue(std::string("kept")));
}

TEST_F(SeedTest, aFileThatIsNoDatabaseIsSetAsideAndSeededAfresh)
{
    rt::test::TemporaryFolder folder;
    // The stream is a temporary, so the text is written out and the file closed before the next
    // line opens it.
    std::ofstream(folder / "broken.sqlite") << "this is not SQLite, just text that fills the header and more";
    auto opened = ListingDatabase::open(folder / "broken.sqlite", SeedPolicy::KeepExisting);
    ASSERT_TRUE(opened.isOk()) << opened.error();
    EXPECT_EQ(std::get<std::int64_t>(opened.value()->run("SELECT count(*) FROM listings").value().rows[0][0]),
        2000);
    EXPECT_TRUE(std::filesystem::exists(folder / "broken.sqlite.old"));
}

TEST(PersianCalendarTest, convertsKnownDays)
{
    // Days are counted from 1970-01-01: 19723 days lead to 2024-01-01, and 79 more to 20 March,
    // giving 19802.
    EXPECT_EQ(PersianCalendar::dateText(19802), "1403/01/01"); // 2024-03-20, Nowruz
    EXPECT_EQ(PersianCalendar::dateText(Seeder::newestDay), "1403/10/01"); // 2024-12-21
    EXPECT_EQ(PersianCalendar::dateText(0), "1348/10/11"); // 1970-01-01
}

}
