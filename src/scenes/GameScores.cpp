/*
 * Puts the score sender into the game scene and links it both ways: the game manager's uploads are
 * forwarded to it, and it stores results through the save manager.
 */
#include "scenes/GameScores.h"

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "model/WeekId.h"
#include "persistence/SaveManager.h"
#include "play/GameHooks.h"
#include "play/GameManager.h"
#include "play/SceneTransferObject.h"
#include "scores/SendScore.h"

namespace kemet {

namespace {

// The game controller knows the uploader only as play's interface; the sender lives in scores/, below it.
class ScoreUploaderSeam final : public engine::Component, public IScoreUploader {
  public:
    // Must be set before the first upload, since UploadScore uses it unchecked.
    SendScore* sendScore = nullptr;

    engine::Routine UploadScore(float score, int32_t campaign) override {
        return sendScore->UploadScore(score, campaign);
    }
};

}  // namespace

void BuildScoreSender(engine::Engine& e, GameManager* game, SaveManager* saves) {
    engine::Object* o = e.CreateObject("SendScore");
    auto* send = o->AddComponent<SendScore>();
    send->saveResult = [saves](int32_t board, float seconds) { return saves->SaveResult(board, seconds); };
    const SceneTransferObject* transfer = SceneTransferObject::current;
    if (transfer && transfer->isChallenge) {
        const engine::IClock* clock = e.services.clock;
        // An ID of 0 counts as no week given, so the week comes from the engine's clock, or the
        // system clock if there is none. It is taken while the scene is built, not at upload.
        send->challengeWeekID = transfer->challengeWeekID != 0
                                    ? transfer->challengeWeekID
                                    : WeekId(clock ? clock->Now() : engine::SystemClock().Now());
    }
    auto* seam = o->AddComponent<ScoreUploaderSeam>();
    seam->sendScore = send;
    game->sendScore = seam;
}

}  // namespace kemet
