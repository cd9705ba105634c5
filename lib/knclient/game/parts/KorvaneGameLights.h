#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class SessionFace;
class GameObject;

// The special lights (night vision, the ball gun, a teleport): each saves the
// light setup in use and restores it when it ends.
class KorvaneGameLights {
public:
    explicit KorvaneGameLights(SessionFace& game) : mGame(game) {}
    KorvaneGameLights(const KorvaneGameLights&) = delete;
    KorvaneGameLights& operator=(const KorvaneGameLights&) = delete;

    // Special lights: each saves the light setup in use and restores it.
    void BeginNightVision();
    void EndNightVision();
    void BeginBallGunLight();
    void EndBallGunLight();
    void BeginTeleportLight();
    void EndTeleportLight();

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
    void SwitchToSpecialLight(const char* name, uint32_t stateBits);
    void RestoreSavedLight();
    void RehideCloakedObjects();
    // The light setup in use before a special light was switched on.
    std::string mSavedLight;
};
