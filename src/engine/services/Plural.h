#pragma once
// Which plural form a count takes in a language, by the CLDR plural rules: English, German and Spanish
// have one and other; Czech one, few, many (a number with decimals) and other; Russian one, few, many
// and other (a number with decimals). A language the rules do not know counts as English.
#include <cstdint>
#include <string_view>

namespace engine {

enum class PluralForm { One, Few, Many, Other };

// The form of a whole number (negative numbers as their size).
PluralForm PluralFormOf(std::string_view language, int64_t n);
// The form of a number shown with decimal places ("2.5", "1.0"), whatever its digits.
PluralForm PluralFormOfDecimal(std::string_view language);
// "one", "few", "many", "other": the end of a plural variant's localization key.
std::string_view PluralFormName(PluralForm form);

}  // namespace engine
