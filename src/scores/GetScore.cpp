/*
 * Fetches leaderboards and the player's places over HTTP, keeps them by slot and draws them as
 * rows with a status line. Start works out the week ids and the server's base URL, then launches
 * one coroutine per request; the other methods rely on both being set. Each board reply fills its
 * slot, sets that slot's flags and redraws the panel if it is showing that slot. Places go into
 * vectors owned by the scene or into the challenge fields, and OwnRow reads them back whenever a
 * board is drawn. Scores are held in tenths of a second and divided by 10 for display.
 */
#include "scores/GetScore.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "model/SettingsKeys.h"
#include "model/WeekId.h"
#include "scores/SingleLeaderboardItem.h"

namespace kemet {

namespace ss = score_server;

namespace {

// The index in this table is the slot number, so the order has to match the header's slots: index
// 9 is this week's board and index 12 is challenge3, 21 days back. Moving an entry would store and
// draw a board under another one's slot.
constexpr std::array<GetScore::Board GetScore::*, GetScore::kListCount> kLists = {
    &GetScore::campaign0,  &GetScore::campaign1,         &GetScore::campaign2,  &GetScore::campaign3,
    &GetScore::campaign4,  &GetScore::campaign5,         &GetScore::campaign6,  &GetScore::campaign7,
    &GetScore::campaign8,  &GetScore::challengeCampaign, &GetScore::challenge1, &GetScore::challenge2,
    &GetScore::challenge3, &GetScore::challenge4};

bool IsRegion(int32_t campaign) {
    return campaign >= 0 && campaign < ss::kRegionCount;
}

}  // namespace

// Any slot outside 0..13 makes at() throw std::out_of_range. That includes -1, which the cast
// turns into a huge index, so "no slot" has to be handled before calling this.
GetScore::Board& GetScore::List(int slot) {
    return this->*kLists.at(static_cast<size_t>(slot));
}

const GetScore::Board& GetScore::List(int slot) const {
    return this->*kLists.at(static_cast<size_t>(slot));
}

// Slot 4 gives region 4, while slot 11 gives weekIds_[2], the week 14 days back. Week ids are zero
// until Start has filled them.
int32_t GetScore::BoardId(int slot) const {
    return slot < kThisWeekSlot ? slot : weekIds_.at(static_cast<size_t>(slot - kThisWeekSlot));
}

std::string GetScore::Localize(const char* key) const {
    const engine::Localization* text = engine().services.localization;
    return engine::Localize(text, key);
}

void GetScore::Start() {
    const engine::IClock* clock = engine().services.clock;
    // Without a clock service the system clock decides which week is the current one.
    const engine::DateTime now = clock ? clock->Now() : engine::SystemClock().Now();
    // Week 2 takes the date 14 days ago. This runs ahead of the offline return, so BoardId gives
    // real week ids even without a server.
    for (int week = 0; week < kWeekCount; ++week)
        weekIds_[static_cast<size_t>(week)] = WeekId(now.AddDays(-7 * week));

    const engine::ISettings* store = engine().services.settings;
    std::string refused;
    // The base URL is read only when there is an http service. A non-empty base_ therefore also
    // means that requests can be sent, which is why the fetching routines use the service without
    // a null check.
    if (store && engine().services.http) base_ = ss::StoredBaseUrl(*store, &refused);
    if (!refused.empty())
        engine::Log::Warning("Leaderboards offline: the score server URL is refused: " + refused);
    if (base_.empty()) {
        engine::Log::Info("Leaderboards offline: no score server");
        return;
    }
    // All at once: each waits for its own reply only.
    StartRoutine(GetHighScore(weekIds_[0], kThisWeekSlot));
    // Week 1 goes to slot 10 and week 4 to slot 13.
    for (int week = 1; week < kWeekCount; ++week)
        StartRoutine(GetHighScore(weekIds_[static_cast<size_t>(week)], kThisWeekSlot + week));
    for (int32_t region = 0; region < ss::kRegionCount; ++region)
        StartRoutine(GetHighScore(region, region));
    StartRoutine(GetPlayerPosition());
    StartRoutine(GetPlayerPositionByCampaign(weekIds_[0]));
}

void GetScore::Failed(const engine::HttpRequest& request, const char* what) {
    // One warning a menu: with the server away every request fails alike.
    const std::string line = std::string("Leaderboards: ") + what + " failed: " + request.error;
    // Nothing resets warned_, so after the first failure this component logs all later ones as
    // information.
    if (warned_) {
        engine::Log::Info(line);
    } else {
        warned_ = true;
        engine::Log::Warning(line);
    }
}

// The request runs as a coroutine that resumes here when its reply is in. A failure leaves the
// slot's list as it was and marks it in failed_.
engine::Routine GetScore::GetHighScore(int32_t campaign, int slot) {
    // Cleared before the request leaves, so RefreshData does not ask for this board a second time
    // while the reply is on its way.
    isFetchedList.at(static_cast<size_t>(slot)) = false;
    engine::HttpRequestPtr request = engine().services.http->Get(ss::LeaderboardUrl(base_, campaign));
    co_await request;
    const auto index = static_cast<size_t>(slot);
    failed_[index] = request->isNetworkError || request->isHttpError;
    if (failed_[index]) {
        Failed(*request, "a board");
    } else {
        // Replaced, not appended: a second reply for the same board never doubles its rows.
        List(slot) = ss::ParseLeaderboard(request->text);
    }
    // Both flags have to be up to date before ShowRows, because ShowStatus reads them; with this
    // one still false the panel would say "loading" over a finished board.
    isFetchedList[index] = true;
    // A hidden panel is not redrawn; the stored list is there for the next DisplayLeaderBoard.
    if (slot == shownSlot_ && leaderboardHolder && leaderboardHolder->activeInHierarchy()) ShowRows(slot);
    if (onBoardArrived) onBoardArrived(slot);
}

// Fills in only the regions named in the reply; the others keep the text and score they had.
engine::Routine GetScore::GetPlayerPosition() {
    const engine::ISettings* store = engine().services.settings;
    const std::optional<ss::Player> player = store ? ss::StoredPlayer(*store) : std::nullopt;
    if (!player) {
        engine::Log::Info("Player positions: no name yet");
        co_return;
    }
    engine::HttpRequestPtr request = engine().services.http->Get(ss::PositionsUrl(base_, *player));
    co_await request;
    if (request->isNetworkError || request->isHttpError) {
        Failed(*request, "the player's positions");
        co_return;
    }
    engine::Log::Info(request->text);
    for (const ss::RegionPosition& place : ss::ParsePositions(request->text)) {
        const auto region = static_cast<size_t>(place.region);
        // The scene may not have handed in the vectors, or they may be shorter than the region
        // list; such places are skipped.
        if (!playerPositionScore || !playerCampaignScore || region >= playerPositionScore->size() ||
            region >= playerCampaignScore->size())
            continue;
        (*playerPositionScore)[region] = std::to_string(place.position) + ".";
        (*playerCampaignScore)[region] = place.score;
    }
    if (onPositionsChanged) onPositionsChanged();
}

// On a failed or unreadable reply both challenge fields keep their values. They start at 0, and
// OwnRow draws no row for place 0.
engine::Routine GetScore::GetPlayerPositionByCampaign(int32_t campaignID) {
    const engine::ISettings* store = engine().services.settings;
    const std::optional<ss::Player> player = store ? ss::StoredPlayer(*store) : std::nullopt;
    if (!player) co_return;
    engine::HttpRequestPtr request =
        engine().services.http->Get(ss::ChallengePositionUrl(base_, *player, campaignID));
    co_await request;
    if (request->isNetworkError || request->isHttpError) {
        Failed(*request, "the player's challenge position");
        co_return;
    }
    engine::Log::Info(request->text);
    const std::optional<ss::ChallengePosition> place = ss::ParseChallengePosition(request->text);
    if (!place) {
        engine::Log::Info("Player score: the reply is not \"score;position\"");
        co_return;
    }
    playerScoreChallenge = place->score;
    playerPositionChallenge = place->position;
    engine::Log::Info("Player score: " + std::to_string(place->score) +
                      " position: " + std::to_string(place->position));
}

// The loop stops at this week's slot, so the four past weeks are not asked for again here.
void GetScore::RefreshData() {
    // Offline there may be no http service at all, and GetHighScore would dereference it.
    if (!IsOnline()) return;
    for (int slot = 0; slot <= kThisWeekSlot; ++slot)
        if (List(slot).empty() && isFetchedList.at(static_cast<size_t>(slot)))
            StartRoutine(GetHighScore(BoardId(slot), slot));
}

void GetScore::DisplayLeaderBoard(int32_t campaign) {
    engine::Log::Info("start leaderboard");
    const int slot = IsRegion(campaign) ? campaign : 0;
    // Set without notifying, so that showing a board from code does not run the drop-down's
    // handler as a player's choice would.
    if (dropDown) dropDown->SetValueWithoutNotify(slot);
    // Recorded before drawing, so that a reply still on its way finds its board on the panel and
    // fills it in.
    shownSlot_ = slot;
    if (!IsRegion(campaign)) {
        if (leaderboardHolder) engine().DestroyChildrenImmediate(leaderboardHolder);
        // Slot -1 stands for no board: the status becomes "empty", or "offline" without a server.
        ShowStatus(-1, false);
        return;
    }
    ShowRows(slot);
}

void GetScore::ChangeLeaderboard() {
    if (!dropDown) return;
    dropDown->Hide();
    DisplayLeaderBoard(dropDown->value);
    if (playClick) playClick();
}

void GetScore::ShowRows(int slot) {
    DrawBoard(slot, leaderboardHolder, statusText, kShownRows);
}

void GetScore::DrawBoard(int slot, engine::Object* holder, engine::Label* status, int rows) {
    // The old rows must be gone before the first AddRow, which takes each row's position from the
    // number of children.
    if (holder) engine().DestroyChildrenImmediate(holder);
    const Board& board = List(slot);
    const size_t shown = std::min(board.size(), static_cast<size_t>(std::max(rows, 0)));
    for (size_t i = 0; i < shown; ++i)
        AddRow(holder, static_cast<int32_t>(i + 1), board[i].score / 10, board[i].name, board[i].playerID);
    // Drawn last so that it lands under the places. It does not count as a shown row, so an empty
    // board still gets its status line.
    OwnRow(holder, slot, rows);
    ShowStatus(status, slot, shown > 0);
}

void GetScore::ShowStatus(int slot, bool hasRows) {
    ShowStatus(statusText, slot, hasRows);
}

void GetScore::ShowStatus(engine::Label* status, int slot, bool hasRows) {
    if (!status) return;
    const char* key = nullptr;
    // The order of the tests matters. Offline comes first because nothing was sent and the flags
    // would read as loading; the negative slot is caught before it is used as an index; and
    // loading goes before failed, since failed_ still holds the previous result during a new
    // request.
    if (!IsOnline())
        key = "leaderboard.offline";
    else if (slot < 0)
        key = "leaderboard.empty";
    else if (!isFetchedList.at(static_cast<size_t>(slot)))
        key = "leaderboard.loading";
    else if (failed_.at(static_cast<size_t>(slot)))
        key = "leaderboard.failed";
    else if (!hasRows)
        // A week gone by cannot be played any more: its board is not an invitation.
        key = slot > kThisWeekSlot ? "leaderboard.pastEmpty" : "leaderboard.empty";
    // No key means there are rows to see, and the label is then hidden with its old text left in
    // it.
    if (key) status->text = Localize(key);
    status->gameObject->SetActive(key != nullptr);
}

void GetScore::AddRow(engine::Object* holder, int32_t rank, float seconds, const std::string& name,
                      int32_t playerID) {
    if (!holder || !leaderboardItem.build) return;
    // The rows already in the holder set the offset: with a spacing of 36 the third row sits at
    // 72.
    const auto index = static_cast<float>(holder->children().size());
    engine::Object* row = engine().Instantiate(leaderboardItem, holder);
    row->transform.localPosition = {0, index * rowSpacing, 0};
    row->transform.localScale = {1, 1, 1};
    if (auto* item = row->GetComponent<SingleLeaderboardItem>())
        item->DisplayLeaderboardItem(rank, seconds, name, playerID);
}

// The player's own row under the shown places, when the player is further down the board: a region's
// place from the campaign's texts, this week's from the challenge place.
void GetScore::OwnRow(engine::Object* holder, int slot, int rows) {
    const engine::ISettings* store = engine().services.settings;
    // The name and id shown in the row come from the settings.
    if (!store) return;
    int32_t rank = 0, score = 0;
    if (slot == kThisWeekSlot) {
        rank = playerPositionChallenge;
        score = playerScoreChallenge;
    } else {
        const auto region = static_cast<size_t>(slot);
        if (!playerPositionScore || !playerCampaignScore || region >= playerPositionScore->size() ||
            region >= playerCampaignScore->size())
            return;
        std::string position = (*playerPositionScore)[region];
        // "N/A" marks a region where the player has no place.
        if (position == "N/A") return;
        if (!position.empty() && position.back() == '.') position.pop_back();
        const auto read = std::from_chars(position.data(), position.data() + position.size(), rank);
        // The text must be a number to its last character: "37." has become "37" and gives 37,
        // while an empty text or "37a" gives no row.
        if (read.ec != std::errc() || read.ptr != position.data() + position.size()) return;
        score = (*playerCampaignScore)[region];
    }
    // With 20 rows, place 20 is already among them and place 21 gets its own row. Place 0, meaning
    // none known, stops here too. The integer division below turns a score of 1234 into 123
    // seconds.
    if (rank <= rows) return;
    // Whole seconds, as the campaign manager keeps the server's score.
    AddRow(holder, rank, static_cast<float>(score / 10), settings::Get(*store, settings::playerName),
           settings::Get(*store, settings::playerID));
}

}  // namespace kemet
