#pragma once
// The player's name for the leaderboards. On the first start (no stored name) the name panel opens with
// its field focused; its confirm button calls AcceptName, which stores an acceptable name together with
// a new random player id and closes the panel.
//
// The accept sound is played through `playAccept`, which the scene wires (to the sound manager): this
// folder may not include sound/.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ISettings;
class Object;
class TextInput;
}  // namespace engine

namespace kemet {

class PlayerName : public engine::Component {
  public:
    // The longest name, in code points (the field's limit too).
    static constexpr int kNameLimit = 16;
    // The player ids drawn, both ends included.
    static constexpr int kMinPlayerID = 100000;
    static constexpr int kMaxPlayerID = 999999;

    engine::Object* namePanel = nullptr;
    engine::TextInput* inputField = nullptr;
    std::function<void()> playAccept;

    // Limits the field; opens the panel and focuses the field when no name is stored. A stored name
    // whose id is missing or not one the name entry draws gets a new id.
    void Start() override;
    // Stores the field's text as typed when acceptable, draws a new player id, closes the panel and plays
    // the accept sound. An unacceptable text is logged and leaves everything as it was.
    void AcceptName();

    // Not blank once trimmed; no ";" or "," (they separate the leaderboard replies' fields), "<" or ">"
    // (markup) or control character (C0, DEL or the C1 controls U+0080..U+009F) between its ends;
    // well-formed UTF-8 of at most kNameLimit code points.
    static bool IsAcceptableName(std::string_view name);
    static bool HasRefusedCharacter(std::string_view name);
    // Without the spaces and tabs at either end.
    static std::string TrimmedName(std::string_view name);
    // An id the name entry draws.
    static bool IsPlayerID(int32_t id);
    // Code points of well-formed UTF-8; -1 when the bytes are not well-formed UTF-8.
    static int CodePointCount(std::string_view utf8);

  private:
    engine::ISettings* Settings();

    bool warnedNoSettings_ = false;
};

}  // namespace kemet
