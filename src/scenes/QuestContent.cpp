/*
 * Turns the quest file into one checked QuestContent or one message. The file is read from the top
 * down: each pool entry by entry, then the tutorial targets, then the wiggle time. A ContentError
 * thrown on the way ends the reading and leaves only its text in the result. Regions are checked
 * here only for having a name; CheckQuestRegions resolves them later against the levels.
 */
#include "scenes/QuestContent.h"

#include <algorithm>

#include "engine/services/Localization.h"
#include "model/SettingsKeys.h"
#include "scenes/ContentReader.h"

namespace kemet {

namespace {

bool IsWeeklyStem(std::string_view stem) {
    // "treesWQ" is weekly; "treesQ" is daily, as it ends in "sQ".
    return stem.ends_with("WQ");
}

bool IsRaisedStem(std::string_view stem) {
    return std::ranges::find(settings::kQuestCounterNames, stem) != std::end(settings::kQuestCounterNames);
}

QuestEntry ReadEntry(ContentReader& r, bool weekly, const engine::Localization* text) {
    QuestEntry q;
    q.questName = r.Required<std::string>("questName");
    if (!IsRaisedStem(q.questName))
        r.Fail("questName", "\"" + q.questName + "\" is no counter the game raises");
    // With the suffix bound to the pool, no counter can stand in both pools, so ReadPool looks for
    // duplicates in its own pool only.
    if (IsWeeklyStem(q.questName) != weekly)
        r.Fail("questName", "\"" + q.questName + "\" is a " + (weekly ? "daily" : "weekly") + " counter");
    q.goalCount = r.Required<int32_t>("goalCount");
    if (q.goalCount <= 0) r.Fail("goalCount", "a target must be above 0");
    q.scarabReward = r.Required<int32_t>("scarabReward");
    if (q.scarabReward <= 0) r.Fail("scarabReward", "a reward must be above 0");
    q.picture = r.Required<std::string>("picture");
    q.questDescription = r.Required<std::string>("questDescription");
    // Without a localization table the description key goes unchecked.
    if (text && !text->HasKey(q.questDescription))
        r.Fail("questDescription", "\"" + q.questDescription + "\" is in no localization sheet");
    // Checked against the levels once they are read (CheckQuestRegions).
    q.firstRegion = r.Required<std::string>("firstRegion");
    if (q.firstRegion.empty()) r.Fail("firstRegion", "names no region");
    r.RejectUnknownKeys();
    return q;
}

std::vector<QuestEntry> ReadPool(ContentReader& top, const char* key, bool weekly,
                                 const engine::Localization* text) {
    std::vector<QuestEntry> pool;
    for (ContentReader& entry : top.ObjectList(key, true)) {
        QuestEntry q = ReadEntry(entry, weekly, text);
        for (const QuestEntry& other : pool)
            if (other.questName == q.questName)
                entry.Fail("questName", "\"" + q.questName + "\" is in the pool twice");
        pool.push_back(std::move(q));
    }
    if (pool.empty()) top.Fail(key, "the pool is empty: there would be no quest to draw");
    return pool;
}

}  // namespace

QuestContentResult LoadQuestFile(const std::filesystem::path& file, const engine::Localization* text) {
    QuestContentResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader top(json, file.string());
        QuestContent q;
        q.daily = ReadPool(top, "daily", false, text);
        q.weekly = ReadPool(top, "weekly", true, text);
        ContentReader tutorial = top.Object("tutorial");
        const char* steps[] = {"explore", "chop", "slum", "wheats", "sawmill"};
        // The names pair with the targets by index, so both must keep the step order and the same
        // length. Zero is accepted here, unlike in a goal count.
        for (size_t i = 0; i < q.tutorialTargets.size(); ++i) {
            q.tutorialTargets[i] = tutorial.Required<int32_t>(steps[i]);
            if (q.tutorialTargets[i] < 0) tutorial.Fail(steps[i], "a target cannot be negative");
        }
        tutorial.RejectUnknownKeys();
        q.wiggleSeconds = top.Required<float>("wiggleSeconds");
        // Written as a negation so that NaN is refused too: it is not above 0, yet a "<= 0" test
        // would let it pass.
        if (!(q.wiggleSeconds > 0)) top.Fail("wiggleSeconds", "must be above 0");
        top.RejectUnknownKeys();
        // Set only after the whole file has passed, so no half-read content gets out.
        result.quests = std::move(q);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet
