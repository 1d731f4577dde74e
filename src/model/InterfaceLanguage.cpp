/*
 * Finds the date culture for an interface language through one fixed table, with en-US as the
 * answer whenever a step finds nothing.
 */
#include "model/InterfaceLanguage.h"

#include <array>

#include "engine/services/Localization.h"

namespace kemet {

namespace {

constexpr std::array<InterfaceLanguage, 5> kLanguages = {{
    {"English", "en-US"},
    {"Czech", "cs-CZ"},
    {"German", "de-DE"},
    {"Spanish", "es-ES"},
    {"Russian", "ru-RU"},
}};

}  // namespace

std::span<const InterfaceLanguage> InterfaceLanguages() {
    // The span views a constant with static storage, so callers may keep it.
    return kLanguages;
}

const engine::DateCulture& DateCultureOf(std::string_view language) {
    // Names must match exactly: "czech" falls through to en-US.
    for (const InterfaceLanguage& l : kLanguages)
        if (l.name == language) {
            if (const engine::DateCulture* culture = engine::FindDateCulture(l.culture)) return *culture;
        }
    return engine::UsDateCulture();
}

const engine::DateCulture& CurrentDateCulture(const engine::Localization* localization) {
    return localization ? DateCultureOf(localization->CurrentLanguage()) : engine::UsDateCulture();
}

}  // namespace kemet
