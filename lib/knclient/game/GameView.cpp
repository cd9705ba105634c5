/*
 * Works out the camera pose for a frame and draws the world from it. Draw picks the game, attaches
 * the camera to its objects, places the camera, moves the sound listener, hands the view to the
 * engine front, and then draws the client objects, the first-person models and the overlays. These
 * steps share mEye, so PlaceCamera has to run before anything that reads it.
 */
#include "knclient/game/GameView.h"

#include <array>

#include "game_engine/Engine3d.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/game/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/ViewForward.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"

GameView::GameView() : mCamera(std::make_unique<CameraManager>()) {}

GameView::~GameView() = default;

// A fresh camera manager drops the old one's target and object manager; clearing mAttached lets
// the next Draw attach again.
void GameView::Release() {
    mCamera = std::make_unique<CameraManager>();
    mAttached = false;
}

void GameView::Attach(KorvaneGame& game) {
    GameObjectManager* objects = game.GetObjectManager();
    // Draw calls this each frame: without an object manager it simply tries again next time, and
    // after one success it does nothing until Release.
    if (mAttached || objects == nullptr) {
        return;
    }
    mCamera->SetObjectManager(objects);
    mCamera->Initialize(game.TestStateBit(KorvaneGame::kBitOffline));
    mAttached = true;
}

void GameView::PlaceCamera(KorvaneGame& game, float dt) {
    // Without a player the target and focus point keep their last values, but the pose is still
    // read below.
    if (GameObject* player = game.GetPlayerObject()) {
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        game.GetPlayerEyePose(eye, angles);
        mCamera->SetTarget(eye, CameraAngles{angles[0], angles[1], angles[2]}, false);
        mCamera->SetFocusPoint(player->GetPosition());
    }
    if (mCamera->GetMode() == CameraManager::kDeathOrbit) {
        mCamera->UpdateDeathOrbit(dt);
    }
    (void)mCamera->GetCameraPose(mEye, mAngles);
    mLookPoint = mEye + ViewForward({mAngles.roll, mAngles.pitch, mAngles.yaw});
}

void GameView::Draw(float dt, KorvaneGame* game) {
    if (game == nullptr) {
        game = KorvaneGame::GetCurrent();
    }
    KorvaneEngine* front = KorvaneEngine::Instance();
    // With no game at all the front still draws, using whatever view it already holds.
    if (game == nullptr) {
        if (front != nullptr) {
            front->DrawWorld();
        }
        return;
    }
    Attach(*game);
    const bool hasPlayer = game->GetPlayerObject() != nullptr;
    PlaceCamera(*game, dt);
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    mLocation = engine != nullptr ? engine->GetLocationId(mEye) : kOutside;
    if (mSound != nullptr) {
        const int32_t angles[3] = {mAngles.roll, mAngles.pitch, mAngles.yaw};
        mSound->UpdateListener(dt, mEye, angles, mLocation, false);
    }
    if (front != nullptr) {
        // Without a player the overview above the map stays the view.
        if (hasPlayer) {
            front->CommitView(mEye, mLookPoint, Vector3d(0, 0, 1));
        } else {
            front->ClearView();
        }
        front->DrawWorld();
    }
    // The active client objects draw into the same world pass.
    if (ClientGameObjectManager* objects = game->GetOwnedObjectManager();
        objects != nullptr && game->GetObjectManager() == objects) {
        objects->UpdateActiveObjects(mEye, 0, game->OwnedClientOf(game->GetPlayerObject()), 0);
    }
    // The arms belong to the world pass; the objects' overlays follow it.
    game->DrawFirstPerson(mEye, dt);
    game->DrawObjectOverlays(mEye, game->GetNameDisplayMode());
}
