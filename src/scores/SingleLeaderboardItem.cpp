/*
 * Fills one leaderboard row from an entry's rank, score, name and id. DisplayLeaderboardItem sets
 * the icons and texts, then lets IsPlayersRow compare the entry with the stored settings to pick
 * the background. Widgets left null are skipped.
 */
#include "scores/SingleLeaderboardItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "model/GameYears.h"
#include "model/SettingsKeys.h"
#include "scores/PlayerName.h"

namespace kemet {

namespace {

void Show(engine::Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

std::string SingleLeaderboardItem::FormatYears(float score) {
    return FormatGameYears(score);
}

bool SingleLeaderboardItem::IsPlayersRow(const std::string& name, int32_t playerID) {
    const engine::ISettings* store = engine().services.settings;
    if (!store) {
        if (!warnedNoSettings_) {
            warnedNoSettings_ = true;
            engine::Log::Warning(
                "SingleLeaderboardItem: no stored settings, the player's own row is not marked");
        }
        return false;
    }
    // Without a stored name no row is the player's (a blank name with id 0 is no match).
    if (!settings::Has(*store, settings::playerName.key)) return false;
    // The name alone would also mark another player who chose the same one, so the id must match
    // too.
    return PlayerName::TrimmedName(name) ==
               PlayerName::TrimmedName(settings::Get(*store, settings::playerName)) &&
           playerID == settings::Get(*store, settings::playerID);
}

void SingleLeaderboardItem::DisplayLeaderboardItem(int32_t rank, float score, const std::string& name,
                                                   int32_t playerID) {
    Show(goldIcon, rank == 1);
    Show(silverIcon, rank == 2);
    Show(bronzeIcon, rank == 3);
    // Ranks 1 to 3 hide the number behind their icon; rank 4 shows "4" and no icon.
    const bool medal = rank >= 1 && rank <= 3;
    if (rankText) {
        if (!medal) rankText->text = std::to_string(rank);
        Show(rankText->gameObject, !medal);
    }

    if (scoreText) scoreText->text = FormatYears(score);
    if (nameText) {
        // Typed by some player and taken by the server as it came: shown as text, never as markup.
        nameText->richText = false;
        nameText->text = name;
    }

    if (buttonBackground) {
        // Kept on the first call, before the sprite is ever replaced. Taken later, it could be the
        // player's background, and a reused row would stay marked for other entries.
        if (!backgroundKept_) {
            backgroundKept_ = true;
            ownBackground_ = buttonBackground->sprite;
        }
        buttonBackground->sprite = IsPlayersRow(name, playerID) ? playerBackground : ownBackground_;
    }
}

}  // namespace kemet
