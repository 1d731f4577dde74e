#pragma once
// The player's wallet: the scarabs (the paid currency) and the stored box and ticket counts, kept in the
// stored settings, and the menu's two counters that show scarabs and tickets. A change that would take a
// count below zero is refused and changes nothing, so a purchase checks and spends in one call.
#include <cstdint>

#include "engine/core/Component.h"
#include "model/CurrencyType.h"

namespace engine {
class ISettings;
class Label;
}  // namespace engine

namespace kemet {

class UserManager : public engine::Component {
  public:
    static UserManager* current;

    engine::Label* scarabCountText = nullptr;
    engine::Label* ticketCountText = nullptr;

    void Awake() override;
    void Start() override;  // shows the counts
    void OnDestroy() override;

    // The stored scarabs; 0 when none are stored (or there are no settings).
    int32_t LoadScarabCount() const;
    // Adds inc (negative to spend) and refreshes the counters. False, with nothing stored, when the count
    // would go below 0 (or past the largest int) or there are no settings.
    bool SaveScarabCount(int32_t inc);

    // The stored count of that kind; 0 when none is stored.
    int32_t LoadResourceCount(CurrencyType currency) const;
    // Adds inc to the stored count; the counters on screen are left as they are (UpdateScarabCount
    // refreshes them). Refused like SaveScarabCount, and for a number outside the enumeration.
    bool AddResource(CurrencyType currency, int32_t inc);

    // Writes the scarab and ticket counts into their labels (a missing label is skipped).
    void UpdateScarabCount();

  private:
    // The stored settings, or null with a warning the first time.
    engine::ISettings* Settings() const;

    mutable bool warnedNoSettings_ = false;
};

}  // namespace kemet
