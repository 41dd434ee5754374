/*
 * Sends listings, advisor logins, inquiries and alerts to the service, and checks both the answers
 * and what ends up stored. The listing tests start from one complete, valid body and change single
 * fields, so an outcome can be traced to that field. Refusals come in different forms: PutCase
 * answers status 400, while inquiries and alerts answer 200 with Result 1. As the database is
 * shared, the tests compare counts before and after or read the newest row, and do not expect
 * empty tables.
 */
#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"
#include "tests/tools/listingService/ServiceFixture.h"

namespace listing::test {
namespace {

    using SubmissionTest = ServiceTest;

    std::vector<std::uint8_t> jpeg(int width, int height, std::uint8_t red)
    {
        rt::RasterImage image { .width = width, .height = height, .rgba = {} };
        // Fills all four channels with 200 first; the loop then replaces each fourth byte, the red
        // one, so pictures can differ in colour as well as size.
        image.rgba.assign(static_cast<std::size_t>(width * height * 4), 200);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4)
            image.rgba[i] = red;
        return rt::ImageCodec::encodeJpeg(image, 100).value();
    }

    Json listing(Json changes = Json::object())
    {
        // A body that PutCase accepts as it stands. It mixes forms on purpose of the checks below:
        // Floor is text, Metraj a number, and Price2 null.
        Json body = {
            { "Age", "5" },
            { "Anten", true },
            { "Camera", false },
            { "CaseSide", 2 },
            { "Comment", "نورگیر عالی\nنزدیک مترو" },
            { "Confine", "کوچه شقایق" },
            { "CountBed", 2 },
            { "CountFloor", 5 },
            { "CountPoint", true },
            { "CountUnit", 10 },
            { "Door", true },
            { "Family", "نگار امینی" },
            { "Elevator", true },
            { "Fire", false },
            { "Floor", "3" },
            { "Furned", false },
            { "Garmayesh", 3 },
            { "Gas", true },
            { "IPhone", false },
            { "IdAgency", 0 },
            { "IdCity", 5 },
            { "IdKindCase", 1 },
            { "IdKindRequest", 1 },
            { "IdRange", 28 },
            { "IdState", 3 },
            { "IdUsers", "0" },
            { "KindCabinet", 2 },
            { "KindKitchen", 1 },
            { "KindRoof", 3 },
            { "Loby", true },
            { "Masahat", nullptr },
            { "Mobile", "09171234567" },
            { "EmailAddress", "negar@example.com" },
            { "Metraj", 132.5 },
            { "Nama", 1 },
            { "Negahban", true },
            { "Parking", true },
            { "Pasio", false },
            { "Pele", false },
            { "Point", true },
            { "Pool", false },
            { "Price1", 8700000000 },
            { "Price2", nullptr },
            { "Sarmayesh", 2 },
            { "Shomineh", false },
            { "Shooting", false },
            { "Sona", false },
            { "Storage", true },
            { "Takhlie", true },
            { "Tel", true },
            { "TelUser", "07136123456" },
            { "Unit", "7" },
            { "Windows", 1 },
            { "kindService", 3 },
            { "Lat", 29.6312 },
            { "Lon", 52.5021 },
            { "Password", nullptr },
            { "UserName", nullptr },
            { "Pic", Json::array() },
        };
        // Replaces whole top-level fields by name and does not merge inside them, so a given Pic
        // list takes the place of the empty one.
        body.update(changes);
        return body;
    }

    std::int64_t submitted(Json const& body)
    {
        auto got = ServiceTest::post("PutCase", body.dump());
        EXPECT_EQ(got.status, 200) << got.body;
        auto decoded = decodeLikeClient(got.body);
        EXPECT_TRUE(decoded.isDecodable && decoded.value.is_number_integer()) << got.body;
        // Gives 0 when no code came back, which is below any new listing's code and so fails the
        // caller's check.
        return decoded.isDecodable && decoded.value.is_number_integer() ? decoded.value.get<std::int64_t>()
                                                                        : 0;
    }

    Reply picture(std::string const& url)
    {
        // Keeps the part from /media/ on, so the picture is fetched from the test's own service
        // whatever host the address names. An address without /media/ makes substr throw.
        auto path = url.substr(url.find("/media/"));
        return ServiceTest::getPath(path);
    }

}

TEST_F(SubmissionTest, aSubmittedListingShowsInDetailsAndSearchesWithItsPhotos)
{
    auto front = jpeg(64, 48, 250);
    auto kitchen = jpeg(48, 64, 10);
    auto code
        = submitted(listing({ { "Pic", { rt::Base64::encode(front), "", rt::Base64::encode(kitchen) } } }));
    // The seed uses ids up to 2000, so a new listing must lie above them.
    ASSERT_GT(code, 2000);

    auto details = answer("GetFileInformation", { { "a1", std::to_string(code) } });
    ASSERT_EQ(details.size(), 1u);
    auto const& record = details[0];
    // The body held just ids, such as state 3, city 5 and district 28; the names in the answer
    // come from the service's own tables.
    EXPECT_EQ(record["NameState"], "فارس");
    EXPECT_EQ(record["NameCity"], "شیراز");
    EXPECT_EQ(record["NameRange"], "ارم");
    EXPECT_EQ(record["NameKindCase"], "آپارتمان");
    EXPECT_EQ(record["NameCaseSide"], "جنوبی");
    EXPECT_EQ(record["NGarma"], "پکیج");
    EXPECT_EQ(record["Metraj"], 132.5);
    EXPECT_EQ(record["Price1"], 8700000000);
    // Sent as the text "3" and answered as a number.
    EXPECT_EQ(record["Floor"], 3);
    // The names shift between the two calls: the number sent as TelUser comes back as Tel, and the
    // flag sent as Tel comes back as Telephone. Flags are answered as text, not as JSON booleans.
    EXPECT_EQ(record["Tel"], "07136123456");
    EXPECT_EQ(record["Telephone"], "true");
    EXPECT_EQ(record["Pool"], "false");
    // The line break must survive storing, the service's escaping and the client's decoding.
    EXPECT_EQ(record["Comment"], "نورگیر عالی\nنزدیک مترو");
    EXPECT_EQ(record["Lat"], 29.6312);
    EXPECT_EQ(record["Picture3"], "");

    auto firstPhoto = picture(record["Picture1"]);
    auto secondPhoto = picture(record["Picture2"]);
    EXPECT_EQ(firstPhoto.status, 200);
    // Byte for byte equal, so a picture that was compressed again on the way would fail here.
    EXPECT_EQ(firstPhoto.body, std::string(front.begin(), front.end()));
    EXPECT_EQ(secondPhoto.body, std::string(kitchen.begin(), kitchen.end()));

    // The three words come from different fields: the city, the district and the street. The new
    // listing is expected first because results run from newest to oldest.
    auto hits = answer("GetListFileContent",
        searchVariables({ { "a1", "شیراز ارم شقایق" }, { "a2", "1" }, { "a9", "true" }, { "a15", "true" } }));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]["IdCase"], code);
    EXPECT_EQ(hits[0]["Picture1"], record["Picture1"]);
}

TEST_F(SubmissionTest, anAdvisorsListingCarriesTheAdvisorsAgency)
{
    auto code = submitted(listing({ { "IdUsers", "moshaver1" } }));
    auto details = answer("GetFileInformation", { { "a1", std::to_string(code) } });
    // The body still says IdAgency 0, so the agency name follows from the advisor's user name. An
    // unknown user name is refused, not stored without an agency.
    EXPECT_EQ(details[0]["NameAgency"], "املاک آفتاب");
    EXPECT_EQ(post("PutCase", listing({ { "IdUsers", "nobody" } }).dump()).status, 400);
}

TEST_F(SubmissionTest, refusedSubmissionsStoreNothing)
{
    auto before = sql("SELECT count(*) FROM listings").rows[0][0];
    // One small valid JPEG; ten copies of it are refused for their number, not their content.
    std::string const tooMany = rt::Base64::encode(jpeg(8, 8, 1));
    // Each body differs from the valid listing in one field. The picture cases cover a value that
    // is no list, text that is no Base64, bytes that decode well but begin like a PNG and not a
    // JPEG, and ten pictures where the seed has at most nine. A latitude of 123 lies beyond the
    // pole.
    Json const refused[] = {
        listing({ { "IdRange", 1 } }), // not a district of Shiraz
        listing({ { "IdKindRequest", 99 } }),
        listing({ { "KindRoof", 77 } }),
        listing({ { "Metraj", nullptr } }),
        listing({ { "Metraj", "صد" } }),
        listing({ { "Parking", "yes" } }),
        listing({ { "Comment", std::string(5000, 'x') } }),
        listing({ { "Lat", 123 } }),
        listing({ { "Pic", "not a list" } }),
        listing({ { "Pic", { "@@@" } } }),
        listing({ { "Pic", { rt::Base64::encode(std::vector<std::uint8_t> { 0x89, 'P', 'N', 'G' }) } } }),
        listing({ { "Pic", Json(10, tooMany) } }),
        listing({ { "Family", { { "nested", 1 } } } }),
    };
    for (auto const& body : refused) {
        SCOPED_TRACE(body.dump().substr(0, 120));
        auto got = post("PutCase", body.dump());
        EXPECT_EQ(got.status, 400) << got.body;
        // The message must name the endpoint as well as refuse the request.
        EXPECT_NE(got.body.find("Bad request to PutCase"), std::string::npos);
    }
    // One count after the loop covers all the bodies, as a single stored row would change it.
    EXPECT_EQ(sql("SELECT count(*) FROM listings").rows[0][0], before);
}

TEST_F(SubmissionTest, advisorAccountsAreCheckedAgainstTheBase64Password)
{
    // "zorvane1403" in Base64, as the wizard sends it.
    auto accepted = post("GetUserPass", R"({"Password":"em9ydmFuZTE0MDM=","UserName":"moshaver1"})");
    EXPECT_EQ(accepted.status, 200);
    // Compared raw, because decoding a bare true leaves a null value.
    EXPECT_EQ(accepted.body, "true");

    // 58 bytes encode to 80 Base64 characters, so the break after 76 leaves a second line of four.
    std::string const longPassword = rt::Base64::encode(std::vector<std::uint8_t>(58, 'p'));
    std::string const wrapped = longPassword.substr(0, 76) + "\n" + longPassword.substr(76);
    // A different password, an unknown user, an empty password and null fields must all get the
    // same answer, so it does not tell which part was wrong.
    for (auto const* body : { R"({"Password":"d3Jvbmc=","UserName":"moshaver1"})",
             R"({"Password":"em9ydmFuZTE0MDM=","UserName":"stranger"})",
             R"({"Password":"","UserName":"moshaver1"})", R"({"Password":null,"UserName":null})" }) {
        SCOPED_TRACE(body);
        auto refused = post("GetUserPass", body);
        EXPECT_EQ(refused.status, 200);
        auto decoded = decodeLikeClient(refused.body);
        ASSERT_TRUE(decoded.isDecodable);
        EXPECT_EQ(decoded.value, Json::parse(R"([{"bool":false}])"));
    }
    Json withLineBreak = { { "Password", wrapped }, { "UserName", "moshaver1" } };
    // The line break inside the Base64 text is accepted: the answer is an ordinary false and not
    // the status 400 given below for text that is no Base64.
    EXPECT_EQ(decodeLikeClient(post("GetUserPass", withLineBreak.dump()).body).value[0]["bool"], false);
    EXPECT_EQ(post("GetUserPass", R"({"Password":"%%%","UserName":"moshaver1"})").status, 400);
}

TEST_F(SubmissionTest, inquiriesAndAlertsAreStoredOrRefusedWithResultOne)
{
    auto accepted = answer("PutInquiry",
        { { "a1", "3" }, { "a2", "ali@example.com" }, { "a3", "" },
            { "a4", "درباره قرارداد اجاره سوال دارم" } });
    EXPECT_EQ(accepted, Json::parse(R"([{"Result":0}])"));
    // The highest id is the row just added, whatever earlier tests have stored.
    auto inquiries = sql("SELECT type, email, mobile, text FROM inquiries ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(inquiries.rows.size(), 1u);
    EXPECT_EQ(inquiries.rows[0][1], rt::SqlValue(std::string("ali@example.com")));
    // The empty mobile number is compared with a default SqlValue, not with an empty text.
    EXPECT_EQ(inquiries.rows[0][2], rt::SqlValue());
    EXPECT_EQ(inquiries.rows[0][3], rt::SqlValue(std::string("درباره قرارداد اجاره سوال دارم")));
    // Type 42 is refused, and so is a text of spaces alone in the next check. Both answers keep
    // status 200, which answer itself checks.
    EXPECT_EQ(
        answer("PutInquiry", { { "a1", "42" }, { "a2", "" }, { "a3", "" }, { "a4", "متن" } })[0]["Result"],
        1);
    EXPECT_EQ(
        answer("PutInquiry", { { "a1", "1" }, { "a2", "" }, { "a3", "" }, { "a4", "   " } })[0]["Result"], 1);

    Variables alert { { "a1", "سعادت آباد" }, { "a2", "3" }, { "a3", "-1" }, { "a4", "2000000000" },
        { "a5", "09120000000" }, { "a6", "rent@example.com" }, { "a7", "40000000" } };
    EXPECT_EQ(answer("PutNotification", alert)[0]["Result"], 0);
    auto alerts = sql("SELECT location, deal_kind, property_kind, price, email, rent FROM notifications "
                      "ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(alerts.rows.size(), 1u);
    EXPECT_EQ(alerts.rows[0][0], rt::SqlValue(std::string("سعادت آباد")));
    // The -1 sent as a3 means no property kind, and is not stored as a number.
    EXPECT_EQ(alerts.rows[0][2], rt::SqlValue());
    EXPECT_EQ(alerts.rows[0][5], rt::SqlValue(std::int64_t { 40000000 }));
    // Index 5 is a6, the email address. The alert is refused without it, even though the phone
    // number in a5 is still there.
    alert[5].second = "";
    EXPECT_EQ(answer("PutNotification", alert)[0]["Result"], 1);
}

TEST_F(SubmissionTest, addressesUnderTopLevelDomainsKeptForTestsAreRefused)
{
    // Adds up both tables, so one comparison at the end shows that neither gained a row.
    auto before
        = sql("SELECT (SELECT count(*) FROM inquiries) + (SELECT count(*) FROM notifications)").rows[0][0];
    // The upper-case TEST shows that case does not matter. It is the last part of the address that
    // counts: the test above has addresses at example.com accepted.
    for (auto const* email :
        { "ali@mail.invalid", "ali@mail.TEST", "ali@host.example", "ali@my.localhost" }) {
        SCOPED_TRACE(email);
        Variables alert { { "a1", "تهران" }, { "a2", "1" }, { "a3", "-1" }, { "a4", "-1" },
            { "a5", "09120000000" }, { "a6", email }, { "a7", "-1" } };
        EXPECT_EQ(answer("PutNotification", alert)[0]["Result"], 1);
        EXPECT_EQ(answer("PutInquiry",
                      { { "a1", "1" }, { "a2", email }, { "a3", "" }, { "a4", "متن" } })[0]["Result"],
            1);
    }
    EXPECT_EQ(
        sql("SELECT (SELECT count(*) FROM inquiries) + (SELECT count(*) FROM notifications)").rows[0][0],
        before);
    // The same inquiry with an ordinary address succeeds, so the refusals came from the address
    // alone. It adds a row and therefore has to follow the count.
    EXPECT_EQ(answer("PutInquiry",
                  { { "a1", "1" }, { "a2", "ali@mail.com" }, { "a3", "" }, { "a4", "متن" } })[0]["Result"],
        0);
}

}
