#pragma once
// Every picture the game draws by name must be in the art: an art folder without a sprite the content
// or a scene builder names would draw a blank where a tile or a button should be, so it is refused at
// start like any other broken content.
#include <string>

#include "engine/ui/SpriteLibrary.h"
#include "scenes/GameContent.h"

namespace kemet {

// The sprites the scene builders draw by name (HUD, gauges, effects, menus, rich-text icons).
inline constexpr const char* kSceneSprites[] = {"arrow_left",
                                                "arrow_right",
                                                "bar_bg",
                                                "bar_fill",
                                                "button",
                                                "button_active",
                                                "button_inactive",
                                                "close",
                                                "counter_bg",
                                                "explore_1",
                                                "explore_2",
                                                "explore_3",
                                                "build_1",
                                                "build_2",
                                                "fire_1",
                                                "fire_2",
                                                "fire_3",
                                                "flood_reveal_1",
                                                "flood_reveal_2",
                                                "plague_1",
                                                "plague_2",
                                                "gauge_big_green",
                                                "gauge_big_red",
                                                "gauge_big_yellow",
                                                "gauge_small_green",
                                                "gauge_small_red",
                                                "gauge_small_yellow",
                                                "gauge_fire",
                                                "gauge_flood",
                                                "gauge_plague",
                                                "menu",
                                                "panel",
                                                "panel_blue",
                                                "menu_backdrop",
                                                "campaign_map",
                                                "region_focus",
                                                "region_available",
                                                "region_unavailable",
                                                "region_locked",
                                                "region_locked_available",
                                                "region_locked_selected",
                                                "map_marker",
                                                "buy_active",
                                                "buy_inactive",
                                                "ticket",
                                                "scarab",
                                                "music_on",
                                                "music_off",
                                                "sfx_on",
                                                "sfx_off",
                                                "slider_track",
                                                "slider_fill",
                                                "slider_handle",
                                                "field",
                                                "region_panel",
                                                "medal_gold",
                                                "medal_silver",
                                                "medal_bronze",
                                                "board_row",
                                                "board_row_player",
                                                "leaderboard",
                                                "arrow_down",
                                                "range_small",
                                                "range_medium",
                                                "range_large",
                                                "highlight",
                                                "pop",
                                                "food",
                                                "wood",
                                                "stone",
                                                "gold",
                                                "faith",
                                                "info"};

// The missing ones, one line each naming where the sprite is asked for; empty when the art has all.
std::string MissingSprites(const GameContent& content, const engine::SpriteLibrary& sprites);

}  // namespace kemet
