// The scope and the ballistic sight of a client weapon: zoom levels and the
// eased zoom factor, the range check with its flight time, the range
// readout, the aim distance, the tool windows and the drop sounds.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Largest change of the zoom factor in one UpdateZoom call while smooth zoom is on. The step is
// per call, not per second, so going from 1.0 to 4.0 takes twelve calls.
constexpr float kZoomStep = 0.25f;
constexpr float kZoomSnap = 0.0001f;
// A target closer than the minimum detonation distance plus this is refused.
constexpr float kTooCloseMargin = 5.0f;
constexpr float kMessageSeconds = 2.0f;

// Returns a pointer into the fire mode's own list, not a copy, so callers read it at once and
// don't keep it. Null means that the weapon, its properties or its current fire mode is missing,
// which differs from a mode whose list is empty.
const std::vector<float>* ModeZoomLevels(const Weapon* weapon) {
    const WeaponProperties* record = weapon != nullptr ? weapon->GetWeaponProperties() : nullptr;
    const WeaponFireMode* mode =
        record != nullptr ? record->GetFireMode(weapon->GetFireMode()) : nullptr;
    return mode != nullptr ? &mode->zoomLevels : nullptr;
}

// A list holding just 1.0 marks a mode that defers to the inventory properties for its zoom
// levels. The exact float comparison means a single level of any other value still counts as the
// mode's own.
bool IsSingleUnitList(const std::vector<float>& levels) {
    return levels.size() == 1 && levels[0] == 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientWeapon::PlayZoomSound(DeferredCommandQueue* queue, bool forward) {
    if (queue == nullptr) {
        return;
    }
    static const StringRef kForward = InternName("weapon_zoom_forward.wav");
    static const StringRef kBackward = InternName("weapon_zoom_backward.wav");
    SoundRequest request;
    request.kind = SoundRequest::kTwoD;
    request.name = forward ? kForward : kBackward;
    request.loopCount = 1;
    (void)queue->QueueSound(request);
}

// Must pick its source by the same test as GetZoomLevelFactor, or an index that is valid here
// would read a factor from the other list.
uint32_t ClientWeapon::GetZoomCount() const {
    const std::vector<float>* levels = FILE_LOCAL::ModeZoomLevels(GetWeapon());
    uint32_t count = 1;
    if (levels != nullptr && FILE_LOCAL::IsSingleUnitList(*levels)) {
        count = mInventoryProperties != nullptr ? mInventoryProperties->GetZoomLevelCount() : 1;
    } else if (levels != nullptr) {
        count = static_cast<uint32_t>(levels->size());
    }
    // A mode without zoom levels has the one unmagnified level: the count
    // never reaches a modulo as 0.
    return count == 0 ? 1 : count;
}

float ClientWeapon::GetZoomLevelFactor(uint32_t level) const {
    const std::vector<float>* levels = FILE_LOCAL::ModeZoomLevels(GetWeapon());
    if (levels != nullptr && FILE_LOCAL::IsSingleUnitList(*levels)) {
        return mInventoryProperties != nullptr ? mInventoryProperties->GetZoomLevel(level) : 1.0f;
    }
    // An index past the end gives the unmagnified 1.0 instead of reading outside the list, which
    // covers an index kept from a mode with more levels.
    return levels != nullptr && level < levels->size() ? (*levels)[level] : 1.0f;
}

// Sets the index and the factor together, so the view returns to 1.0 at once, with no easing and
// no zoom sound, even when smooth zoom is on.
void ClientWeapon::ResetZoom() {
    mZoomIndex = 0;
    mZoomFactor = 1.0f;
    if (IsOICW()) {
        if (SessionFace* game = Session(); game != nullptr && GetWeapon() != nullptr) {
            game->LockOn().StopTargetTones(*GetWeapon());
        }
        GetWeapon()->AssignState(Weapon::kStateAlternateSwitch, false);
    }
}

// Steps up one level and wraps from the last to the first. With three levels the index runs 0, 1,
// 2, 0; with a single level the next index equals the current one and nothing happens, not even a
// sound.
void ClientWeapon::NextZoomLevel() {
    const uint32_t count = GetZoomCount();
    const uint32_t level = mZoomIndex;
    const uint32_t next = (level + 1) % count;
    if (next == level) {
        return;
    }
    mZoomIndex = next;
    // Only the wrap lowers the index, so it alone plays the backward sound.
    PlayZoomSound(Queue(), next >= level);
    Weapon* weapon = GetWeapon();
    SessionFace* game = Session();
    if (!IsOICW() || weapon == nullptr) {
        return;
    }
    // Index 1 is reached here by leaving the unzoomed level, so the seek tone starts once and
    // further steps up don't restart it.
    if (next == 1 && game != nullptr) {
        game->LockOn().StartTargetSeekTone(*weapon);
    } else if (next == 0) {
        if (game != nullptr) {
            game->LockOn().StopTargetTones(*weapon);
        }
        // Back at level 0 the stored ballistic target is dropped, since CheckBallisticTarget
        // accepts one only while zoomed.
        weapon->AssignState(Weapon::kStateAlternateSwitch, false);
    }
}

void ClientWeapon::ZoomIn() {
    const uint32_t count = GetZoomCount();
    // Unlike NextZoomLevel this stops at the last level. Comparing index + 1 with the count avoids
    // subtracting from an unsigned value.
    if (mZoomIndex + 1 >= count) {
        return;
    }
    // Has to be read before the increment, because afterwards the index no longer tells whether
    // the step left level 0.
    const bool leavingZero = mZoomIndex == 0;
    ++mZoomIndex;
    PlayZoomSound(Queue(), true);
    SessionFace* game = Session();
    if (IsOICW() && leavingZero && game != nullptr && GetWeapon() != nullptr) {
        game->LockOn().StartTargetSeekTone(*GetWeapon());
    }
}

void ClientWeapon::ZoomOut() {
    // The index is unsigned, so decrementing it at 0 would wrap to a huge level.
    if (mZoomIndex == 0) {
        return;
    }
    --mZoomIndex;
    PlayZoomSound(Queue(), false);
    Weapon* weapon = GetWeapon();
    if (mZoomIndex == 0 && weapon != nullptr) {
        if (SessionFace* game = Session()) {
            game->LockOn().StopTargetTones(*weapon);
        }
        weapon->AssignState(Weapon::kStateAlternateSwitch, false);
    }
}

// Moves the displayed factor towards that of the current level; the index itself has already
// changed. Without the smooth zoom bit the factor jumps there in one call.
void ClientWeapon::UpdateZoom() {
    const float target = GetZoomLevelFactor(mZoomIndex);
    if ((mStateBits & kSmoothZoom) == 0) {
        mZoomFactor = target;
        return;
    }
    const float d = mZoomFactor - target;
    if (std::fabs(d) <= FILE_LOCAL::kZoomSnap) {
        mZoomFactor = target;
    } else if (d > 0.0f) {
        // Clamping to the target prevents overshoot and swinging around it. Easing from 1.0 to 1.6
        // gives 1.25, 1.5 and then 1.6, not 1.75.
        mZoomFactor = std::max(mZoomFactor - FILE_LOCAL::kZoomStep, target);
    } else {
        mZoomFactor = std::min(mZoomFactor + FILE_LOCAL::kZoomStep, target);
    }
}

// --- the ballistic sight ------------------------------------------------------------------

bool ClientWeapon::FlightTime(float v, float a, float until, float distance, float& seconds) {
    // Models two phases: constant acceleration for t seconds, then constant speed. A negative end
    // time counts as no acceleration phase. The result in seconds is meaningful only when the
    // function returns true.
    const float t = std::max(until, 0.0f);
    if (a == 0.0f) {
        // No acceleration: straight d / v, and nothing ever arrives at rest.
        if (v <= 0.0f) {
            return false;
        }
        seconds = distance / v;
        return true;
    }
    // Distance covered by the end of the acceleration phase. With v = 10, a = 5 and t = 2 it is
    // (10 + 5) * 2 = 30.
    const float accelerated = (v + a * t / 2.0f) * t;
    if (distance > accelerated) {
        const float speed = v + a * t;
        if (speed <= 0.0f) {
            return false;  // stopped (or turned back) before the target
        }
        // Closed form of t plus the remaining distance over the final speed. Continuing the
        // example, a distance of 70 gives (70 + 10) / 20 = 4 seconds: 2 accelerating over 30, then
        // 2 more over 40 at speed 20.
        seconds = (distance + a * t * t / 2.0f) / speed;
        return true;
    }
    // The target lies within the acceleration phase, so this solves distance = v * s + a * s * s /
    // 2 for s. With v = 10, a = 5 and distance 15 the value is 250, and the time is about 1.16
    // seconds. The test below keeps a negative value out of the square root.
    const float discriminant = 2.0f * a * distance + v * v;
    if (discriminant < 0.0f) {
        return false;
    }
    // For a braking projectile with positive v this root is the earlier of the two crossings, the
    // one on the way out.
    seconds = (std::sqrt(discriminant) - v) / a;
    return seconds >= 0.0f;
}

ClientWeapon::BallisticOutcome ClientWeapon::UpdateBallisticTarget() {
    return CheckBallisticTarget(GetAimDistance());
}

// Works as a toggle on the alternate switch state, which means that a target is set: a call with a
// target clears it without looking at the distance, and the next call measures anew. A refusal
// leaves the stored distance and flight time as they were.
ClientWeapon::BallisticOutcome ClientWeapon::CheckBallisticTarget(float distance) {
    Weapon* weapon = GetWeapon();
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (weapon == nullptr || mZoomIndex == 0) {
        PlayDryFireSound();
        return BallisticOutcome::kNoZoom;
    }
    if (weapon->TestState(Weapon::kStateAlternateSwitch)) {
        weapon->AssignState(Weapon::kStateAlternateSwitch, false);
        if (game != nullptr) {
            game->LockOn().StartTargetSeekTone(*weapon);
        }
        if (hud != nullptr) {
            hud->notices->DisplayMessage(std::string(), 0.0f, 0);
        }
        return BallisticOutcome::kCleared;
    }
    const ProjectileProperties* projectile = weapon->GetProjectileProperties();
    const auto refuse = [&](const char* key, BallisticOutcome outcome) {
        if (hud != nullptr) {
            hud->notices->ShowLocalizedMessage(key, false, FILE_LOCAL::kMessageSeconds);
        }
        PlayDryFireSound();
        return outcome;
    };
    if (distance > weapon->GetRange()) {
        return refuse("@TargetTooFar", BallisticOutcome::kTooFar);
    }
    const float minimum = projectile != nullptr ? projectile->minimumDetonationDistance : 0.0f;
    // The limit itself is accepted: with a minimum detonation distance of 20, 24.9 is refused and
    // 25 passes.
    if (distance < minimum + FILE_LOCAL::kTooCloseMargin) {
        return refuse("@TargetTooClose", BallisticOutcome::kTooClose);
    }
    float seconds = 0.0f;
    // The null test comes first because FlightTime's arguments read the projectile.
    if (projectile == nullptr || !FlightTime(projectile->initialVelocity, projectile->acceleration,
                                             projectile->accelerationUntil, distance, seconds)) {
        // A target the projectile never reaches is as good as too far.
        return refuse("@TargetTooFar", BallisticOutcome::kTooFar);
    }
    // Stored only after every check has passed and before the state is set, so the state goes on
    // with the matching distance and time in place.
    mBallisticTargetDistance = distance;
    mBallisticFlightTime = seconds;
    weapon->AssignState(Weapon::kStateAlternateSwitch, true);
    if (game != nullptr) {
        game->LockOn().StartTargetLockTone(*weapon);
    }
    if (hud != nullptr) {
        hud->notices->DisplayMessage(std::string(), 0.0f, 0);
    }
    return BallisticOutcome::kSet;
}

void ClientWeapon::UpdateTargetDistanceDisplay() {
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    const Weapon* weapon = GetWeapon();
    const GameObject* holder = Holder();
    // Only the local player's held weapon may write to the readout. A non-null hud implies a
    // non-null game, and the holder is matched to the player's avatar before the cast to Avatar,
    // so the order of these tests matters.
    if (hud == nullptr || weapon == nullptr || holder == nullptr || !IsOICW() || mZoomIndex == 0 ||
        !holder->TestFlag(GameObject::kFlagPlayerObject) || holder != game->GetPlayerAvatar() ||
        static_cast<const Avatar*>(holder)->GetHeldObject() != mGameObject) {
        return;
    }
    hud->combat->ShowBallisticTargetStatus(weapon->TestState(Weapon::kStateAlternateSwitch),
                                           mBallisticTargetDistance);
}

// Measures from the camera, not from the weapon or its holder, to the crosshair hit point. The
// result is 0 when there is no host, the view is external or no camera pose is available, so
// callers can't tell these cases from a real distance of 0.
float ClientWeapon::GetAimDistance() const {
    SessionFace* game = Session();
    ClientObjectHost* host = game != nullptr ? game->GetClientObjects() : nullptr;
    if (host == nullptr || host->Scene().IsViewExternal()) {
        return 0.0f;
    }
    Vector3d camera;
    std::array<int32_t, 3> angles{};
    if (!host->Scene().GetCameraPose(camera, angles)) {
        return 0.0f;
    }
    const Vector3d d = game->GetCrosshairHitPoint() - camera;
    return std::sqrt(d.Dot(d));
}

bool ClientWeapon::OpenToolWindow() {
    const uint32_t type = mGameObject->GetTypeId();
    // The same type test guards RunToolAction, where the later choice treats whatever isn't a
    // RemoteElectronicsKit as a NanoDispenser.
    if (type != ObjectClassId::RemoteElectronicsKit && type != ObjectClassId::NanoDispenser) {
        return false;
    }
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr && hud->windows->OpenToolWindow(*mGameObject);
}

bool ClientWeapon::RunToolAction() {
    const uint32_t type = mGameObject->GetTypeId();
    if (type != ObjectClassId::RemoteElectronicsKit && type != ObjectClassId::NanoDispenser) {
        return false;
    }
    SessionFace* game = Session();
    GameObject* holder = Holder();
    GameObject* target = game != nullptr ? game->GetInspectedObject() : nullptr;
    // Limits the window to the local player's own use. The target came from the game, so once it
    // is known to be non-null the game pointer can be used in the last test.
    if (holder == nullptr || target == nullptr || holder != game->GetPlayerAvatar()) {
        return false;
    }
    // Only the uses that take a choice open a window: a virus for a main
    // terminal, an upgrade for a field turret. Every other use goes on as a
    // plain use of the tool on the target.
    const int32_t wanted =
        type == ObjectClassId::RemoteElectronicsKit ? kHackInstallVirus : kHackUpgradeTurret;
    if (GetHackAction(holder, target) != wanted) {
        return false;
    }
    // A new window asks afresh: a choice of an earlier one is not reused.
    mToolChoice = -1;
    return OpenToolWindow();
}

// --- drop sounds ----------------------------------------------------------------------------

StringRef ClientWeapon::DropSoundName(int32_t surface, uint32_t sizeClass) {
    // Interned on first use, not at start-up.
    static const StringRef kNames[9] = {
        InternName("weapon_drop_small_grass.wav"),    InternName("weapon_drop_small_metal.wav"),
        InternName("weapon_drop_small_concrete.wav"), InternName("weapon_drop_medium_grass.wav"),
        InternName("weapon_drop_medium_metal.wav"),   InternName("weapon_drop_medium_concrete.wav"),
        InternName("weapon_drop_large_grass.wav"),    InternName("weapon_drop_large_metal.wav"),
        InternName("weapon_drop_large_concrete.wav"),
    };
    // A surface or size outside the table has no sound rather than another row's.
    if (sizeClass > 2 || surface < 0 || surface > 2) {
        return StringRef::NullName();
    }
    // Rows are sizes and columns are surfaces, so the order of the names above is part of this
    // formula. Size 1 on surface 2 gives 1 * 3 + 2 = 5, the medium concrete sound.
    return kNames[sizeClass * 3 + static_cast<uint32_t>(surface)];
}

// Without inventory properties the weapon sounds like the smallest size class.
StringRef ClientWeapon::GetDropSoundName(int32_t surface) const {
    return DropSoundName(surface,
                         mInventoryProperties != nullptr ? mInventoryProperties->sizeClass : 0);
}
