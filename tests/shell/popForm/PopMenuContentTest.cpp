/*
 * Checks the records that describe a dialog and the event that answers for it, without opening
 * one. A content pads its list of button frames, an event completes its field record, and a field
 * list keeps parallel vectors in which one index stands for one field. The tests build these
 * objects directly and read their public members, so no stage or clock is involved.
 */
#include "src/shell/popForm/PopMenuContent.h"
#include "src/shell/popForm/PopMenuEvent.h"
#include "src/shell/popForm/PopMenuFieldTypes.h"
#include "src/shell/popForm/PopMenuTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace app::test {

namespace {

    std::vector<PopMenuEntry> texts(std::size_t count)
    {
        return std::vector<PopMenuEntry>(count, PopMenuEntry("b"));
    }

    TEST(PopMenuContent, padsTheButtonFramesWithTheLastOne)
    {
        // An unset optional is not the same as an empty vector: missing frames fall back to 1 for
        // each button, while an empty vector throws.
        struct Case {
            std::optional<std::size_t> buttons;
            std::optional<std::vector<unsigned>> frames;
            std::vector<unsigned> expected;
        };
        // Too few frames repeat the last one, so five buttons with 1, 1, 2 get 1, 1, 2, 2, 2.
        // Surplus frames are kept, so the result can be longer than the button list.
        Case const cases[] = {
            { 3, std::vector<unsigned> { 1 }, { 1, 1, 1 } },
            { 5, std::vector<unsigned> { 1, 1, 2 }, { 1, 1, 2, 2, 2 } },
            { 2, std::vector<unsigned> { 1, 2, 2, 2 }, { 1, 2, 2, 2 } },
            { 2, std::nullopt, { 1, 1 } },
            { std::nullopt, std::vector<unsigned> { 3 }, { 3 } },
        };
        for (auto const& test : cases) {
            std::optional<std::vector<PopMenuEntry>> buttons;
            if (test.buttons)
                buttons = texts(*test.buttons);
            PopMenuContent content("", std::nullopt, buttons, nullptr, test.frames);
            EXPECT_EQ(content.buttonsInterface, test.expected);
            EXPECT_EQ(content.buttonList.size(), test.buttons.value_or(0));
        }
        EXPECT_THROW(PopMenuContent("", std::nullopt, texts(1), nullptr, std::vector<unsigned> {}),
            std::invalid_argument);
        // The flag tells whether a field list was given, not whether it holds anything: an empty
        // list still sets it.
        EXPECT_FALSE(PopMenuContent().haveField);
        EXPECT_TRUE(PopMenuContent("", PopMenuFields {}).haveField);
    }

    TEST(PopMenuEvent, keepsAFieldUnderZeroOrAddsTheNote)
    {
        PopMenuEvent bare(PopMenuEvent::POP_BUTTON_SELECTED);
        EXPECT_EQ(bare.buttonID, rt::Value(0));
        EXPECT_TRUE(bare.field.isEmpty());
        EXPECT_FALSE(bare.bubbles());

        // A record that is passed in, even an empty one, gains the note under "0", unlike the bare
        // event above. A value the caller already stored there wins over the note.
        PopMenuEvent empty(PopMenuEvent::POP_BUTTON_SELECTED, 1, rt::ValueObject {});
        EXPECT_EQ(empty.field.size(), 1u);
        EXPECT_EQ(empty.field.get("0"), rt::Value(PopMenuEvent::fieldsNote));

        rt::ValueObject given;
        given.set("0", "x");
        PopMenuEvent kept(PopMenuEvent::POP_BUTTON_SELECTED, 1, given, "t", { .bubbles = true });
        EXPECT_EQ(kept.field.get("0"), rt::Value("x"));
        auto copy = std::static_pointer_cast<PopMenuEvent>(kept.clone());
        EXPECT_EQ(copy->buttonTitle, "t");
        EXPECT_EQ(copy->field, kept.field);
        EXPECT_TRUE(copy->bubbles());
    }

    TEST(PopMenuTypes, buildsANewRecordOnEveryRead)
    {
        auto first = PopMenuTypes::DEFAULT();
        auto second = PopMenuTypes::DEFAULT();
        first.frame = 9;
        EXPECT_EQ(second.frame, 1u);
        EXPECT_NE(first.frame, second.frame);
        EXPECT_EQ(PopMenuTypes::CAUTION().frame, 2u);
        EXPECT_EQ(PopMenuTypes::CAUTION().soundID, 2u);
        EXPECT_EQ(PopMenuFieldTypes::dateType().type, PopMenuFieldTypes::DATE);
    }

    // Index n in each vector describes the nth field added. An adder that skipped one vector would
    // shift the later fields there, so it appends to all twelve, even where its kind of field has
    // no use for the value.
    TEST(PopMenuFields, everyAdderAppendsOneElementToEachList)
    {
        PopMenuFields fields;
        fields.addField("a", { .keyboard = std::nullopt, .maxCharacters = 5 });
        fields.addPhoneField("b");
        fields.addClickField("c", { .lines = 3 });
        fields.addDateField("d");
        fields.addTimeField("e");
        rt::ValueList values { 1, 2 };
        fields.addBooleanField("f", values, 2);
        EXPECT_EQ(fields.size(), 6u);
        for (auto size :
            { fields.fieldDefaults.size(), fields.fieldDefaultDate.size(), fields.fieldDefaultBooleans.size(),
                fields.keyBoards.size(), fields.isPassWorld.size(), fields.editable.size(),
                fields.isArabic.size(), fields.numLines.size(), fields.languageDirection.size(),
                fields.backColor.size(), fields.popFieldType.size(), fields.maxCharacters.size() })
            EXPECT_EQ(size, 6u);
        EXPECT_EQ(fields.keyBoards[0], "default") << "a missing keyboard reads as default";
        // With no options given, a phone field brings the number keyboard and a limit of 50
        // characters. A click field has no keyboard at all.
        EXPECT_EQ(fields.keyBoards[1], "number");
        EXPECT_EQ(fields.maxCharacters[1], 50u);
        EXPECT_FALSE(fields.keyBoards[2]);
        EXPECT_EQ(fields.numLines[2], 3u);
        EXPECT_EQ(fields.popFieldType,
            (std::vector<unsigned> { PopMenuFieldTypes::STRING, PopMenuFieldTypes::PHONE,
                PopMenuFieldTypes::CLICK, PopMenuFieldTypes::DATE, PopMenuFieldTypes::TIME,
                PopMenuFieldTypes::RadioButton }));
        EXPECT_EQ(fields.fieldDefaultBooleans[5], (std::vector<std::string> { "1", "2" }));
        EXPECT_EQ(fields.fieldDefaults[5], "2");
    }

}

}
