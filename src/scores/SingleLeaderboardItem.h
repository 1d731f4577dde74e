#pragma once
// One row of a leaderboard: the rank (a medal for the first three), the time in game years, the name
// (drawn as the text it is, never as markup), and the player's own row marked by its background. Rows are
// reused for other entries, so every call sets everything again.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class ISettings;
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SingleLeaderboardItem : public engine::Component {
  public:
    engine::Object* goldIcon = nullptr;
    engine::Object* silverIcon = nullptr;
    engine::Object* bronzeIcon = nullptr;
    engine::Label* nameText = nullptr;
    engine::Label* scoreText = nullptr;
    engine::Label* rankText = nullptr;
    engine::Image* buttonBackground = nullptr;
    engine::SpritePtr playerBackground;  // the player's own row

    // score is in game seconds (36 a year). The row is the player's when the trimmed name and the id
    // match the stored ones; any other row keeps (or gets back) the background it had first.
    void DisplayLeaderboardItem(int32_t rank, float score, const std::string& name, int32_t playerID);

    // Game seconds as years with one decimal and "." whatever the locale: 54 -> "1.5".
    static std::string FormatYears(float score);

  private:
    bool IsPlayersRow(const std::string& name, int32_t playerID);

    bool backgroundKept_ = false;
    engine::SpritePtr ownBackground_;
    bool warnedNoSettings_ = false;
};

}  // namespace kemet
