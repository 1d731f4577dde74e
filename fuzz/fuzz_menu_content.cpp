// The menu's content files through the loaders the game runs at start: the campaign (checked against
// the shipped levels), the quests, the dialogues, the encyclopedia (against the shipped tiles) and the
// shop with its wheels. The first byte picks the file; the rest is its text. The loaders read only from
// paths, so the input goes through files in the scratch folder.
#include "ContentContext.h"
#include "scenes/CampaignContent.h"
#include "scenes/DialogueContent.h"
#include "scenes/EncyclopediaContent.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Quiet();
    const fuzz::ContentContext& content = fuzz::Content();
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    const std::filesystem::path& dir = fuzz::ScratchDir();
    const engine::Localization* sheets = (data[0] & 0x80) ? nullptr : &content.localization;
    switch (data[0] % 6) {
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
        default: {
            const std::filesystem::path shop = dir / "shop";
            std::filesystem::create_directories(shop);
            CopyShopFile(shop, "shop.json");
            fuzz::WriteFile(shop / "wheels.json", text);
            (void)kemet::LoadShopContent(shop, sheets);
            break;
        }
    }
    return 0;
}
