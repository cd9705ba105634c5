#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "knclient/game/view/CameraManager.h"

class KorvaneEngine;
class KorvaneGame;
class SoundSystem;
class SpectatorCamera;

// The frame's view of the game, which the client UI module's driver runs
// after the game's update: the camera manager takes the player's eye pose,
// its final pose becomes the engine's view and the sound listener, the world
// is drawn from it, then what the game draws into the world (the first-person
// arms, the objects' overlays).  Owns the process's camera manager.
class GameView {
public:
    GameView();
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // The sound system the listener moves in; none leaves it alone.  Its
    // sounds are located in the running engine's portal regions, as the
    // listener is, and stamped with the engine's running time.
    void SetSoundSystem(SoundSystem* sound);
    // While no player object exists the camera flies free from the
    // overview of the loaded map (the program's view of a world without
    // an avatar for us); without this the overview stands still.
    void EnableSpectator(bool on);
    bool IsSpectating() const { return mSpectating; }
    // One frame of the view of the game (null: none, the engine front's
    // world alone): the engine front's world draw, what the game draws into
    // the world, the front's finish.  True while the loading page is needed
    // (no map drawn).
    bool Draw(float dt, KorvaneGame* game = nullptr);

    CameraManager& GetCamera() { return *mCamera; }
    const CameraManager& GetCamera() const { return *mCamera; }
    // Lets go of the session's object manager (before the session goes): the
    // camera starts over, unattached, and the game (null: none) no longer
    // holds the old one.
    void Release(KorvaneGame* game = nullptr);
    // The camera of the last frame: eye and the point it looks at.
    const Vector3d& GetEye() const { return mEye; }
    const Vector3d& GetLookPoint() const { return mLookPoint; }
    const CameraAngles& GetAngles() const { return mAngles; }
    int32_t GetLocation() const { return mLocation; }

    // Outside every interior's regions.
    static constexpr int32_t kOutside = 14;

private:
    // The camera manager hears the session's notices once its object
    // manager exists.
    void Attach(KorvaneGame& game);
    void PlaceCamera(KorvaneGame& game, float dt);
    // The spectator's turn before the camera is placed: true while it is
    // the view.
    bool UpdateSpectator(bool hasPlayer, const KorvaneEngine* front);

    std::unique_ptr<CameraManager> mCamera;
    std::unique_ptr<SpectatorCamera> mSpectator;
    bool mSpectating = false;
    bool mAttached = false;
    SoundSystem* mSound = nullptr;
    Vector3d mEye;
    Vector3d mLookPoint;
    CameraAngles mAngles;
    int32_t mLocation = kOutside;
};
