#include "ui/BackButtonHandlerGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/InGameMenu.h"

namespace kemet {

namespace {

bool Showing(const engine::Object* o) {
    return o && o->activeSelf();
}

}  // namespace

void BackButtonHandlerGame::Update(float) {
    if (!engine().GetKeyDown(engine::Key::Back)) return;
    engine::Log::Info("In back button handler");
    if (!inGameMenu) return;
    if (Showing(inGameMenu->encyclopediaPanel)) {
        engine::Log::Info("Back button encyclopediaPanel");
        inGameMenu->encyclopediaPanel->SetActive(false);
    } else if (Showing(inGameMenu->menuPanel)) {
        engine::Log::Info("Back button menuPanel");
        inGameMenu->ResumeSilently();
    } else {
        engine::Log::Info("Nothing to close");
    }
}

}  // namespace kemet
