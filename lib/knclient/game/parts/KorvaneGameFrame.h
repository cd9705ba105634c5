#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/SessionManager.h"

class KorvaneGame;
class GameObject;
enum class GameStep : uint8_t;
class Avatar;

// The steps of the game's frame (Update runs them in their order): timed events,
// the player's frame, objects, managers, the map load, physics, world sounds,
// the zone check, targeting, the HUD and the sound mute.
class KorvaneGameFrame {
public:
    explicit KorvaneGameFrame(KorvaneGame& game) : mGame(game) {}
    KorvaneGameFrame(const KorvaneGameFrame&) = delete;
    KorvaneGameFrame& operator=(const KorvaneGameFrame&) = delete;

    // The sanctuary music variant: in a vehicle of kind 12, or indoors after
    // leaving a vehicle that asks for it.
    void UpdateMusicVariant();
    void UpdateZipLineProximity();
    // The frame's end of an action the avatar may not go on with (not while
    // a hack runs), and the user's nice-level pause.
    void CancelStoppedAction();
    void YieldNiceLevel();
    void UpdateNameDisplay();

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void SetSoundMuted(bool muted);
    // Update's steps.
    void Ran(GameStep step) const;
    bool IsSimulating() const;
    void RunTimedEvents();
    void UpdatePlayerFrame();
    void UpdateWeatherIndoors();
    void UpdateObjects(float dt);
    void UpdateManagers(float dt);
    // False while the map's load goes on (the world's steps wait).
    bool StepMapLoad();
    void UpdateWorldSounds(float dt);
    void UpdateZoneCheck(float dt);
    void StepPhysics(float dt);
    void UpdateMapWindow(float dt);
    void RunTargeting(float dt);
    void UpdateHud(float dt);
    void UpdateSoundMute();
    void UpdateDeviceLost();
    void TargetingTick();
    // The frame's reload of the avatar's weapon when the option asks for it.
    void UpdateAutoReload(Avatar& avatar);
    void UpdateManager(SessionManagerKind kind, float dt);
};
