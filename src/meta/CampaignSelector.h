#pragma once
// Level id to level template, for the menu side: the regions' buttons and a saved game's level id
// find their template here. The templates themselves belong to the level catalogue, which outlives
// both scenes; the selector only points at them.
#include <cstdint>
#include <map>

#include "engine/core/Component.h"

namespace kemet {

class LevelTemplate;

class CampaignSelector : public engine::Component {
  public:
    static CampaignSelector* current;

    // -1 the weekly challenge, 0..8 the regions. Filled by the scene.
    std::map<int32_t, LevelTemplate*> levels;

    void Awake() override;
    void OnDestroy() override;

    // Null for an id with no template.
    LevelTemplate* Template(int32_t levelID) const;
};

}  // namespace kemet
