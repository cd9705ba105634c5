// The frame's footfalls: each foot lands once per stride with its sound, a
// camera shake and a puff of dust, splash or sparks that matches the ground.
// A stride is armed when the leg swings past the shake angle and landed by
// the foot's first moving contact; a foot late for its stride slows the walk
// animation until it lands.
#include "knclient/objects/vehicles/frame/FrameFootfalls.h"
#include "core/math/Angle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr float kMovingCruise = 0.01f;
constexpr float kMovingVelocity = 0.5f;
constexpr float kStandingCruise = 0.1f;
// Footfalls this close together count as one: after one at 1000 ms, another at 1025 is dropped and
// one at 1026 is kept.
constexpr uint32_t kFootfallMergeMs = 25;
constexpr uint32_t kFootfallSoundFlags = 2;
constexpr uint32_t kTracedSoundFlags = 1;
constexpr float kDustStep = 0.016666668f;
constexpr float kDustInterval = 0.5f;
// The share of one stride animation that a foot may take before it counts as late.
constexpr float kStrideShare = 0.6f;
constexpr uint32_t kStrafeLeftKey = 8;
constexpr uint32_t kStrafeRightKey = 9;

// The effect pair of a surface on the simulated path: large, small.
struct EffectPair {
    StringRef large;
    StringRef small;
};

// Builds both names from one word: "dirt" gives frame_footimpact_dirt and
// frame_footimpact_dirt_small.
EffectPair Pair(const char* name) {
    const std::string base = std::string("frame_footimpact_") + name;
    return {InternName(base.c_str()), InternName((base + "_small").c_str())};
}

}  // namespace FILE_LOCAL
}  // namespace

// Holds the frame by reference, so the frame must outlive it. Simulated and traced contacts both
// end in FootImpact, which reads the stride bits kept on the frame and the liquid state that
// UpdateFeetInLiquid left, so that update should run before the contacts of a step.
FrameFootfalls::FrameFootfalls(ClientFrameVehicle& frame) : mFrame(frame) {}

// The signed angle at b between the directions to a and c. The cross product is divided only by
// the length of c - b, so it is a sine only if a lies one unit from b. For u (1,0,0) and v (1,1,0)
// the sine is 0.707, which gives plus 45 degrees in angle units; the sign comes from the cross
// product's z.
int32_t FrameFootfalls::LegSwingAngle(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    const Vector3d u = a - b;
    const Vector3d v = c - b;
    const float length = v.Length();
    // A foot at the hip has no swing (the unguarded form divided by zero).
    if (!(length > 0.0f)) {
        // The negated test brings a NaN length here as well.
        return 0;
    }
    const Vector3d cross = Vector3d::Cross(u, v);
    // Rounding can push the ratio just past 1, where asin returns NaN and the cast to an integer
    // would be undefined.
    const double s = std::clamp(static_cast<double>(cross.Length() / length), -1.0, 1.0);
    const int32_t angle = static_cast<int32_t>(std::asin(s) * kAngleUnitsPerRadian);
    return u.x * v.y - u.y * v.x < 0.0f ? -angle : angle;
}

// For the local player the throttle decides, so the answer follows the control at once. For others
// it is read from how fast the body moves along its own forward axis.
bool FrameFootfalls::IsMovingForward() const {
    if (mFrame.IsControlledLocally()) {
        return mFrame.mCruiseSpeed > FILE_LOCAL::kMovingCruise;
    }
    Vector3d v;
    mFrame.GetVelocityVector(v);
    Matrix r;
    r.SetRotation(mFrame.GetGameObject()->GetOrientation().data());
    return v.Dot(r.RotateVector(Vector3d(1.0f, 0.0f, 0.0f))) >= FILE_LOCAL::kMovingVelocity;
}

// The velocity is checked even for a locally controlled frame, so one pushed backwards without
// throttle counts too. This and IsMovingForward can therefore both be true.
bool FrameFootfalls::IsStridingBackward() const {
    if (mFrame.mCruiseSpeed < -FILE_LOCAL::kMovingCruise) {
        return true;
    }
    Vector3d v;
    mFrame.GetVelocityVector(v);
    Matrix r;
    r.SetRotation(mFrame.GetGameObject()->GetOrientation().data());
    return v.Dot(r.RotateVector(Vector3d(-1.0f, 0.0f, 0.0f))) >= FILE_LOCAL::kMovingVelocity;
}

void FrameFootfalls::UpdateFeetInLiquid() {
    const GameObject& shared = *mFrame.GetGameObject();
    Vector3d feet[2];
    // A destroyed or carried frame, or one without foot positions, keeps its earlier liquid bits
    // and level.
    if (shared.IsDestroyed() || shared.GetParent() != nullptr ||
        !mFrame.GetFootPositions(feet[0], feet[1])) {
        return;
    }
    mFeetInLiquid = 0;
    bool lava = false;
    for (uint32_t foot = 0; foot < 2; ++foot) {
        float level = 0.0f;
        bool second = false;
        if (WaterMap::Get().GetWaterLevel(feet[foot], level, second)) {
            // Stored for a foot above the surface too, so the level belongs to the last foot that
            // found liquid below or around it; the bit below still needs the foot at or under the
            // surface.
            mLiquidLevel = level;
            lava = lava || second;
            if (feet[foot].z <= level) {
                mFeetInLiquid |= 1u << foot;
            }
        }
    }
    mFrame.mFrameBits.Set(ClientFrameVehicle::kLiquidIsLava, lava);
}

// The time a foot has to land, in seconds. An animation of 1.2 seconds played at ratio 1.5 lasts
// 0.8, and the stride share of 0.6 leaves 0.48.
float FrameFootfalls::StrideTime() const {
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (mFrame.mFrameProperties == nullptr || frame == nullptr) {
        // An infinite timer stays infinite when dt is taken off, so TickStrideTimers doesn't slow
        // the walk for it.
        return std::numeric_limits<float>::infinity();
    }
    const ClientFrameVehicleProperties& p = *mFrame.mFrameProperties;
    const VehicleProperties* record = frame->GetVehicleProperties();
    float ratio = 0.0f;
    int32_t state = ClientFrameVehicle::kStateWalkForward;
    // Running needs both autorun and forward movement; autorun alone is timed by one of the walks.
    if (IsMovingForward() && frame->GetAutorunState() == ClientFrameVehicle::kAutorunOn) {
        state = ClientFrameVehicle::kStateRunForward;
        // maxforward is m/s; the run animation's base speed is the same one
        // the state animation plays at.
        ratio = record != nullptr && p.movementBaseRunForwardsSpeed > 0.0f
                    ? record->maxForwardSpeed / p.movementBaseRunForwardsSpeed
                    : 0.0f;
    } else if (IsMovingForward()) {
        ratio = p.movementBaseWalkForwardsSpeed > 0.0f
                    ? p.movementWalkForwardsSpeed / p.movementBaseWalkForwardsSpeed
                    : 0.0f;
    } else {
        // Also covers a frame that is standing still. A base speed of 0 would divide by zero, so
        // it yields ratio 0 and then no time limit.
        ratio = p.movementBaseWalkBackwardsSpeed > 0.0f
                    ? p.movementWalkBackwardsSpeed / p.movementBaseWalkBackwardsSpeed
                    : 0.0f;
    }
    // Without a speed the foot is never late: no slow-down timer.
    if (!(ratio > 0.0f)) {
        return std::numeric_limits<float>::infinity();
    }
    return mFrame.GetStateAnimationDuration(state) / ratio * FILE_LOCAL::kStrideShare;
}

// Returns the factor for the walk animation, 1 meaning no slow-down. At most one timer runs per
// call, and the left foot comes first if both are armed and still in the air.
float FrameFootfalls::TickStrideTimers(float dt) {
    float* timer = nullptr;
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftArmed) &&
        !mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftLanded)) {
        timer = &mLeftStrideTimer;
    } else if (mFrame.mFrameBits.Test(ClientFrameVehicle::kRightArmed) &&
               !mFrame.mFrameBits.Test(ClientFrameVehicle::kRightLanded)) {
        timer = &mRightStrideTimer;
    } else {
        if ((mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftArmed) &&
             mFrame.mFrameBits.Test(ClientFrameVehicle::kLeftLanded)) ||
            (mFrame.mFrameBits.Test(ClientFrameVehicle::kRightArmed) &&
             mFrame.mFrameBits.Test(ClientFrameVehicle::kRightLanded))) {
            // Reached when no foot is overdue and at least one armed stride has landed.
            mFrame.AdjustStateAnimationSpeed(-1.0f);
        }
        return 1.0f;
    }
    const float before = *timer;
    *timer = std::max(0.0f, *timer - dt);
    // Once a timer is at 0 this test lets each later call through, so the slow-down is applied
    // again on every step until the foot lands.
    if (*timer > 0.0f || before < 0.0f) {
        return 1.0f;
    }
    // The timer ran out before the foot landed: the walk waits for it.
    const float factor =
        mFrame.mFrameProperties != nullptr ? mFrame.mFrameProperties->animSlowDownFactor : 0.5f;
    mFrame.AdjustStateAnimationSpeed(factor);
    return factor;
}

void FrameFootfalls::OnFootImpact(int32_t foot, const Vector3d& point, int32_t surface) {
    FootImpact(foot, point, surface, false);
}

// The flag changes how movement is judged, when the camera shakes, how the sound is flagged and
// which effects appear, and it leaves out the timed dust.
void FrameFootfalls::OnTracedFootImpact(int32_t foot, const Vector3d& point, int32_t surface) {
    FootImpact(foot, point, surface, true);
}

// The answer depends on what the player sits in. In this very frame it shakes only in first
// person; on foot or in another vehicle it does.
bool FrameFootfalls::ShakesForTracedFootfall() const {
    SessionFace* game = mFrame.Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const GameObject* container = player != nullptr ? player->GetParent() : nullptr;
    if (container != nullptr && container->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Aboard a flight vehicle the ground's shake is felt only in flight state 0; a carrier
        // with no client object gives none.
        const auto* carrier = As<const ClientVehicle>(ClientFrameVehicle::Of(container));
        return carrier != nullptr && carrier->GetFlightState() == 0;
    }
    if (container == mFrame.GetGameObject()) {
        return !mFrame.IsThirdPersonView();
    }
    return true;
}

// Sorts a contact into a footfall, which has sound, shake and count, and into a large or small
// effect. The two are separate: an effect can appear without a footfall, and a forced footfall
// without an effect.
void FrameFootfalls::FootImpact(int32_t foot, const Vector3d& point, int32_t surface, bool traced) {
    using namespace FILE_LOCAL;
    bool footfall = false;
    bool large = false;
    bool small = false;
    const bool right = foot == 1;
    // Choosing the foot's three bits here lets the rest of the method treat both feet alike. A
    // foot other than 1 is handled as the left.
    const uint32_t armed = right ? ClientFrameVehicle::kRightArmed : ClientFrameVehicle::kLeftArmed;
    const uint32_t landed =
        right ? ClientFrameVehicle::kRightLanded : ClientFrameVehicle::kLeftLanded;
    const uint32_t wasInAir =
        right ? ClientFrameVehicle::kRightFootInAir : ClientFrameVehicle::kLeftFootInAir;
    // Set for every contact, even if it turns out not to be a footfall.
    mFrame.mFrameBits.Set(right ? ClientFrameVehicle::kRightContact
                                : ClientFrameVehicle::kLeftContact);
    const bool moving = traced ? IsMovingForward() || IsStridingBackward()
                               : std::fabs(mFrame.mCruiseSpeed) > kStandingCruise;
    if (moving) {
        // The landed bit makes the first moving contact of an armed stride its only footfall.
        // Later contacts of that stride give a small puff at most, and only if the foot had been
        // in the air.
        if (mFrame.mFrameBits.Test(armed) && !mFrame.mFrameBits.Test(landed)) {
            mFrame.mFrameBits.Set(landed);
            footfall = true;
            large = true;
        } else if (mFrame.mFrameBits.Test(wasInAir)) {
            small = true;
        }
    } else if (mFrame.mFrameBits.Test(wasInAir)) {
        // A standing frame that sets its foot down raises the large effect but no sound, because
        // footfall stays false.
        large = true;
    }
    // A wet foot overrides the ground it touched; 2 and 7 are the numbers ShowFootImpact maps to
    // lava and water.
    if ((mFeetInLiquid & (right ? 2u : 1u)) != 0) {
        surface = mFrame.mFrameBits.Test(ClientFrameVehicle::kLiquidIsLava) ? 2 : 7;
    }
    const uint32_t now = mFrame.NowMilliseconds();
    // A forced footfall is used up by the next contact of either foot. It needs no armed stride
    // and skips the merge test, but doesn't choose an effect.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kFootfallForced)) {
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kFootfallForced);
        // Drops the effects along with the sound. The landed bit stays set, so the same stride
        // doesn't try again.
        footfall = true;
    } else if (footfall && now - mLastFootfallTime <= kFootfallMergeMs) {
        footfall = false;
        large = false;
        small = false;
    }
    const bool mapView = mFrame.IsMapViewShowing();
    const bool thirdPerson = mFrame.IsThirdPersonView();
    bool dust = true;
    // Muting comes before the footfall branch, so a muted step also leaves the count and the merge
    // time alone.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kMountAnimation) ||
        mFrame.mFootfallMute != nullptr) {
        large = false;
        small = false;
    } else if (footfall) {
        mLastFootfallTime = now;
        ++mFootfallCount;
        engine3d::Engine3d* engine = mFrame.Engine();
        // A simulated foot shakes the camera only in first person; a traced one asks where the
        // player is. The map view suppresses both.
        const bool shake = !mapView && (traced ? ShakesForTracedFootfall() : !thirdPerson);
        if (shake && engine != nullptr && mFrame.mFrameProperties != nullptr &&
            !mFrame.mFrameProperties->cameraShakeEffect.IsNull()) {
            (void)engine->CreateEffect(mFrame.mFrameProperties->cameraShakeEffect, &point, nullptr,
                                       ClientFrameVehicle::E3DHandle(), 0, 1);
        }
        // The random number lets one surface have several sounds. A null name means the step is
        // silent.
        const StringRef name = FrameContacts::FootfallSoundTable(
            surface, static_cast<uint32_t>(CRandom::Global().Next()));
        DeferredCommandQueue* queue = mFrame.Queue();
        if (!name.IsNull() && queue != nullptr) {
            const float range = mFrame.mFrameProperties != nullptr
                                    ? mFrame.mFrameProperties->soundFootfallRange
                                    : 40.0f;
            const float volume = mFrame.mFrameProperties != nullptr
                                     ? mFrame.mFrameProperties->soundFootfallVolume
                                     : 0.85f;
            // A full queue drops it.
            (void)queue->QueueSound(SoundRequest(name, 1, point, range, volume,
                                                 traced ? kTracedSoundFlags : kFootfallSoundFlags));
        }
        // A footfall that already shows an effect needs no extra dust.
        dust = !(large || small);
    }
    // Strafing and turning shuffle the feet without full strides, so dust is raised on a timer
    // instead. Each foot has its own, which keeps one from using up the other's interval.
    if (dust && !traced &&
        (mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey) ||
         mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey) ||
         mFrame.TestStateWord(ClientFrameVehicle::kWordTurn5) ||
         mFrame.TestStateWord(ClientFrameVehicle::kWordTurn6))) {
        float& timer = right ? mRightDustTimer : mLeftDustTimer;
        timer = std::max(0.0f, timer - kDustStep);
        if (timer <= 0.0f) {
            timer = kDustInterval;
            large = true;
        }
    }
    // Comes after the sound and the shake, so in first person or on the map the step is still
    // heard even though no effect is drawn.
    if (!thirdPerson || mapView || !(large || small)) {
        return;
    }
    ShowFootImpact(point, surface, large, small, traced);
}

// Maps the surface number to an effect pair and moves liquid effects up to the surface. At least
// one of large and small should be set, since the last effect's name is recorded either way.
void FrameFootfalls::ShowFootImpact(const Vector3d& point, int32_t surface, bool large, bool small,
                                    bool traced) {
    using namespace FILE_LOCAL;
    // Function statics, so the names are built and interned only on the first call, and the
    // pointers taken to them below stay valid.
    static const EffectPair dirt = Pair("dirt");
    static const EffectPair lava = Pair("lava");
    static const EffectPair concrete = Pair("concrete");
    static const EffectPair snow = Pair("snow");
    static const EffectPair water = Pair("water");
    const EffectPair* pair = nullptr;
    Vector3d at = point;
    // A traced foot has no concrete: built surfaces raise dirt, metal and
    // surface 5 nothing, and water splashes at any depth.
    if (traced) {
        if (surface == 3 || surface == 5) {
            return;
        }
        if (surface == 4) {
            surface = 0;
        }
    }
    switch (surface) {
        case 0:
        case 1:
        case 5:
            pair = &dirt;
            break;
        case 2:
            pair = &lava;
            // The foot may be on the bottom, so the effect is raised to the liquid's surface,
            // where it can be seen.
            at.z = mLiquidLevel;
            break;
        case 3:
        case 4:
            pair = &concrete;
            break;
        case 6:
            pair = &snow;
            break;
        case 7:
            // With the level at 10 and a limit of 2, a foot at 8.5 is 1.5 deep and splashes, while
            // one at 7 is 3 deep and doesn't.
            if (!traced && !(mLiquidLevel - point.z < (mFrame.mFrameProperties != nullptr
                                                           ? mFrame.mFrameProperties->maxSplashDepth
                                                           : 2.0f))) {
                return;
            }
            pair = &water;
            at.z = mLiquidLevel;
            break;
        default:
            // An unknown surface shows nothing and keeps the last effect's name.
            return;
    }
    // Recorded before the engine is checked, so the choice can be read even when nothing can be
    // drawn. Large wins if both are set.
    mLastFootImpactEffect = large ? pair->large : pair->small;
    engine3d::Engine3d* engine = mFrame.Engine();
    if (engine == nullptr) {
        return;
    }
    if (large) {
        (void)engine->CreateEffect(pair->large, &at, nullptr, ClientFrameVehicle::E3DHandle(), 0,
                                   1);
    }
    // Not an else: a small puff and the timed dust can fall on the same contact, and then both
    // effects play.
    if (small) {
        (void)engine->CreateEffect(pair->small, &at, nullptr, ClientFrameVehicle::E3DHandle(), 0,
                                   1);
    }
}

// Drives three wakes: variants 0 and 1 for the feet and 2 for the body. It relies on the liquid
// bits and level from UpdateFeetInLiquid and on the drive's foot contact, so both should be
// current when it runs.
void FrameFootfalls::UpdateWaterEffects() {
    VehicleEffectSet* effects = mFrame.GetVehicleEffects();
    GameObject& shared = *mFrame.GetGameObject();
    Vector3d feet[2];
    // Leaves wakes that are already running as they are.
    if (shared.IsDestroyed() || effects == nullptr || mFrame.mFrameProperties == nullptr ||
        mFrame.GetMeshSequence(0).IsNull() || !mFrame.GetFootPositions(feet[0], feet[1])) {
        return;
    }
    constexpr uint32_t kWake = VehicleEffectSet::kWake;
    constexpr int32_t kMidsection = 2;
    const float fade = VehicleEffectSet::kStopFadeSeconds;
    Vector3d velocity;
    mFrame.GetVelocityVector(velocity);
    // Standing, carried or in lava: no wakes.
    if (velocity.Length() <= 1.0f || shared.GetParent() != nullptr ||
        mFrame.mFrameBits.Test(ClientFrameVehicle::kLiquidIsLava)) {
        // Fades out all three variants, the midsection included.
        for (int32_t wake = 0; wake <= kMidsection; ++wake) {
            effects->StopEffectVariant(kWake, wake, fade);
        }
        return;
    }
    bool legs[2] = {(mFeetInLiquid & 1u) != 0, (mFeetInLiquid & 2u) != 0};
    bool midsection = false;
    Vector3d root;
    const bool rooted = mFrame.GetRootPosition(root);
    // The midsection counts only when both feet are wet and the root position is known, since root
    // holds nothing useful otherwise.
    if (legs[0] && legs[1] && rooted) {
        const Vector3d middle =
            root + Vector3d(0.0f, 0.0f, mFrame.mFrameProperties->waterMidsectionOffset);
        float level = 0.0f;
        bool second = false;
        if (WaterMap::Get().GetWaterLevel(middle, level, second) && level >= middle.z) {
            // Waist deep: one wake round the middle, until it goes under.
            legs[0] = legs[1] = false;
            midsection =
                level < shared.GetPosition().z + mFrame.mFrameProperties->waterTurnOffHeight;
        }
    }
    // The wake points along the movement, not the body. The mask wraps negative angles into one
    // turn: -4096 becomes 12288.
    const int32_t heading =
        static_cast<int32_t>(std::atan2(velocity.y, velocity.x) * kAngleUnitsPerRadian) & 16383;
    const int32_t angles[3] = {0, 0, heading};
    for (int32_t foot = 0; foot < 2; ++foot) {
        // A foot needs to be both in the liquid and planted, so its wake fades while the leg
        // swings. The shift binds tighter than the mask, which picks this foot's bit.
        if (legs[foot] && (mFrame.mDrive.GetFootContact() >> foot & 1u) != 0) {
            // Placed before it is started, so a new wake begins at the foot and not at its former
            // spot.
            effects->PlaceEffect(kWake, Vector3d(feet[foot].x, feet[foot].y, mLiquidLevel), angles,
                                 foot);
            effects->StartEffectVariant(kWake, foot, fade);
        } else {
            effects->StopEffectVariant(kWake, foot, fade);
        }
    }
    // The body's wake sits at the root's horizontal position but on the liquid's surface, like
    // those of the feet.
    if (midsection && rooted) {
        effects->PlaceEffect(kWake, Vector3d(root.x, root.y, mLiquidLevel), angles, kMidsection);
        effects->StartEffectVariant(kWake, kMidsection, fade);
    } else {
        effects->StopEffectVariant(kWake, kMidsection, fade);
    }
}
