/*
 * Checks that the service's answers can be read by a client that expects the records of the
 * contract table. One parameterized test sends every table entry's request, decodes the reply the
 * way the client does and compares each record with the listed fields. Separate tests cover what
 * the table cannot express: the submission of a new listing, keys left out for missing numbers,
 * and the treatment of line breaks and special characters. Another one compares the table with the
 * service's own endpoint list, so neither can grow alone.
 */
#include "tests/tools/listingService/ContractTables.h"
#include "tools/listing-service/WireFormat.h"

#include <algorithm>
#include <set>

namespace listing::test {
namespace {

    using ContractTest = ServiceTest;

    // An empty postBody stands for GET, so a POST entry must have a body, and its query is not
    // sent.
    Reply call(EndpointContract const& contract)
    {
        return contract.postBody.empty() ? ServiceTest::get(contract.endpoint, contract.query)
                                         : ServiceTest::post(contract.endpoint, contract.postBody);
    }

    // Requires at least one record, since an empty array would otherwise pass without any field
    // being checked. Fields named in absent must be missing altogether; a null there fails as
    // well. Keys that the table doesn't list are ignored.
    void expectRecordsFit(
        Json const& records, std::vector<ResultField> const& fields, std::set<std::string> const& absent = {})
    {
        ASSERT_TRUE(records.is_array());
        ASSERT_FALSE(records.empty());
        for (auto const& record : records) {
            ASSERT_TRUE(record.is_object());
            for (auto const& field : fields) {
                if (absent.contains(field.name)) {
                    EXPECT_FALSE(record.contains(field.name)) << field.name;
                    continue;
                }
                // This has to stop the check, because indexing a const JSON object with a missing
                // key is not allowed.
                ASSERT_TRUE(record.contains(field.name)) << field.name << " is missing in " << record.dump();
                EXPECT_TRUE(fits(record[field.name], field.type))
                    << field.name << " = " << record[field.name].dump();
            }
        }
    }

    // The body the submission wizard sends: all keys, null for what nobody filled.
    Json submission()
    {
        // The defaults come first and the real values overwrite some of them: CountPoint and Point
        // turn from false to true, and Metraj, Price1 and Price2 lose their 0. Moving the loops
        // below the assignments would wipe these out.
        Json body = Json::object();
        for (auto const* key : { "Age", "Comment", "Confine", "Family", "Floor", "Mobile", "EmailAddress",
                 "TelUser", "Unit", "Password", "UserName" })
            body[key] = nullptr;
        for (auto const* key : { "Anten", "Camera", "CountPoint", "Door", "Elevator", "Fire", "Furned", "Gas",
                 "IPhone", "Loby", "Negahban", "Parking", "Pasio", "Pele", "Point", "Pool", "Shomineh",
                 "Shooting", "Sona", "Storage", "Takhlie", "Tel" })
            body[key] = false;
        for (auto const* key : { "CaseSide", "CountBed", "CountFloor", "CountUnit", "Garmayesh",
                 "KindCabinet", "KindKitchen", "KindRoof", "Masahat", "Metraj", "Nama", "Price1", "Price2",
                 "Sarmayesh", "Windows", "kindService", "Lat", "Lon" })
            body[key] = 0;
        body["CountPoint"] = true;
        body["Point"] = true;
        body["IdAgency"] = 0;
        body["IdCity"] = 1;
        body["IdKindCase"] = 1;
        body["IdKindRequest"] = 3;
        body["IdRange"] = 1;
        body["IdState"] = 1;
        body["IdUsers"] = "0";
        body["Metraj"] = 85;
        body["Price1"] = 900000000;
        body["Price2"] = 25000000;
        body["Pic"] = Json::array();
        return body;
    }

}

TEST_F(ContractTest, tablesNameEveryEndpointOfTheService)
{
    // PutCase is added by hand since the table leaves it out. With the 27 table entries that makes
    // 28; an endpoint listed twice collapses in the set.
    std::set<std::string> tabled { "PutCase" };
    for (auto const& contract : endpointContracts())
        tabled.insert(contract.endpoint);
    auto served = service().endpointNames();
    EXPECT_EQ(tabled, std::set<std::string>(served.begin(), served.end()));
    EXPECT_EQ(tabled.size(), 28u);
}

class EndpointContractTest : public ServiceTest, public ::testing::WithParamInterface<EndpointContract> { };

TEST_P(EndpointContractTest, answersRecordsThatBindEveryFieldOfItsTable)
{
    auto const& contract = GetParam();
    auto got = call(contract);
    ASSERT_EQ(got.status, 200) << got.body;
    // Without two characters, front and back could be the same lone quote, and on an empty body
    // they must not be called at all.
    ASSERT_GE(got.body.size(), 2u);
    EXPECT_EQ(got.body.front(), '"');
    EXPECT_EQ(got.body.back(), '"');
    auto decoded = decodeLikeClient(got.body);
    ASSERT_TRUE(decoded.isDecodable) << got.body.substr(0, 300);
    expectRecordsFit(decoded.value, contract.fields);
}

// The endpoint becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryEndpoint, EndpointContractTest, ::testing::ValuesIn(endpointContracts()),
    [](::testing::TestParamInfo<EndpointContract> const& info) { return info.param.endpoint; });

TEST_F(ContractTest, putCaseTakesTheWizardsBodyAndAnswersTheNewListingCode)
{
    auto got = post("PutCase", submission().dump());
    ASSERT_EQ(got.status, 200) << got.body;
    auto decoded = decodeLikeClient(got.body);
    ASSERT_TRUE(decoded.isDecodable) << got.body;
    // The answer is the new listing's code as a bare integer, and its printed digits serve
    // directly as a1 for reading the listing back.
    ASSERT_TRUE(decoded.value.is_number_integer());
    auto details = answer("GetFileInformation", { { "a1", decoded.value.dump() } });
    ASSERT_EQ(details.size(), 1u);
    // The submitted IdKindRequest of 3 comes back as its name, and Price2 as the number that was
    // sent.
    EXPECT_EQ(details[0]["NameKindRequest"], "رهن و اجاره");
    EXPECT_EQ(details[0]["Price2"], 25000000);
}

TEST_F(ContractTest, aListingWithMissingNumbersLeavesOutOnlyThoseKeys)
{
    auto details = answer("GetFileInformation", { { "a1", "97" } });
    auto const& contract = *std::find_if(endpointContracts().begin(), endpointContracts().end(),
        [](auto const& each) { return each.endpoint == "GetFileInformation"; });
    // Listing 97 has no value for these four numbers. Every other field must still be present and
    // of its type, so leaving out a key may not disturb its neighbours.
    expectRecordsFit(details, contract.fields, { "Age", "Unit", "CountUnit", "VisitorCount" });
}

TEST_F(ContractTest, lineBreaksTravelAsBrAndComeBackAsLineBreaks)
{
    // char(10) is a real line feed, so this picks a listing whose comment truly spans lines,
    // whatever its id.
    auto rows = sql("SELECT id, Comment FROM listings WHERE instr(Comment, char(10)) > 0 LIMIT 1");
    ASSERT_EQ(rows.rows.size(), 1u);
    auto id = std::to_string(std::get<std::int64_t>(rows.rows[0][0]));
    auto raw = get("GetFileInformation", { { "a1", id } }).body;
    EXPECT_NE(raw.find("<br>"), std::string::npos);
    // Searches for a backslash followed by the letter n, the JSON escape of a line break, which
    // must not appear beside the <br> form.
    EXPECT_EQ(raw.find("\\n"), std::string::npos);
    EXPECT_EQ(decodeLikeClient(raw).value[0]["Comment"], std::get<std::string>(rows.rows[0][1]));
}

TEST_F(ContractTest, wrappingSurvivesTheClientStepsForAwkwardTexts)
{
    struct Case {
        std::string stored;
        std::string received;
    };
    // Not every text returns unchanged: a carriage return before a line feed is lost, a tab
    // becomes a space, and the control character 7 disappears. Quotes, backslashes and slashes
    // must survive, even a backslash right before the closing quote.
    Case const cases[] = {
        { "خط اول\nخط دوم", "خط اول\nخط دوم" },
        { "ویندوز\r\nلینوکس", "ویندوز\nلینوکس" },
        { "he said \"yes\"", "he said \"yes\"" },
        { "a\\b", "a\\b" },
        { "ends with \\", "ends with \\" },
        { "tab\there", "tab here" },
        { std::string("bell\x07gone"), "bellgone" },
        { "http://host/a/b.jpg", "http://host/a/b.jpg" },
    };
    for (auto const& each : cases) {
        SCOPED_TRACE(each.stored);
        auto raw = WireFormat::body(Answer::wrapped(Json::array({ { { "Comment", each.stored } } })));
        EXPECT_EQ(raw.find("\\/"), std::string::npos);
        auto decoded = decodeLikeClient(raw);
        ASSERT_TRUE(decoded.isDecodable) << raw;
        EXPECT_EQ(decoded.value[0]["Comment"], each.received);
    }
    // An empty result is still wrapped in quotes, whereas true and false travel bare; the client's
    // decoding accepts bare true but not bare false.
    EXPECT_EQ(WireFormat::body(Answer::wrapped(Json::array())), "\"[]\"");
    EXPECT_EQ(WireFormat::body(Answer::bareTrue()), "true");
    EXPECT_FALSE(decodeLikeClient(WireFormat::body(Answer::bareFalse())).isDecodable);
}

}
