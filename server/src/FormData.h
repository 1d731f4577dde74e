#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kemet::scores {

using Params = std::multimap<std::string, std::string>;

// Decodes %XX and "+" (space), as form bodies and the game's query strings carry them.
// Empty when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text);

// Parses "a=1&b=2" (a query string or an x-www-form-urlencoded body). Empty when malformed.
std::optional<Params> parseForm(std::string_view text);

}  // namespace kemet::scores
