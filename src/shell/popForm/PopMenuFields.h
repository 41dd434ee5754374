/*
 * Holds the choices a caller has for each kind of dialog field and the lists they end up in. Each
 * option struct offers what its adder reads, Entry is their common form, and append copies an
 * Entry into the lists. A reader walks the lists by one index from 0 to size().
 */
#pragma once

#include "platform/core/Date.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct PopTextFieldOptions {
    std::string defaultText {};
    // None is read as "default".
    std::optional<std::string> keyboard { "default" };
    bool password = false;
    bool editable = true;
    bool persian = true;
    unsigned lines = 1;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
    unsigned maxCharacters = 0;
};

struct PopPhoneFieldOptions {
    std::string defaultText {};
    bool persian = true;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
    bool editable = true;
};

struct PopClickFieldOptions {
    std::string defaultText {};
    bool persian = true;
    unsigned lines = 1;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
};

// Serves dates and times alike; without a date the field gets nullopt in fieldDefaultDate.
struct PopDateFieldOptions {
    std::optional<rt::Date> date {};
    bool editable = true;
    bool persian = true;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
};

// There is no editable choice here, so these fields are stored as editable.
struct PopChoiceFieldOptions {
    bool persian = true;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
};

// The input fields of one dialog as parallel lists: field i is element i of every list, and
// every adder appends exactly one element to each.
class PopMenuFields {
public:
    void addField(std::string tag, PopTextFieldOptions options = {});
    void addPhoneField(std::string tag, PopPhoneFieldOptions options = {});
    void addClickField(std::string tag, PopClickFieldOptions options = {});
    void addDateField(std::string tag, PopDateFieldOptions options = {});
    void addTimeField(std::string tag, PopDateFieldOptions options = {});
    // Turns the caller's values into their texts in place and keeps a copy. Unfinished kind.
    void addBooleanField(std::string tag, rt::ValueList& values, rt::Value const& defaultValue,
        PopChoiceFieldOptions options = {});

    // tagNames can stand for all the lists because append grows them together.
    std::size_t size() const { return tagNames.size(); }

    std::vector<std::string> tagNames;
    // Empty for date and time fields, whose start value is in fieldDefaultDate.
    std::vector<std::string> fieldDefaults;
    std::vector<std::optional<rt::Date>> fieldDefaultDate;
    // The adders set this for choice fields alone; other kinds hold nullopt.
    std::vector<std::optional<std::vector<std::string>>> fieldDefaultBooleans;
    // nullopt for click, date, time and choice fields, "number" for phone fields.
    std::vector<std::optional<std::string>> keyBoards;
    // The adders store true only when addField was asked for it.
    std::vector<bool> isPassWorld;
    std::vector<bool> editable;
    std::vector<bool> isArabic;
    std::vector<unsigned> numLines;
    std::vector<unsigned> languageDirection;
    std::vector<unsigned> backColor;
    // One of the PopMenuFieldTypes numbers; it tells which of the optional lists has a value to
    // read.
    std::vector<unsigned> popFieldType;
    // 50 for phone fields, the caller's number for text fields and 0 for the other kinds.
    std::vector<unsigned> maxCharacters;

private:
    // One field before it is spread over the lists. The defaults serve the adders that leave a
    // member out.
    struct Entry {
        std::string tag;
        std::string defaultText {};
        std::optional<rt::Date> date {};
        std::optional<std::vector<std::string>> values {};
        std::optional<std::string> keyboard;
        bool password = false;
        bool editable = true;
        bool persian = true;
        unsigned lines = 1;
        unsigned directionFrame = 1;
        unsigned colorFrame = 1;
        unsigned kind = 0;
        unsigned maxCharacters = 0;
    };
    void append(Entry entry);
    void appendDated(std::string tag, PopDateFieldOptions const& options, unsigned kind);
};

}
