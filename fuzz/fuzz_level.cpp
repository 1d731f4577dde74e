// One level file (content/levels/*.json) through the loader the game runs at start, checked against
// the shipped tiles, scene settings and sheets. The loader reads only from a path, so the input goes
// through a file in the scratch folder.
#include "ContentContext.h"
#include "scenes/LevelContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const fuzz::ContentContext& content = fuzz::Content();
    static const std::filesystem::path file = fuzz::ScratchDir() / "level.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    (void)kemet::LoadLevelFile(file, *content.tiles, content.settings, &content.localization);
    (void)kemet::LoadLevelFile(file, *content.tiles, content.settings, nullptr);
    return 0;
}
