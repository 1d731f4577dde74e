#pragma once
// The interface languages by the names the localization sheets give them, and the culture each one
// writes dates and times in (the saved game's date in the load panel).
#include <span>
#include <string_view>

#include "engine/core/DateCulture.h"

namespace engine {
class Localization;
}

namespace kemet {

struct InterfaceLanguage {
    std::string_view name;     // as in the sheets' header: "Czech"
    std::string_view culture;  // "cs-CZ"
};

// English, Czech, German, Spanish and Russian.
std::span<const InterfaceLanguage> InterfaceLanguages();
// The date culture of a language; en-US for a name that is none of them.
const engine::DateCulture& DateCultureOf(std::string_view language);
// The date culture of the lookup's current language; en-US without a lookup.
const engine::DateCulture& CurrentDateCulture(const engine::Localization* localization);

}  // namespace kemet
