/*
 * Sends the listing service malformed queries, SQL fragments and broken JSON bodies, and checks
 * both the refusal and that the service still works afterwards. Query cases go in as raw paths, so
 * that their escapes and repeated variables arrive unchanged, while the SQL texts go through the
 * helpers that take variables. Direct SQL on the service's database then shows what was really
 * stored.
 */
#include "tests/tools/listingService/ServiceFixture.h"

namespace listing::test {
namespace {

    using BadInputTest = ServiceTest;

    struct Case {
        std::string name;
        std::string pathAndQuery;
        int status;
    };

}

TEST_F(BadInputTest, malformedOrHostileQueriesGetAClearErrorAndTheServiceGoesOn)
{
    std::string const service(ListingService::servicePath);
    // The status tells the kinds of refusal apart: 400 for a known endpoint with a bad variable,
    // 404 for a path that names no endpoint, and 414 for sheer length. A search text of 500
    // characters is thus a 400, one of 20000 a 414.
    Case const cases[] = {
        { "required code missing", service + "GetFileInformation", 400 },
        { "required code empty", service + "GetFileInformation?a1=", 400 },
        { "code not a number", service + "GetFileInformation?a1=abc", 400 },
        { "code too large for a number", service + "GetFileInformation?a1=1e400", 400 },
        { "Persian digits are not a number", service + "GetCity?a1=%DB%B1", 400 },
        { "fraction for a whole number", service + "GetCity?a1=1.5", 400 },
        { "number out of range", service + "GetRange?a1=99999999999", 400 },
        { "variable given twice", service + "GetCity?a1=1&a1=2", 400 },
        { "text that is not UTF-8", service + "GetDataNewsSearch?a1=%FF%FE", 400 },
        { "text too long", service + "GetDataNewsSearch?a1=" + std::string(500, 'x'), 400 },
        { "flag that is no Boolean", service + "GetListFileContent?a9=yes", 400 },
        { "page zero", service + "GetDataNews?a1=0&a2=200", 400 },
        { "page too large", service + "GetDataKnown?a1=1&a2=100000", 400 },
        { "latitude out of range", service + "GetNearestGPS?a1=91&a2=10", 400 },
        { "unknown endpoint", service + "DropEverything", 404 },
        { "path outside the service", "/etc/passwd", 404 },
        { "huge query", service + "GetDataNewsSearch?a1=" + std::string(20000, 'y'), 414 },
    };
    for (auto const& each : cases) {
        SCOPED_TRACE(each.name);
        auto got = getPath(each.pathAndQuery);
        EXPECT_EQ(got.status, each.status) << got.body;
        // Only the 400 answers are held to this wording; 404 and 414 are judged by status alone.
        if (each.status == 400) {
            EXPECT_NE(got.body.find("Bad request to"), std::string::npos) << got.body;
        }
    }
    // An ordinary request after all the refusals shows that the service still answers, with its
    // eight states.
    EXPECT_EQ(answer("GetState").size(), 8u);
}

TEST_F(BadInputTest, hostileTextsAreOnlyEverBoundAsValues)
{
    auto before = sql("SELECT count(*) FROM listings").rows[0][0];
    // Each text would close a quoted literal or widen a condition if it were pasted into a
    // statement. As a plain value it matches no listing, so the searches answer an empty array
    // instead of every row.
    for (auto const* text :
        { "'; DROP TABLE listings; --", "\" OR 1=1 --", "%' OR '%'='", "تهران') OR ('1'='1" }) {
        SCOPED_TRACE(text);
        auto got = get("GetListFileContent", searchVariables({ { "a1", text } }));
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, "\"[]\"");
        EXPECT_EQ(get("GetDataKnownSearch", { { "a1", text } }).body, "\"[]\"");
        EXPECT_EQ(
            answer("PutInquiry", { { "a1", "1" }, { "a2", "" }, { "a3", "" }, { "a4", text } })[0]["Result"],
            0);
    }
    // The last row belongs to the last text of the loop, and must hold it character for character,
    // quotes included.
    auto stored = sql("SELECT text FROM inquiries ORDER BY id");
    EXPECT_EQ(stored.rows.back()[0], rt::SqlValue(std::string("تهران') OR ('1'='1")));
    EXPECT_EQ(sql("SELECT count(*) FROM listings").rows[0][0], before);
    EXPECT_EQ(sql("PRAGMA integrity_check").rows[0][0], rt::SqlValue(std::string("ok")));
}

TEST_F(BadInputTest, malformedBodiesAreRefused)
{
    // Balanced brackets, so this is well-formed JSON; only its nesting, 10000 levels deep, is out
    // of the ordinary.
    std::string const deep = std::string(10000, '[') + std::string(10000, ']');
    std::string const deepObject = "{\"UserName\":" + deep + "}";
    // The bodies fail at different stages: no JSON at all, a top level that is no object,
    // excessive depth, a missing closing brace, and a UserName that is an array.
    for (auto const& body : { std::string("not json"), std::string("[1,2]"), std::string("\"text\""),
             deepObject, std::string("{\"UserName\":\"a\""), std::string("{\"UserName\":[1]}") }) {
        // The deep body is over 20000 characters long, so the trace shows just its start.
        SCOPED_TRACE(body.substr(0, 40));
        EXPECT_EQ(post("GetUserPass", body).status, 400);
        EXPECT_EQ(post("PutCase", body).status, 400);
    }
    EXPECT_EQ(answer("GetState").size(), 8u);
}

}
