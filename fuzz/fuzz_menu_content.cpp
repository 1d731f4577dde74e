// The menu's content files through the loaders the game runs at start: the campaign (checked against
// the shipped levels), the quests, the dialogues, the encyclopedia (against the shipped tiles), the
// shop with its wheels and the screens' layouts. The first byte picks the file; the rest is its text. The
// loaders read only from paths, so the input goes through files in the scratch folder.
#include "ContentContext.h"
#include "scenes/CampaignContent.h"
#include "scenes/DialogueContent.h"
#include "scenes/EncyclopediaContent.h"
#include "scenes/LayoutContent.h"
#include "scenes/LayoutSlots.h"
#include "scenes/LevelContent.h"
#include "scenes/QuestContent.h"
#include "scenes/ShopContent.h"

namespace {

const std::vector<kemet::LevelRecord>& Levels() {
    static const std::vector<kemet::LevelRecord> levels = [] {
        const fuzz::ContentContext& c = fuzz::Content();
        kemet::LevelContentResult r =
            kemet::LoadLevelContent(fuzz::ContentDir() / "levels", *c.tiles, c.settings, &c.localization);
        if (r.levels.empty()) std::abort();
        return std::move(r.levels);
    }();
    return levels;
}

// The shop folder's other file, copied once so each input replaces one of the two.
void CopyShopFile(const std::filesystem::path& dir, const char* name) {
    std::error_code ec;
    std::filesystem::copy_file(fuzz::ContentDir() / "shop" / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

// One layout file replaced by the input in a copy of the shipped folder, which is put back afterwards.
void LoadLayoutWith(const std::filesystem::path& dir, std::size_t pick, std::string_view text,
                    const engine::Localization* sheets) {
    const std::filesystem::path layout = dir / "layout";
    std::error_code ec;
    std::filesystem::create_directories(layout, ec);
    const auto& files = kemet::LayoutSlots();
    const std::string name = pick % (files.size() + 1) == files.size()
                                 ? std::string("styles")
                                 : std::string(files[pick % (files.size() + 1)].file);
    static const bool copied = [&] {
        for (const auto& file : std::filesystem::directory_iterator(fuzz::ContentDir() / "layout", ec))
            if (file.path().extension() == ".json")
                std::filesystem::copy_file(file.path(), layout / file.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing, ec);
        return true;
    }();
    (void)copied;
    fuzz::WriteFile(layout / (name + ".json"), text);
    (void)kemet::LoadLayoutContent(layout, sheets);
    std::filesystem::copy_file(fuzz::ContentDir() / "layout" / (name + ".json"), layout / (name + ".json"),
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Quiet();
    const fuzz::ContentContext& content = fuzz::Content();
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    const std::filesystem::path& dir = fuzz::ScratchDir();
    const engine::Localization* sheets = (data[0] & 0x80) ? nullptr : &content.localization;
    switch (data[0] % 7) {
        case 0:
            fuzz::WriteFile(dir / "campaign.json", text);
            (void)kemet::LoadCampaignFile(dir / "campaign.json", Levels());
            break;
        case 1:
            fuzz::WriteFile(dir / "quests.json", text);
            (void)kemet::LoadQuestFile(dir / "quests.json", sheets);
            break;
        case 2:
            fuzz::WriteFile(dir / "dialogues.json", text);
            (void)kemet::LoadDialogueFile(dir / "dialogues.json", sheets);
            break;
        case 3:
            fuzz::WriteFile(dir / "encyclopedia.json", text);
            (void)kemet::LoadEncyclopediaFile(dir / "encyclopedia.json", *content.tiles, content.settings,
                                              sheets);
            break;
        case 4: {
            const std::filesystem::path shop = dir / "shop";
            std::filesystem::create_directories(shop);
            CopyShopFile(shop, "wheels.json");
            fuzz::WriteFile(shop / "shop.json", text);
            (void)kemet::LoadShopContent(shop, sheets);
            break;
        }
        case 5: {
            const std::filesystem::path shop = dir / "shop";
            std::filesystem::create_directories(shop);
            CopyShopFile(shop, "shop.json");
            fuzz::WriteFile(shop / "wheels.json", text);
            (void)kemet::LoadShopContent(shop, sheets);
            break;
        }
        default:
            LoadLayoutWith(dir, (data[0] & 0x7f) / 7, text, sheets);
            break;
    }
    return 0;
}
