#include "knclient/game/view/GameView.h"

#include <array>

#include "game_engine/Engine3d.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/SpectatorCamera.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"

GameView::GameView() : mCamera(std::make_unique<CameraManager>()) {}

void GameView::SetSoundSystem(SoundSystem* sound) {
    mSound = sound;
    if (sound != nullptr) {
        // The engine is asked at each lookup: it comes and goes with the
        // program's start-up and shut-down, the sound system stays.
        sound->SetLocationSource([](const Vector3d& position) {
            engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
            return engine != nullptr ? engine->GetLocationId(position) : kOutside;
        });
        // Its idle stamps run on the engine's running time.
        sound->SetFrameTimeSource([sound] {
            const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
            return engine != nullptr ? engine->GetTotalTime() : sound->GetListenerTime();
        });
    }
}

GameView::~GameView() = default;

void GameView::Release(KorvaneGame* game) {
    if (game != nullptr && game->GetCameraManager() == mCamera.get()) {
        game->SetCameraManager(nullptr);
    }
    mCamera = std::make_unique<CameraManager>();
    mAttached = false;
    mSpectating = false;
    if (mSpectator != nullptr) {
        mSpectator->Unplace();
    }
}

void GameView::EnableSpectator(bool on) {
    if (on && mSpectator == nullptr) {
        mSpectator = std::make_unique<SpectatorCamera>();
    } else if (!on && mSpectator != nullptr) {
        if (mSpectating) {
            mCamera->SetFreeCamera(nullptr);
            (void)mCamera->SetMode(CameraManager::kFirstPerson);
        }
        mSpectating = false;
        mSpectator.reset();
    }
}

bool GameView::UpdateSpectator(bool hasPlayer, const KorvaneEngine* front) {
    if (mSpectator == nullptr) {
        return false;
    }
    if (hasPlayer) {
        // The player's eyes take over.
        if (mSpectating) {
            mCamera->SetFreeCamera(nullptr);
            (void)mCamera->SetMode(CameraManager::kFirstPerson);
            mSpectating = false;
        }
        mSpectator->Unplace();
        return false;
    }
    if (!mSpectating) {
        Vector3d eye;
        Vector3d target;
        if (front == nullptr || !front->IsWorldReady() || !front->GetOverviewView(eye, target)) {
            return false;
        }
        mSpectator->LookFrom(eye, target);
        mCamera->SetFreeCamera(mSpectator.get());
        (void)mCamera->SetMode(CameraManager::kFree);
        mSpectating = true;
    }
    return true;
}

void GameView::Attach(KorvaneGame& game) {
    GameObjectManager* objects = game.GetObjectManager();
    if (mAttached || objects == nullptr) {
        return;
    }
    mCamera->SetObjectManager(objects);
    mCamera->Initialize(game.TestStateBit(KorvaneGame::kBitOffline));
    mAttached = true;
}

void GameView::PlaceCamera(KorvaneGame& game, float dt) {
    // The player object's world pose depends on the camera's mode.
    game.SetCameraManager(mCamera.get());
    if (GameObject* player = game.GetPlayerObject()) {
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        // A camera the player object settled itself (mounting, riding as
        // cargo, bailing out) is shown as a forced external view.
        const bool settled = game.GetPlayerWorldPose(eye, angles);
        mCamera->SetTarget(eye, CameraAngles{angles[0], angles[1], angles[2]}, settled);
        mCamera->SetFocusPoint(player->GetPosition());
    }
    if (mCamera->GetMode() == CameraManager::kDeathOrbit) {
        mCamera->UpdateDeathOrbit(dt);
    }
    (void)mCamera->GetCameraPose(mEye, mAngles);
    mLookPoint = mEye + ViewForward({mAngles.roll, mAngles.pitch, mAngles.yaw});
}

bool GameView::Draw(float dt, KorvaneGame* game) {
    KorvaneEngine* front = KorvaneEngine::Instance();
    if (game == nullptr) {
        if (front == nullptr) {
            return true;
        }
        front->SetListenerSound(mSound);
        const bool loadingPage = front->DrawWorld(dt);
        (void)front->FinishWorldDraw(dt);
        return loadingPage;
    }
    Attach(*game);
    const bool hasPlayer = game->GetPlayerObject() != nullptr;
    const bool spectating = UpdateSpectator(hasPlayer, front);
    PlaceCamera(*game, dt);
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    mLocation = engine != nullptr ? engine->GetLocationId(mEye) : kOutside;
    // While the engine front draws a loaded map its world draw moves the
    // listener; before that the view does.
    const bool frontDraws = front != nullptr && front->IsWorldReady();
    if (mSound != nullptr && !frontDraws) {
        const int32_t angles[3] = {mAngles.roll, mAngles.pitch, mAngles.yaw};
        mSound->UpdateListener(dt, mEye, angles, mLocation, false);
    }
    bool loadingPage = true;
    if (front != nullptr) {
        front->SetListenerSound(frontDraws ? mSound : nullptr);
        // Without a player the overview above the map stays the view, unless
        // the spectator flies from it.
        if (hasPlayer || spectating) {
            front->CommitView(mEye, mLookPoint, Vector3d(0, 0, 1));
        } else {
            front->ClearView();
        }
        loadingPage = front->DrawWorld(dt);
    }
    // The active client objects, the arms and the overlays draw into the
    // same world pass, which the game then ends.
    game->WorldDraw().DrawClientObjects(mEye, dt);
    game->WorldDraw().EndWorldPass(dt);
    // The name tags float over the finished world.
    game->WorldDraw().DrawNameTags();
    return loadingPage;
}
