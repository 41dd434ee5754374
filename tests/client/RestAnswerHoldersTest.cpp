/*
 * Covers the holders that receive an answer, as records or as raw bytes, and the stores that keep
 * answers across runs. Answers reach a holder either through a caller or directly through
 * RestFullJSONParser, whose static parse throws on bad text while its constructor records the
 * error. The tests across runs write, restart the app and read again, so what they see afterwards
 * has to come from saved data.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RequestedData.h"
#include "src/client/restZorvService/RestFullJSONParser.h"
#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetCabinetResult.h"

#include "platform/core/JsonError.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;

    // A caller of raw bytes, as no endpoint of the app makes one.
    class BytesCaller final : public RestZorvServiceCaller {
    public:
        // The holder passed here is what makes the cast in bytes() valid; the two must be changed
        // together. bytes() returns a reference into that holder.
        explicit BytesCaller(CallerOptions options)
            : RestZorvServiceCaller("GetPicture", std::make_shared<RequestedBytes>(), options)
        {
        }
        void load() { loadParam(); }
        rt::Bytes const& bytes() const { return *static_cast<RequestedBytes&>(*requestedData).bytes; }
    };

    // The length is given because the text contains a zero byte: without it the string would end
    // after two bytes. The quotes, the tag, the backslash and the bytes that are not valid UTF-8
    // would not survive being handled as text.
    std::string const oddBytes = std::string("\"\xFF\x00\xD8<br>\\\"", 9) + "\xDB\xB1";

    class RestAnswerHoldersTest : public ClientFixture {
    protected:
        Strings loadBytes(CallerOptions options, rt::Bytes& bytes)
        {
            OutcomeLog log;
            auto caller = std::make_shared<BytesCaller>(options);
            log.listen(*caller);
            caller->load();
            waitFor(log, 1);
            // Copies the bytes out, since the caller and its holder may end with this function. A
            // timeout is not checked here; it shows up as a missing entry in the returned log.
            bytes = caller->bytes();
            return log.entries;
        }
    };

    TEST_F(RestAnswerHoldersTest, aHolderOfBytesTakesTheAnswerUntouchedAndFromTheCacheAgain)
    {
        rt::Bytes const expected(oddBytes.begin(), oddBytes.end());
        answer("GetPicture", oddBytes);
        rt::Bytes bytes;
        EXPECT_EQ(loadBytes({}, bytes), Strings { "SERVER_RESULT" });
        EXPECT_EQ(bytes, expected);
        // The restart has to wait until the queue is empty, or the copy might not yet be in the
        // database.
        ASSERT_TRUE(runUntil([] { return SavedDatas2::pendingWrites() == 0; }));

        // The next run, offline: the saved copy comes back byte for byte from the database.
        restartApp();
        // The route now offers different content and drops the delivery, so the expected bytes can
        // only come from the saved copy. The caller still reports it as SERVER_RESULT.
        m_server.route("/Service.svc/GetPicture",
            { .status = 200, .body = "0123456789", .delivery = rt::test::Delivery::Drop });
        bytes.clear();
        EXPECT_EQ(loadBytes({}, bytes), Strings { "SERVER_RESULT" });
        EXPECT_EQ(bytes, expected);
    }

    TEST_F(RestAnswerHoldersTest, theParserBindsTextOrBytesAndRecordsWhatFailed)
    {
        auto list = std::make_shared<RequestedList<GetCabinetResult>>();
        RestFullJSONParser::parse(R"([{"fID":1,"CabinetName":"ام دی اف"}])", *list);
        ASSERT_EQ(list->items->size(), 1u);
        EXPECT_EQ((*list->items)[0]->CabinetName, "ام دی اف");
        // The static parse throws before it touches the list, so the one earlier record is still
        // there.
        EXPECT_THROW(RestFullJSONParser::parse("[{", *list), rt::JsonError);
        EXPECT_EQ(list->items->size(), 1u) << "a failed parse leaves the holder alone";

        // Binding replaces the contents instead of adding to them: two records afterwards, not
        // three.
        RestFullJSONParser bound(rt::Value(R"([{"fID":2},{"fID":3}])"), *list);
        EXPECT_EQ(bound.error, ErrorEnum::noError);
        EXPECT_EQ(bound.exceptionType, "");
        EXPECT_EQ(list->items->size(), 2u);

        // Unlike the static parse, the constructor lets no exception out. It keeps the error code
        // and the exception's type, and the holder ends up empty.
        RestFullJSONParser malformed(rt::Value("not json"), *list);
        EXPECT_EQ(malformed.error, ErrorEnum::JsonParsProblem);
        EXPECT_NE(malformed.exceptionType.find("JsonError"), std::string::npos);
        EXPECT_TRUE(list->items->empty()) << "emptied first";

        rt::Bytes const picture { 0xFF, 0xD8, 0x00, 0x22 };
        // Bytes cannot fill a list of records and get an error code of their own, while the holder
        // of bytes below accepts both bytes and text.
        RestFullJSONParser intoRecords(rt::Value(picture), *list);
        EXPECT_EQ(intoRecords.error, ErrorEnum::BinaryError);

        RequestedBytes bytes;
        RestFullJSONParser copied(rt::Value(picture), bytes);
        EXPECT_EQ(copied.error, ErrorEnum::noError);
        EXPECT_EQ(*bytes.bytes, picture);
        RestFullJSONParser fromText(rt::Value("ab"), bytes);
        EXPECT_EQ(*bytes.bytes, (rt::Bytes { 'a', 'b' }));
    }

    TEST_F(RestAnswerHoldersTest, theFullCashStoreKeepsOneTextPerIdAcrossRuns)
    {
        EXPECT_EQ(RestZorvService::fullCash("GetState"), "");
        RestZorvService::setFullCash("GetState", "[\"تهران\"]");
        RestZorvService::setFullCash("GetCity", "x");
        // An empty text overwrites the earlier "x". After the restart it reads the same as an id
        // that was never stored, so callers cannot tell the two apart.
        RestZorvService::setFullCash("GetCity", "");
        restartApp();
        EXPECT_EQ(RestZorvService::fullCash("GetState"), "[\"تهران\"]");
        EXPECT_EQ(RestZorvService::fullCash("GetCity"), "");
        EXPECT_EQ(RestZorvService::fullCash("other"), "");
    }

}

}
