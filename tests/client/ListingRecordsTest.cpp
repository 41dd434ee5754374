/*
 * Checks how JSON answers of the listing endpoints turn into record fields, and how StaticVar
 * passes records between callers. Apart from the clone test, the path is the same: an answer is
 * scripted on the fixture, a caller loads, the log receives one entry, and the caller's data is
 * read. The answer has to be scripted before the load, and data is ready only after the log entry.
 * StaticVar is shared by the whole run, so tests that read it depend on the fixture starting a
 * fresh run.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/client/webservice/restServices/GetNearestGPS.h"

#include "platform/core/Number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app::test {

namespace {

    class ListingRecordsTest : public ClientFixture {
    protected:
        // Hands back the caller only once its load has reported, so tests can read its data
        // without waiting again. The wait is checked with EXPECT because ASSERT expands to a bare
        // return, which does not compile in a function that returns a value; a load that never
        // reports therefore still returns a caller.
        template <typename Caller, typename Request>
        std::shared_ptr<Caller> loaded(
            std::string const& endpoint, std::string const& json, CallerOptions options = {})
        {
            answer(endpoint, wrapped(json));
            OutcomeLog log;
            auto caller = std::make_shared<Caller>(options);
            log.listen(*caller);
            caller->load(std::make_shared<Request>());
            EXPECT_TRUE(waitFor(log, 1));
            return caller;
        }
    };

    TEST_F(ListingRecordsTest, missingSearchKeysKeepTheirInitialValues)
    {
        // 4500000000 is above 4294967295, the largest unsigned 32-bit value, so the price would be
        // damaged by any 32-bit integer on its way.
        auto search = loaded<GetListFileContent, GetListFileContentRequest>(
            "GetListFileContent", R"([{"IdCase":12,"Price1":4500000000,"Parking":"true","Extra":1}])");
        ASSERT_EQ(search->data->size(), 1u);
        auto const& hit = *search->data->front();
        EXPECT_EQ(hit.IdCase, 12);
        EXPECT_EQ(hit.Price1, 4500000000.0);
        EXPECT_FALSE(hit.Picture1);
        EXPECT_EQ(hit.Floor, 0);
        // An absent key has three outcomes here: the picture stays unset, the floor stays 0 and
        // the area stays NaN. NaN is unequal even to itself, so EXPECT_EQ could not test it.
        EXPECT_TRUE(std::isnan(hit.Metraj));
        EXPECT_EQ(hit.Parking, "true");
    }

    TEST_F(ListingRecordsTest, detailsReportTheSelectedListingsCode)
    {
        // The selection is stored before the load because the details take their code from it: the
        // answer says 999, yet IdCase() gives 501.
        StaticVar::contentInformation() = std::make_shared<GetListFileContentResult>();
        StaticVar::contentInformation()->IdCase = 501;
        auto details = loaded<GetFileInformation, GetFileInformationRequest>(
            "GetFileInformation", R"([{"IdCase":999,"NameCity":"تهران","Lat":35.7,"IdKindRequest":3}])");
        ASSERT_EQ(details->data->size(), 1u);
        EXPECT_EQ(details->data->front()->IdCase(), 501);
        EXPECT_EQ(details->data->front()->NameCity, "تهران");
        EXPECT_EQ(details->data->front()->Lat, 35.7);
        // Pins the number of described fields, so adding or removing one in the details record
        // means changing this count as well.
        EXPECT_EQ(rt::recordTypeOf<GetFileInformationResult>().fields().size(), 64u);
    }

    TEST_F(ListingRecordsTest, nearMePositionsSentAsNumbersAreKeptAsTheirText)
    {
        // The first row sends its values as JSON numbers and the second as strings, and both must
        // end as text: 7 becomes "7", and 35.6892 must become text that parses back to the very
        // same number.
        auto near = loaded<GetNearestGPS, GetNearestGPSRequest>("GetNearestGPS",
            R"([{"IdCase":7,"ValueNear":0.25,"Lat":35.6892,"Lon":51.389},{"IdCase":"8","Lat":"35.1","Lon":"51.2"}])");
        ASSERT_EQ(near->data->size(), 2u);
        auto const& first = *near->data->front();
        EXPECT_EQ(first.IdCase, "7");
        EXPECT_EQ(first.Lat, "35.6892");
        EXPECT_EQ(rt::toNumber(*first.Lat), 35.6892);
        EXPECT_EQ(rt::toNumber(*first.Lon), 51.389);
        EXPECT_EQ(near->data->back()->Lat, "35.1");
    }

    TEST_F(ListingRecordsTest, nearMeByPostSendsTheRecordAsJson)
    {
        answer("GetNearestGPS", "\"[]\"");
        OutcomeLog log;
        auto near = std::make_shared<GetNearestGPS>(
            CallerOptions { .offlineDataIsOK = false, .useGetMethod = false });
        log.listen(*near);
        auto request = std::make_shared<GetNearestGPSRequest>();
        request->a1 = 35.5;
        request->a2 = 51.25;
        near->load(request);
        ASSERT_TRUE(waitFor(log, 1));
        // The body holds just the two fields that were set, in order. 35.5 and 51.25 are exact in
        // binary, so their text cannot vary by rounding.
        EXPECT_EQ(m_server.requests().back().body, R"({"a1":35.5,"a2":51.25})");
    }

    TEST_F(ListingRecordsTest, theHandOverLivesForTheRunAndHoldsTheSearchListItself)
    {
        EXPECT_TRUE(StaticVar::GetListFileContentStaic()->empty());
        EXPECT_FALSE(StaticVar::contentInformation());
        EXPECT_FALSE(StaticVar::newsPageData());
        auto search = loaded<GetListFileContent, GetListFileContentRequest>(
            "GetListFileContent", R"([{"IdCase":1},{"IdCase":2}])");
        // Shares the pointer, not the rows. After the second load the hand-over shows one row with
        // code 3; if the caller built a new list for each answer, the old two rows would still be
        // here.
        StaticVar::GetListFileContentStaic() = search->data;
        answer("GetListFileContent", wrapped(R"([{"IdCase":3}])"));
        OutcomeLog log;
        log.listen(*search);
        search->load(std::make_shared<GetListFileContentRequest>());
        ASSERT_TRUE(waitFor(log, 1));
        ASSERT_EQ(StaticVar::GetListFileContentStaic()->size(), 1u) << "the very list the search refills";
        EXPECT_EQ(StaticVar::GetListFileContentStaic()->front()->IdCase, 3);
        restart();
        EXPECT_TRUE(StaticVar::GetListFileContentStaic()->empty()) << "a new run starts empty";
    }

    TEST_F(ListingRecordsTest, aSummaryCloneCopiesAllTenFields)
    {
        GetListFileContentResult original;
        original.IdCase = 1;
        original.Picture1 = "http://127.0.0.1/p.jpg";
        original.Metraj = 120;
        original.Price1 = 10;
        original.Price2 = 20;
        original.Floor = 3;
        original.CountBed = 2;
        original.Parking = "true";
        original.Elevator = "false";
        original.Storage = "TRUE";
        auto copy = original.clone();
        // The ten values all differ, so a field that is dropped or copied into its neighbour
        // changes the text. "TRUE" also shows that the copy keeps the letter case.
        EXPECT_EQ(JSONParser::stringify(rt::Value(std::static_pointer_cast<rt::Object>(copy))),
            R"({"IdCase":1,"Picture1":"http://127.0.0.1/p.jpg","Metraj":120,"Price1":10,"Price2":20,"Floor":3,"CountBed":2,"Parking":"true","Elevator":"false","Storage":"TRUE"})");
    }

}

}
