/*
 * Tests fields that load their choices from the sample service and write the chosen id to the
 * draft. A field requests its list once it is on the stage; the first answer restores the draft's
 * value if the list holds it, and an answer after a reload selects the first entry. Changes bubble
 * to the page, where placeRegion links province, city and district. Faults set on the service
 * stall, drop or garble answers, and must be in place before showPage for the first load to meet
 * them. Waiting goes through waitAndSettle or waitFor, since answers arrive as the event loop
 * runs.
 */
#include "src/screens/components/ComboBoxSender.h"
#include "src/screens/components/ComponentManagerEvent.h"
#include "src/shell/appManager/TitleText.h"

#include "tests/screens/components/FormRun.h"
#include "tools/listing-service/Catalogue.h"

#include "platform/core/EventLoop.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    class OptionFields : public FormRun {
    protected:
        // The province, city and district fields, reloaded on changes as the submission form does.
        void placeRegion()
        {
            m_state = place<ComboBoxSender>("OptionField", "IdState", 32, 0);
            m_city = place<ComboBoxSender>("OptionField", "IdCity", 32, 120);
            m_range = place<ComboBoxSender>("OptionField", "IdRange", 32, 240);
            // Events from the three fields reach this one listener on the page and stop here. A
            // new province reloads the districts at once, and they are asked for again when the
            // city list's answer writes a new IdCity.
            m_changes = m_page->addEventListener(ComponentManagerEvent::CHANG, [this](rt::Event& event) {
                auto const& name = static_cast<ComponentManagerEvent&>(event).componentName();
                if (name == "IdState")
                    m_city->reload();
                if (name == "IdState" || name == "IdCity")
                    m_range->reload();
                event.stopPropagation();
            });
        }
        static std::string shown(ComboBoxSender const& field)
        {
            return field.title() ? field.title()->text() : std::string();
        }
        static std::string shaped(std::string_view text) { return TitleText::shaped(text); }
        static listing::City const& firstCityOf(int province)
        {
            // The province must have a city in the catalogue. Its first one in catalogue order is
            // what the field selects when a new list arrives.
            auto const cities = listing::Catalogue::cities();
            return *std::ranges::find(cities, province, &listing::City::provinceId);
        }
        static listing::District const& firstDistrictOf(int city)
        {
            auto const districts = listing::Catalogue::districts();
            return *std::ranges::find(districts, city, &listing::District::cityId);
        }
        bool regionShows(int province, int city, int district)
        {
            return waitAndSettle([&] {
                // The draft alone is not enough: a fresh one already holds 1, 1, 1, so the numbers
                // would match before any list had been answered.
                bool const answered
                    = !m_state->waitsForList() && !m_city->waitsForList() && !m_range->waitsForList();
                return answered && m_draft->IdState == province && m_draft->IdCity == city
                    && m_draft->IdRange == district;
            });
        }

        std::shared_ptr<ComboBoxSender> m_state;
        std::shared_ptr<ComboBoxSender> m_city;
        std::shared_ptr<ComboBoxSender> m_range;
        rt::Subscription m_changes;
    };

}

TEST_F(OptionFields, provinceCityAndDistrictFollowEachOther)
{
    startForm();
    placeRegion();
    showPage();
    // A fresh draft holds province, city and district 1.
    ASSERT_TRUE(regionShows(1, 1, 1));
    EXPECT_EQ(shown(*m_state), shaped(listing::Catalogue::province(1)->name));
    EXPECT_EQ(shown(*m_city), shaped(listing::Catalogue::city(1)->name));
    EXPECT_EQ(shown(*m_range), shaped(listing::Catalogue::district(1)->name));

    tapOn(*m_state);
    choose(std::string(listing::Catalogue::province(3)->name));
    auto const& city = firstCityOf(3);
    auto const& district = firstDistrictOf(city.id);
    ASSERT_TRUE(regionShows(3, city.id, district.id));
    // Each dependent list is requested with its parent's id in a1.
    EXPECT_EQ(lastQuery("GetCity", "a1"), "3");
    EXPECT_EQ(lastQuery("GetRange", "a1"), std::to_string(city.id));
    EXPECT_EQ(shown(*m_city), shaped(city.name));
    EXPECT_EQ(shown(*m_range), shaped(district.name));
    EXPECT_EQ(m_form->getObj("IdCity").toNumber(), city.id);

    // A later city keeps the province and brings its own districts.
    auto const second = listing::Catalogue::cities()[5];
    // The entry was picked by position, so this guards against a catalogue in which it belongs to
    // another province.
    ASSERT_EQ(second.provinceId, 3);
    tapOn(*m_city);
    choose(std::string(second.name));
    ASSERT_TRUE(regionShows(3, second.id, firstDistrictOf(second.id).id));
}

TEST_F(OptionFields, aProvinceChosenBeforeTheCitiesArriveGetsItsOwnFirstCity)
{
    startForm();
    // The first load and the reload after the province's answer both hang.
    service().faults().set("GetCity", { .mode = listing::FaultMode::Stall, .times = 2 });
    auto const before = requestsOf("GetCity");
    placeRegion();
    showPage();
    // Both stalled requests must be used up before the choice; otherwise the request for province
    // 2 would be one of those that hang.
    ASSERT_TRUE(
        waitAndSettle([&] { return !m_state->waitsForList() && requestsOf("GetCity") == before + 2; }));
    tapOn(*m_state);
    choose(std::string(listing::Catalogue::province(2)->name));
    auto const& city = firstCityOf(2);
    EXPECT_TRUE(regionShows(2, city.id, firstDistrictOf(city.id).id));
    EXPECT_EQ(shown(*m_city), shaped(city.name));
    service().faults().clear();
}

TEST_F(OptionFields, theFirstAnswerRestoresTheDraftsChoiceAndLaterOnesTakeTheFirstEntry)
{
    startForm();
    m_draft->IdKindCase = 3;
    m_draft->IdKindRequest = 99;
    // setup runs again because startForm bound the draft before these two values were set.
    m_form->setup(m_draft, rt::Value(m_draft));
    auto kind = place<ComboBoxSender>("OptionField", "IdKindCase");
    auto deal = place<ComboBoxSender>("OptionField", "IdKindRequest", 32, 120);
    auto roof = place<ComboBoxSender>("OptionField", "KindRoof", 32, 240);
    showPage();
    ASSERT_TRUE(
        waitAndSettle([&] { return kind->offersList() && deal->offersList() && roof->offersList(); }));
    EXPECT_EQ(shown(*kind), shaped(listing::Catalogue::nameIn(listing::Catalogue::propertyKinds(), 3)));
    // A value the list does not hold: nothing shown or written, the draft keeps it.
    EXPECT_EQ(shown(*deal), "");
    EXPECT_EQ(m_draft->IdKindRequest, 99);
    EXPECT_TRUE(m_form->getObj("IdKindRequest").toNumber() == 99);
    // An unset optional list takes its first entry.
    EXPECT_EQ(m_draft->KindRoof, listing::Catalogue::lookup("GetRoof")[0].id);

    // The field has had its first answer, so this one no longer restores 3 and writes the first
    // kind instead.
    kind->reload();
    ASSERT_TRUE(
        waitAndSettle([&] { return m_draft->IdKindCase == listing::Catalogue::propertyKinds()[0].id; }));
    EXPECT_EQ(shown(*kind), shaped(listing::Catalogue::propertyKinds()[0].name));
}

TEST_F(OptionFields, aRequiredListThatFailsToLoadBlocksTheFormUntilAValueIsChosen)
{
    startForm();
    service().faults().set("GetDataRequestKind", { .mode = listing::FaultMode::Garbage });
    auto deal = place<ComboBoxSender>("OptionField", "IdKindRequest");
    auto side = place<ComboBoxSender>("OptionField", "CaseSide", 32, 120);
    service().faults().set("GetCaseSide", { .mode = listing::FaultMode::Garbage });
    showPage();
    ASSERT_TRUE(waitAndSettle([&] { return marked(*deal); }));
    auto errors = m_form->errorlist();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].id, ErrorManager::filedEmptyId);
    EXPECT_EQ(errors[0].message, "لطفا تمام موارد خواسته شده را تکمیل نمایید");
    // An optional list that fails blocks nothing.
    EXPECT_FALSE(marked(*side));
    // The fresh draft's 0 is no choice.
    EXPECT_EQ(m_draft->IdKindRequest, 0);
    tapOn(*deal);
    EXPECT_FALSE(findIn<PopMenu1>(*m_shell)->isShown());

    service().faults().clear();
    deal->reload();
    ASSERT_TRUE(waitAndSettle([&] { return deal->offersList(); }));
    // A successful reload lifts the mark and the error together, and fills the draft with the
    // first kind in place of 0.
    EXPECT_FALSE(marked(*deal));
    EXPECT_TRUE(m_form->errorlist().empty());
    EXPECT_EQ(m_draft->IdKindRequest, listing::Catalogue::dealKinds()[0].id);
}

TEST_F(OptionFields, aListWithoutNetworkRepeatsEveryTwentySecondsUntilItLeavesTheStage)
{
    startForm();
    service().faults().set("GetDataRequestCase", { .mode = listing::FaultMode::Drop });
    auto kind = place<ComboBoxSender>("OptionField", "IdKindCase");
    showPage();
    // Read before the event loop turns, so the first load still counts as new and shows up as
    // before + 1.
    auto const before = requestsOf("GetDataRequestCase");
    ASSERT_TRUE(waitAndSettle([&] { return marked(*kind); }));
    EXPECT_EQ(m_form->errorlist().size(), 1u);
    EXPECT_EQ(requestsOf("GetDataRequestCase"), before + 1);
    // Moves the clock by exactly one repeat interval, which allows one more request and not two.
    m_backend->advance(20'000);
    ASSERT_TRUE(waitFor([&] { return requestsOf("GetDataRequestCase") == before + 2; }));
    settle();

    // Off the stage: no request and no repeat any more.
    stage().removeChild(*m_page);
    m_backend->advance(60'000);
    settle();
    // The condition never holds, so this runs for its full limit and gives a stray request time to
    // reach the service's log.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(requestsOf("GetDataRequestCase"), before + 2);

    // Back on the stage the list loads again, and arrives once the network is back.
    service().faults().clear();
    showPage();
    ASSERT_TRUE(waitAndSettle([&] { return kind->offersList(); }));
    EXPECT_FALSE(marked(*kind));
    EXPECT_EQ(m_draft->IdKindCase, listing::Catalogue::propertyKinds()[0].id);
}

TEST_F(OptionFields, aPickSurvivesThePageLeavingAndComingBack)
{
    startForm();
    auto deal = place<ComboBoxSender>("OptionField", "IdKindRequest");
    showPage();
    ASSERT_TRUE(waitAndSettle([&] { return deal->offersList(); }));
    tapOn(*deal);
    // The third entry is used because a reload would fall back to the first, so a kept pick and a
    // reloaded list can be told apart.
    auto const& rent = listing::Catalogue::dealKinds()[2];
    choose(std::string(rent.name));
    EXPECT_EQ(m_draft->IdKindRequest, rent.id);
    auto const before = requestsOf("GetDataRequestKind");
    stage().removeChild(*m_page);
    showPage();
    settle();
    waitFor([] { return false; }, 200);
    // The field keeps its list while off the stage, so coming back costs no request and the pick
    // is not overwritten.
    EXPECT_EQ(requestsOf("GetDataRequestKind"), before);
    EXPECT_EQ(m_draft->IdKindRequest, rent.id);
    EXPECT_EQ(shown(*deal), shaped(rent.name));
}

TEST_F(OptionFields, anAnswerThatComesAfterTheFieldLeftIsNotHandled)
{
    startForm();
    // Only one request stalls, so the one made after the field returns is answered normally.
    service().faults().set("GetSystemG", { .mode = listing::FaultMode::Stall, .times = 1 });
    auto heating = place<ComboBoxSender>("OptionField", "Garmayesh");
    showPage();
    auto const before = requestsOf("GetSystemG");
    ASSERT_TRUE(waitFor([&] { return requestsOf("GetSystemG") == before + 1; }));
    stage().removeChild(*m_page);
    // The held answer is let go only after the field has left, which makes it arrive late.
    service().faults().release();
    waitFor([] { return false; }, 300);
    settle();
    EXPECT_FALSE(heating->offersList());
    EXPECT_TRUE(m_form->getObj("Garmayesh").isNull());
    // Back on the stage, the cut-off request is made again.
    showPage();
    ASSERT_TRUE(waitAndSettle([&] { return heating->offersList(); }));
    EXPECT_EQ(m_draft->Garmayesh, listing::Catalogue::lookup("GetSystemG")[0].id);
}

TEST_F(OptionFields, acceptsCachedListsOfTheLastSevenDaysAndFindsLoadersByExactName)
{
    startForm();
    auto field = place<ComboBoxSender>("OptionField", "Nama");
    auto limit = rt::Date(m_backend->loop().wallClock()).localFields();
    // Early in a month the day drops to zero or below, for example 3 becomes -4, and fromLocal is
    // relied on to carry that into the month before.
    limit.day -= 7;
    EXPECT_EQ(field->cacheLimit(), rt::Date::fromLocal(limit));
    EXPECT_TRUE(ComboManager::hasLoader("kindService"));
    // The lookup is case-sensitive: one capital letter makes the name unknown.
    EXPECT_FALSE(ComboManager::hasLoader("KindService"));
    // The capture starts before place, because the message is written while the field is being
    // placed.
    rt::TraceCapture traces;
    auto stray = place<ComboBoxSender>("OptionField", "Comment");
    EXPECT_TRUE(traces.contains("not found Comment function"));
    EXPECT_FALSE(stray->offersList());
}

}
