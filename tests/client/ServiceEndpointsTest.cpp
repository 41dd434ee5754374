/*
 * Loads the client's REST callers against a listing service running in the same process and checks
 * that real answers end up in the callers' records. The suite owns one service and the folder of
 * its database, and both are shared by the tests through static members. The constructor resets
 * the service's fault switches and points RestZorvService at its address, so a test sets a fault
 * only after that. The first test sends endpoints through expectBinds, which waits for an outcome
 * and then applies a per-endpoint check. The other two make the service change or garble an answer
 * and follow the outcome events.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/client/webservice/restServices/GetCaseSide.h"
#include "src/client/webservice/restServices/GetCity.h"
#include "src/client/webservice/restServices/GetDataRequestCase.h"
#include "src/client/webservice/restServices/GetDataRequestKind.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/client/webservice/restServices/GetKitchen.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/client/webservice/restServices/GetNama.h"
#include "src/client/webservice/restServices/GetNearestGPS.h"
#include "src/client/webservice/restServices/GetRange.h"
#include "src/client/webservice/restServices/GetRoof.h"
#include "src/client/webservice/restServices/GetService.h"
#include "src/client/webservice/restServices/GetState.h"
#include "src/client/webservice/restServices/GetSystemG.h"
#include "src/client/webservice/restServices/GetSystemS.h"
#include "src/client/webservice/restServices/GetWindows.h"

#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/ListingService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;

    // An absent text and a present but empty one both count as not given. has_value() is tested
    // first because the optional may not be read while empty.
    bool given(rt::Text const& text) { return text.has_value() && !text->empty(); }

    // The client against the sample listing service, started once on a free loopback port with
    // a fresh database; every test starts with its switches cleared.
    class ServiceEndpointsTest : public ClientFixture {
    protected:
        static void SetUpTestSuite()
        {
            // The folder is made before the service because the database path lies inside it. A
            // failed start ends the set-up here through ASSERT_TRUE with the service's own
            // message, and s_service then stays null.
            s_folder = std::make_unique<rt::test::TemporaryFolder>();
            auto started = listing::ListingService::start({ .database = *s_folder / "listings.sqlite" });
            ASSERT_TRUE(started.isOk()) << started.error();
            s_service = std::move(started.value());
        }
        static void TearDownTestSuite()
        {
            // The service goes before the folder that holds its database file, the reverse of the
            // set-up order.
            s_service.reset();
            s_folder.reset();
        }

        ServiceEndpointsTest()
        {
            // The service outlives a single test, so a fault left over from one test would
            // otherwise still shape the answers of the next.
            s_service->faults().clear();
            RestZorvService::setUp(s_service->serviceUrl());
        }

        // Loads a fresh caller once, waits for its outcome and checks what bound.
        template <typename Caller, typename Check, typename... Request>
        void expectBinds(std::string const& endpoint, Check check, std::shared_ptr<Request>... request)
        {
            // The trace puts the endpoint's name on failures raised below, which would otherwise
            // all point at these same lines.
            SCOPED_TRACE(endpoint);
            OutcomeLog log;
            auto caller = std::make_shared<Caller>(CallerOptions { .offlineDataIsOK = false });
            // The log is attached before load, so an outcome raised inside load itself is recorded
            // too.
            log.listen(*caller);
            caller->load(request...);
            // A missed wait returns from this helper alone, not from the calling test, so the
            // endpoints after it are still tried.
            ASSERT_TRUE(waitFor(log, 1));
            // The whole list is compared, so an error logged beside the result fails as well, not
            // just a missing result.
            EXPECT_EQ(log.entries, Strings { "SERVER_RESULT" });
            EXPECT_TRUE(check(*caller));
        }

        template <typename Caller> static bool firstIs(Caller const& caller, auto key)
        {
            // The emptiness test must stay on the left: front() on an empty list is undefined, and
            // && stops before it. An empty answer therefore fails the check instead of crashing
            // the run.
            return !caller.data->empty() && key(*caller.data->front());
        }

        static std::shared_ptr<GetListFileContentRequest> anySearch()
        {
            auto request = std::make_shared<GetListFileContentRequest>();
            // Sets eleven criteria to -1 and leaves the request's other fields at their initial
            // values. The braced list compiles only while the listed fields share one type, since
            // auto* has to deduce a single pointer type.
            for (auto* criterion : { &request->a2, &request->a3, &request->a4, &request->a5, &request->a6,
                     &request->a7, &request->a8, &request->a16, &request->a17, &request->a18, &request->a19 })
                *criterion = -1;
            return request;
        }

        static inline std::unique_ptr<rt::test::TemporaryFolder> s_folder;
        static inline std::unique_ptr<listing::ListingService> s_service;
    };

    // Endpoints run one after another, each with its own caller. The checks look at a key and
    // usually a name instead of exact values, so they hold for whatever rows the sample database
    // has, provided there is at least one.
    TEST_F(ServiceEndpointsTest, everyEndpointAnswersAndBindsOntoItsRecords)
    {
        // Metraj is tested with isnan because NaN would slip through a plain != 0 comparison: NaN
        // differs from 0, so that check would be true.
        expectBinds<GetListFileContent>(
            "GetListFileContent",
            [](auto const& c) {
                return firstIs(c, [](auto const& r) { return r.IdCase > 0 && !std::isnan(r.Metraj); });
            },
            anySearch());
        auto details = std::make_shared<GetFileInformationRequest>();
        details->a1 = 5;
        // Two parts of one answer are checked here, the record and the links kept in pageData().
        // An answer that binds the first but leaves links1 empty fails.
        expectBinds<GetFileInformation>(
            "GetFileInformation",
            [](auto const& c) {
                return firstIs(c, [](auto const& r) { return !std::isnan(r.IdKindRequest); })
                    && !c.pageData().links1.empty();
            },
            details);
        auto near = std::make_shared<GetNearestGPSRequest>();
        near->a1 = 35.6892;
        near->a2 = 51.389;
        // IdCase is an optional text in this record, while the record of GetListFileContent holds
        // it as a number. That is why given() is used here and > 0 there.
        expectBinds<GetNearestGPS>(
            "GetNearestGPS",
            [](auto const& c) {
                return firstIs(c, [](auto const& r) { return given(r.IdCase) && given(r.Lat); });
            },
            near);

        // Without a request the parameter pack is empty, and expectBinds calls load() with no
        // arguments.
        expectBinds<GetDataRequestKind>("GetDataRequestKind", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.IdKindRequest != 0 && given(r.NameKindRequest); });
        });
        // This caller hands out its list through a data() method, so firstIs, which reads a data
        // member, does not fit. The check reads the second entry, and the size test has to precede
        // kinds[1]; a list of one entry fails.
        expectBinds<GetDataRequestCase>("GetDataRequestCase", [](auto& c) {
            auto kinds = c.data();
            return kinds.size() > 1 && kinds[1]->IdKindCase > 0 && given(kinds[1]->NameKindCase);
        });
        expectBinds<GetState>("GetState", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.IdState != 0 && given(r.NameState); });
        });
        auto province = std::make_shared<GetCityRequest>();
        province->a1 = 1;
        expectBinds<GetCity>(
            "GetCity",
            [](auto const& c) {
                return firstIs(c, [](auto const& r) { return r.IdCity != 0 && given(r.NameCity); });
            },
            province);
        auto city = std::make_shared<GetRangeRequest>();
        city->a1 = 1;
        expectBinds<GetRange>(
            "GetRange",
            [](auto const& c) {
                return firstIs(
                    c, [](auto const& r) { return r.IdRange != 0 && r.IdArea != 0 && given(r.NameRange); });
            },
            city);
        expectBinds<GetCabinet>("GetCabinet", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.CabinetName); });
        });
        expectBinds<GetRoof>("GetRoof", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.NameRoof); });
        });
        expectBinds<GetSystemS>("GetSystemS", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.SystemSName); });
        });
        expectBinds<GetSystemG>("GetSystemG", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.SystemGName); });
        });
        expectBinds<GetWindows>("GetWindows", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.WindowsName); });
        });
        expectBinds<GetService>("GetService", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.ServiceName); });
        });
        expectBinds<GetCaseSide>("GetCaseSide", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.Name); });
        });
        expectBinds<GetKitchen>("GetKitchen", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.KitchenName); });
        });
        expectBinds<GetNama>("GetNama", [](auto const& c) {
            return firstIs(c, [](auto const& r) { return r.fID != 0 && given(r.NamaName); });
        });
    }

    TEST_F(ServiceEndpointsTest, aChangedAnswerUpdatesAnInstantCopy)
    {
        // Change mode is set before the first load and stays on, so two loads of the same endpoint
        // can bring different answers.
        s_service->faults().set("GetCabinet", { .mode = listing::FaultMode::Change });
        OutcomeLog first;
        auto caller = std::make_shared<GetCabinet>(CallerOptions { .instantOfflineData = true });
        first.listen(*caller);
        caller->load();
        ASSERT_TRUE(waitFor(first, 1));
        ASSERT_EQ(first.entries, Strings { "SERVER_RESULT" });
        auto const before = caller->pureData();
        // The second load depends on the saved copy of the first answer. Waiting until no write is
        // pending makes sure it has been stored before it is looked for.
        ASSERT_TRUE(runUntil([] { return SavedDatas2::pendingWrites() == 0; }));

        m_loop.advance(1000);
        OutcomeLog second;
        auto again = std::make_shared<GetCabinet>(CallerOptions { .instantOfflineData = true });
        second.listen(*again);
        again->load();
        // No loop run stands between load and this check, so the first result has to be raised
        // synchronously, before the service can answer.
        EXPECT_EQ(second.entries, Strings { "SERVER_RESULT" }) << "the saved copy, inside load";
        // The log now has to reach two entries: the saved copy first, then the service's answer,
        // reported as an update because it differs.
        ASSERT_TRUE(waitFor(second, 2));
        EXPECT_EQ(second.entries, (Strings { "SERVER_RESULT", "SERVER_RESULT_UPDATE" }));
        // The caller must have replaced the saved text with the new one, and the lines below make
        // sure the new text was also bound to records.
        EXPECT_NE(again->pureData(), before);
        ASSERT_FALSE(again->data->empty());
        EXPECT_NE(again->data->front()->fID, 0);
    }

    TEST_F(ServiceEndpointsTest, aGarbageAnswerIsAServerErrorOrAConnectionErrorWithoutItsListener)
    {
        s_service->faults().set("GetState", { .mode = listing::FaultMode::Garbage });
        // The same garbage is loaded twice, with and without a SERVER_ERROR listener. With one,
        // the log reads SERVER_ERROR; without one, the failure must not vanish and arrives as
        // CONNECTION_ERROR -1.
        for (bool withServerError : { true, false }) {
            SCOPED_TRACE(withServerError);
            OutcomeLog log;
            auto caller = std::make_shared<GetState>(CallerOptions { .offlineDataIsOK = false });
            log.listen(*caller, withServerError);
            caller->load();
            ASSERT_TRUE(waitFor(log, 1));
            EXPECT_EQ(log.entries,
                withServerError ? Strings { "SERVER_ERROR" } : Strings { "CONNECTION_ERROR -1" });
            // Whichever event reports the failure, no half-read record may be left in the list.
            EXPECT_TRUE(caller->data->empty());
        }
    }

}

}
