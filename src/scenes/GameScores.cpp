/*
 * Puts a score sender into the scene and joins it to its two neighbours: the game controller
 * reaches it through an adapter component, and it reaches the save manager through a callback.
 */
#include "scenes/GameScores.h"

#include "engine/core/Object.h"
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
    // Not owned; both methods dereference it unchecked, so it is set before the game gets the
    // seam.
    SendScore* sendScore = nullptr;

    std::string QueueScore(float score, int32_t campaign) override {
        return sendScore->QueueScore(score, campaign);
    }
    engine::Routine UploadScore(float score, int32_t campaign, std::string queued) override {
        return sendScore->UploadScore(score, campaign, std::move(queued));
    }
};

}  // namespace

SendScore* BuildScoreSender(engine::Engine& e, GameManager* game, SaveManager* saves) {
    engine::Object* o = e.CreateObject("SendScore");
    auto* send = o->AddComponent<SendScore>();
    // Captures the raw pointer, so the save manager must outlive every call of this callback.
    send->saveResult = [saves](int32_t board, float seconds) { return saves->SaveResult(board, seconds); };
    const SceneTransferObject* transfer = SceneTransferObject::current;
    // Read once, here: a later change to the transfer object does not reach the sender.
    if (transfer && transfer->isChallenge)
        send->challenge = SendScore::ChallengeWeek{transfer->challengeWeek, transfer->challengeWeekYear,
                                                   transfer->challengeWeekID};
    auto* seam = o->AddComponent<ScoreUploaderSeam>();
    seam->sendScore = send;
    game->sendScore = seam;
    return send;
}

}  // namespace kemet
