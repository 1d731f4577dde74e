#pragma once
// How a dialogue line is typed out: one letter a step, never half of one. A step is one code point of
// the UTF-8 text (so a Czech "ř" or a Russian "ж" is never split into bytes that show as nothing), and
// a markup tag or a "\n" line break the labels understand goes in whole, so half a tag never flashes
// up as text.
#include <cstddef>
#include <string_view>
#include <vector>

namespace kemet {

// The byte length of the text shown after each step, in order; the last is line.size(). Empty for an
// empty line.
std::vector<std::size_t> TypingSteps(std::string_view line);

}  // namespace kemet
