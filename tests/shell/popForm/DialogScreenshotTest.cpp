/*
 * These tests open dialogs in the desktop and android profiles, cut the panel out of the screen
 * frame and compare it with stored pictures. Checks on bounds go with the pictures: the items of
 * the form must not overlap, and the panels of the common dialogs must end close below their
 * content. Each test opens the app, shows a dialog, lets ticks pass until it is settled and only
 * then takes the shot. The form's photo is kept in the fixture, because the wait for loading and
 * the overlap check both need it after the dialog has taken the content.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/appManager/LightImage.h"
#include "src/shell/popForm/Hints.h"
#include "src/shell/popForm/PopFieldInterface.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"

#include "tests/support/GoldenImage.h"

#include <cmath>
#include <functional>

namespace app::test {

namespace {

    // A paragraph of several lines with digits and a price.
    std::string const longText = std::string("این آگهی پس از بررسی کارشناسان ")
        + "منتشر می‌شود. لطفا نام، شماره تماس "
        + "و رمز عبور حساب مشاور را وارد کنید " + "تا پرونده ملک ۱۲۳۴ با قیمت " + "۲٬۵۰۰٬۰۰۰ تومان در فهرست "
        + "جستجو نمایش داده شود.";

    class DialogScreens : public DialogRun {
    protected:
        // The panel of a dialog's box, its rounded head and title included.
        static rt::DisplayObject& panel(PopMenu& dialog)
        {
            // The panel is looked up by name inside the first box_mc, so a dialog without such a
            // box cannot be passed here.
            auto box = Obj::getAllChilds("box_mc", &dialog).front();
            return *Obj::get<rt::DisplayObject>("backGround_mc", box.get());
        }
        // The screen pixels of the panel with a margin of 16 units around it.
        std::shared_ptr<rt::BitmapData> panelShot(PopMenu& dialog)
        {
            auto frame = backend().screenFrame().value();
            auto bounds = panel(dialog).bounds(&stage());
            // Bounds are in stage units and the frame is in screen pixels, so both corners go
            // through the screen matrix before cutting.
            auto toScreen = stage().screenMatrix();
            auto topLeft = toScreen.transformPoint({ bounds.x - 16, bounds.y - 16 });
            auto bottomRight = toScreen.transformPoint({ bounds.right() + 16, bounds.bottom() + 16 });
            // Rounding down here and up at the other corner keeps partly covered pixels: edges at
            // 10.4 and 99.2 give a cut from 10 to 100, 90 pixels wide.
            int left = static_cast<int>(std::floor(topLeft.x));
            int top = static_cast<int>(std::floor(topLeft.y));
            // The right and lower edges stop at the frame, so the margin cannot ask for pixels
            // beyond them.
            int width = std::min(static_cast<int>(std::ceil(bottomRight.x)), frame->width()) - left;
            int height = std::min(static_cast<int>(std::ceil(bottomRight.y)), frame->height()) - top;
            auto shot = rt::BitmapData::create(width, height).value();
            shot->copyPixels(*frame, { left, top, width, height }, 0, 0);
            return shot;
        }
        // The panel ends a margin below the content it shows: no empty white area.
        void expectPanelFits(PopMenu& dialog)
        {
            auto& layout = dialog.layout();
            // A height of 0 would mean that nothing was laid out, and the comparison below would
            // say nothing about the fit.
            double shown = layout.shownHeight();
            ASSERT_GT(shown, 0);
            // The lower edge of the content is turned from layout to stage coordinates, the space
            // in which the panel is measured. With content ending at 700, the panel may end
            // anywhere from 700 to 750.
            double contentBottom = layout.localToGlobal({ 0, shown }).y;
            double panelBottom = panel(dialog).bounds(&stage()).bottom();
            EXPECT_GE(panelBottom, contentBottom);
            EXPECT_LE(panelBottom, contentBottom + 50);
        }
        // A picture in a clip centred on the layout's middle line.
        std::shared_ptr<rt::Sprite> photo()
        {
            auto holder = std::make_shared<rt::Sprite>();
            m_picture = std::make_shared<LightImage>();
            m_picture->setUp2(false);
            // Half of the 576-unit width to the left puts the middle of the picture area on the
            // holder's origin.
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
            // The single-line option lets neighbours share a row, so the four buttons below make
            // two rows of two.
            auto pair = [](std::string title) {
                return std::make_shared<PopButtonData>(
                    std::move(title), PopButtonOptions { .singleLine = true });
            };
            std::vector<PopMenuEntry> buttons { pair("ثبت آگهی"), pair("پیش‌نمایش"), pair("ذخیره"),
                pair(back()) };
            // Calling photo() here also replaces m_picture, so the fixture follows the picture of
            // the newest form.
            return PopMenuContent(longText, fields, buttons, photo());
        }
        // The text, the picture, the fields and the two rows lie apart, top to bottom.
        void expectNoOverlap()
        {
            // All bounds are taken in the layout's own space, so the scroll position does not
            // affect them.
            auto& layout = first().layout();
            std::vector<rt::Rectangle> items { layout.mainText()->bounds(&layout),
                m_picture->bounds(&layout) };
            for (auto const& field : layout.getFields())
                items.push_back(field->bounds(&layout));
            auto const& buttons = layout.buttons();
            ASSERT_EQ(buttons.size(), 4u);
            // Buttons 0 and 2 stand for their rows. Their neighbours share the same y, which is
            // checked further down.
            items.push_back(buttons[0]->bounds(&layout));
            items.push_back(buttons[2]->bounds(&layout));
            // Each item must end before the next begins, with half a unit allowed for rounding. An
            // item ending at 120.4 may be followed by one at 120.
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
            // The photo loads over several ticks, and a shot taken earlier could miss it. The wait
            // gives up after 600 ticks, and the 20 after it let the dialog settle.
            ASSERT_TRUE(backend().runTicksUntil([this] { return !m_picture->isLoading(); }, 600));
            ticks(20);
        }

        // Set by photo() and shared with the layout's content; showForm waits for it and
        // expectNoOverlap measures it.
        std::shared_ptr<LightImage> m_picture;
    };

    TEST_F(DialogScreens, aLongFormOnTheDesktop)
    {
        showForm("desktop");
        expectNoOverlap();
        EXPECT_TRUE(matchesGolden(*panelShot(first()), "dialog-form-desktop-top"));
        // The same dialog is moved to its last button, so the second shot shows the end of the
        // form without opening it again.
        scrollToTheEnd(first());
        EXPECT_TRUE(matchesGolden(*panelShot(first()), "dialog-form-desktop-bottom"));
    }

    TEST_F(DialogScreens, aLongFormOnAnAndroidPhone)
    {
        showForm("android");
        expectNoOverlap();
        EXPECT_TRUE(matchesGolden(*panelShot(first()), "dialog-form-android-top"));
        scrollToTheEnd(first());
        EXPECT_TRUE(matchesGolden(*panelShot(first()), "dialog-form-android-bottom"));
    }

    // The common dialogs, each opened the way the app opens it.
    struct CommonDialog {
        // Becomes part of the stored picture's name, as in "dialog-notice-desktop".
        char const* name;
        std::function<void()> open;
    };

    std::shared_ptr<rt::DisplayObject> waitAnimation()
    {
        // The path starts at the source root, so it does not depend on the directory the test is
        // run from.
        auto library
            = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/screens.xml");
        return library.value()->place("HintPreLoader");
    }

    std::vector<std::shared_ptr<PopButtonData>> regions()
    {
        std::vector<std::shared_ptr<PopButtonData>> rows;
        char const* const names[]
            = { "سعادت آباد", "ونک", "پونک", "تجریش", "نارمک", "جردن", "پاسداران", "نیاوران", "شهرک غرب" };
        // The id is raised before it is used, so the nine rows get 21 to 29.
        double id = 20;
        for (auto const* name : names)
            rows.push_back(
                std::make_shared<PopButtonData>(name, PopButtonOptions { .buttonFrame = 2, .id = ++id }));
        return rows;
    }

    PopMenuContent dateAndTime()
    {
        // Fixed dates keep the picture the same on whatever day the test runs.
        PopMenuFields fields;
        fields.addDateField(
            "تاریخ بازدید", { .date = rt::Date::fromLocal({ .year = 2024, .month = 2, .day = 20 }) });
        fields.addTimeField("ساعت بازدید",
            { .date = rt::Date::fromLocal({ .year = 2024, .month = 2, .day = 20, .hours = 16 }) });
        auto pair = [](std::string title) {
            return std::make_shared<PopButtonData>(std::move(title), PopButtonOptions { .singleLine = true });
        };
        return PopMenuContent("زمان بازدید از ملک را انتخاب کنید.", fields,
            std::vector<PopMenuEntry> { pair("ثبت"), pair("بازگشت") });
    }

    // The entries hold functions and not finished dialogs, because this list is built before any
    // test has opened the app. The notice has a delay of 0, so it cannot close by itself before
    // its shot.
    std::vector<CommonDialog> const commonDialogs {
        { "notice", [] { Hints::show("آگهی شما با موفقیت ثبت شد.", { .delayMs = 0 }); } },
        { "question", [] { Hints::ask("حذف آگهی", "آیا از حذف این آگهی مطمئن هستید؟", [] {}); } },
        { "wait",
            [] {
                Hints::setPreLoader(waitAnimation());
                Hints::pleaseWait();
            } },
        { "selector",
            [] {
                Hints::selector("انتخاب منطقه", "", regions(), [](PopMenuEvent&) {},
                    { .onSearch = [](std::string const&) {} });
            } },
        { "date-time", [] { PopMenu1::popUp("زمان بازدید", std::nullopt, dateAndTime()); } },
    };

    TEST_F(DialogScreens, commonDialogsFitTheirPanels)
    {
        // Two profiles and five dialogs make ten pictures. The app is opened again for each
        // profile, and the trace tells which pair failed.
        for (auto const* profile : { "desktop", "android" }) {
            open(profile);
            for (auto const& dialog : commonDialogs) {
                SCOPED_TRACE(std::string(dialog.name) + " at " + profile);
                dialog.open();
                ticks(20);
                expectPanelFits(first());
                std::string name = std::string("dialog-") + dialog.name + "-" + profile;
                EXPECT_TRUE(matchesGolden(*panelShot(first()), name));
                // The dialog is closed and given ticks to finish, so that the next shot does not
                // catch what is left of it.
                Hints::hide();
                ticks(20);
            }
        }
    }

}

}
