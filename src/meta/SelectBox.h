#pragma once
// One kind of box in the start-bonus panel: a tap takes one owned box into the next level (its bonus into
// the scene-transfer object, its tile, if any, into the bonus tiles) or puts it back. Nothing stored
// changes here; the boxes are taken when the level starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "model/CurrencyType.h"
#include "model/TileType.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace kemet {

class SoundManager;
class ShopManager;

class SelectBox : public engine::Component {
  public:
    engine::SpritePtr selectedSprite, unselectedSprite;
    engine::Image* resourceImage = nullptr;  // shows the selected or unselected look
    CurrencyType currencyType = CurrencyType::population;
    TileType tileType = TileType::None;  // the tile a house or forester box places
    int32_t bonus = 0;                   // taken from the shop when the box starts
    engine::Label* boxCount = nullptr;   // the boxes left
    bool isSelected = false;
    engine::AudioClipPtr clickSound, noSound;

    // Wired by the scene.
    ShopManager* shopManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void Click();
    void RestartBox();

    int32_t OwnedCount() const;
    // The owned count, less the one chosen.
    int32_t ShownCount() const { return OwnedCount() - (isSelected ? 1 : 0); }

  private:
    void ShowCount();
    void Play(const engine::AudioClipPtr& clip) const;
};

}  // namespace kemet
