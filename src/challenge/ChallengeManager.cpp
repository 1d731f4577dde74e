/*
 * Fills a challenge panel from the record and template held by SceneTransferObject::current, and
 * pages a past-weeks leaderboard. DisplayChallengeDescription refreshes the header, objective,
 * disaster markers and both boards in one go. Start puts weekDiff at 1; the two paging methods
 * move it and redraw through ChangeChallengeLeaderboard, which turns it into a calendar week for
 * the ChallengeBoards.
 */
#include "challenge/ChallengeManager.h"

#include <algorithm>

#include "challenge/TicketChallengeAnimation.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/ChallengeMapData.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "sound/SoundManager.h"

namespace kemet {

namespace {

// Pairs a goal field, held as a member pointer, with its icon tag, so one loop can test the goals
// in table order.
struct GoalIcon {
    int32_t ChallengeMapData::*goal;
    const char* tag;
};

// The order the objective picks its goal in.
constexpr GoalIcon kGoalIcons[] = {
    {&ChallengeMapData::faithGoal, " <sprite name=\"faith\"> "},
    {&ChallengeMapData::goldGoal, " <sprite name=\"gold\"> "},
    {&ChallengeMapData::stoneGoal, " <sprite name=\"stone\"> "},
    {&ChallengeMapData::woodGoal, " <sprite name=\"wood\"> "},
    {&ChallengeMapData::foodGoal, " <sprite name=\"food\"> "},
    {&ChallengeMapData::popGoal, " <sprite name=\"pop\"> "},
};

void Show(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void ChallengeManager::Start() {
    weekDiff = 1;
    if (userManager) GiveWelcomeTickets(*userManager, welcomeTickets);
}

std::string ChallengeManager::Localize(const std::string& key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

// The day is shifted before the week is read, so stepping back from week 1 gives the last week of
// the previous ISO year together with that year.
ChallengeWeek ChallengeManager::WeekOf(int32_t dayOffset) const {
    const engine::IClock* clock = engine().services.clock;
    const engine::DateTime day = (clock ? clock->Now() : engine::SystemClock().Now()).AddDays(dayOffset);
    return {day.IsoWeek(), day.IsoWeekYear()};
}

std::string ChallengeManager::ObjectiveText(const ChallengeMapData& record, const std::string& firstPart,
                                            const std::string& secondPart) {
    int32_t value = 0;
    std::string tag;
    // With faith 0, gold 500 and wood 200 the loop stops at gold: the text shows 500 with the gold
    // icon and leaves wood out.
    for (const GoalIcon& g : kGoalIcons) {
        if (record.*g.goal <= 0) continue;
        value = record.*g.goal;
        tag = g.tag;
        break;
    }
    return firstPart + " " + std::to_string(value) + " " + tag + secondPart;
}

void ChallengeManager::DisplayChallengeDescription() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const ChallengeMapData* record = transfer ? transfer->challengeData.get() : nullptr;
    // The week of the record on show, which a menu left open across Monday still plays.
    const int32_t week =
        transfer && transfer->challengeWeek > 0 ? transfer->challengeWeek : WeekOf(0).isoWeek;
    if (campaignHeaderText)
        campaignHeaderText->text = Localize("challenge.weeklyChallenge") + " " + std::to_string(week);
    // Without a record there is nothing to play this week: the panel says so instead of describing one.
    Show(challengeDetails, record != nullptr);
    Show(noChallengeNotice, record == nullptr);
    if (startingYearText)
        startingYearText->text = record ? std::to_string(record->startYear) + " " + Localize("time.bc") : "";
    DisplayLevelObjective();
    DisplayDisasterIndication();
    DisplayChallengeHighscore();
    ChangeChallengeLeaderboard();
}

void ChallengeManager::DisplayLevelObjective() {
    if (!campaignObjectiveText) return;
    const SceneTransferObject* transfer = SceneTransferObject::current;
    const ChallengeMapData* record = transfer ? transfer->challengeData.get() : nullptr;
    campaignObjectiveText->text = record ? ObjectiveText(*record, Localize("challenge.descFirstPart"),
                                                         Localize("challenge.descSecPart"))
                                         : "";
}

void ChallengeManager::DisplayDisasterIndication() {
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Without challenge data the level stays null and all three markers are hidden, even if a
    // template is set.
    const LevelTemplate* level =
        transfer && transfer->challengeData ? transfer->currentLevelTemplate : nullptr;
    Show(waterIndicator, level && level->initialFloodCount > 0);
    Show(fireIndicator, level && level->initialFireCount > 0);
    Show(plagueIndicator, level && level->initialPlagueCount > 0);
}

void ChallengeManager::DisplayChallengeHighscore() {
    if (boards) boards->Show(WeekOf(0), 0);
}

void ChallengeManager::ChangeChallengeLeaderboard() {
    // weekDiff is 0 until Start has run, and then the past board is left alone.
    if (weekDiff < 1 || weekDiff > kPastWeeks) return;
    // A weekDiff of 3 goes back 21 days.
    const ChallengeWeek week = WeekOf(-7 * weekDiff);
    if (leaderboardWeekHeader)
        leaderboardWeekHeader->text = Localize("score.week") + " " + std::to_string(week.isoWeek);
    if (boards) boards->Show(week, weekDiff);
}

void ChallengeManager::ChangeWeekPlus() {
    // Tested on the value before the step: going from 3 to 4 gives 4 < 4, so the left arrow
    // disappears on the last page. A further call stays at 4.
    Show(leftArrow, weekDiff + 1 < kPastWeeks);
    weekDiff = std::min(weekDiff + 1, kPastWeeks);
    Show(rightArrow, weekDiff != 1);
    ChangeChallengeLeaderboard();
    if (soundManager && clickSound) soundManager->Play(clickSound);
}

void ChallengeManager::ChangeWeekMinus() {
    // The mirror case: going from 2 to 1 gives 1 > 1, which hides the right arrow, while the left
    // one returns on leaving page 4.
    Show(rightArrow, weekDiff - 1 > 1);
    weekDiff = std::max(weekDiff - 1, 1);
    Show(leftArrow, weekDiff != kPastWeeks);
    ChangeChallengeLeaderboard();
    if (soundManager && clickSound) soundManager->Play(clickSound);
}

}  // namespace kemet
