/*
 * Reads the content folder in order of dependency and gathers the results into one GameContent.
 * LoadGameContent stops at the first fatal fault and returns its message with no content, while
 * refused levels only add warnings. Level then looks up the levels that were kept.
 */
#include "scenes/GameContent.h"

#include "scenes/QuestReach.h"

namespace kemet {

// Searches in order and returns the first match. The pointer leads into `levels`, so adding or
// removing records can invalidate it.
const LevelRecord* GameContent::Level(int32_t levelID) const {
    for (const LevelRecord& r : levels)
        if (r.data.levelID == levelID) return &r;
    return nullptr;
}

// Tiles come first because the settings, levels, quest check and encyclopedia are checked against
// the catalogue. An early return leaves `content` null, though `warnings` may already hold
// entries.
GameContentResult LoadGameContent(const std::filesystem::path& dir, const engine::Localization* text) {
    GameContentResult r;
    TileContentResult tiles = LoadTileContent(dir / "tiles", text);
    if (!tiles) {
        r.error = tiles.error;
        return r;
    }
    SceneSettingsResult settings = LoadSceneSettings(dir / "scene" / "game.json", *tiles.catalogue, text);
    if (!settings) {
        r.error = settings.error;
        return r;
    }
    LevelContentResult levels = LoadLevelContent(dir / "levels", *tiles.catalogue, *settings.settings, text);
    // One bad level is left out; a folder that cannot be read leaves none, and says why.
    if (!levels.listingError.empty()) {
        r.error = levels.listingError;
        return r;
    }
    // This assignment replaces the list, so it must precede RefuseLevelsWithoutStory, which
    // appends to it.
    r.warnings = levels.errors;
    const std::filesystem::path dialogueFile = dir / "dialogues" / "dialogues.json";
    DialogueContentResult dialogues = LoadDialogueFile(dialogueFile, text);
    if (!dialogues) {
        r.error = dialogues.error;
        return r;
    }
    // Runs before the campaign is loaded, so the campaign and the quest regions are checked
    // against the levels that remain.
    RefuseLevelsWithoutStory(levels.levels, *dialogues.dialogues, dialogueFile.string(), r.warnings);
    CampaignContentResult campaign = LoadCampaignFile(dir / "campaign" / "campaign.json", levels.levels);
    if (!campaign) {
        r.error = campaign.error;
        return r;
    }
    const std::filesystem::path questFile = dir / "quests" / "quests.json";
    QuestContentResult quests = LoadQuestFile(questFile, text);
    if (!quests) {
        r.error = quests.error;
        return r;
    }
    // Each quest is drawn only once its first region can be played: that region must be able to have it.
    if (std::string fault = CheckQuestRegions(*quests.quests, questFile.string(), levels.levels,
                                              *campaign.campaign, *tiles.catalogue, *settings.settings);
        !fault.empty()) {
        r.error = std::move(fault);
        return r;
    }
    EncyclopediaContentResult encyclopedia = LoadEncyclopediaFile(dir / "encyclopedia" / "encyclopedia.json",
                                                                  *tiles.catalogue, *settings.settings, text);
    if (!encyclopedia) {
        r.error = encyclopedia.error;
        return r;
    }
    ShopContentResult shop = LoadShopContent(dir / "shop", text);
    if (!shop) {
        r.error = shop.error;
        return r;
    }
    LayoutContentResult layouts = LoadLayoutContent(dir / "layout", text);
    if (!layouts) {
        r.error = layouts.error;
        return r;
    }
    // Assembled only after the last check, because the moves below empty results that the loaders
    // above still read.
    auto content = std::make_unique<GameContent>();
    // Moving the owning pointer leaves the catalogue at its address, so pointers taken into it
    // during loading stay valid. The other parts are moved out of their result objects.
    content->tiles = std::move(tiles.catalogue);
    content->settings = std::move(*settings.settings);
    content->levels = std::move(levels.levels);
    content->campaign = std::move(*campaign.campaign);
    content->quests = std::move(*quests.quests);
    content->dialogues = std::move(*dialogues.dialogues);
    content->encyclopedia = std::move(*encyclopedia.encyclopedia);
    content->shop = std::move(*shop.shop);
    content->layouts = std::move(*layouts.layouts);
    r.content = std::move(content);
    return r;
}

}  // namespace kemet
