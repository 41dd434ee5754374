/*
 * Gives each character of a right-to-left line its direction, following steps of the Unicode
 * Bidirectional Algorithm. A sorted range table supplies the starting classes. The resolving
 * passes then rewrite the caller's class list in place, each relying on what the one before it
 * left, until numbers and neutrals have become L or R too. Text and class list must have the same
 * length, since brackets are looked up in both by index.
 */
#include "src/persian/support/BidiResolution.h"

#include <algorithm>
#include <array>

namespace app::support {

namespace {

    // A range reaches up to the start of the next entry, so no end is stored.
    struct ClassRange {
        char32_t first;
        BidiClass bidiClass;
    };

    // The entries must ascend by their first character, because the lookup is a binary search.
    constexpr ClassRange classRanges[] = {
#include "src/persian/support/BidiClassTable.inc"
    };

    constexpr std::size_t maxBracketDepth = 63;

    // Format and boundary characters count as neutrals, so they do not split a run of spaces or
    // punctuation.
    bool isNeutral(BidiClass value)
    {
        switch (value) {
        case BidiClass::ON:
        case BidiClass::WS:
        case BidiClass::S:
        case BidiClass::B:
        case BidiClass::BN:
        case BidiClass::Format:
            return true;
        default:
            return false;
        }
    }

    // Numbers count as right-to-left when neutrals and brackets look for their context.
    BidiClass strongDirection(BidiClass value)
    {
        if (value == BidiClass::EN)
            return BidiClass::R;
        return value;
    }

    // Returns 0 for anything that is not one of the three closing brackets, which callers take as
    // "not a bracket".
    char32_t openingOf(char32_t closing)
    {
        switch (closing) {
        case U')':
            return U'(';
        case U']':
            return U'[';
        case U'}':
            return U'{';
        default:
            return 0;
        }
    }

    bool isOpening(char32_t character) { return character == U'(' || character == U'[' || character == U'{'; }

    // W1: a mark takes the class of the character before it.
    void resolveMarks(std::vector<BidiClass>& classes)
    {
        // A mark at the very start of the line takes the line's own direction.
        BidiClass before = BidiClass::R;
        for (BidiClass& value : classes) {
            if (value == BidiClass::NSM)
                value = before == BidiClass::Format ? BidiClass::ON : before;
            // Stores the class after the change, so several marks in a row all follow the same
            // base: L NSM NSM becomes L L L.
            before = value;
        }
    }

    // W4 to W6: one separator between two digits and signs beside digits join the number; the
    // remaining separators and signs become neutrals.
    void resolveNumbers(std::vector<BidiClass>& classes)
    {
        std::size_t count = classes.size();
        // The first and last characters lack a neighbour and are left out; adding to the index
        // instead of subtracting from the count keeps an empty line from wrapping around. EN CS EN
        // becomes three EN, while in EN CS CS EN neither separator joins.
        for (std::size_t index = 1; index + 1 < count; ++index) {
            BidiClass& value = classes[index];
            if ((value == BidiClass::ES || value == BidiClass::CS) && classes[index - 1] == BidiClass::EN
                && classes[index + 1] == BidiClass::EN)
                value = BidiClass::EN;
        }
        for (std::size_t begin = 0; begin < count;) {
            if (classes[begin] != BidiClass::ET) {
                ++begin;
                continue;
            }
            // The run of signs is decided as a whole, so a digit at either end takes all of it: EN
            // ET ET becomes EN EN EN.
            std::size_t end = begin;
            while (end < count && classes[end] == BidiClass::ET)
                ++end;
            bool besideDigit = (begin > 0 && classes[begin - 1] == BidiClass::EN)
                || (end < count && classes[end] == BidiClass::EN);
            std::fill(
                classes.begin() + begin, classes.begin() + end, besideDigit ? BidiClass::EN : BidiClass::ON);
            begin = end;
        }
        for (BidiClass& value : classes) {
            if (value == BidiClass::ES || value == BidiClass::CS)
                value = BidiClass::ON;
        }
    }

    // W7: a number after left-to-right text is part of it.
    void resolveNumbersAfterLeftToRight(std::vector<BidiClass>& classes)
    {
        // Although numbers end as L anyway, this step matters for what stands between. In L WS EN
        // the number becomes L and so does the space; in R WS EN the number stays EN, counts as
        // right-to-left, and the space becomes R.
        BidiClass lastStrong = BidiClass::R;
        for (BidiClass& value : classes) {
            if (value == BidiClass::L || value == BidiClass::R)
                lastStrong = value;
            else if (value == BidiClass::EN && lastStrong == BidiClass::L)
                value = BidiClass::L;
        }
    }

    struct BracketPair {
        std::size_t opening;
        std::size_t closing;
    };

    // Keeps a stack of open positions and matches each closing bracket with the nearest opening
    // one of its kind. In "([)" the round brackets pair up and the square one is dropped, so a
    // later "]" finds no partner.
    std::vector<BracketPair> bracketPairs(std::u32string const& text, std::vector<BidiClass> const& classes)
    {
        std::vector<BracketPair> pairs;
        std::vector<std::size_t> open;
        for (std::size_t index = 0; index < text.size(); ++index) {
            if (classes[index] != BidiClass::ON)
                continue;
            char32_t character = text[index];
            if (isOpening(character)) {
                // One more opening bracket than the limit ends the search; pairs found up to then
                // are kept.
                if (open.size() == maxBracketDepth)
                    break;
                open.push_back(index);
                continue;
            }
            char32_t opening = openingOf(character);
            if (!opening)
                continue;
            auto match = std::find_if(
                open.rbegin(), open.rend(), [&text, opening](std::size_t at) { return text[at] == opening; });
            if (match == open.rend())
                continue;
            pairs.push_back({ *match, index });
            // Removes the matched bracket and everything opened after it.
            open.erase(std::next(match).base(), open.end());
        }
        // Pairs are found in the order of their closing brackets. Sorting by the opening one
        // resolves outer pairs first, so an inner pair looking back sees the direction its outer
        // bracket received.
        std::sort(pairs.begin(), pairs.end(),
            [](BracketPair const& left, BracketPair const& right) { return left.opening < right.opening; });
        return pairs;
    }

    // N0: a bracket pair takes right-to-left when it holds right-to-left text, else the
    // direction of the text before it when it holds left-to-right text.
    void resolveBrackets(std::u32string const& text, std::vector<BidiClass>& classes)
    {
        for (BracketPair const& pair : bracketPairs(text, classes)) {
            bool holdsLeft = false;
            bool holdsRight = false;
            for (std::size_t index = pair.opening + 1; index < pair.closing; ++index) {
                BidiClass direction = strongDirection(classes[index]);
                holdsLeft |= direction == BidiClass::L;
                holdsRight |= direction == BidiClass::R;
            }
            // With no directed text inside, the brackets stay neutral and are left to
            // resolveNeutrals.
            if (!holdsLeft && !holdsRight)
                continue;
            BidiClass resolved = BidiClass::R;
            if (!holdsRight) {
                // The start of the line counts as right-to-left. In "abc (def)" the brackets
                // become L, but in a line that begins with "(def)" they become R.
                BidiClass before = BidiClass::R;
                for (std::size_t index = pair.opening; index-- > 0;) {
                    BidiClass direction = strongDirection(classes[index]);
                    if (direction == BidiClass::L || direction == BidiClass::R) {
                        before = direction;
                        break;
                    }
                }
                resolved = before;
            }
            classes[pair.opening] = resolved;
            classes[pair.closing] = resolved;
        }
    }

    // N1, N2: neutrals between two characters of one direction take it, others right-to-left.
    void resolveNeutrals(std::vector<BidiClass>& classes)
    {
        std::size_t count = classes.size();
        // Both edges of the line count as right-to-left, so neutrals at the start or end become R.
        // Inside, L WS L gives L throughout, and L WS R makes the space R.
        BidiClass before = BidiClass::R;
        for (std::size_t begin = 0; begin < count;) {
            if (!isNeutral(classes[begin])) {
                before = strongDirection(classes[begin]);
                ++begin;
                continue;
            }
            std::size_t end = begin;
            while (end < count && isNeutral(classes[end]))
                ++end;
            BidiClass after = end < count ? strongDirection(classes[end]) : BidiClass::R;
            BidiClass resolved = before == after ? before : BidiClass::R;
            std::fill(classes.begin() + begin, classes.begin() + end, resolved);
            begin = end;
        }
    }

    // L1: white space at the end of the line keeps the paragraph's direction; the start of it.
    std::size_t trailingSpace(std::vector<BidiClass> const& classes)
    {
        // Gives the list's size when the line does not end in space, and 0 when it is all space or
        // empty.
        std::size_t begin = classes.size();
        while (begin > 0) {
            BidiClass value = classes[begin - 1];
            if (value != BidiClass::WS && value != BidiClass::S && value != BidiClass::BN
                && value != BidiClass::Format && value != BidiClass::B)
                break;
            --begin;
        }
        return begin;
    }

}

BidiClass unicodeBidiClass(char32_t character)
{
    // Finds the first range that starts beyond the character, so the one before it holds the
    // character. A character below the first range is L.
    auto after = std::upper_bound(std::begin(classRanges), std::end(classRanges), character,
        [](char32_t value, ClassRange const& range) { return value < range.first; });
    return after == std::begin(classRanges) ? BidiClass::L : std::prev(after)->bidiClass;
}

bool isStrong(BidiClass value) { return value == BidiClass::L || value == BidiClass::R; }

void resolveRightToLeftLine(std::u32string const& text, std::vector<BidiClass>& classes)
{
    // Numbers and their separators stay European numbers after Arabic letters, so a number
    // keeps its separators and signs; there is no Arabic-number class.
    std::size_t trailing = trailingSpace(classes);
    // The trailing space was measured beforehand, because these passes overwrite the classes it is
    // recognised by. Their order matters: numbers must be settled before brackets and neutrals
    // look at them.
    resolveMarks(classes);
    resolveNumbers(classes);
    resolveNumbersAfterLeftToRight(classes);
    resolveBrackets(text, classes);
    resolveNeutrals(classes);
    // Numbers become L just now, after neutrals have seen them as right-to-left. R WS EN WS ends
    // as R R L R.
    for (std::size_t index = 0; index < classes.size(); ++index) {
        BidiClass& value = classes[index];
        if (index >= trailing)
            value = BidiClass::R;
        else if (value == BidiClass::EN)
            value = BidiClass::L;
    }
}

}
