#pragma once
// The play layer wired by hand around a small board, as the game scene wires it, for tests that step
// its parts themselves: the sound manager, the hand-over with a level of its own, the counts and the
// game controller on the board (the board's start-up held back), and on request the disaster engine
// with its three sounds (disabled: tests call its Start and Update). The level and the counts are
// blank; each test sets what it needs.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Audio.h"
#include "engine/services/Localization.h"
#include "engine/services/MemorySettings.h"
#include "engine/services/NullAudio.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "sound/SoundManager.h"
#include "support/BoardFixture.h"

namespace kemet::test {

// A clip that only has to be told apart in the audio device's log.
inline engine::AudioClipPtr NamedClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(441, 0);
    return clip;
}

struct PlayScene {
    // The services outlive the engine inside the board.
    engine::MemorySettings settings;
    engine::NullAudio audio;
    engine::Localization text;  // not handed to the engine unless a test does
    Board board;
    SoundManager* sound = nullptr;
    SceneTransferObject* transfer = nullptr;
    LevelTemplate* level = nullptr;
    StatsManager* stats = nullptr;
    GameManager* game = nullptr;
    EventManager* events = nullptr;  // after AddDisasterEngine

    explicit PlayScene(int32_t side, uint64_t seed = 1234) : board(side, seed) {
        engine::Engine& e = board.engine;
        e.services.settings = &settings;
        e.services.audio = &audio;
        board.startUp->enabled = false;
        sound = e.CreateObject("SoundManager")->AddComponent<SoundManager>();
        transfer = e.CreateObject("SceneTransferObject")->AddComponent<SceneTransferObject>();
        level = e.CreateObject("Level")->AddComponent<LevelTemplate>();
        transfer->currentLevelTemplate = level;
        stats = e.CreateObject("StatsManager")->AddComponent<StatsManager>();
        game = e.CreateObject("GameManager")->AddComponent<GameManager>();
        game->statsManager = stats;
        game->mapManager = board.mapManager;
        game->soundManager = sound;
        board.mapManager->tileGame = game;
    }

    EventManager* AddDisasterEngine() {
        events = board.engine.CreateObject("EventManager")->AddComponent<EventManager>();
        game->eventManager = events;
        events->mapManager = board.mapManager;
        events->gameSpeedSource = game;
        events->soundManager = sound;
        events->enabled = false;
        events->fireSound = NamedClip("fire");
        events->floodSound = NamedClip("flood");
        events->plagueSound = NamedClip("plague");
        return events;
    }

    // The clips played once, in order.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> out;
        for (const engine::AudioEvent& ev : audio.events())
            if (ev.action == "oneshot") out.push_back(ev.clip);
        return out;
    }
};

}  // namespace kemet::test
