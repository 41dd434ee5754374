#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::support {

// Bidirectional character classes as the shaper uses them: Arabic numbers count as European
// numbers, and explicit embeddings and isolates are one Format class (never processed).
enum class BidiClass : std::uint8_t { L, R, EN, ES, ET, CS, NSM, BN, B, S, WS, ON, Format };

// The Unicode class of a code point (generated table).
BidiClass unicodeBidiClass(char32_t);

bool isStrong(BidiClass);

// Resolves the weak and neutral classes of one line of a right-to-left paragraph without
// explicit embeddings, in place: afterwards every entry is L (drawn left to right: letters and
// numbers) or R. `text` gives the brackets that pair.
void resolveRightToLeftLine(std::u32string const& text, std::vector<BidiClass>& classes);

}
