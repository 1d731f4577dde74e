#pragma once
// The player's name for the leaderboards. On the first start (no stored name) the name panel opens with
// its field focused; its confirm button calls AcceptName, which stores an acceptable name together with
// a new random player id and closes the panel.
//
// Return (the phone keyboard's "done") accepts as the button does. A refused name keeps the panel open
// with a line under the field saying why, and the field focused again for the correction.
//
// The accept sound is played through `playAccept`, and a refusal's shake and sound through `onRefused`,
// which the scene wires (to the sound manager): this folder may not include sound/.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ISettings;
class Label;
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
    engine::Label* refusalText = nullptr;  // why the last name was refused; empty while typing
    std::function<void()> playAccept;
    std::function<void()> onRefused;

    // Why a name is refused, in the order it is judged.
    enum class Refusal { None, Empty, TooLong, Character, Control };
    struct Verdict {
        Refusal refusal = Refusal::None;
        std::string character;  // the refused character, for Refusal::Character
    };

    // Limits the field; opens the panel and focuses the field when no name is stored. A stored name
    // whose id is missing or not one the name entry draws gets a new id.
    void Start() override;
    // Stores the field's text as typed when acceptable, draws a new player id, closes the panel and plays
    // the accept sound. An unacceptable text is logged and leaves everything as it was.
    void AcceptName();
    // The panel's accept, by its button or by Return: AcceptName, and when the name is refused the
    // line saying why, the refusal's shake and the field focused again.
    void Submit();
    // Return accepts while the panel shows.
    void Update(float dt) override;

    static Verdict Judge(std::string_view name);
    // The line under the field for a refusal, in the current language ("" for none).
    std::string RefusalLine(const Verdict& verdict) const;

    // Not blank once trimmed; no ";" or "," (they separate the leaderboard replies' fields), "<" or ">"
    // (markup) or control character (C0, DEL or the C1 controls U+0080..U+009F) between its ends;
    // well-formed UTF-8 of at most kNameLimit code points.
    static bool IsAcceptableName(std::string_view name);
    static bool HasRefusedCharacter(std::string_view name);
    // The first refused character between the name's ends ("" when none); a control character comes
    // back as itself.
    static std::string FirstRefusedCharacter(std::string_view name);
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
