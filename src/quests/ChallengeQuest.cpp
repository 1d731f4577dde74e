/*
 * Ties each goal kind to its goal field, its counter and its text key in one table that both
 * methods search. GetGoal records the kind of the running goal, and UpdateGoal reports on the
 * recorded kind, so progress follows the challenge only once GetGoal has found a goal.
 */
#include "quests/ChallengeQuest.h"

#include "play/GameManager.h"

namespace kemet {

namespace {

// The members are pointers to members, so a row names a field without an object and is applied to
// whichever sources a call passes in.
struct GoalRow {
    ChallengeGoal kind;
    int32_t GameManager::*goal;
    int32_t ResourceCounts::*counter;
    const char* key;
};

// In the order the running goals are searched.
constexpr GoalRow kRows[] = {
    {ChallengeGoal::population, &GameManager::popGoal, &ResourceCounts::population, "quest.population"},
    {ChallengeGoal::food, &GameManager::foodGoal, &ResourceCounts::food, "quest.busiris"},
    {ChallengeGoal::wood, &GameManager::woodGoal, &ResourceCounts::wood, "quest.wood"},
    {ChallengeGoal::stone, &GameManager::stoneGoal, &ResourceCounts::stone, "quest.stone"},
    {ChallengeGoal::gold, &GameManager::goldGoal, &ResourceCounts::gold, "quest.desert"},
    {ChallengeGoal::faith, &GameManager::faithGoal, &ResourceCounts::faith, "quest.canopus"},
};

}  // namespace

std::string ChallengeQuest::GetGoal(const engine::Localization* text, const QuestSources& sources) {
    if (sources.game) {
        for (const GoalRow& row : kRows) {
            // Zero or less means the goal isn't set. With woodGoal 50 and goldGoal 30, wood wins
            // because its row comes first.
            if (sources.game->*row.goal <= 0) continue;
            challengeGoal = row.kind;
            goalString = row.key;
            break;
        }
    }
    // The base class looks up the goalString that was just stored, so this call has to come after
    // the search.
    return MainQuest::GetGoal(text, sources);
}

std::string ChallengeQuest::UpdateGoal(const QuestSources& sources) const {
    for (const GoalRow& row : kRows) {
        if (row.kind != challengeGoal) continue;
        return Progress(sources.counts ? sources.counts->*row.counter : 0,
                        sources.game ? sources.game->*row.goal : 0);
    }
    return {};
}

}  // namespace kemet
