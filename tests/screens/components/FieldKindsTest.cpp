/*
 * Runs the real field classes, built from the forms artwork, through typing, ticking, resetting
 * and adding photos. The fixture registers the classes, loads the artwork and binds m_form to a
 * draft; the fields placed afterwards share that record, the store and the error table without a
 * setup of their own. Tests can therefore act on a field and read the outcome from m_form, m_draft
 * or codeOf. Values meant to be shown at the start must be stored before the field is placed,
 * since it reads them while being built.
 */
#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/screens/components/AddImage.h"
#include "src/screens/components/ChekBoxSingel.h"
#include "src/screens/components/ComponentManager.h"
#include "src/screens/components/Mobile.h"
#include "src/screens/components/Password.h"
#include "src/screens/image/BitmapImageEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/screens/support/ScreensRegistrations.h"
#include "src/screens/support/TextFieldKind.h"

#include "tests/support/AppContextFixture.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/io/Base64.h"
#include "platform/render/BitmapCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace app {
namespace {

    // Resolved from the source root, so the tests do not depend on the directory they are started
    // in.
    std::filesystem::path formsArtwork()
    {
        return std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/forms.xml";
    }

    class FieldKindsTest : public test::AppContextFixture {
    protected:
        FieldKindsTest()
        {
            // Comes before any symbol is placed: a symbol is built as the class its artwork names,
            // and without the registration the casts in place would have no such class to find.
            addScreensClasses(rt::ClassRegistry::shared());
            m_library = rt::ArtworkLibrary::load(formsArtwork()).value();
            // Binds the record once for all fields of the test, which is why later writes through
            // a field show up in m_draft.
            m_form->setup(m_draft);
        }

        // Places the drawn field under the name in the form page, as a layout does.
        template <typename T = ComponentManager>
        std::shared_ptr<T> place(std::string_view symbol, std::string const& name)
        {
            auto clip = m_library->place(symbol);
            EXPECT_TRUE(clip) << symbol;
            // The name must be set before addChild, because joining the page is the moment when
            // the field looks up its stored value and takes its place in the error order.
            clip->setName(name);
            m_page->addChild(clip);
            // Gives null when the symbol's class is not a T. The expectation records that but does
            // not stop the test, so a caller that goes on to use the field needs a matching
            // symbol.
            auto field = std::dynamic_pointer_cast<T>(clip);
            EXPECT_TRUE(field) << symbol;
            return field;
        }
        // What the text input does on an edit: the text changes, then "change".
        static void type(TextFieldKind& field, std::string const& text)
        {
            auto const& input = field.textBox()->field();
            input->setText(text);
            rt::Event change(rt::EventType::Change);
            input->dispatchEvent(change);
        }
        static bool marked(ComponentManager const& field)
        {
            // A field that has no mark at all counts as unmarked, not as a failure.
            return field.filedCorrect() && field.filedCorrect()->isVisible();
        }
        int codeOf(std::string const& name) const
        {
            for (auto const& [entry, code] : ErrorManager::table()) {
                if (entry == name)
                    return code;
            }
            // Outside the error codes, so a name that was never checked differs from one that
            // passed with 0.
            return -1;
        }

        std::shared_ptr<rt::ArtworkLibrary> m_library;
        std::shared_ptr<PutCaseRequest> m_draft = std::make_shared<PutCaseRequest>();
        std::shared_ptr<ComponentManager> m_form = std::make_shared<ComponentManager>();
        // Parent of the placed fields. It is never put on the stage, so joining a parent is enough
        // for a field to set itself up.
        std::shared_ptr<rt::Sprite> m_page = std::make_shared<rt::Sprite>();
    };

    TEST_F(FieldKindsTest, aFreshFormMarksEveryRequiredFieldThatStartsEmpty)
    {
        // Placing alone is enough to check a field: each writes its starting value when it is
        // built, and no test step types anything here.
        auto area = place("NumberField", "Metraj");
        auto price = place("PriceField", "Price1");
        auto mobile = place("MobileField", "Mobile");
        auto comment = place("TextField", "Comment");
        auto tick = place("TickField", "Parking");
        EXPECT_TRUE(marked(*area));
        EXPECT_TRUE(marked(*price));
        EXPECT_TRUE(marked(*mobile));
        // Comment and Parking were checked as well and have entries, but with no error, so only
        // three of the five names appear in errorlist.
        EXPECT_FALSE(marked(*comment));
        EXPECT_FALSE(marked(*tick));
        // Every field has its entry, in the order the fields were placed.
        std::vector<std::string> names;
        for (auto const& [name, code] : ErrorManager::table())
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string> { "Metraj", "Price1", "Mobile", "Comment", "Parking" }));
        EXPECT_EQ(m_form->errorlist().size(), 3u);
    }

    // One entry typed into one kind of field. The stored value is what getObj returns afterwards,
    // which may differ in type from the typed text.
    struct TypingCase {
        char const* symbol;
        char const* name;
        char const* typed;
        int code;
        rt::Value stored;
    };

    // Each text kind with an empty, a bad and a good entry, as the user types them.
    TEST_F(FieldKindsTest, checksWhatIsTypedIntoEachKind)
    {
        // The kinds differ in what they store. A price loses its commas but stays text, so
        // "2,500,000" becomes "2500000". A number field stores a number, null for an empty box,
        // and NaN for a word; NaN is not empty, so that row passes the check. EmailAddress is
        // ignored and accepts text that is no address.
        TypingCase const cases[] = {
            { "MobileField", "Mobile", "", ErrorManager::filedEmptyId, "" },
            { "MobileField", "Mobile", "0912345", ErrorManager::mobileId, "0912345" },
            { "MobileField", "Mobile", "09123456789", ErrorManager::noErrorId, "09123456789" },
            { "EmailField", "Contact", "", ErrorManager::filedEmptyId, "" },
            { "EmailField", "Contact", "ali@x.ir", ErrorManager::emailId, "ali@x.ir" },
            { "EmailField", "Contact", "ali@mail.ir", ErrorManager::noErrorId, "ali@mail.ir" },
            { "EmailField", "EmailAddress", "no address", ErrorManager::noErrorId, "no address" },
            { "PriceField", "Price1", "", ErrorManager::filedEmptyId, "" },
            { "PriceField", "Price1", "12a", ErrorManager::priceId, "12a" },
            { "PriceField", "Price1", "2,500,000", ErrorManager::noErrorId, "2500000" },
            { "PriceField", "Price2", "", ErrorManager::pric2, "" },
            { "NumberField", "CountBed", "", ErrorManager::filedEmptyId, rt::Value::null() },
            { "NumberField", "CountBed", "سه", ErrorManager::noErrorId, rt::NaN },
            { "NumberField", "CountBed", "3", ErrorManager::noErrorId, 3 },
            { "PasswordField", "Password", "", ErrorManager::passwordId, "" },
            { "PasswordField", "Password", "s3cret", ErrorManager::noErrorId, "s3cret" },
            { "UserNameField", "UserName", "", ErrorManager::userNameId, "" },
            { "UserNameField", "UserName", "ali", ErrorManager::noErrorId, "ali" },
            { "TextField", "Floor", "", ErrorManager::filedEmptyId, "" },
            { "TextField", "Floor", "همکف", ErrorManager::noErrorId, "همکف" },
        };
        for (auto const& c : cases) {
            auto field = place<TextFieldKind>(c.symbol, c.name);
            // Stops here on a failed placement, since typing goes through the text box and would
            // follow a null pointer.
            ASSERT_TRUE(field && field->textBox()) << c.symbol;
            type(*field, c.typed);
            std::string const what = std::string(c.symbol) + " " + c.name + " \"" + c.typed + "\"";
            EXPECT_EQ(codeOf(c.name), c.code) << what;
            EXPECT_EQ(marked(*field), c.code != 0) << what;
            // The NaN row relies on rt::Value holding two NaNs equal, which a plain comparison of
            // doubles would not.
            EXPECT_EQ(m_form->getObj(c.name), c.stored) << what;
            // Takes the field off the page before the next row. Store and error table stay as they
            // are, so the next field of this name starts from the value stored here and then
            // replaces it.
            m_page->removeChild(*field);
        }
    }

    TEST_F(FieldKindsTest, typedValuesReachTheRecordAsItsTypes)
    {
        type(*place<TextFieldKind>("PriceField", "Price1"), "7654321");
        type(*place<TextFieldKind>("NumberField", "CountBed"), "3");
        // A word in a number field reaches the record as NaN, the same state as a number nobody
        // has set.
        type(*place<TextFieldKind>("NumberField", "Metraj"), "سه");
        type(*place<TextFieldKind>("TextField", "Floor"), "2");
        EXPECT_EQ(m_draft->Price1, 7654321);
        EXPECT_EQ(m_draft->CountBed, 3);
        EXPECT_TRUE(std::isnan(m_draft->Metraj));
        // Floor is text in the record, so the digit stays a string, unlike CountBed above.
        EXPECT_EQ(m_draft->Floor, "2");
        // The record has the number while the store keeps the text as typed.
        auto price = m_form->getObj("Price1");
        EXPECT_EQ(price, rt::Value("7654321"));
    }

    TEST_F(FieldKindsTest, showsTheStoredValueWhenBuilt)
    {
        // Stored before any field exists, as each one reads its value while it is being built.
        // Floor is given as a number to show that the box turns it into text.
        m_form->setObj("Floor", 3);
        m_form->setObj("Metraj", 0);
        m_form->setObj("Price2", "0");
        m_form->setObj("Mobile", "09123456789");
        auto floor = place<TextFieldKind>("TextField", "Floor");
        auto area = place<TextFieldKind>("NumberField", "Metraj");
        auto rent = place<TextFieldKind>("PriceField", "Price2");
        auto mobile = place<TextFieldKind>("MobileField", "Mobile");
        EXPECT_EQ(floor->textBox()->field()->text(), "3");
        // A stored 0 shows as an empty box and is written back empty.
        EXPECT_EQ(area->textBox()->field()->text(), "");
        EXPECT_EQ(rent->textBox()->field()->text(), "");
        // Writing the empty text back also checks it, so a stored 0 ends as a missing value.
        // Price2 gets the code kept for that name.
        EXPECT_EQ(codeOf("Metraj"), ErrorManager::filedEmptyId);
        EXPECT_EQ(codeOf("Price2"), ErrorManager::pric2);
        EXPECT_EQ(mobile->textBox()->field()->text(), "09123456789");
        EXPECT_FALSE(marked(*mobile));
    }

    TEST_F(FieldKindsTest, resetEmptiesAFieldAndChecksItUnderTheCurrentList)
    {
        m_form->setObj("Mobile", "09123456789");
        auto mobile = place<Mobile>("MobileField", "Mobile");
        // Resetting writes the empty text through the usual path, so the check runs and a field
        // that was valid becomes an empty required one.
        mobile->reset();
        EXPECT_EQ(mobile->textBox()->field()->text(), "");
        EXPECT_EQ(m_form->getObj("Mobile"), rt::Value(""));
        EXPECT_EQ(codeOf("Mobile"), ErrorManager::filedEmptyId);
        ErrorManager::ignoreList().push_back("Mobile");
        // The list is read at each check, not once when the field is built, so this second reset
        // excuses the same field and hides its mark.
        mobile->reset();
        EXPECT_EQ(codeOf("Mobile"), ErrorManager::noErrorId);
        EXPECT_FALSE(marked(*mobile));
    }

    TEST_F(FieldKindsTest, aTickBoxStartsFromTheStoredTextAndFlipsOnATap)
    {
        struct Case {
            char const* name;
            rt::Value stored;
            bool ticked;
        };
        // The stored value is compared as text and without regard to case: "TRUE" and true tick
        // the box, while 1 reads as "1" and does not.
        Case const cases[] = {
            { "Parking", "TRUE", true },
            { "Elevator", 1, false },
            { "Storage", rt::Value::null(), false },
            { "Pool", true, true },
        };
        for (auto const& c : cases) {
            m_form->setObj(c.name, c.stored);
            auto tick = place<ChekBoxSingel>("TickField", c.name);
            EXPECT_EQ(tick->ticked(), c.ticked) << c.name;
            // The drawing has one frame per state, 1 for unticked and 2 for ticked, and has to
            // agree with ticked().
            EXPECT_EQ(tick->currentFrame(), c.ticked ? 2 : 1) << c.name;
            // Building the box writes the state back as a plain bool, so the stored "TRUE" has
            // become true and the null has become false.
            EXPECT_EQ(m_form->getObj(c.name), rt::Value(c.ticked)) << c.name;
        }
        // A second box of the same name. It starts ticked, since the first one left true in the
        // store, so the first click has to untick it.
        auto parking = place<ChekBoxSingel>("TickField", "Parking");
        rt::Event click(rt::EventType::Click);
        parking->dispatchEvent(click);
        EXPECT_FALSE(parking->ticked());
        EXPECT_EQ(parking->currentFrame(), 1);
        EXPECT_FALSE(m_draft->Parking);
        parking->dispatchEvent(click);
        EXPECT_TRUE(m_draft->Parking);
    }

    TEST_F(FieldKindsTest, aPasswordIsAlwaysHiddenAndNeverTraced)
    {
        // A drawing that forgot to hide its input.
        auto plain = rt::ArtworkLibrary::fromXml(R"(<artwork>
            <symbol name="Open" class="zorvane.components.Password" frames="1">
              <text name="valueText" width="600" height="48" type="input"></text>
            </symbol></artwork>)",
            {});
        ASSERT_TRUE(plain);
        auto field = std::dynamic_pointer_cast<Password>(plain.value()->place("Open"));
        ASSERT_TRUE(field);
        // The symbol was placed directly and not through the helper, so the name is set here,
        // still before the field joins the page.
        field->setName("Password");
        // Capturing starts before the field is added, so whatever is traced while it is built or
        // typed into is included.
        rt::TraceCapture traces;
        m_page->addChild(field);
        // The drawing does not ask for hidden text, so it must be the class that turns it on.
        EXPECT_TRUE(field->textBox()->field()->displayAsPassword());
        type(*field, "Secret-Word-42");
        // Shows that the password did arrive; otherwise the search through the traces would pass
        // just because nothing had been typed.
        EXPECT_EQ(m_draft->Password, "Secret-Word-42");
        for (auto const& line : traces.lines())
            EXPECT_EQ(line.find("Secret-Word-42"), std::string::npos) << line;
    }

    std::shared_ptr<rt::BitmapData> photo(int width, int height, std::uint32_t colour)
    {
        auto bitmap = std::make_shared<rt::BitmapData>(width, height, false);
        bitmap->fillRect({ 0, 0, width, height }, colour);
        return bitmap;
    }

    TEST_F(FieldKindsTest, addTurnsThePhotosIntoBase64JpegsOfTheRecordAlone)
    {
        // Has neither name nor parent and gets no setup, yet add reaches m_draft, because the
        // record bound through m_form is shared.
        auto field = std::make_shared<AddImage>();
        int completed = 0;
        auto listening
            = field->addEventListener(BitmapImageEvent::BASE64_COMPELETED, [&completed](rt::Event& event) {
                  // The event stays on the field, so a listener has to be attached to the field
                  // itself and not to a parent.
                  EXPECT_FALSE(event.bubbles());
                  ++completed;
              });
        field->add({ photo(40, 30, 0xFF1F5E78), photo(20, 60, 0xFFF28C28) });
        // One event for the whole batch of two photos, not one for each.
        EXPECT_EQ(completed, 1);
        ASSERT_EQ(m_draft->Pic.size(), 2u);
        // The two photos differ in width and height, so a swapped order or a mixed-up pair of
        // sides would show.
        std::pair<int, int> const sizes[] = { { 40, 30 }, { 20, 60 } };
        for (std::size_t i = 0; i < 2; ++i) {
            auto const& text = m_draft->Pic[i].asText();
            // The text has to be one unbroken line, though Base64 is often wrapped.
            EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
            auto bytes = rt::Base64::decode(text);
            ASSERT_TRUE(bytes);
            ASSERT_GE(bytes->size(), 2u);
            // The bytes FF D8 open every JPEG, so these two checks tell the format before the
            // decoder is asked for the size.
            EXPECT_EQ((*bytes)[0], 0xFF);
            EXPECT_EQ((*bytes)[1], 0xD8);
            auto decoded = rt::BitmapCodec::decode(*bytes);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width(), sizes[i].first);
            EXPECT_EQ(decoded->height(), sizes[i].second);
        }
        // The texts are never kept in the store, so no later write copies them.
        EXPECT_TRUE(m_form->getObj("Pic").isUndefined());
        // An empty batch replaces the list as well, leaving no photo in the record, and it still
        // announces completion, which brings the count to 2.
        field->add({});
        EXPECT_TRUE(m_draft->Pic.empty());
        EXPECT_EQ(completed, 2);
    }

}
}
