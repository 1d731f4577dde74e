/*
 * Builds the quest object for a level's data and supplies the text helpers the quest kinds share.
 * MakeMainQuest finds the kind by name, creates its class and copies in the objective key and the
 * target count. The base GetGoal later reads that key, and the counting kinds read that target.
 */
#include "quests/MainQuest.h"

#include <functional>
#include <string_view>

#include "engine/services/Localization.h"
#include "play/LevelTemplate.h"
#include "quests/ChallengeQuest.h"
#include "quests/CountQuests.h"
#include "quests/GoalQuests.h"
#include "quests/PyramidQuest.h"

namespace kemet {

std::string MainQuest::GetGoal(const engine::Localization* text, const QuestSources&) {
    return text ? text->Get(goalString) : goalString;
}

std::string MainQuest::Progress(int32_t value, int32_t target) {
    // The value isn't capped at the target: 25 of 20 reads "25/20".
    return std::to_string(value) + "/" + std::to_string(target);
}

std::unique_ptr<MainQuest> MakeMainQuest(const LevelQuestData& data) {
    struct Kind {
        std::string_view name;
        std::function<std::unique_ptr<MainQuest>()> make;
    };
    // Built on the first call and reused afterwards. The names view string literals, which live as
    // long as the program.
    static const Kind kKinds[] = {
        {"ChopQuest", [] { return std::make_unique<ChopQuest>(); }},
        {"ExploreQuest", [] { return std::make_unique<ExploreQuest>(); }},
        {"SlumQuest", [] { return std::make_unique<SlumQuest>(); }},
        {"WheatsQuest", [] { return std::make_unique<WheatsQuest>(); }},
        {"SawmillQuest", [] { return std::make_unique<SawmillQuest>(); }},
        {"FoodQuest", [] { return std::make_unique<FoodQuest>(); }},
        {"GoldQuest", [] { return std::make_unique<GoldQuest>(); }},
        {"FaithQuest", [] { return std::make_unique<FaithQuest>(); }},
        {"VillasQuest", [] { return std::make_unique<VillasQuest>(); }},
        {"PyramidQuest", [] { return std::make_unique<PyramidQuest>(); }},
        {"ChallengeQuest", [] { return std::make_unique<ChallengeQuest>(); }},
    };
    for (const Kind& k : kKinds) {
        // The whole name must match, including case; a new quest class can't be created from level
        // data until it has a row above.
        if (k.name != data.kind) continue;
        std::unique_ptr<MainQuest> quest = k.make();
        quest->goalString = data.goalString;
        quest->goalCount = data.goalCount;
        return quest;
    }
    return nullptr;
}

}  // namespace kemet
