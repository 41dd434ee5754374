/*
 * These tests build button data directly, without a dialog, and check the default of each option
 * and that given values are stored unchanged, apart from a null id.
 */
#include "src/shell/popForm/PopButtonData.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    TEST(PopButtonData, takesItsDefaultsAndKeepsAnUnsetIdApartFromNull)
    {
        PopButtonData const plain("بازگشت");
        EXPECT_EQ(plain.title, "بازگشت");
        EXPECT_EQ(plain.buttonFrame, 1u);
        EXPECT_TRUE(plain.id.isUndefined());
        EXPECT_TRUE(plain.selectable);
        EXPECT_FALSE(plain.singleLine);
        EXPECT_TRUE(plain.ignoreButtonFrameOnLining);
        EXPECT_EQ(plain.buttonImage, "");

        // A null id is turned into an unset one, so later code has a single case to test for.
        EXPECT_TRUE(PopButtonData("x", { .id = rt::Value::null() }).id.isUndefined());
        // Zero is a real id and must not be mistaken for a missing one.
        EXPECT_EQ(PopButtonData("x", { .id = 0 }).id, rt::Value(0));

        // Every option here differs from its default, so one that was ignored would show up.
        PopButtonData const full("x",
            { .buttonFrame = 0,
                .id = "ok",
                .selectable = false,
                .singleLine = true,
                .ignoreButtonFrameOnLining = false,
                .buttonImage = "Data/image/a.png" });
        EXPECT_EQ(full.buttonFrame, 0u);
        EXPECT_EQ(full.id, rt::Value("ok"));
        EXPECT_FALSE(full.selectable);
        EXPECT_TRUE(full.singleLine);
        EXPECT_FALSE(full.ignoreButtonFrameOnLining);
        EXPECT_EQ(full.buttonImage, "Data/image/a.png");
    }

}

}
