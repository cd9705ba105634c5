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
class GameObject;
class CrosshairColors;
class UIColor;

// The crosshair: its ray from the camera, its colour and empire label for the
// target, and the inspected object's label.
class KorvaneGameCrosshair {
public:
    explicit KorvaneGameCrosshair(KorvaneGame& game) : mGame(game) {}
    KorvaneGameCrosshair(const KorvaneGameCrosshair&) = delete;
    KorvaneGameCrosshair& operator=(const KorvaneGameCrosshair&) = delete;

    // Queues the crosshair's ray through the object manager's engine; state
    // bit 1 is set until its result arrives.  False when nothing was queued.
    bool QueueCameraRay(const Vector3d& from, const Vector3d& to);
    // The crosshair's label for the object (null clears it): its name, the
    // distance in green within the held weapon's range and red beyond it,
    // an avatar's update age while connected and an invulnerable mark.
    void UpdateInspectText(GameObject* object);
    static constexpr uint32_t kStaleStateMilliseconds = 500;
    // What the crosshair's label may speak of: the inspected object unless
    // it is hidden from the player (cloaked enemies, wrecks, other empires'
    // objects, other contexts); a map object stands for its game object.
    GameObject* FilterInspectedObject(GameObject* object);
    static constexpr uint32_t kClientFlagAnyEmpire = 1u << 4;
    // The crosshair's ray from the camera along its view, ignoring the
    // player's vehicle (or the player); nothing while one is outstanding.
    // False when nothing was queued.
    bool QueueCameraRay();
    static constexpr float kCameraRayLength = 500.0f;
    // The crosshair's colour for the target (null: none) by the held (or
    // seat) weapon's crosshair record, and its empire label's countdown.
    void UpdateCrosshairColor(GameObject* target);
    // The label shows the empire for the seconds.
    void ShowCrosshairEmpire(int32_t empire, float seconds);
    // Session state bit: no target, yet the crosshair shows the enemy colour.
    static constexpr size_t kBitCrosshairEnemy = 21;
    // The label's colour when the settings do not ask for empire colours.
    static constexpr uint32_t kStateEmpireLabelColors = 0x80000;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // Friendly or enemy by empire for avatars, vehicles and shield
    // generators; false (the colour stays) for other targets.
    bool PickEmpireColor(GameObject& target, const CrosshairColors& colors, UIColor& color) const;
    float mCameraRayLength = kCameraRayLength;
    int32_t mCrosshairEmpire = 3;
    float mCrosshairLabelTime = 0.0f;
};
