#pragma once
// Whether a finger could press a button where it is drawn: not only active and interactable, but on the
// screen and not under another panel. The headless driver's "press" and its list of buttons go by it,
// so a script cannot press Play behind the settings panel.
#include <string>
#include <string_view>

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace kemet {

// Lays out the rows and grids as the next frame will, before anything is looked for where it is
// drawn: the buttons a command has just shown (a tile's actions after a tap) take their places in the
// frame after it, and a player only ever taps a drawn frame.
void LayOutForTaps(engine::Engine& engine);

// "" when a tap somewhere on the button reaches it; otherwise why not, naming what is in front of it
// ("\"settingsPanel\"") or saying that it is off the screen.
std::string WhatBlocks(engine::Engine& engine, const engine::Button& button);

// The first interactable button of that object name that a tap reaches (laid out first); null when there is
// none, with the reason in *why (what covers the first one, or that none is visible and interactable).
engine::Button* ReachableButton(engine::Engine& engine, std::string_view name, std::string* why);

}  // namespace kemet
