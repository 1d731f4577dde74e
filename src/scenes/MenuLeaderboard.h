#pragma once
// The menu's leaderboards: the downloads (GetScore), the campaign leaderboard panel and the button on
// the campaign panel that opens it.
namespace kemet {

struct MenuBuild;

// After the campaign panel, which it adds its button to.
void BuildLeaderboardPanel(MenuBuild& b);

}  // namespace kemet
