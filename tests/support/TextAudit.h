#pragma once
// What the text of a screen looks like to a player, with the widths of a given measurer (the real
// fonts in the window tests): every label of the active tree is laid out as it is drawn and held to
// its rules, each fault a line naming the widget and its text:
//   - it fits its rectangle once shrunk (no wider, no taller);
//   - no word is split where it has no hyphenation point, and no amount is parted from its icon;
//   - it is not drawn under 14 units;
//   - what is drawn of it on the screen lies on the screen;
//   - it is not drawn over a control that is not its own, nor under one, nor over another text, nor
//     right beside either on its line, where both are in sight (not under a panel drawn over them).
// Labels scrolled out of their list or not yet slid in are held to the first three.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Render.h"

namespace kemet::test {

// The rows of its line box a run of text covers with its letters (top, bottom from the box's top); the
// whole box when not given.
using InkRows = std::function<std::pair<float, float>(std::string_view utf8, const engine::TextStyle& style)>;

std::vector<std::string> TextFaults(engine::Engine& e, engine::ITextMeasurer& measurer,
                                    const InkRows& ink = {});

}  // namespace kemet::test
