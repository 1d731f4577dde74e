// One tile file (content/tiles/*.json) loaded with the 40 shipped files of the other kinds, since the
// set is only accepted whole and templates refer to each other. The shipped file of the input's own
// kind steps aside for the run, so a real file as input loads the real set.
#include <map>
#include <string>

#include "ContentContext.h"
#include "engine/services/Json.h"

namespace {

struct TileFolder {
    std::filesystem::path dir;
    std::map<std::string, std::filesystem::path> fileOfKind;  // "Farm" -> its copy in dir
};

const TileFolder& Folder() {
    static const TileFolder folder = [] {
        TileFolder f;
        f.dir = fuzz::ScratchDir() / "tiles";
        std::filesystem::create_directories(f.dir);
        for (const auto& e : std::filesystem::directory_iterator(fuzz::ContentDir() / "tiles")) {
            if (e.path().extension() != ".json") continue;
            const std::filesystem::path copy = f.dir / e.path().filename();
            std::filesystem::copy_file(e.path(), copy, std::filesystem::copy_options::overwrite_existing);
            const auto json = engine::Json::parse(std::ifstream(copy), nullptr, false);
            if (json.is_object() && json.contains("kind") && json["kind"].is_string())
                f.fileOfKind[json["kind"].get<std::string>()] = copy;
        }
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const fuzz::ContentContext& content = fuzz::Content();
    const TileFolder& folder = Folder();
    const std::string_view text = fuzz::Text(data, size);

    std::filesystem::path aside;
    const auto json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_object() && json.contains("kind") && json["kind"].is_string())
        if (const auto it = folder.fileOfKind.find(json["kind"].get<std::string>());
            it != folder.fileOfKind.end())
            aside = it->second;
    std::filesystem::path parked = aside;
    if (!aside.empty()) std::filesystem::rename(aside, parked += ".aside");

    const std::filesystem::path input = folder.dir / "zz_input.json";
    fuzz::WriteFile(input, text);
    (void)kemet::LoadTileContent(folder.dir, &content.localization);
    std::filesystem::remove(input);
    if (!aside.empty()) std::filesystem::rename(parked, aside);
    return 0;
}
