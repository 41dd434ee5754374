/*
 * Checks the favourites list: toggling entries, saving them in a named store and reading them back
 * on the next run. startApp writes a config.xml with the store name and runs Contents::setUp
 * before FavoritList::setup, because the list needs those settings to find its store. restartApp
 * repeats this after a restart of the context, so what the list holds then must have come from the
 * store. Tests that need unusual stored text write it through MultiSaveString and restart
 * afterwards.
 */
#include "src/client/localData/FavoritList.h"
#include "src/shell/contents/Contents.h"
#include "src/toolkit/save/MultiSaveString.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace app::test {

namespace {

    // Only the code is set, so the other fields show how unset values are stored.
    std::shared_ptr<GetListFileContentResult> listing(double id)
    {
        auto item = std::make_shared<GetListFileContentResult>();
        item->IdCase = id;
        return item;
    }

    // The shipped settings in the app folder, so the store name comes from favoritShardObjectId.
    class FavoritListTest : public AppContextFixture {
    protected:
        FavoritListTest() { startApp(); }

        void startApp(std::string const& storeName = "oxwklcbUyehfuv_6.3.0")
        {
            auto const data = folder(rt::FileRoot::Application) / "Data";
            std::filesystem::create_directories(data);
            // Opening the file truncates it, so a restart with another store name replaces the
            // earlier settings. The temporary stream is closed before Contents reads them.
            std::ofstream(data / "config.xml")
                << "<config><favoritShardObjectId>" << storeName << "</favoritShardObjectId></config>";
            Contents::setUp({ .loadConfig = true });
            FavoritList::setup();
        }

        void restartApp(std::string const& storeName = "oxwklcbUyehfuv_6.3.0")
        {
            restart();
            startApp(storeName);
        }

        std::string stored(std::string const& name = "oxwklcbUyehfuv_6.3.0")
        {
            // A separate store object opened under the same name, so the text is what was saved
            // and not what the list has in memory.
            MultiSaveString store;
            store.setup(name);
            return store.value();
        }

        std::vector<double> ids()
        {
            std::vector<double> found;
            for (auto const& item : *FavoritList::favoritList())
                found.push_back(item->IdCase);
            return found;
        }
    };

    // addItem is a toggle: it returns true when the entry was added and false when an entry with
    // that code was there and has been removed.
    TEST_F(FavoritListTest, togglingTwiceLeavesListAndStoreAsTheyWere)
    {
        EXPECT_EQ(FavoritList::getIndex(5), -1) << "empty list";
        EXPECT_TRUE(FavoritList::addItem(listing(5)));
        std::string const before = stored();
        EXPECT_TRUE(FavoritList::addItem(listing(9)));
        EXPECT_EQ(ids(), (std::vector<double> { 5, 9 }));
        // This is a new object with the same code, so the match is made on IdCase and not on the
        // pointer.
        EXPECT_FALSE(FavoritList::addItem(listing(9)));
        EXPECT_EQ(ids(), (std::vector<double> { 5 }));
        // Compared as text: after 9 has come and gone, the store must equal what was saved with 5
        // alone.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(FavoritList::getIndex(5), 0);
        EXPECT_EQ(FavoritList::getIndex(6), -1);
    }

    TEST_F(FavoritListTest, aFullSummaryComesBackAfterARestart)
    {
        auto full = listing(1201);
        full->Picture1 = "http://127.0.0.1/1.jpg";
        full->Metraj = 95.5;
        // Too large for a 32-bit integer, so a narrower number anywhere on the way to the store
        // and back would show.
        full->Price1 = 4'500'000'000;
        full->Price2 = 12'000'000;
        full->Floor = 4;
        full->CountBed = 2;
        // The three flags differ in spelling because they are text: each must come back exactly as
        // given, not normalised to a boolean.
        full->Parking = "true";
        full->Elevator = "False";
        full->Storage = "TRUE";
        FavoritList::addItem(full);
        restartApp();
        ASSERT_EQ(FavoritList::favoritList()->size(), 1u);
        auto const& back = *FavoritList::favoritList()->front();
        EXPECT_EQ(back.IdCase, 1201);
        EXPECT_EQ(back.Picture1, "http://127.0.0.1/1.jpg");
        EXPECT_EQ(back.Metraj, 95.5);
        EXPECT_EQ(back.Price1, 4'500'000'000);
        EXPECT_EQ(back.Price2, 12'000'000);
        EXPECT_EQ(back.Floor, 4);
        EXPECT_EQ(back.CountBed, 2);
        EXPECT_EQ(back.Parking, "true");
        EXPECT_EQ(back.Elevator, "False");
        EXPECT_EQ(back.Storage, "TRUE");
    }

    TEST_F(FavoritListTest, aListingOpenedByCodeHoldsOnlyItsCode)
    {
        FavoritList::addItem(listing(77));
        // Unset numbers are saved as null, except Floor, which is 0. Comparing the whole text also
        // fixes the names and order of the fields.
        EXPECT_EQ(stored(),
            R"([{"IdCase":77,"Picture1":null,"Metraj":null,"Price1":null,"Price2":null,"Floor":0,"CountBed":null,"Parking":null,"Elevator":null,"Storage":null}])");
        restartApp();
        ASSERT_EQ(FavoritList::favoritList()->size(), 1u);
        auto const& back = *FavoritList::favoritList()->front();
        EXPECT_EQ(back.IdCase, 77);
        // The stored null reads back as 0, so after a restart an unset number looks the same as a
        // real zero.
        EXPECT_EQ(back.Metraj, 0);
        EXPECT_EQ(back.Price1, 0);
        EXPECT_EQ(back.CountBed, 0);
        // Accepts both a missing and an empty string, as the two mean the same here.
        EXPECT_EQ(back.Picture1.value_or(""), "");
        EXPECT_EQ(back.Parking.value_or(""), "");
    }

    TEST_F(FavoritListTest, aRemovalMakesANewListAndOnlyTheFirstDuplicateGoes)
    {
        MultiSaveString store;
        store.setup("oxwklcbUyehfuv_6.3.0");
        // Metraj tells the two entries with code 3 apart. Removing the first must leave the one
        // with 2 at the front.
        store.setValue(R"([{"IdCase":3,"Metraj":1},{"IdCase":3,"Metraj":2},{"IdCase":4}])");
        restartApp();
        // Holds on to the list from before the removal. It must keep its three entries, so a
        // removal has to put a new list in place instead of changing the shared one.
        auto const taken = FavoritList::favoritList();
        EXPECT_EQ(FavoritList::getIndex(3), 0);
        EXPECT_FALSE(FavoritList::addItem(listing(3)));
        EXPECT_EQ(taken->size(), 3u) << "a list taken before keeps the entry";
        ASSERT_EQ(FavoritList::favoritList()->size(), 2u);
        EXPECT_EQ(FavoritList::favoritList()->front()->Metraj, 2);
    }

    TEST_F(FavoritListTest, storedTextsThatAreNoListLeaveTheListEmpty)
    {
        // Covers valid JSON of the wrong kind, an array cut off in the middle, and text that is no
        // JSON.
        for (std::string text : { "null", "{\"IdCase\":1}", "[{\"IdCase\":", "not json" }) {
            MultiSaveString store;
            store.setup("oxwklcbUyehfuv_6.3.0");
            store.setValue(text);
            restartApp();
            EXPECT_TRUE(FavoritList::favoritList()->empty()) << text;
        }
    }

    TEST_F(FavoritListTest, anotherStoreNameStartsEmptyAndLeavesTheOldStoreAlone)
    {
        FavoritList::addItem(listing(1));
        std::string const old = stored();
        restartApp("oxwklcbUyehfuv_7.0.0");
        EXPECT_TRUE(FavoritList::favoritList()->empty());
        FavoritList::addItem(listing(2));
        EXPECT_EQ(stored(), old);
        // Back to the first name: entry 1 is still there and entry 2 stayed in the other store.
        restartApp();
        EXPECT_EQ(ids(), std::vector<double> { 1 });
    }

}

}
