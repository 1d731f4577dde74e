/*
 * Turns a won level into three lines of text: the best time, the place on the board and the next
 * region. ShowVictory runs first: it stores the result and fills the lines that are known locally,
 * leaving the place line as being sent. ShowPlace runs when the server has answered and replaces
 * the place line, and for a challenge the best line too. The line builders are static and keep no
 * state, so they can be called without a component.
 */
#include "ui/WinResults.h"

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "engine/ui/Label.h"
#include "model/GameYears.h"

namespace kemet {

namespace {

std::string Get(const engine::Localization* text, const std::string& key) {
    // Without a localization the key itself is shown, so a missing service gives readable lines,
    // not a crash.
    return text ? text->Get(key) : key;
}

// "3.1 years": tenths of game seconds as years, the word in the form a number with decimals takes.
std::string Years(int32_t tenths, const engine::Localization* text) {
    // Dividing by 10.0 and not 10 keeps the tenth of a second; the no-break space holds number and
    // word on one line.
    return FormatGameYears(tenths / 10.0) + "\u00a0" +
           (text ? text->GetCountedDecimal("time.year") : "time.year");
}

void Set(engine::Label* label, const std::string& line) {
    if (label) label->text = line;
}

}  // namespace

std::string WinResults::BestLine(const GameManager::VictoryResult& r, const engine::Localization* text) {
    // The empty string is still written to the label by Set, so it blanks whatever an earlier
    // result left there.
    if (IsChallenge(r.levelID) || !r.kept) return {};
    if (r.firstWin) return Get(text, "win.firstBest");
    // A new best quotes the time it beat, a kept best the time that stands; the first win has
    // returned above, having no earlier time to quote.
    if (r.newBest) return engine::FillArgument(Get(text, "win.newBest"), "{0}", Years(r.previousBest, text));
    return engine::FillArgument(Get(text, "win.keptBest"), "{0}", Years(r.best, text));
}

std::string WinResults::PlaceLine(bool challenge, bool sent,
                                  const std::optional<SendScore::BoardPlace>& place,
                                  const engine::Localization* text) {
    if (!sent) return Get(text, "win.placeLater");
    // The place is optional even when the time was sent, so this exit must come before the
    // dereference below.
    if (!place) return Get(text, "win.placeSent");
    return engine::FillArgument(Get(text, challenge ? "win.placeWeek" : "win.place"), "{0}",
                                std::to_string(place->position));
}

// A run of 310 against a board score of 295 reports 295 as kept; a score of 310 or more, or of 0,
// reports a new week's best.
std::string WinResults::WeekBestLine(int32_t runTenths, const SendScore::BoardPlace& place,
                                     const engine::Localization* text) {
    // The board keeps each player's best of the week: an earlier, faster run of this week stays.
    if (place.score > 0 && place.score < runTenths)
        return engine::FillArgument(Get(text, "win.keptWeekBest"), "{0}", Years(place.score, text));
    return Get(text, "win.newWeekBest");
}

std::string WinResults::NextLine(const GameManager::VictoryResult& r, const NextRegion& next,
                                 const engine::Localization* text) {
    if (IsChallenge(r.levelID) || !r.kept || !r.firstWin) return {};
    if (!next.exists) return Get(text, "win.campaignDone");
    return engine::FillArgument(Get(text, next.owned ? "win.nextOpen" : "win.nextBuy"), "{0}",
                                Get(text, next.nameKey));
}

void WinResults::ShowVictory(const GameManager::VictoryResult& result) {
    result_ = result;
    shown_ = true;
    const engine::Localization* text = engine().services.localization;
    Set(bestText, BestLine(result, text));
    Set(placeText, result.kept ? Get(text, "win.placeSending") : std::string());
    // An empty std::function throws when called, so it is tested first. A challenge gets the
    // default region, which NextLine does not read.
    const NextRegion next =
        nextRegionOf && !IsChallenge(result.levelID) ? nextRegionOf(result.levelID) : NextRegion{};
    Set(nextText, NextLine(result, next, text));
}

void WinResults::ShowPlace(bool sent, std::optional<SendScore::BoardPlace> place) {
    // result_ means nothing until ShowVictory has stored one, and a result that was not kept has a
    // blank place line that must stay blank.
    if (!shown_ || !result_.kept) return;
    const engine::Localization* text = engine().services.localization;
    const bool challenge = IsChallenge(result_.levelID);
    Set(placeText, PlaceLine(challenge, sent, place, text));
    // Without a place there is no board score to compare with, so a challenge's best line stays
    // blank.
    if (challenge && place) Set(bestText, WeekBestLine(result_.run, *place, text));
}

}  // namespace kemet
