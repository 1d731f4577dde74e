#pragma once
// The headless driver's game commands: start a level, read the game's state, stored settings and log.
namespace kemet {

class HeadlessDriver;
class GameSession;

void AddGameCommands(HeadlessDriver& driver, GameSession& session);

}  // namespace kemet
