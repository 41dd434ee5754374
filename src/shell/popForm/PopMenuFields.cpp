/*
 * Collects the input fields of a dialog, with one adder per kind. An adder fills an Entry from the
 * caller's options, leaves or fixes what its kind does not offer, and hands it to append, which
 * spreads the entry over the parallel lists. The order of the calls is the order of the fields.
 */
#include "src/shell/popForm/PopMenuFields.h"

#include "src/shell/popForm/PopMenuFieldTypes.h"

#include "platform/core/Trace.h"

namespace app {

// The single place here that grows the lists. A new list needs its push_back here too, or one
// index would name different fields in different lists.
void PopMenuFields::append(Entry entry)
{
    tagNames.push_back(std::move(entry.tag));
    fieldDefaults.push_back(std::move(entry.defaultText));
    fieldDefaultDate.push_back(entry.date);
    fieldDefaultBooleans.push_back(std::move(entry.values));
    keyBoards.push_back(std::move(entry.keyboard));
    isPassWorld.push_back(entry.password);
    editable.push_back(entry.editable);
    isArabic.push_back(entry.persian);
    numLines.push_back(entry.lines);
    languageDirection.push_back(entry.directionFrame);
    backColor.push_back(entry.colorFrame);
    popFieldType.push_back(entry.kind);
    maxCharacters.push_back(entry.maxCharacters);
}

void PopMenuFields::addField(std::string tag, PopTextFieldOptions options)
{
    // An unset keyboard becomes "default", so nullopt in keyBoards is left to the kinds that name
    // no keyboard.
    append({ .tag = std::move(tag),
        .defaultText = std::move(options.defaultText),
        .keyboard = options.keyboard.value_or("default"),
        .password = options.password,
        .editable = options.editable,
        .persian = options.persian,
        .lines = options.lines,
        .directionFrame = options.directionFrame,
        .colorFrame = options.colorFrame,
        .kind = PopMenuFieldTypes::STRING,
        .maxCharacters = options.maxCharacters });
}

void PopMenuFields::addPhoneField(std::string tag, PopPhoneFieldOptions options)
{
    // Keyboard and maxCharacters are fixed for this kind; password and lines keep Entry's
    // defaults, false and 1.
    append({ .tag = std::move(tag),
        .defaultText = std::move(options.defaultText),
        .keyboard = "number",
        .editable = options.editable,
        .persian = options.persian,
        .directionFrame = options.directionFrame,
        .colorFrame = options.colorFrame,
        .kind = PopMenuFieldTypes::PHONE,
        .maxCharacters = 50 });
}

void PopMenuFields::addClickField(std::string tag, PopClickFieldOptions options)
{
    // The options offer no editable, so it stays true as in Entry, and maxCharacters stays 0.
    append({ .tag = std::move(tag),
        .defaultText = std::move(options.defaultText),
        .keyboard = std::nullopt,
        .persian = options.persian,
        .lines = options.lines,
        .directionFrame = options.directionFrame,
        .colorFrame = options.colorFrame,
        .kind = PopMenuFieldTypes::CLICK });
}

void PopMenuFields::addDateField(std::string tag, PopDateFieldOptions options)
{
    appendDated(std::move(tag), options, PopMenuFieldTypes::DATE);
}

void PopMenuFields::addTimeField(std::string tag, PopDateFieldOptions options)
{
    appendDated(std::move(tag), options, PopMenuFieldTypes::TIME);
}

// Shared by the date and time adders, which differ in kind alone. defaultText stays empty, because
// the start value travels in date and ends up in fieldDefaultDate.
void PopMenuFields::appendDated(std::string tag, PopDateFieldOptions const& options, unsigned kind)
{
    append({ .tag = std::move(tag),
        .date = options.date,
        .keyboard = std::nullopt,
        .editable = options.editable,
        .persian = options.persian,
        .directionFrame = options.directionFrame,
        .colorFrame = options.colorFrame,
        .kind = kind });
}

void PopMenuFields::addBooleanField(
    std::string tag, rt::ValueList& values, rt::Value const& defaultValue, PopChoiceFieldOptions options)
{
    rt::trace("PopMenuFields: the choice field is not finished yet;");
    rt::trace("PopMenuFields: it only cycles its text through the values on each tap.");
    std::vector<std::string> texts;
    // The loop variable is a reference, so the caller's list changes as well, and both lists end
    // with equal texts in the same order.
    for (auto& value : values) {
        value = rt::Value(value.toText());
        texts.push_back(value.toText());
    }
    // The default is stored as text without being looked up among the values.
    append({ .tag = std::move(tag),
        .defaultText = defaultValue.toText(),
        .values = std::move(texts),
        .keyboard = std::nullopt,
        .persian = options.persian,
        .directionFrame = options.directionFrame,
        .colorFrame = options.colorFrame,
        .kind = PopMenuFieldTypes::RadioButton });
}

}
