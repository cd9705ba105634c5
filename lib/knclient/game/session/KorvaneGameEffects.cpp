// What the world server makes happen around the player: earthquakes and
// the bending sequence, orbital strike markers, uplink results, one-shot
// effects, environmental damage, chain lashes, zip-line rides and scripted
// message sequences.
#include <array>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {

// Compared with the message's mKind; a kind not listed here is ignored.
enum ActOfGodKind : uint32_t { kEarthquake = 1, kBending = 2 };
enum UplinkKind : uint32_t { kUplinkCleared = 4, kUplinkStrike = 5 };
// Handed to StartBending as the wait before the sequence.
constexpr uint32_t kBendDelayMilliseconds = 500;
// The first step of a server's message sequence follows after this long.
constexpr uint32_t kMessageScriptDelay = 500;
constexpr float kStrikeProbeHeight = 600.0f;
// Used for an effect that the server places by position and angles, with no object to hold it.
constexpr int32_t kEffectModePlaced = 3;
// Used for environmental damage as well as for chain lashes.
constexpr int32_t kEffectModeChain = 1;
// The empire codes the strike effects are named with, the neutral one last.
constexpr const char* kEmpireCodes[] = {"au", "ol", "zu", "bo"};

// A point of the object raised by a quarter of its bounding radius.
Vector3d RaisedCentre(const GameObject& object) {
    Vector3d at = object.GetPosition();
    // An object at z = 10 with a radius of 4 gives z = 11.
    at.z += object.GetRadius() * 0.25f;
    return at;
}

}  // namespace FILE_LOCAL
}  // namespace

// Starts the world events that are not tied to one object. An earthquake is checked against the
// player's zone here; the bending sequence is passed on without a zone check.
void GameMessageReceiver::OnReceive(const ActOfGodMessage& message) {
    switch (message.mKind) {
        case FILE_LOCAL::kEarthquake: {
            // One earthquake at a time, and only in the player's zone.
            if (static_cast<int32_t>(message.mZoneId) != mGame.mZone ||
                mGame.mZones.mEarthquake.has_value()) {
                // A quake that arrives during another is dropped, not queued. OnEarthquakeFinished
                // makes room for the next one.
                return;
            }
            // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
            const int32_t magnitude = static_cast<int32_t>(std::lround(message.mMagnitude));
            mGame.mZones.mEarthquake =
                KorvaneGameZones::EarthquakeRun{magnitude, message.mDuration};
            // Stands in when no game properties are loaded, so the sound settings below can be
            // read without a further check. It must live as long as game points to it, hence its
            // place outside the if.
            GameProperties defaults;
            PropertiesManager* properties = PropertiesManager::Instance();
            const GameProperties* game =
                properties != nullptr ? properties->GetGameProperties() : nullptr;
            if (game == nullptr) {
                game = &defaults;
            }
            if (mGame.mWorld != nullptr) {
                mGame.mWorld->StartEarthquake(
                    magnitude, message.mDuration, game->earthquakeSoundVolume,
                    game->earthquakeSoundFadeInTime, game->earthquakeSoundFadeOutTime);
            }
            break;
        }
        case FILE_LOCAL::kBending:
            mGame.StartBending(FILE_LOCAL::kBendDelayMilliseconds);
            break;
        default:
            break;
    }
}

// Gives the camera position as the point to shake around. False means no shaking now, and the
// caller must then not use out.
bool KorvaneGameZones::GetShakeSource(int32_t kind, Vector3d* out) {
    (void)kind;
    if (mGame.mPlayerObject == nullptr || out == nullptr) {
        return false;
    }
    // Take-off, landing and docking states keep the aircraft steady.
    GameObject* seat = mGame.mPlayerObject->GetParent();
    if (IsOfClass(seat, ObjectClassId::FlightVehicle) && mGame.mClientObjects != nullptr) {
        // Reached only with the player seated in a flight vehicle; on foot or in another vehicle
        // the flight state plays no part.
        switch (mGame.mClientObjects->VehicleOf(*seat).GetFlightState()) {
            case 5:
            case 6:
            case 7:
            case 11:
            case 12:
            case 13:
            case 14:
                return false;
            default:
                break;
        }
    }
    return mGame.mWorld != nullptr && mGame.mWorld->GetCameraPosition(*out);
}

void KorvaneGameZones::OnEarthquakeFinished() {
    // An empty value is what lets the next earthquake message through.
    mEarthquake.reset();
}

void GameMessageReceiver::OnOrbitalStrikeWaypoint(const OrbitalStrikeWaypointMessage& message) {
    // Markers are keyed by the 16-bit object id, so the message's value is narrowed before either
    // call.
    const auto guid = static_cast<uint16_t>(message.GetGuid());
    if (message.HasWaypoint()) {
        mGame.Zones().AddStrikeMarker(guid, message.GetX(), message.GetY());
    } else {
        mGame.Zones().RemoveStrikeMarker(guid);
    }
}

// Takes one marker away and leaves a decal where it stood. An unknown guid does nothing, which
// lets AddStrikeMarker call this without asking first.
void KorvaneGameZones::DropStrikeMarker(uint16_t guid, int32_t empire) {
    auto found = mStrikeMarkers.find(guid);
    if (found == mStrikeMarkers.end()) {
        return;
    }
    Vector3d at;
    if (mGame.mWorld != nullptr) {
        // The empire is an index into kEmpireCodes, so it must lie between 0 and the neutral one.
        // Outside that range the marker still goes, just without a decal. Empire 0 gives
        // "decal_strike_au".
        if (empire >= 0 && empire <= GameObject::kNeutralEmpire &&
            mGame.mWorld->GetEffectPosition(found->second, at)) {
            mGame.mWorld->PlayEffect(
                std::string("decal_strike_") + FILE_LOCAL::kEmpireCodes[empire], at);
        }
        // Comes after GetEffectPosition, which needs the effect's handle while it is still held.
        mGame.mWorld->ReleaseEffect(found->second);
    }
    // The entry goes even without a world, or the loop in ClearStrikeMarkers would not end.
    mStrikeMarkers.erase(found);
}

// Sets or moves the marker of one object. The steps run in order: the player's own state bit, the
// old marker, then the new effect on the ground at x and y.
void KorvaneGameZones::AddStrikeMarker(uint16_t guid, float x, float y) {
    GameObject* object = mGame.FindObjectByGuid(guid);
    // The bit tells of the player's own target, so markers of others leave it alone. It is set
    // whether or not an effect can be shown.
    if (object != nullptr && !object->IsDestroyed() && object == mGame.mPlayerObject) {
        mGame.mStateBits.Set(KorvaneGameUseHints::kBitStrikeTargetChosen);
    }
    const int32_t empire = mGame.GetPlayerEmpire();
    // The map holds one effect for a guid. Storing a new handle over the old one would leave the
    // old effect with nobody to release it.
    DropStrikeMarker(guid, empire);
    if (empire < 0 || empire > GameObject::kNeutralEmpire || mGame.mWorld == nullptr) {
        return;
    }
    float ground = 0.0f;
    if (!mGame.mWorld->ProbeGround(x, y, FILE_LOCAL::kStrikeProbeHeight, ground)) {
        // Without ground under the point the marker is placed at height 0 rather than left out.
        ground = 0.0f;
    }
    const uint32_t effect = mGame.mWorld->CreateEffect(
        std::string("orbital_strike_target_") + FILE_LOCAL::kEmpireCodes[empire],
        Vector3d(x, y, ground));
    // A handle of 0 means no effect was made; it is not stored, so DropStrikeMarker has no such
    // handle to release.
    if (effect != 0) {
        mStrikeMarkers[guid] = effect;
    }
}

void KorvaneGameZones::RemoveStrikeMarker(uint16_t guid) {
    // Compares ids instead of looking the object up, so the bit is cleared even when the guid no
    // longer resolves.
    if (mGame.mPlayerObject != nullptr && mGame.mPlayerObject->GetGuid() == guid) {
        mGame.mStateBits.Clear(KorvaneGameUseHints::kBitStrikeTargetChosen);
    }
    DropStrikeMarker(guid, mGame.GetPlayerEmpire());
}

void KorvaneGameZones::ClearStrikeMarkers() {
    // Also run on the way out: without markers the player is not looked at.
    if (mStrikeMarkers.empty()) {
        return;
    }
    const int32_t empire = mGame.GetPlayerEmpire();
    while (!mStrikeMarkers.empty()) {
        // The guid is passed by value, so it stays valid when the map entry it was read from is
        // erased inside the call.
        DropStrikeMarker(mStrikeMarkers.begin()->first, empire);
    }
}

// Handles the two replies that change state here; other kinds are ignored.
void GameMessageReceiver::OnUplinkResponse(const UplinkResponse& message) {
    switch (message.GetKind()) {
        case FILE_LOCAL::kUplinkCleared:
            mGame.mStateBits.Clear(KorvaneGame::kBitUplinkRequested);
            break;
        case FILE_LOCAL::kUplinkStrike:
            // A strike reply counts only while a request is pending, so a repeated one cannot
            // restart the countdown.
            if (!mGame.mStateBits.Test(KorvaneGame::kBitUplinkPending)) {
                break;
            }
            mGame.mStateBits.Clear(KorvaneGame::kBitUplinkPending);
            // Any result ends the pending request, but only 0 starts the countdown. Its end is
            // given as a point on the game clock, not as a duration.
            if (message.GetResult() == 0) {
                mGame.UseHints().StartStrikeCountdown(GameClock::Get()->now +
                                                      KorvaneGame::kStrikeCountdownMilliseconds);
            }
            break;
        default:
            break;
    }
}

// Plays a named effect in one of two ways: attached to an object if the message names one,
// otherwise placed in the world by the message's own position and angles.
void GameMessageReceiver::OnTriggerEffect(const TriggerEffectMessage& message) {
    const std::string name = message.GetEffectName();
    // The name picks an effect file of the content: one that could reach
    // outside it is refused.
    if (!platform::os::IsSafeContentName(name)) {
        KorvaneGame::LogError("Network", "TriggerEffect: refused effect name '%s'", name.c_str());
        return;
    }
    const float* p = message.GetPosition();
    Vector3d at(p[0], p[1], p[2]);
    std::array<int32_t, 3> angles = {static_cast<int32_t>(message.GetOrientation(0)),
                                     static_cast<int32_t>(message.GetOrientation(1)),
                                     static_cast<int32_t>(message.GetOrientation(2))};
    if (message.GetObjectGuid() != 0) {
        GameObject* object = mGame.FindObjectByGuid(static_cast<uint16_t>(message.GetObjectGuid()));
        // An effect meant for an unknown object is dropped. It does not fall back to the position
        // in the message.
        if (object == nullptr) {
            return;
        }
        // The message carries no attach bit of its own: an effect on an
        // object plays attached to it, its fade as the two parameters.
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*object).PlayAttachedEffect(
                name, message.HasFade() ? 1u : 0u, message.GetFadeTime());
        }
        return;
    }
    if (mGame.mWorld != nullptr) {
        (void)mGame.mWorld->QueueEffect(name, at, angles, FILE_LOCAL::kEffectModePlaced);
    }
}

// Up to three separate reactions follow: the object's own, a world effect, and the player's damage
// indicator. Each depends on its own link being present, so one can be missing without stopping
// the others.
void GameMessageReceiver::OnReceive(const TriggerEnvironmentalDamageMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->PlayEnvironmentalDamage(*object);
    }
    const char* effect = TriggerEnvironmentalDamageMessage::EffectName(message.mKind);
    // EffectName may give null for a kind, and then no world effect is queued.
    if (effect != nullptr && mGame.mWorld != nullptr) {
        (void)mGame.mWorld->QueueEffect(effect, object->GetPosition(), object->GetOrientation(),
                                        FILE_LOCAL::kEffectModeChain);
    }
    // The comparison is with the root of the player's parent chain, so damage to a vehicle that
    // carries him shows on his indicator too.
    if (mGame.mPlayerObject != nullptr && object == mGame.mPlayerObject->GetRootParent() &&
        mGame.mHud != nullptr) {
        mGame.mHud->combat->UpdateDamageIndicator();
    }
}

// Draws one lash from the common source to each target. The lashes do not run on from one target
// to the next.
void GameMessageReceiver::OnReceive(const ChainLashMessage& message) {
    if (message.mTargets.empty()) {
        return;
    }
    Vector3d source;
    // A position in the message wins; the source object is looked up only without one, and if it
    // is unknown the whole lash is dropped.
    if (message.mHasPosition != 0) {
        source = Vector3d(message.mSourcePosition[0], message.mSourcePosition[1],
                          message.mSourcePosition[2]);
    } else {
        GameObject* from = mGame.FindObjectByGuid(message.mSourceGuid);
        if (from == nullptr) {
            return;
        }
        source = FILE_LOCAL::RaisedCentre(*from);
    }
    std::string sound;
    std::string effect;
    if (mGame.mWorld == nullptr ||
        !mGame.mWorld->GetChainLashEffects(message.mClassId, sound, effect)) {
        return;
    }
    if (!sound.empty()) {
        (void)mGame.mWorld->QueueSound3D(sound, source);
    }
    for (uint16_t guid : message.mTargets) {
        GameObject* target = mGame.FindObjectByGuid(guid);
        // An unknown target loses its own lash; the others are still drawn.
        if (target == nullptr) {
            continue;
        }
        Vector3d d = FILE_LOCAL::RaisedCentre(*target) - source;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A target exactly at the source would divide by zero. Its direction stays zero, which
        // gives pitch and yaw 0.
        if (length > 0.0f) {
            d = Vector3d(d.x / length, d.y / length, d.z / length);
        }
        // Rounding can leave a unit vector's z slightly above 1, where asin gives NaN.
        const float dz = std::fmax(-1.0f, std::fmin(1.0f, d.z));
        // A target above the source gets a negative pitch. For an offset of (3, 0, 4) the length
        // is 5 and z becomes 0.8, so the pitch is about -0.927 radians and the yaw 0 before
        // conversion.
        const int32_t pitch = RadiansToAngle(-std::asin(dz));
        // atan2 gives negative headings for half of the directions; the mask brings them into the
        // positive range.
        const int32_t yaw = RadiansToAngle(std::atan2(d.y, d.x)) & kAngleMask;
        if (!effect.empty()) {
            (void)mGame.mWorld->QueueEffect(effect, source, {pitch, 0, yaw},
                                            FILE_LOCAL::kEffectModeChain);
        }
        if (target->IsKindOf(ObjectClassId::Avatar) && mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*target).PlayHitReaction(0);
        }
    }
}

void GameMessageReceiver::OnReceive(const ZipLineMessage& message) {
    // Recorded before the avatar is looked up, so the line's use is known to the world even if its
    // rider is not.
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->RecordZipLine(message.mPathIndex, message.mAction);
    }
    GameObject* avatar = mGame.FindObjectByGuid(message.mAvatarGuid);
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(*avatar).SetZipLine(message.mPathIndex, message.mFlag);
    }
    constexpr uint32_t kAttach = 1;
    constexpr uint32_t kRelease = 2;
    if (message.mAction != kAttach && message.mAction != kRelease) {
        return;
    }
    // This field is used as a velocity here, despite its name.
    const Vector3d velocity(message.mPosition[0], message.mPosition[1], message.mPosition[2]);
    // Compares squares to spare the root: the speed must be above 1. A velocity of (1, 1, 0) gives
    // 2 and is taken over; a slower one leaves the motion as it is.
    if (velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z > 1.0f &&
        mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*avatar).SetMotionVelocity(velocity);
    }
    if (message.mAction == kRelease) {
        // Off the line the avatar waits for the server's next state (flag
        // 0x4 of its flag word) instead of going on from the ride's speed.
        avatar->SetStale(true);
        // Runs after the message's velocity was applied, so on a release the zero speed is what
        // remains, both on the object and in its motion.
        avatar->SetVelocity(Vector3d());
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*avatar).SetMotionVelocity(Vector3d());
        }
    }
}

// Turns the message's steps into script steps, keeping their order, and hands the list over.
void GameMessageReceiver::OnAudioSequence(const AudioSequenceMessage& message) {
    std::vector<KorvaneGameMessageScripts::MessageScriptStep> steps;
    steps.reserve(message.GetSteps().size());
    for (const AudioSequenceStep& step : message.GetSteps()) {
        KorvaneGameMessageScripts::MessageScriptStep converted{step.mFirstName, step.mSecondName,
                                                               step.mValue};
        // The sound is a file name from the server: one that could leave the
        // content folder is dropped, the step's text still shows.
        if (!converted.sound.empty() && !platform::os::IsSafeContentName(converted.sound)) {
            KorvaneGame::LogError("Network", "AudioSequence: refused sound name '%s'",
                                  converted.sound.c_str());
            // Cleared after the log line, which still needs the refused name.
            converted.sound.clear();
        }
        steps.push_back(std::move(converted));
    }
    mGame.MessageScripts().StartMessageScript(std::move(steps), FILE_LOCAL::kMessageScriptDelay);
}
