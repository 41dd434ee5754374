/*
 * Builds whole form pages from the drawn field kinds and compares them with stored screens, once
 * for each size in the suite. A test starts the gallery, places its fields by row, shows the page,
 * lets it settle, types, and settles again before it checks the draft, the error marks and the
 * picture. The order in which fields are placed matters beyond layout, because errors are listed
 * by it.
 */
#include "src/screens/components/ChekBoxSingel.h"
#include "src/screens/components/ComboBoxSender.h"
#include "src/shell/appManager/TitleText.h"

#include "tests/screens/components/FormRun.h"

#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    // The field kinds as a form shows them, each under its label, some filled, some in error.
    class FieldGallery : public FormRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // One row holds a label and the field 36 below it: row 4 has its label at 24 + 4 * 144 =
        // 600 and its field at 636.
        static constexpr double rowHeight = 144;

        void startGallery()
        {
            startForm(GetParam());
            // The page background, reaching past the design area as the screens' pages do.
            auto background = std::make_shared<rt::Shape>();
            // Spans -1000 to 1768 across and -1000 to 2024 down, so that no bare edge shows in the
            // picture.
            background->graphics().beginFill(0xF6F3EE);
            background->graphics().drawRect(-1000, -1000, 2768, 3024);
            m_page->addChild(background);
        }
        // A label above a field: text secondary 24, right-aligned over the field's width.
        void label(std::string_view text, double x, double y, double width = 704)
        {
            auto field = std::make_shared<rt::TextField>();
            rt::TextFormat format;
            format.size = 24;
            format.color = 0x5F6368;
            format.align = rt::TextAlign::Right;
            field->setDefaultTextFormat(format);
            field->setFieldWidth(width);
            field->setFieldHeight(36);
            field->setSelectable(false);
            field->setText(TitleText::shaped(text));
            field->setX(x);
            field->setY(y);
            m_page->addChild(field);
        }
        std::shared_ptr<ComponentManager> field(
            std::string_view symbol, std::string const& name, std::string_view title, int row, double x = 32)
        {
            double const y = 24 + row * rowHeight;
            // Two number fields share a row: 344 wide at x 32 and 392, they leave a gap of 16 and
            // end at 736, like a full field of 704.
            label(title, x, y, symbol == "NumberField" ? 344 : 704);
            return place(symbol, name, x, y + 36);
        }
        void tick(std::string const& name, std::string_view title, int row, double x)
        {
            double const y = 24 + row * rowHeight + 36;
            // The label sits beside the box, not above it, so it is lowered by 30 from the top of
            // the box and kept to 256.
            label(title, x, y + 30, 256);
            place(std::string_view("TickField"), name, x, y);
        }
    };

}

TEST_P(FieldGallery, textKindsShowWhatWasTypedAndTheirErrors)
{
    startGallery();
    auto family = field("TextField", "Family", "نام و نام خانوادگی", 0);
    auto mobile = field("MobileField", "Mobile", "تلفن همراه", 1);
    auto email = field("EmailField", "Contact", "ایمیل", 2);
    auto price = field("PriceField", "Price1", "قیمت (تومان)", 3);
    auto beds = field("NumberField", "CountBed", "تعداد خواب", 4, 392);
    auto area = field("NumberField", "Metraj", "متراژ (متر مربع)", 4, 32);
    showPage();
    settle();
    typeInto(*family, "علی رضایی");
    // Persian digits are stored as Latin ones, hence "091234" below; six digits are too few, so
    // the field is marked.
    typeInto(*mobile, "۰۹۱۲۳۴");
    typeInto(*email, "ali.rezaei@mail.ir");
    typeInto(*price, "2500000");
    typeInto(*beds, "۳");
    settle();
    EXPECT_EQ(m_draft->CountBed, 3);
    EXPECT_EQ(m_draft->Price1, 2'500'000);
    EXPECT_EQ(m_form->getObj("Mobile"), rt::Value("091234"));
    EXPECT_TRUE(marked(*mobile));
    // Nothing was typed into this field, so it keeps the mark of an empty required one.
    EXPECT_TRUE(marked(*area));
    EXPECT_FALSE(marked(*email));
    EXPECT_FALSE(marked(*price));
    // The size becomes part of the name, so each size has a picture of its own.
    expectScreen("form-fields-text-" + GetParam());
}

TEST_P(FieldGallery, choicesTicksAndAccountFields)
{
    startGallery();
    m_draft->Parking = true;
    // Runs before the fields are placed, because a tick box takes its state from the store when it
    // is built.
    m_form->setup(m_draft, rt::Value(m_draft));
    auto deal
        = std::static_pointer_cast<ComboBoxSender>(field("OptionField", "IdKindRequest", "نوع معامله", 0));
    auto state = std::static_pointer_cast<ComboBoxSender>(field("OptionField", "IdState", "نام استان", 1));
    tick("Parking", "پارکینگ", 2, 392);
    tick("Elevator", "آسانسور", 2, 32);
    auto user = field("UserNameField", "UserName", "نام کاربری", 3);
    auto password = field("PasswordField", "Password", "رمز عبور", 4);
    auto rent = field("PriceField", "Price2", "مبلغ رهن (تومان)", 5);
    showPage();
    // Both option fields must have their lists before the typing and the picture, or the screen
    // would depend on timing.
    ASSERT_TRUE(waitAndSettle([&] { return deal->offersList() && state->offersList(); }));
    typeInto(*user, "ali_r");
    typeInto(*password, "s3cret");
    settle();
    EXPECT_TRUE(m_draft->Parking);
    EXPECT_EQ(m_draft->Password, "s3cret");
    EXPECT_TRUE(marked(*rent));
    auto const errors = m_form->errorlist();
    ASSERT_FALSE(errors.empty());
    // Price2 was placed last, so its error can only lead if none of the fields placed before it is
    // in error.
    EXPECT_EQ(errors.front().id, ErrorManager::pric2);
    expectScreen("form-fields-choices-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FieldGallery, ::testing::Values("desktop", "android"));

}
