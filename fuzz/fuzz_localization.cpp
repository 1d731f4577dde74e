// One localization sheet (content/localization/*.csv): the CSV reader and its checks, then the
// lookups the HUD makes, in every language the sheet brought.
#include "FuzzSupport.h"
#include "engine/services/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::Localization localization;
    std::string error;
    if (!localization.LoadSheetText(fuzz::Text(data, size), "input.csv", &error)) return 0;
    // A second sheet on top: keys and languages from the first are already taken.
    (void)localization.LoadSheetText(fuzz::Text(data, size), "again.csv", &error);
    for (const std::string& language : localization.Languages()) {
        localization.SetLanguage(language);
        (void)localization.Get("tile.plain");
        (void)localization.Get("");
    }
    return 0;
}
