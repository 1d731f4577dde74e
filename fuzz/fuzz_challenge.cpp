// A week record as the challenge reads it from a week file, checked against the 10 x 10 map with a
// template for every kind. A record that reads must write and read back as the same values.
#include <cstdlib>

#include "FuzzSupport.h"
#include "StubTemplates.h"
#include "board/MapValidation.h"
#include "model/ChallengeMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const kemet::TileTemplateDictionary& templates = fuzz::StubTemplates();
    const engine::JsonResult<kemet::ChallengeMapData> read =
        engine::FromJson<kemet::ChallengeMapData>(fuzz::Text(data, size));
    if (!read) return 0;
    (void)kemet::ValidateChallengeData(*read.value, 10, templates);
    (void)kemet::ValidateChallengeData(*read.value, 1, templates);

    const std::string written = engine::ToJson(*read.value);
    const engine::JsonResult<kemet::ChallengeMapData> again =
        engine::FromJson<kemet::ChallengeMapData>(written);
    // Compared as values, like the save.
    if (!again || engine::Json::parse(engine::ToJson(*again.value)) != engine::Json::parse(written))
        std::abort();
    return 0;
}
