#include "knclient/frontend/GameFrontEndServices.h"

#include "core/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/sound/MusicManager.h"

bool GameFrontEndServices::IsVideoDone(const std::string& material) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || material.empty()) {
        return true;
    }
    return engine->IsMaterialVideoDone(InternName(material.c_str()));
}

void GameFrontEndServices::UnloadTexture(const std::string& name) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || engine->GetThunk() == nullptr || name.empty()) {
        return;
    }
    (void)engine->GetThunk()->UnloadTexture(InternName(name.c_str()));
}

void GameFrontEndServices::SuspendMusic() {
    MusicManager::GetInstance().Suspend();
}

void GameFrontEndServices::ResumeMusic() {
    MusicManager::GetInstance().Resume();
}

FrontEndServices::LoadingProgress GameFrontEndServices::GetLoadingProgress() {
    LoadingProgress progress;
    if (const KorvaneEngine* front = KorvaneEngine::Instance()) {
        const KorvaneEngine::LoadReport& report = front->GetLastLoadReport();
        progress.running = report.running;
        progress.percent = report.percent;
        progress.statusKey = report.caption;
        progress.texturesDone = front->AreTextureSetsCached();
        progress.objectsDone = front->AreObjectsCached();
        progress.avatarsDone = front->AreAvatarsCached();
    }
    return progress;
}

bool GameFrontEndServices::TakeOrbitalPictureFlag() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (game == nullptr || !game->TestStateBit(kOrbitalPictureBit)) {
        return false;
    }
    game->SetStateBit(kOrbitalPictureBit, false);
    return true;
}

int32_t GameFrontEndServices::GetPlayerEmpire() const {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetPlayerEmpire() : 3;
}

std::string GameFrontEndServices::GetMapName() const {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetMapName() : std::string();
}

int32_t GameFrontEndServices::GetZone() const {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetZone() : 0;
}
