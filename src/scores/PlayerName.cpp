#include "scores/PlayerName.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "engine/ui/TextInput.h"
#include "model/SettingsKeys.h"

namespace kemet {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

int PlayerName::CodePointCount(std::string_view s) {
    int count = 0;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            n = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else {
            return -1;
        }
        if (i + n > s.size()) return -1;
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        i += n;
        ++count;
    }
    return count;
}

std::string PlayerName::TrimmedName(std::string_view name) {
    const size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = name.find_last_not_of(kBlanks);
    return std::string(name.substr(first, last - first + 1));
}

bool PlayerName::HasRefusedCharacter(std::string_view name) {
    // "<" and ">" would be markup on a screen that read it so; controls break lines and terminals.
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == ';' || c == ',' || c == '<' || c == '>' || c < 0x20 || c == 0x7F) return true;
        // U+0080..U+009F, the C1 controls, are 0xC2 0x80..0x9F in UTF-8.
        if (c == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

bool PlayerName::IsAcceptableName(std::string_view name) {
    const std::string trimmed = TrimmedName(name);
    // The blanks at either end are trimmed wherever the name is read, so only the rest is judged.
    if (trimmed.empty() || HasRefusedCharacter(trimmed)) return false;
    const int length = CodePointCount(name);
    return length >= 0 && length <= kNameLimit;
}

engine::ISettings* PlayerName::Settings() {
    engine::ISettings* store = engine().services.settings;
    if (!store && !warnedNoSettings_) {
        warnedNoSettings_ = true;
        engine::Log::Warning("PlayerName: no stored settings, the player's name is neither read nor kept");
    }
    return store;
}

bool PlayerName::IsPlayerID(int32_t id) {
    return id >= kMinPlayerID && id <= kMaxPlayerID;
}

void PlayerName::Start() {
    if (inputField) inputField->characterLimit = kNameLimit;
    engine::ISettings* store = Settings();
    if (!store) return;
    if (settings::Has(*store, settings::playerName.key)) {
        // A name kept without its id (written before the two were one transaction, or by hand) would
        // keep the player off the boards for ever: it gets an id of its own now.
        const int32_t id = settings::Get(*store, settings::playerID);
        if (!IsPlayerID(id)) {
            const int32_t fresh = engine().metaRandom().Range(kMinPlayerID, kMaxPlayerID + 1);
            settings::Set(*store, settings::playerID, fresh);
            engine::Log::Warning("PlayerName: the stored name had no valid player id (" + std::to_string(id) +
                                 "), a new one is drawn: " + std::to_string(fresh));
        }
        return;
    }
    if (namePanel) namePanel->SetActive(true);
    // As a phone raises its keyboard.
    if (inputField) inputField->Focus();
}

void PlayerName::AcceptName() {
    if (!inputField) {
        engine::Log::Warning("PlayerName: no name field to read the name from");
        return;
    }
    const std::string name = inputField->text;  // a copy: listeners below may change the field
    if (!IsAcceptableName(name)) {
        engine::Log::Info("blank or invalid name");
        return;
    }
    engine::ISettings* store = Settings();
    if (!store) return;
    // Name and id together: a name without its id is no player the boards know.
    engine::SettingsTransaction accept(store, "accept the player's name");
    if (!accept.ok()) return;
    settings::Set(*store, settings::playerName, name);
    settings::Set(*store, settings::playerID, engine().metaRandom().Range(kMinPlayerID, kMaxPlayerID + 1));
    if (!accept.Commit()) {
        engine::Log::Warning("PlayerName: the name could not be kept, the panel stays open");
        return;
    }
    if (namePanel) namePanel->SetActive(false);
    if (playAccept) playAccept();
}

}  // namespace kemet
