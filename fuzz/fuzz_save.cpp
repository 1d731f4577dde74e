// A save file as the game reads it back: the JSON record, its ranges, then the check against the map
// with a template for every kind. A record that reads must write and read back as the same values.
#include <cstdlib>

#include "FuzzSupport.h"
#include "StubTemplates.h"
#include "board/MapValidation.h"
#include "model/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const kemet::TileTemplateDictionary& templates = fuzz::StubTemplates();
    const engine::JsonResult<kemet::SaveData> read =
        engine::FromJson<kemet::SaveData>(fuzz::Text(data, size));
    if (!read) return 0;
    const kemet::SaveData& save = *read.value;
    (void)kemet::CheckSaveRanges(save);
    (void)kemet::ValidateSaveData(save, 10, templates);
    (void)kemet::ValidateSaveData(save, 1, templates);

    const std::string written = engine::ToJson(save);
    const engine::JsonResult<kemet::SaveData> again = engine::FromJson<kemet::SaveData>(written);
    // As values: a -0 time is written "-0" and reads back as 0, which is the same number.
    if (!again || engine::Json::parse(engine::ToJson(*again.value)) != engine::Json::parse(written))
        std::abort();
    return 0;
}
