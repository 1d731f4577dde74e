#pragma once
// SIGTERM and SIGINT ask the game to stop: the window's loop and the headless driver end (the
// driver's input is closed), and the level in play is saved as quitting saves it, so a stop loses
// nothing. SIGXFSZ is ignored, so a file
// size limit makes a save fail with an error instead of killing the process.
namespace kemet {

void InstallStopSignals();
bool StopRequested();

}  // namespace kemet
