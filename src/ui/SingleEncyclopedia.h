#pragma once
// One row of the encyclopedia: a building's name, and a detail that unfolds with what it produces,
// what it costs and the tile it needs, all generated from the same build option and tile template the
// game plays by, so the page never disagrees with the rules. A disaster row keeps the texts the scene
// gave it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
class Label;
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class TileTemplateDictionary;
struct SingleBuild;

class SingleEncyclopedia : public engine::Component {
  public:
    engine::Object* encyclopediaDetail = nullptr;
    const SingleBuild* building = nullptr;
    engine::Image* dropdownIcon = nullptr;
    engine::SpritePtr dropDown;  // the arrow while folded
    engine::SpritePtr dropUp;    // and while unfolded
    engine::Label* cost = nullptr;
    engine::Label* requiredTile = nullptr;
    engine::Label* description = nullptr;
    engine::Label* tileName = nullptr;
    bool disaster = false;

    // Wired by the scene: the registry the required kind's name is looked up in (the tile manager's).
    const TileTemplateDictionary* tileTemplates = nullptr;

    void Start() override;

    void SetEncyclopediaContent();
    void ToggleDetail();
    std::string GenerateCost() const;
    std::string GenerateRequiredType() const;

  private:
    std::string Localized(const std::string& key) const;
};

}  // namespace kemet
