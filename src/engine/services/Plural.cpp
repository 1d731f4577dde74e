/*
 * Maps a language name to one of three rule sets, then picks the form from the count's size or,
 * for Russian, from its last digits. Names are matched exactly, case included, so "czech" gets the
 * English rules.
 */
#include "engine/services/Plural.h"

namespace engine {

namespace {

enum class Rules { OneOther, Czech, Russian };

Rules RulesOf(std::string_view language) {
    if (language == "Czech") return Rules::Czech;
    if (language == "Russian") return Rules::Russian;
    return Rules::OneOther;  // English, German, Spanish
}

}  // namespace

PluralForm PluralFormOf(std::string_view language, int64_t n) {
    // Negating after the cast to unsigned keeps the smallest int64_t, whose size no int64_t can
    // hold, from overflowing.
    const uint64_t i = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    switch (RulesOf(language)) {
        case Rules::OneOther:
            return i == 1 ? PluralForm::One : PluralForm::Other;
        case Rules::Czech:
            if (i == 1) return PluralForm::One;
            return i >= 2 && i <= 4 ? PluralForm::Few : PluralForm::Other;
        case Rules::Russian: {
            const uint64_t last = i % 10, lastTwo = i % 100;
            // 21 and 101 are One; 11 and 111 fall through to Many.
            if (last == 1 && lastTwo != 11) return PluralForm::One;
            // 22 is Few, but 112 has last 2 and lastTwo 12, so it is Many.
            if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return PluralForm::Few;
            return PluralForm::Many;
        }
    }
    return PluralForm::Other;
}

PluralForm PluralFormOfDecimal(std::string_view language) {
    // CLDR gives a number with visible decimals Czech "many" and "other" everywhere else here.
    return RulesOf(language) == Rules::Czech ? PluralForm::Many : PluralForm::Other;
}

std::string_view PluralFormName(PluralForm form) {
    switch (form) {
        case PluralForm::One:
            return "one";
        case PluralForm::Few:
            return "few";
        case PluralForm::Many:
            return "many";
        case PluralForm::Other:
            break;
    }
    return "other";
}

}  // namespace engine
