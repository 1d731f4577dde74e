#pragma once

#include <string>
#include <string_view>

#include "ScoreService.h"

namespace kemet::scores {

// The boards as a plain HTML page for people: no script, every name escaped.
class WebBoard {
  public:
    static constexpr int kIndexRows = 10;

    explicit WebBoard(ScoreService& service) : service_(service) {}

    // The nine regions and this week's challenge, the first places of each.
    Reply index();
    // One board in full: GET /board?campaign=ID.
    Reply board(const Params& query);
    // The index links to the web game at /play/ when the server serves one.
    void linkWebGame(bool on) { linkWebGame_ = on; }

  private:
    std::string section(int campaign, int rows);

    ScoreService& service_;
    bool linkWebGame_ = false;
};

std::string htmlEscape(std::string_view text);

// Game years, as the game shows them: tenths of a second / 10 / 36, one decimal.
std::string yearsText(double score);

}  // namespace kemet::scores
