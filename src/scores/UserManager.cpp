/*
 * Reads and changes the stored scarab and resource counts and mirrors scarabs and tickets into two
 * labels. Both changing methods go the same way: get the store through Settings, read the count,
 * let ChangeAllowed judge the sum, then write it, so a refusal leaves the store untouched. Awake
 * publishes the component as current and OnDestroy withdraws it.
 */
#include "scores/UserManager.h"

#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"

namespace kemet {

UserManager* UserManager::current = nullptr;

namespace {

// Whether count + inc stays within 0..INT32_MAX; warns naming what was refused otherwise.
bool ChangeAllowed(std::string_view what, int32_t count, int32_t inc) {
    // Summed in 64 bits, since 2147483647 + 1 would overflow an int32_t before it could be
    // compared. With a count of 5, an inc of -7 gives -2 and is refused, while -5 gives 0 and
    // passes.
    const int64_t result = static_cast<int64_t>(count) + inc;
    if (result < 0) {
        engine::Log::Warning("UserManager: refused to change " + std::string(what) + " by " +
                             std::to_string(inc) + ": the count " + std::to_string(count) +
                             " would go below 0");
        return false;
    }
    if (result > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("UserManager: refused to change " + std::string(what) + " by " +
                             std::to_string(inc) + ": the count " + std::to_string(count) +
                             " would overflow");
        return false;
    }
    return true;
}

}  // namespace

void UserManager::Awake() {
    current = this;
}

void UserManager::Start() {
    UpdateScarabCount();
}

void UserManager::OnDestroy() {
    // Another instance may have taken over current in its Awake; destroying the older one must not
    // clear it.
    if (current == this) current = nullptr;
}

engine::ISettings* UserManager::Settings() const {
    // Without a gameObject the store counts as missing and engine() is not called.
    engine::ISettings* store = gameObject ? engine().services.settings : nullptr;
    if (!store && !warnedNoSettings_) {
        warnedNoSettings_ = true;
        engine::Log::Warning(
            "UserManager: no stored settings, scarabs and resources are neither read nor kept");
    }
    return store;
}

int32_t UserManager::LoadScarabCount() const {
    const engine::ISettings* store = Settings();
    return store ? settings::Get(*store, settings::scarabCount) : settings::scarabCount.def;
}

bool UserManager::SaveScarabCount(int32_t inc) {
    engine::ISettings* store = Settings();
    if (!store) return false;
    const int32_t count = settings::Get(*store, settings::scarabCount);
    if (!ChangeAllowed("scarabs", count, inc)) return false;
    settings::Set(*store, settings::scarabCount, count + inc);
    engine::Log::Info("Saving scarabs: " + std::to_string(inc));
    // This has to follow the write, as UpdateScarabCount reads the counts back from the store.
    UpdateScarabCount();
    return true;
}

int32_t UserManager::LoadResourceCount(CurrencyType currency) const {
    const engine::ISettings* store = Settings();
    return store ? settings::GetCurrencyCount(*store, currency) : settings::kCurrencyCountDefault;
}

bool UserManager::AddResource(CurrencyType currency, int32_t inc) {
    engine::ISettings* store = Settings();
    if (!store) return false;
    const std::string_view name = CurrencyTypeName(currency);
    // Checked before the count is read, so a number without a currency name never reaches the
    // store.
    if (name.empty()) {
        engine::Log::Warning("UserManager: refused to change currency " +
                             std::to_string(static_cast<int32_t>(currency)) + ", which is no currency kind");
        return false;
    }
    const int32_t count = settings::GetCurrencyCount(*store, currency);
    if (!ChangeAllowed(name, count, inc)) return false;
    settings::SetCurrencyCount(*store, currency, count + inc);
    return true;
}

void UserManager::UpdateScarabCount() {
    const engine::ISettings* store = Settings();
    // Without settings the labels keep the text they had.
    if (!store) return;
    if (scarabCountText) scarabCountText->text = std::to_string(settings::Get(*store, settings::scarabCount));
    if (ticketCountText)
        ticketCountText->text = std::to_string(settings::GetCurrencyCount(*store, CurrencyType::ticket));
}

}  // namespace kemet
