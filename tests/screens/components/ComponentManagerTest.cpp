/*
 * Checks how ComponentManager keeps form values in three places at once: a store shared by its
 * instances, the typed record given to setup, and the error table of ErrorManager. setObj writes
 * the raw value to the store, converts it into the record if there is one, checks it, announces
 * the change and returns true when the check failed. The tests read the same write back through
 * getObj, the draft and errorlist to show where each place may differ.
 */
#include "src/screens/components/ComponentManager.h"
#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/screens/components/ComponentManagerEvent.h"

#include "tests/support/AppContextFixture.h"

#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

    using ComponentManagerTest = test::AppContextFixture;

    // A field that exposes the protected writers.
    class TestField : public ComponentManager {
    public:
        using ComponentManager::markUnchosen;
        using ComponentManager::setRecordList;
        // Counts the calls of placed, to show that adding a field again does not run it twice.
        int placedCount = 0;

    protected:
        void placed() override { ++placedCount; }
    };

    // The name is set before the field joins a parent, because its place in the form is recorded
    // under that name.
    std::shared_ptr<TestField> namedField(std::string const& name)
    {
        auto field = std::make_shared<TestField>();
        field->setName(name);
        return field;
    }

    TEST_F(ComponentManagerTest, keepsUnsetNumbersUnsetThroughTheStoresRoundTrip)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        draft->IdState = 4;
        draft->Metraj = 120;
        auto form = std::make_shared<ComponentManager>();
        // The second argument fills the store from the draft, and the first is the record that the
        // store is then bound back into.
        form->setup(draft, rt::Value(draft));
        // The store is a plain copy: NaN travels as null.
        EXPECT_TRUE(form->getObj("Lat").isNull());
        EXPECT_EQ(form->getObj("IdState").toNumber(), 4);
        EXPECT_EQ(form->getObj("IdUsers").toText(), "0");
        // A list nobody has filled still arrives as a list, not as null.
        EXPECT_TRUE(form->getObj("Pic").isList());
        // Bound back, what nobody set stays unset.
        EXPECT_TRUE(std::isnan(draft->Lat));
        EXPECT_TRUE(std::isnan(draft->Lon));
        EXPECT_TRUE(std::isnan(draft->Price2));
        EXPECT_EQ(draft->Metraj, 120);
        EXPECT_EQ(draft->IdState, 4);
        // A second visit builds the form from the same draft again.
        form->setup(draft, rt::Value(draft));
        EXPECT_TRUE(form->getObj("Lat").isNull());
        EXPECT_TRUE(std::isnan(draft->Lat));
        EXPECT_EQ(draft->IdUsers, "0");
    }

    TEST_F(ComponentManagerTest, writesEachValueIntoTheRecordWithItsFieldsConversion)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        auto form = std::make_shared<ComponentManager>();
        form->setup(draft);
        struct Case {
            char const* name;
            rt::Value value;
            // Reads the draft, so it has to run right after its own write: several rows write the
            // same field, and a later row would hide an earlier result.
            std::function<bool()> holds;
        };
        // The record's type decides the conversion. Metraj can be NaN, so "12a" and null leave it
        // unset while "" gives 0. IdCity falls to 0 for "x" and null alike. Floor is text, so the
        // number 3 becomes "3", and an unknown name leaves the record alone.
        Case const cases[] = {
            { "Metraj", "120", [&] { return draft->Metraj == 120; } },
            { "Metraj", "12a", [&] { return std::isnan(draft->Metraj); } },
            { "Metraj", "", [&] { return draft->Metraj == 0; } },
            { "Metraj", rt::Value::null(), [&] { return std::isnan(draft->Metraj); } },
            { "Price1", "2500000", [&] { return draft->Price1 == 2500000; } },
            { "IdCity", "7", [&] { return draft->IdCity == 7; } },
            { "IdCity", "x", [&] { return draft->IdCity == 0; } },
            { "IdCity", rt::Value::null(), [&] { return draft->IdCity == 0; } },
            { "Floor", 3, [&] { return draft->Floor == "3"; } },
            { "Parking", true, [&] { return draft->Parking; } },
            { "Parking", rt::Value::null(), [&] { return !draft->Parking; } },
            { "Family", "رضایی", [&] { return draft->Family == "رضایی"; } },
            { "NoSuchField", "x", [] { return true; } },
        };
        for (auto const& c : cases) {
            form->setObj(c.name, c.value);
            EXPECT_TRUE(c.holds()) << c.name << " = " << c.value.toJson();
            // The store keeps the value as it was given: after the first row it holds the text
            // "120" while the record holds the number 120.
            EXPECT_EQ(form->getObj(c.name), c.value) << c.name;
        }
    }

    TEST_F(ComponentManagerTest, replacesAListWhole)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        auto form = std::make_shared<ComponentManager>();
        form->setup(draft);
        form->setObj("Pic", rt::ValueList { "a", "b", "c" });
        // The second list is shorter on purpose: a merge by position would leave "b" and "c"
        // behind.
        form->setObj("Pic", rt::ValueList { "d" });
        EXPECT_EQ(draft->Pic, (rt::ValueList { "d" }));
        form->setObj("Pic", rt::ValueList {});
        EXPECT_TRUE(draft->Pic.empty());
    }

    TEST_F(ComponentManagerTest, announcesEveryWriteUpTheTreeAndAnswersWhetherItFailed)
    {
        auto form = std::make_shared<rt::Sprite>();
        auto field = namedField("Mobile");
        form->addChild(field);
        std::vector<std::string> heard;
        // Listening on the parent, not on the field, proves that the event bubbles. The cast to a
        // reference throws if an event of another class arrives.
        auto listening = form->addEventListener(ComponentManagerEvent::CHANG, [&heard](rt::Event& event) {
            auto const& change = dynamic_cast<ComponentManagerEvent const&>(event);
            heard.push_back(change.componentName() + "/" + change.componentType());
        });
        // True means the value failed its check: four digits are too few for a mobile number.
        EXPECT_TRUE(field->setObj("Mobile", "0912", ErrorManager::MOBILE));
        EXPECT_TRUE(field->finedError());
        EXPECT_FALSE(field->setObj("Mobile", "09123456789", ErrorManager::MOBILE));
        EXPECT_FALSE(field->finedError());
        // Comment may be empty, so this is no error. Without a check type the part after the slash
        // stays empty in the announcement.
        EXPECT_FALSE(field->setObj("Comment", ""));
        EXPECT_EQ(heard, (std::vector<std::string> { "Mobile/MOBILE", "Mobile/MOBILE", "Comment/" }));
        EXPECT_TRUE(field->errorlist().empty());
    }

    TEST_F(ComponentManagerTest, sharesOneValueAndOneEntryBetweenFieldsOfOneName)
    {
        auto first = namedField("Metraj");
        auto second = namedField("Metraj");
        first->setObj("Metraj", "");
        // Overwrites both the shared value and the shared entry, so the error that the first field
        // caused is gone for it too.
        second->setObj("Metraj", "90");
        EXPECT_EQ(first->getObj("Metraj"), rt::Value("90"));
        EXPECT_TRUE(first->errorlist().empty());
        EXPECT_EQ(ErrorManager::table().size(), 1u);
    }

    TEST_F(ComponentManagerTest, writesIntoTheStoreAloneWithoutARecord)
    {
        auto field = namedField("CountBed");
        // setup was never called, so there is no record to write to; the value is still stored and
        // still checked.
        EXPECT_TRUE(field->setObj("CountBed", ""));
        EXPECT_EQ(field->getObj("CountBed"), rt::Value(""));
        EXPECT_EQ(field->obj(), nullptr);
        EXPECT_EQ(field->errorlist().size(), 1u);
    }

    TEST_F(ComponentManagerTest, resetEmptiesTheStoreButKeepsRecordAndErrors)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        auto form = std::make_shared<ComponentManager>();
        form->setup(draft);
        form->setObj("Metraj", "");
        form->setObj("Family", "x");
        // Clears only the stored values. The entry left by the empty Metraj remains, which is why
        // finedError still answers true afterwards.
        form->resetData();
        EXPECT_TRUE(form->getObj("Family").isUndefined());
        EXPECT_EQ(draft->Family, "x");
        EXPECT_EQ(form->obj(), draft);
        EXPECT_EQ(form->errorlist().size(), 1u);
        EXPECT_TRUE(form->finedError());
    }

    TEST_F(ComponentManagerTest, writesAListIntoTheRecordAloneAfterTheWholeStore)
    {
        auto draft = std::make_shared<PutCaseRequest>();
        auto field = namedField("Pic");
        field->setup(draft);
        field->setObj("UserName", "ali");
        // The sending set the account fields to null in the draft; the store still has them.
        draft->UserName = std::nullopt;
        // Binds the whole store into the record first, which brings UserName back from null to
        // "ali", and then writes the list to the record only. The store therefore has no Pic.
        field->setRecordList("Pic", { "photo1", "photo2" });
        EXPECT_EQ(draft->Pic, (rt::ValueList { "photo1", "photo2" }));
        EXPECT_EQ(draft->UserName, "ali");
        EXPECT_TRUE(field->getObj("Pic").isUndefined());
    }

    TEST_F(ComponentManagerTest, marksAFieldWithoutChoiceAsEmptyUnlessIgnored)
    {
        auto kind = namedField("IdKindRequest");
        // True says that an error was entered. It takes the same code as an empty field, and a
        // later setObj with a real choice clears it.
        EXPECT_TRUE(kind->markUnchosen("IdKindRequest"));
        auto errors = kind->errorlist();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].id, ErrorManager::filedEmptyId);
        EXPECT_FALSE(kind->setObj("IdKindRequest", 2));
        EXPECT_TRUE(kind->errorlist().empty());
        // IdState is on the ignore list, so a missing choice is not an error there.
        EXPECT_FALSE(namedField("IdState")->markUnchosen("IdState"));
    }

    TEST_F(ComponentManagerTest, takesItsPlaceInTheFormOnceWhenFirstAdded)
    {
        auto form = std::make_shared<rt::Sprite>();
        auto price = namedField("Price1");
        auto area = namedField("Metraj");
        form->addChild(price);
        form->addChild(area);
        // Taking the field out and adding it again must neither call placed again nor move it
        // behind Metraj.
        form->removeChild(*price);
        form->addChild(price);
        EXPECT_EQ(price->placedCount, 1);
        area->setObj("Metraj", "");
        price->setObj("Price1", "x", ErrorManager::PRICE);
        // CountBed is written through the area field but was never placed itself, so its error
        // comes after those of the placed fields.
        area->setObj("CountBed", "");
        // Checked Metraj first, but Price1 was placed first, so its error leads.
        auto const errors = area->errorlist();
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_EQ(errors[0].id, ErrorManager::priceId);
        EXPECT_EQ(errors[1].id, ErrorManager::filedEmptyId);
        // The table keeps the order of the checks; only the list of errors is sorted by place.
        EXPECT_EQ(ErrorManager::table().front().first, "Metraj");
    }

}
}
