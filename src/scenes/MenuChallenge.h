#pragma once
// The menu's weekly challenge: its button under Play, the challenge panel (header, start year,
// objective, disaster markers, this week's board area, start) and the past-weeks board panel.
namespace kemet {

struct MenuBuild;

void BuildChallengePanel(MenuBuild& b);
// After the wallet exists: the start button's look and the first tickets read the player's stock.
void ConnectChallengeWallet(MenuBuild& b);

}  // namespace kemet
