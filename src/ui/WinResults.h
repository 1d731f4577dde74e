#pragma once
// What a won level gave, on the win screen under the time it took: the best time (new, or the one that
// stays), the place on the board once the server has answered, and the region the win opened. Nothing
// is promised that the win does not pay.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "play/GameManager.h"
#include "scores/SendScore.h"

namespace engine {
class Label;
class Localization;
}  // namespace engine

namespace kemet {

class WinResults : public engine::Component {
  public:
    // The region after a won one on the campaign's map.
    struct NextRegion {
        bool exists = false;  // none after the last region
        std::string nameKey;  // its name's localization key
        bool owned = false;   // playable at once; otherwise bought with scarabs
    };

    engine::Label* bestText = nullptr;
    engine::Label* placeText = nullptr;
    engine::Label* nextText = nullptr;
    // Wired by the scene from the campaign: the region that follows a level id.
    std::function<NextRegion(int32_t levelID)> nextRegionOf;

    // As the win screen shows: the best time and the region opened; the place is on its way (or not
    // coming, offline).
    void ShowVictory(const GameManager::VictoryResult& result);
    // The server's answer for the board: whether it has the time, and the place it said.
    void ShowPlace(bool sent, std::optional<SendScore::BoardPlace> place);

    static bool IsChallenge(int32_t levelID) { return levelID < 0; }
    // A campaign level's best: new, or the one that stays. A challenge's week best is the board's to
    // say, so it has none before the server answers.
    static std::string BestLine(const GameManager::VictoryResult& result, const engine::Localization* text);
    // With the board's answer; for a challenge also the week's best it holds.
    static std::string PlaceLine(bool challenge, bool sent, const std::optional<SendScore::BoardPlace>& place,
                                 const engine::Localization* text);
    static std::string WeekBestLine(int32_t runTenths, const SendScore::BoardPlace& place,
                                    const engine::Localization* text);
    // The region a first win opened, or the end of the campaign; nothing on a replay.
    static std::string NextLine(const GameManager::VictoryResult& result, const NextRegion& next,
                                const engine::Localization* text);

  private:
    GameManager::VictoryResult result_;
    bool shown_ = false;
};

}  // namespace kemet
