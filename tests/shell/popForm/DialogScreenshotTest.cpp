#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/appManager/LightImage.h"
#include "src/shell/popForm/PopFieldInterface.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/display/BitmapData.h"

#include "tests/support/GoldenImage.h"

#include <cmath>

namespace app::test {

namespace {

    // A paragraph of several lines with digits and a price.
    std::string const longText = std::string("این آگهی پس از بررسی کارشناسان ")
        + "منتشر می‌شود. لطفا نام، شماره تماس "
        + "و رمز عبور حساب مشاور را وارد کنید " + "تا پرونده ملک ۱۲۳۴ با قیمت " + "۲٬۵۰۰٬۰۰۰ تومان در فهرست "
        + "جستجو نمایش داده شود.";

    class DialogScreens : public DialogRun {
    protected:
        // A picture in a clip centred on the layout's middle line.
        std::shared_ptr<rt::Sprite> photo()
        {
            auto holder = std::make_shared<rt::Sprite>();
            m_picture = std::make_shared<LightImage>();
            m_picture->setUp2(false);
            m_picture->setX(-288);
            holder->addChild(m_picture);
            m_picture->setUp("Data/photos/sample-1-upright.jpg",
                { .loadInThisArea = true, .imageW = 576, .imageH = 200, .keepRatio = true });
            return holder;
        }
        PopMenuContent form()
        {
            PopMenuFields fields;
            fields.addField("نام و نام خانوادگی", { .defaultText = "علی رضایی" });
            fields.addPhoneField("شماره همراه", { .defaultText = "09121234567", .persian = false });
            fields.addField("رمز عبور", { .defaultText = "secret12", .password = true, .persian = false });
            auto pair = [](std::string title) {
                return std::make_shared<PopButtonData>(
                    std::move(title), PopButtonOptions { .singleLine = true });
            };
            std::vector<PopMenuEntry> buttons { pair("ثبت آگهی"), pair("پیش‌نمایش"), pair("ذخیره"),
                pair(back()) };
            return PopMenuContent(longText, fields, buttons, photo());
        }
        // The screen pixels of the dialog's panel, its title included.
        std::shared_ptr<rt::BitmapData> panelShot()
        {
            auto frame = backend().screenFrame().value();
            auto toScreen = stage().screenMatrix();
            auto topLeft = toScreen.transformPoint({ 64, 200 });
            auto bottomRight = toScreen.transformPoint({ 704, 840 });
            int width = static_cast<int>(std::ceil(bottomRight.x - topLeft.x));
            int height = static_cast<int>(std::ceil(bottomRight.y - topLeft.y));
            auto shot = rt::BitmapData::create(width, height).value();
            shot->copyPixels(
                *frame, { static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), width, height }, 0, 0);
            return shot;
        }
        // The text, the picture, the fields and the two rows lie apart, top to bottom.
        void expectNoOverlap()
        {
            auto& layout = first().layout();
            std::vector<rt::Rectangle> items { layout.mainText()->bounds(&layout),
                m_picture->bounds(&layout) };
            for (auto const& field : layout.getFields())
                items.push_back(field->bounds(&layout));
            auto const& buttons = layout.buttons();
            ASSERT_EQ(buttons.size(), 4u);
            items.push_back(buttons[0]->bounds(&layout));
            items.push_back(buttons[2]->bounds(&layout));
            for (std::size_t i = 1; i < items.size(); ++i)
                EXPECT_LE(items[i - 1].bottom(), items[i].y + 0.5) << "item " << i;
            EXPECT_EQ(buttons[0]->y(), buttons[1]->y()) << "the first row";
            EXPECT_EQ(buttons[2]->y(), buttons[3]->y()) << "the second row";
            EXPECT_LE(buttons[0]->bounds(&layout).right(), buttons[1]->bounds(&layout).x);
        }
        void showForm(std::string const& profile)
        {
            open(profile);
            PopMenu1::popUp("ثبت آگهی ملک", std::nullopt, form());
            ASSERT_TRUE(backend().runTicksUntil([this] { return !m_picture->isLoading(); }, 600));
            ticks(20);
        }

        std::shared_ptr<LightImage> m_picture;
    };

    TEST_F(DialogScreens, aLongFormOnTheDesktop)
    {
        showForm("desktop");
        expectNoOverlap();
        EXPECT_TRUE(matchesGolden(*panelShot(), "dialog-form-desktop-top"));
        scrollToTheEnd(first());
        EXPECT_TRUE(matchesGolden(*panelShot(), "dialog-form-desktop-bottom"));
    }

    TEST_F(DialogScreens, aLongFormOnAnAndroidPhone)
    {
        showForm("android");
        expectNoOverlap();
        EXPECT_TRUE(matchesGolden(*panelShot(), "dialog-form-android-top"));
        scrollToTheEnd(first());
        EXPECT_TRUE(matchesGolden(*panelShot(), "dialog-form-android-bottom"));
    }

}

}
