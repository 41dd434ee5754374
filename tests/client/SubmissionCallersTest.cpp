/*
 * Tests the two callers that send data, PutCase and GetUserPass, against the fixture's scripted
 * server. A test sets the reply with answer(), loads a caller, and then looks in two directions:
 * at the JSON that reached the server, through sentBody(), and at the events, the bound result and
 * the saver on the client side. Further tests cover what must not happen: a password sent over
 * plain HTTP to another machine, a submission or account check kept in the saver, and personal
 * data written to the trace. The server address and the debug switch are static settings of
 * RestZorvService, so changing them affects callers made afterwards.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/restZorvService/ErrorEnum.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/support/SecretTransport.h"
#include "src/client/webservice/restServices/GetUserPass.h"
#include "src/client/webservice/restServices/PutCase.h"
#include "src/toolkit/Base64.h"
#include "src/toolkit/JSONParser.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;

    class SubmissionCallersTest : public ClientFixture {
    protected:
        // The JSON body of the last request, as an object.
        rt::ValueObject sentBody() const
        {
            // back() needs at least one recorded request, so this is called only after a load that
            // reached the server. The checks use EXPECT because ASSERT needs a function returning
            // void.
            auto const sent = m_server.requests().back();
            EXPECT_EQ(sent.method, "POST");
            EXPECT_EQ(sent.contentType, "application/json");
            EXPECT_TRUE(sent.query.empty());
            return JSONParser::read(sent.body).asObject();
        }

        static std::vector<std::string> wireKeys()
        {
            // The names come from the record's own field list, in its order. Comparing vectors is
            // order-sensitive, so a body whose keys are complete but rearranged fails too.
            std::vector<std::string> keys;
            for (auto const& field : rt::recordTypeOf<PutCaseRequest>().fields())
                keys.push_back(field.name);
            return keys;
        }
    };

    TEST_F(SubmissionCallersTest, anUntouchedListingSendsEveryKeyWithNullsAndItsInitialFlags)
    {
        answer("PutCase", "true");
        auto submit = std::make_shared<PutCase>();
        ASSERT_EQ(loadOnce(submit, std::make_shared<PutCaseRequest>()), Strings { "SERVER_RESULT" });
        rt::ValueObject const body = sentBody();
        // The fixed count backs up the next comparison. If a field disappeared from the record,
        // body and wireKeys() would shrink together and still match; 59 would not.
        ASSERT_EQ(body.size(), 59u);
        EXPECT_EQ(body.keys(), wireKeys());
        // Fields the user has not filled in are sent as null instead of being left out, so the key
        // count does not depend on the draft.
        for (std::string key :
            { "Age", "CaseSide", "CountBed", "Price1", "Lat", "Lon", "Mobile", "Password", "UserName" })
            EXPECT_TRUE(body.get(key).isNull()) << key;
        // These two flags start as true, unlike the ones in the next loop, so a draft nobody
        // touched already sends a mix of both.
        for (std::string key : { "CountPoint", "Point" })
            EXPECT_EQ(body.get(key), rt::Value(true)) << key;
        for (std::string key : { "Anten", "Tel", "Storage" })
            EXPECT_EQ(body.get(key), rt::Value(false)) << key;
        for (std::string key : { "IdState", "IdCity", "IdRange" })
            EXPECT_EQ(body.get(key), rt::Value(1)) << key;
        // The two ids differ in type: IdAgency starts as the number 0, IdUsers as the text "0". A
        // change of either type would alter the JSON.
        EXPECT_EQ(body.get("IdAgency"), rt::Value(0));
        EXPECT_EQ(body.get("IdUsers"), rt::Value("0"));
        // Pic starts as a list with one entry, not as null. asList() is read only after isList()
        // has been confirmed.
        ASSERT_TRUE(body.get("Pic").isList());
        EXPECT_EQ(body.get("Pic").asList(), rt::ValueList { rt::Value("") });
    }

    TEST_F(SubmissionCallersTest, aFullListingWithThreePhotosIsSentAsItsJsonAndNeverCached)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        draft->Age = "۱۰";
        // Mixes Persian text with double quotes, so the body has to survive both encoding and JSON
        // escaping to compare equal below.
        draft->Comment = "نورگیر، \"دنج\" و آرام";
        draft->Confine = "ونک";
        draft->Family = "رضایی";
        draft->Floor = "3";
        draft->Unit = "12";
        draft->Mobile = "09121234567";
        draft->EmailAddress = "user@example.com";
        draft->TelUser = "02188776655";
        draft->IdUsers = "advisor7";
        draft->CountBed = 2;
        draft->CountFloor = 5;
        draft->CountUnit = 10;
        draft->Metraj = 120.5;
        // A deliberate zero has to stay apart from a field left unset: this one must arrive as 0,
        // where an untouched one arrives as null.
        draft->Masahat = 0;
        draft->Price1 = 1'500'000'000;
        draft->Price2 = 25'000'000;
        draft->CaseSide = 1;
        draft->Garmayesh = 2;
        draft->Sarmayesh = 3;
        draft->KindCabinet = 4;
        draft->KindKitchen = 5;
        draft->KindRoof = 6;
        draft->Nama = 7;
        draft->Windows = 8;
        draft->kindService = 9;
        draft->Lat = 35.7575;
        draft->Lon = 51.41;
        draft->IdAgency = 4;
        draft->IdCity = 8;
        draft->IdKindCase = 2;
        draft->IdKindRequest = 3;
        draft->IdRange = 14;
        draft->IdState = 8;
        // Sets twenty flags through pointers to the fields. With CountPoint turned off afterwards,
        // flags are moved in both directions from their initial state: Tel goes from false to
        // true, CountPoint from true to false.
        for (bool* flag : { &draft->Anten, &draft->Camera, &draft->Door, &draft->Elevator, &draft->Fire,
                 &draft->Furned, &draft->Gas, &draft->IPhone, &draft->Loby, &draft->Negahban, &draft->Parking,
                 &draft->Pasio, &draft->Pele, &draft->Pool, &draft->Shomineh, &draft->Shooting, &draft->Sona,
                 &draft->Storage, &draft->Takhlie, &draft->Tel })
            *flag = true;
        draft->CountPoint = false;
        // The strings hold slashes, a plus and equals signs, characters that JSON or form encoding
        // might rewrite on the way.
        std::vector<std::string> const photos { "/9j/4AAQSkZJRgABAQ==", "/9j/4BBB+/==", "/9j/4CCC" };
        draft->Pic = { rt::Value(photos[0]), rt::Value(photos[1]), rt::Value(photos[2]) };

        answer("PutCase", wrapped(R"({"IdCase":321})"));
        auto submit = std::make_shared<PutCase>();
        ASSERT_EQ(loadOnce(submit, draft), Strings { "SERVER_RESULT" });
        EXPECT_EQ(m_server.requests().back().path, "/Service.svc/PutCase");
        rt::ValueObject const body = sentBody();
        ASSERT_EQ(body.size(), 59u);
        EXPECT_EQ(body.keys(), wireKeys());
        EXPECT_EQ(body.get("Comment"), rt::Value("نورگیر، \"دنج\" و آرام"));
        EXPECT_EQ(body.get("Mobile"), rt::Value("09121234567"));
        EXPECT_EQ(body.get("IdUsers"), rt::Value("advisor7"));
        // A fraction, a zero and a price of 1.5 billion are compared as numbers; had they been
        // sent as texts, these comparisons would fail.
        EXPECT_EQ(body.get("Metraj"), rt::Value(120.5));
        EXPECT_EQ(body.get("Masahat"), rt::Value(0));
        EXPECT_EQ(body.get("Price1"), rt::Value(1'500'000'000));
        EXPECT_EQ(body.get("Lat"), rt::Value(35.7575));
        EXPECT_EQ(body.get("IdKindRequest"), rt::Value(3));
        EXPECT_EQ(body.get("Tel"), rt::Value(true));
        EXPECT_EQ(body.get("CountPoint"), rt::Value(false));
        // The draft never sets the two account fields, so filling in everything else must not
        // bring them into the body.
        EXPECT_TRUE(body.get("Password").isNull());
        EXPECT_TRUE(body.get("UserName").isNull());
        ASSERT_TRUE(body.get("Pic").isList());
        auto const& pic = body.get("Pic").asList();
        ASSERT_EQ(pic.size(), 3u);
        // Order counts: photo i of the draft has to be entry i of the list.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(pic[i], rt::Value(photos[i]));
        EXPECT_EQ(submit->pureData(), wrapped(R"({"IdCase":321})"));
        // The reply was a success, yet looking it up by the caller's own parameters finds nothing
        // in the saver.
        EXPECT_FALSE(RestServiceSaver::load("PutCase", submit->myParams()));

        // No photos: an empty list, not the initial one.
        draft->Pic.clear();
        // The same caller is loaded a second time with the changed draft, so the body has to be
        // built anew from the draft on each load.
        ASSERT_EQ(loadOnce(submit, draft), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(sentBody().get("Pic").asList().empty());

        // A bare false is a server error, and a lost connection replays nothing.
        answer("PutCase", "false");
        EXPECT_EQ(loadOnce(submit, draft), Strings { "SERVER_ERROR" });
        // The server is now unreachable, and the draft is the same one that succeeded a moment
        // ago. A stored answer for it would show up as SERVER_RESULT.
        RestZorvService::setUp(closedServiceURL());
        EXPECT_EQ(loadOnce(std::make_shared<PutCase>(), draft), Strings { "CONNECTION_ERROR -1" });
    }

    TEST_F(SubmissionCallersTest, theAccountIsAcceptedOnlyByABareTrueOrATrueRecord)
    {
        struct Case {
            std::string reply;
            Strings outcome;
            bool isAccepted;
        };
        // The table separates a successful reply from an accepted account. A record holding false
        // and a quoted empty list both give SERVER_RESULT but no acceptance, while a bare false is
        // already a SERVER_ERROR. An empty outcome list means that row's event is left open.
        for (auto const& [reply, outcome, isAccepted] : std::vector<Case> {
                 { "true", { "SERVER_RESULT" }, true },
                 { "TRUE", { "SERVER_RESULT" }, true },
                 { wrapped(R"([{"bool":true}])"), { "SERVER_RESULT" }, true },
                 { wrapped(R"([{"bool":false}])"), { "SERVER_RESULT" }, false },
                 { "\"true\"", {}, false },
                 { "\"[]\"", { "SERVER_RESULT" }, false },
                 { "false", { "SERVER_ERROR" }, false },
             }) {
            SCOPED_TRACE(reply);
            answer("GetUserPass", reply);
            auto check = std::make_shared<GetUserPass>();
            OutcomeLog log;
            log.listen(*check);
            check->load(GetUserPassRequest::of("advisor7", "رمز-good1"));
            ASSERT_TRUE(waitFor(log, 1));
            // A quoted true may bind or not; it is never an account.
            if (!outcome.empty()) {
                EXPECT_EQ(log.entries, outcome);
            }
            // isAccepted() is asked only after a lone SERVER_RESULT, because && stops otherwise.
            // For the record with false, isResult is true and isAccepted() false, which gives the
            // expected false; for a bare false, isResult alone decides.
            bool const isResult = log.entries == Strings { "SERVER_RESULT" };
            EXPECT_EQ(isResult && check->isAccepted(), isAccepted);
            // Nothing is saved, whether the account was accepted or not, so a later check cannot
            // be answered from an old one.
            EXPECT_FALSE(RestServiceSaver::load("GetUserPass", check->myParams()));
        }
    }

    TEST_F(SubmissionCallersTest, theCheckSendsTheNameAndTheBase64OfEachPassword)
    {
        // The third password has 58 characters, long enough for its Base64 to run past one line of
        // 76; the body must still hold exactly what Base64::Encode returns.
        for (auto const& [password, reply, isAccepted] :
            std::vector<std::tuple<std::string, std::string, bool>> {
                { "good-password", "true", true },
                { "bad", "false", false },
                { std::string(58, 'p'), "true", true },
            }) {
            SCOPED_TRACE(password);
            answer("GetUserPass", reply);
            auto check = std::make_shared<GetUserPass>();
            OutcomeLog log;
            log.listen(*check);
            check->load(GetUserPassRequest::of("advisor7", password));
            ASSERT_TRUE(waitFor(log, 1));
            // Read before the outcome is judged, because the request has to be right for a refused
            // account as well.
            rt::ValueObject const body = sentBody();
            EXPECT_EQ(body.keys(), (std::vector<std::string> { "Password", "UserName" }));
            EXPECT_EQ(body.get("UserName"), rt::Value("advisor7"));
            EXPECT_EQ(body.get("Password"), rt::Value(Base64::Encode(password)));
            EXPECT_EQ(log.entries.front() == "SERVER_RESULT" && check->isAccepted(), isAccepted);
        }
        // 58 bytes make 20 groups of three, the last one padded, so 80 characters. One newline
        // after the first 76 brings the length to 81 and sits at index 76.
        std::string const long64 = Base64::Encode(std::string(58, 'p'));
        EXPECT_EQ(long64.size(), 81u);
        EXPECT_EQ(long64[76], '\n');
        EXPECT_EQ(GetUserPassRequest::of("a", "")->Password, "");
        // A missing password gives the same field value as an empty one, so callers need not tell
        // the two apart.
        EXPECT_EQ(GetUserPassRequest::of("a", std::nullopt)->Password, "");
        // Three bytes fill one group exactly: four characters and no padding.
        EXPECT_EQ(GetUserPassRequest::of("a", "abc")->Password, "YWJj");
    }

    TEST_F(SubmissionCallersTest, passwordsAreKeptFromPlainHttpOffThisMachine)
    {
        // A plain HTTP address whose host is not this machine. The callers below are made after
        // the change and load against it.
        RestZorvService::setUp("http://listing.example/Service.svc/");
        auto check = std::make_shared<GetUserPass>();
        OutcomeLog log;
        log.listen(*check);
        // Drops what the bus has recorded so far, so that the comparison below sees the refusal
        // alone.
        m_bus.entries.clear();
        rt::TraceCapture capture;
        check->load(GetUserPassRequest::of("advisor7", "secret"));
        std::string const refused = "SERVER_ERROR " + std::to_string(ErrorEnum::InsecureConnection);
        // Checked straight after load with no loop run: the refusal is raised inside load, on the
        // caller and on the bus alike, and carries the error code after the event name.
        EXPECT_EQ(log.entries, Strings { refused });
        EXPECT_EQ(m_bus.entries, Strings { refused });
        EXPECT_TRUE(capture.contains("https"));

        auto submit = std::make_shared<PutCase>();
        OutcomeLog submitLog;
        submitLog.listen(*submit);
        auto draft = std::make_shared<PutCaseRequest>();
        // Sets one of the two account fields that the other drafts in this file leave null, so
        // this submission carries a password too.
        draft->Password = "secret";
        submit->load(draft);
        EXPECT_EQ(submitLog.entries, Strings { refused });
        EXPECT_EQ(m_server.requestCount(), 0u);

        for (auto const& [url, canCarry] : std::vector<std::pair<std::string, bool>> {
                 { "https://listing.example/Service.svc/PutCase", true },
                 { "http://127.0.0.1:81/Service.svc/PutCase", true },
                 { "http://localhost/Service.svc/PutCase", true },
                 { "http://listing.example/Service.svc/PutCase", false },
                 { "http://127.0.0.1.listing.example/Service.svc/PutCase", false },
                 { "ftp://127.0.0.1/Service.svc/PutCase", false },
             })
            EXPECT_EQ(SecretTransport::canCarry(url), canCarry) << url;
    }

    TEST_F(SubmissionCallersTest, neitherBodyNorPasswordReachesTheTrace)
    {
        // Turns on the switch for showing results, so the trace is tested at its more talkative
        // setting.
        RestZorvService::debug_show_results = true;
        rt::TraceCapture capture;
        answer("PutCase", "true");
        answer("GetUserPass", "true");
        auto draft = std::make_shared<PutCaseRequest>();
        draft->Mobile = "09127654321";
        draft->EmailAddress = "someone@example.com";
        draft->Lat = 35.123456;
        loadOnce(std::make_shared<PutCase>(), draft);
        loadOnce(std::make_shared<GetUserPass>(), GetUserPassRequest::of("advisor7", "hunter22"));
        // The switch is static and would stay on for the tests that follow.
        RestZorvService::debug_show_results = false;
        // Proves that the capture received something. With an empty trace the absence checks below
        // would pass without testing anything.
        EXPECT_TRUE(capture.contains("PutCase"));
        // The password is searched for both as typed and as its Base64, since the encoded form can
        // be turned back. For the address, the part before the @ is enough to catch a partial
        // print.
        for (std::string const& secret :
            Strings { "09127654321", "someone", "35.123456", "hunter22", Base64::Encode("hunter22") })
            EXPECT_FALSE(capture.contains(secret)) << secret;
    }

}

}
