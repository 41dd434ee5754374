/*
 * Checks the callers that fetch lists of choices and turn them into buttons. One shared routine
 * scripts an answer from a table entry, loads the caller, and compares the request path, the
 * buttons and the title, then repeats the load with an empty list. Two further tests cover what
 * that routine cannot: the extra entry that property kinds put at the front of their data, and the
 * saved copies of city answers, kept apart by request parameters.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/client/webservice/restServices/GetCaseSide.h"
#include "src/client/webservice/restServices/GetCity.h"
#include "src/client/webservice/restServices/GetDataRequestCase.h"
#include "src/client/webservice/restServices/GetDataRequestKind.h"
#include "src/client/webservice/restServices/GetKitchen.h"
#include "src/client/webservice/restServices/GetNama.h"
#include "src/client/webservice/restServices/GetRange.h"
#include "src/client/webservice/restServices/GetRoof.h"
#include "src/client/webservice/restServices/GetService.h"
#include "src/client/webservice/restServices/GetState.h"
#include "src/client/webservice/restServices/GetSystemG.h"
#include "src/client/webservice/restServices/GetSystemS.h"
#include "src/client/webservice/restServices/GetWindows.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    // What differs from one lookup to the next. The path serves both as the endpoint to script and
    // as the end of the expected URL; the two keys are the JSON names under which that endpoint
    // sends its id and its label.
    struct Lookup {
        std::string path;
        std::string idKey;
        std::string nameKey;
        std::string title;
    };

    class LookupCallersTest : public ClientFixture {
    protected:
        // Loads the caller against an answer of two entries and checks its buttons and title.
        template <typename Caller, typename... Request>
        void checkLookup(Lookup const& lookup, std::shared_ptr<Request>... request)
        {
            // All lookups share the lines below, so the trace is what tells which endpoint a
            // failure belongs to. A failed ASSERT leaves only this function, and the test goes on
            // to the next lookup.
            SCOPED_TRACE(lookup.path);
            // For GetState the first entry reads {"IdState":7,"NameState":"اول","IdArea":99}. The
            // IdArea values differ from the ids, so a button that took its id from the wrong key
            // would show 99 or 98.
            std::string const entries = "[{\"" + lookup.idKey + "\":7,\"" + lookup.nameKey
                + "\":\"اول\",\"IdArea\":99},{\"" + lookup.idKey + "\":9,\"" + lookup.nameKey
                + "\":\"دوم\",\"IdArea\":98}]";
            answer(lookup.path, wrapped(entries));
            OutcomeLog log;
            auto caller = std::make_shared<Caller>(CallerOptions { .offlineDataIsOK = false });
            log.listen(*caller);
            // The pack is empty for lookups without parameters, which makes this a plain load().
            // Otherwise the shared pointer is copied, so the same request can be sent again
            // further down.
            caller->load(request...);
            ASSERT_TRUE(waitFor(log, 1));
            EXPECT_EQ(m_server.requests().back().path, "/Service.svc/" + lookup.path);
            auto const buttons = caller->buttonArray();
            // Must stop here on a wrong count, since the next lines index the first two buttons.
            ASSERT_EQ(buttons.size(), 2u);
            EXPECT_EQ(buttons[0]->title, "اول");
            EXPECT_EQ(buttons[0]->id, rt::Value(7));
            EXPECT_EQ(buttons[1]->id, rt::Value(9));
            for (auto const& button : buttons) {
                EXPECT_EQ(button->buttonFrame, 2u);
                EXPECT_TRUE(button->selectable);
                EXPECT_FALSE(button->singleLine);
                EXPECT_TRUE(button->ignoreButtonFrameOnLining);
                EXPECT_EQ(button->buttonImage, "");
            }
            EXPECT_EQ(Caller::title(), lookup.title);

            // The second answer has no entries, and the buttons of the first must be gone. The log
            // keeps its earlier entry, so the wait is for two.
            answer(lookup.path, "\"[]\"");
            caller->load(request...);
            ASSERT_TRUE(waitFor(log, 2));
            EXPECT_TRUE(caller->buttonArray().empty());
        }
    };

    TEST_F(LookupCallersTest, everyLookupBuildsItsButtonsAndTitle)
    {
        checkLookup<GetDataRequestKind>(
            { "GetDataRequestKind", "IdKindRequest", "NameKindRequest", "نوع معامله" });
        // Property kinds add an entry of their own to the data, yet exactly two buttons are
        // expected here as for the others.
        checkLookup<GetDataRequestCase>({ "GetDataRequestCase", "IdKindCase", "NameKindCase", "نوع ملک" });
        checkLookup<GetState>({ "GetState", "IdState", "NameState", "نام استان" });
        // Cities and districts are loaded with a request object; its type is deduced from the
        // argument, while the caller type has to be named.
        checkLookup<GetCity>(
            { "GetCity", "IdCity", "NameCity", "فهرست شهر ها" }, std::make_shared<GetCityRequest>());
        checkLookup<GetRange>(
            { "GetRange", "IdRange", "NameRange", "فهرست محدوده" }, std::make_shared<GetRangeRequest>());
        // From here on the id key is always fID, but the label key still varies: GetCaseSide uses
        // plain "Name", for example.
        checkLookup<GetCabinet>({ "GetCabinet", "fID", "CabinetName", "نوع کابینت" });
        checkLookup<GetRoof>({ "GetRoof", "fID", "NameRoof", "نوع کف" });
        checkLookup<GetSystemS>({ "GetSystemS", "fID", "SystemSName", "سرمایش" });
        checkLookup<GetSystemG>({ "GetSystemG", "fID", "SystemGName", "گرمایش" });
        checkLookup<GetWindows>({ "GetWindows", "fID", "WindowsName", "نوع پنجره" });
        checkLookup<GetService>({ "GetService", "fID", "ServiceName", "سرویس بهداشتی" });
        checkLookup<GetCaseSide>({ "GetCaseSide", "fID", "Name", "سمت واحد" });
        checkLookup<GetKitchen>({ "GetKitchen", "fID", "KitchenName", "نوع آشپزخانه" });
        checkLookup<GetNama>({ "GetNama", "fID", "NamaName", "نوع نما" });
    }

    TEST_F(LookupCallersTest, propertyKindsGetTheAllKindsEntryOnceAndNeverAsAButton)
    {
        // The service sends a -1 entry of its own, under another name, to show that it neither
        // replaces the added entry nor becomes a button.
        answer("GetDataRequestCase",
            wrapped(
                R"([{"IdKindCase":2,"NameKindCase":"آپارتمان"},{"IdKindCase":-1,"NameKindCase":"از سرویس"}])"));
        OutcomeLog log;
        auto caller = std::make_shared<GetDataRequestCase>(CallerOptions { .offlineDataIsOK = false });
        log.listen(*caller);
        caller->load();
        ASSERT_TRUE(waitFor(log, 1));
        // Reading twice proves that the extra entry is not added on each read: the count stays at
        // three, the two rows of the answer plus the added one in front.
        for (int read = 0; read < 2; ++read) {
            auto const kinds = caller->data();
            ASSERT_EQ(kinds.size(), 3u);
            EXPECT_EQ(kinds[0]->IdKindCase, -1);
            EXPECT_EQ(kinds[0]->NameKindCase, "همه موارد");
            EXPECT_EQ(kinds[1]->IdKindCase, 2);
        }
        // Clears just the returned copy; the caller's own list must be untouched.
        caller->data().clear();
        EXPECT_EQ(caller->data().size(), 3u) << "a copy is handed out";
        auto const buttons = caller->buttonArray();
        // Both entries with id -1 are left out, which leaves only the button for kind 2.
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->id, rt::Value(2));

        // A reload must start again from the answer's rows. If the added entry survived from the
        // first load, the count would be four.
        caller->load();
        ASSERT_TRUE(waitFor(log, 2));
        auto const again = caller->data();
        ASSERT_EQ(again.size(), 3u);
        EXPECT_EQ(again[0]->NameKindCase, "همه موارد");
        EXPECT_EQ(again[1]->IdKindCase, 2);
    }

    TEST_F(LookupCallersTest, citiesAndDistrictsAreCachedPerParameter)
    {
        // Province 1 is answered with city 10 and province 2 with city 20, each through a new
        // caller, so the saved texts can be told apart.
        for (int province : { 1, 2 }) {
            answer("GetCity",
                wrapped("[{\"IdCity\":" + std::to_string(province * 10) + ",\"NameCity\":\"x\"}]"));
            OutcomeLog log;
            auto caller = std::make_shared<GetCity>();
            log.listen(*caller);
            auto request = std::make_shared<GetCityRequest>();
            request->a1 = province;
            caller->load(request);
            ASSERT_TRUE(waitFor(log, 1));
        }
        // The saved copy is found by endpoint together with the request's JSON. With the endpoint
        // alone as key, the second province would have overwritten the first and both reads would
        // give city 20.
        EXPECT_EQ(
            RestServiceSaver::load("GetCity", R"({"a1":1})"), wrapped(R"([{"IdCity":10,"NameCity":"x"}])"));
        EXPECT_EQ(
            RestServiceSaver::load("GetCity", R"({"a1":2})"), wrapped(R"([{"IdCity":20,"NameCity":"x"}])"));
    }

}

}
