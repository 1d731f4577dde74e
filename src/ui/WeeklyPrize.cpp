/*
 * Decides from the stored settings whether a spin of the wheel is still due, reopens the wheel at
 * start if so, and settles one debt per call. Owed() and MarkPaid() look at the same two records,
 * a claim flag per pool quest and a count, so a kind of debt known to one must be known to the
 * other.
 */
#include "ui/WeeklyPrize.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "model/SettingsKeys.h"
#include "quests/QuestManager.h"

namespace kemet {

void WeeklyPrize::Start() {
    if (!Owed() || !questManager) return;
    engine::Log::Info("A weekly prize is still owed: the wheel is offered again");
    questManager->OpenWheel();
}

bool WeeklyPrize::Owed() const {
    const engine::ISettings* store = engine().services.settings;
    if (!store || !questManager) return false;
    if (settings::Get(*store, settings::weeklyPrizeOwed) > 0) return true;
    // The whole pool: a prize claimed last week is owed all the same.
    for (const QuestEntry& q : questManager->weeklyQuests)
        if (settings::GetQuestClaim(*store, q.questName) == settings::kQuestPrizeOwed) return true;
    return false;
}

void WeeklyPrize::MarkPaid() {
    engine::ISettings* store = engine().services.settings;
    if (!store || !questManager) return;
    // With one quest flagged and a count of 1, the first call changes the flag and the second
    // brings the count to 0.
    for (const QuestEntry& q : questManager->weeklyQuests) {
        if (settings::GetQuestClaim(*store, q.questName) != settings::kQuestPrizeOwed) continue;
        settings::SetQuestClaim(*store, q.questName, settings::kQuestPaid);
        return;
    }
    if (settings::Get(*store, settings::weeklyPrizeOwed) > 0)
        settings::Add(*store, settings::weeklyPrizeOwed, -1);
}

}  // namespace kemet
