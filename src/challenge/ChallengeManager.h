#pragma once
// The challenge panel of the menu: this week's header, start year, objective with its resource icon
// and the markers of the disasters in play, filled from the week's record and the challenge template;
// and the paging of the past-weeks board. The boards themselves are drawn by a ChallengeBoards.
#include <cstdint>
#include <string>

#include "challenge/ChallengeBoards.h"
#include "engine/core/Component.h"
#include "engine/services/Audio.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
struct ChallengeMapData;
class UserManager;

class ChallengeManager : public engine::Component {
  public:
    static constexpr int32_t kPastWeeks = 4;

    engine::Label* campaignHeaderText = nullptr;
    engine::Label* campaignObjectiveText = nullptr;  // rich text
    engine::Label* startingYearText = nullptr;
    engine::Object* waterIndicator = nullptr;
    engine::Object* fireIndicator = nullptr;
    engine::Object* plagueIndicator = nullptr;
    // The rows of this week's board and of the past-weeks board; the score client fills them.
    engine::Object* leaderboardHolder = nullptr;
    engine::Object* challengeLeaderboardHolder = nullptr;
    int32_t weekDiff = 0;                  // weeks back the past-weeks board shows, 1..4 once started
    engine::Object* leftArrow = nullptr;   // further back
    engine::Object* rightArrow = nullptr;  // nearer
    engine::Label* leaderboardWeekHeader = nullptr;
    // What is shown only when the week has a challenge (start year, objective, markers), and what
    // says there is none; either may be null.
    engine::Object* challengeDetails = nullptr;
    engine::Object* noChallengeNotice = nullptr;
    engine::AudioClipPtr clickSound;

    // Wired by the scene; null until the score client draws the boards.
    ChallengeBoards* boards = nullptr;
    // Where the boards say they are offline, loading or empty; set by the scene.
    engine::Label* thisWeekStatus = nullptr;
    engine::Label* pastWeekStatus = nullptr;
    UserManager* userManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;
    int32_t welcomeTickets = 0;  // given once, on the menu's first start ever

    void Start() override;  // the past-weeks board on the week before this one; the first tickets

    // Fills the whole panel from SceneTransferObject::current (its challengeData and template).
    void DisplayChallengeDescription();
    void DisplayChallengeHighscore();
    void ChangeChallengeLeaderboard();
    void ChangeWeekPlus();   // left arrow
    void ChangeWeekMinus();  // right arrow

    // The ISO week of the local date, shifted by whole days.
    ChallengeWeek WeekOf(int32_t dayOffset) const;
    // "{descFirstPart} {value} {icon}{descSecPart}" for the record's first positive goal in the order
    // faith, gold, stone, wood, food, population; value 0 and no icon without one.
    static std::string ObjectiveText(const ChallengeMapData& record, const std::string& firstPart,
                                     const std::string& secondPart);

  private:
    void DisplayLevelObjective();
    void DisplayDisasterIndication();
    std::string Localize(const std::string& key) const;
};

}  // namespace kemet
