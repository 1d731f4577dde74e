#pragma once
// The menu's shop: the owned count of each kind of box, buying one box, and the amount one box of each
// kind adds at the start of a level. Prices sit on the buy buttons; the amounts come from content.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "model/CurrencyType.h"
#include "model/StartBonuses.h"

namespace engine {
class Label;
class Object;
}  // namespace engine

namespace kemet {

class SoundManager;
class UserManager;

// The amount one box of each kind adds (populationBonus ... foresterBonus) is StartBonuses.
class ShopManager : public engine::Component, public StartBonuses {
  public:
    static ShopManager* current;

    engine::Label* ticketCountText = nullptr;
    engine::Label* houseCountText = nullptr;
    engine::Label* foresterCountText = nullptr;
    engine::Label* populationCountText = nullptr;
    engine::Label* foodCountText = nullptr;
    engine::Label* woodCountText = nullptr;
    engine::Label* stoneCountText = nullptr;
    engine::Label* goldCountText = nullptr;
    engine::Label* faithCountText = nullptr;
    engine::AudioClipPtr buySound, clickSound;
    engine::Object* detailPanel = nullptr;

    // Wired by the scene.
    UserManager* userManager = nullptr;
    // The sound manager its sounds play on; wired by the scene.
    SoundManager* soundManager = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Rewrites the nine count labels from the stored counts (a missing label is skipped).
    void UpdateBoxCounts();
    // One more box of that kind, then the wallet and the counts shown anew. False when the count
    // could not grow (no stored settings, or no such kind).
    bool BuyBox(CurrencyType type);
    // What one box of that kind adds at the start of a level; 0 for tickets and unknown kinds.
    int32_t GetBoxBonus(CurrencyType type) const;
    void SetBoxBonus(CurrencyType type, int32_t bonus);
    void CloseDetailPanel();

    int32_t Scarabs() const;
    int32_t OwnedCount(CurrencyType type) const;
    // The count label of a kind, or null.
    engine::Label* CountText(CurrencyType type) const;
    void SetCountText(CurrencyType type, engine::Label* label);

  private:
    template <class Self>
    static auto CountField(Self& self, CurrencyType type) -> decltype(&self.ticketCountText);
    void Play(const engine::AudioClipPtr& clip) const;
};

}  // namespace kemet
