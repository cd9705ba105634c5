// The facade's effect operations: running effects, effectors, the effect
// pools, the addenda and the shield-sphere table the effect factory reads.
#include "game_engine/Engine3dEffects.h"

#include <algorithm>
#include <array>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/Effector.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/AddendumFactory.h"

namespace engine3d {

// The shield spheres the effect factory reads: the factory keeps a pointer
// to the entries in use.
struct ShieldSphereTable {
    // A fixed array inside the table keeps the entries at one address, so adding or removing a
    // sphere does not invalidate the pointer the factory holds.
    std::array<ForceDome, EffectFactory::kMaxForceDomes> shields{};
    // Entries 0 to shieldCount - 1 are in use. Slots above that may hold old data and must not be
    // read.
    int shieldCount = 0;
};

namespace {
namespace FILE_LOCAL {

E3DHandle HandleOf(const Effect* effect) {
    return effect != nullptr ? effect->GetHandle() : E3DHandle{};
}

// The table entry of a key, or the end of the used entries.
ForceDome* FindShield(ShieldSphereTable& state, uint32_t key) {
    ForceDome* used = state.shields.data() + state.shieldCount;
    return std::find_if(state.shields.data(), used,
                        [key](const ForceDome& d) { return d.key == key; });
}

// A creation's optional position and orientation; zero where absent.
struct Placement {
    // Both pointers may be null. A non-null angles must point to three values, as all three are
    // copied.
    Placement(const Vector3d* at, const int32_t* angles) {
        if (at != nullptr) {
            position = *at;
        }
        if (angles != nullptr) {
            std::copy(angles, angles + 3, orientation);
        }
    }
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};
};

}  // namespace FILE_LOCAL
}  // namespace

// The engine object inherits this class, so the reference is bound while that object is still
// being built. It is only stored here; nothing may be read through it yet.
Engine3dEffects::Engine3dEffects(Engine3d& engine) : engine_(engine) {}

// Defined here because the unique_ptr needs the complete ShieldSphereTable to delete it, and the
// header only declares that type.
Engine3dEffects::~Engine3dEffects() = default;

// Makes the table on the first call and returns the same one from then on. It is not replaced
// later, so pointers into its entries last as long as this object.
ShieldSphereTable& Engine3dEffects::Shields() {
    if (shields_ == nullptr) {
        shields_ = std::make_unique<ShieldSphereTable>();
    }
    return *shields_;
}

// A null handle does not always mean failure. It stands for a refused instance, no effect factory,
// no effect created, or a finite effect that did start on an instance.
E3DHandle Engine3dEffects::CreateEffect(StringRef name, const Vector3d* position,
                                        const int32_t* angles, E3DHandle instance,
                                        int32_t attachment, uint32_t flags) {
    MeshSequence* sequence = nullptr;
    // Checked before anything is created, so a refused instance leaves no stray effect at the bare
    // position.
    if (!Validate::GetOptional(instance, "CreateEffect", sequence)) {
        return {};
    }
    if (engine_.effects_ == nullptr) {
        return {};
    }
    const FILE_LOCAL::Placement at(position, angles);
    Effect* effect = engine_.effects_->CreateEffectByName(
        name, at.position, at.orientation, sequence, attachment, nullptr, false, int(flags), 0);
    // A finite effect on an instance runs its course unwatched: the caller
    // gets a handle only for what stays until it is terminated.
    if (effect != nullptr && sequence != nullptr &&
        (effect->effector == nullptr || !effect->effector->Has(Effector::Infinite))) {
        // The effect is running at this point and only its handle is withheld. An effect without
        // an effector counts as finite here. With no instance the test is skipped, and even a
        // finite effect gives its handle.
        return {};
    }
    return FILE_LOCAL::HandleOf(effect);
}

// There is no instance here, so the finite-effect rule of CreateEffect does not apply: whatever
// the factory creates gives its handle.
E3DHandle Engine3dEffects::CreateEffectWithParameters(StringRef name,
                                                      const RayTraceRequest& parameters,
                                                      const Vector3d* position,
                                                      const int32_t* angles, uint32_t flags) {
    if (engine_.effects_ == nullptr) {
        return {};
    }
    const FILE_LOCAL::Placement at(position, angles);
    return FILE_LOCAL::HandleOf(engine_.effects_->CreateEffectWithHit(
        name, &parameters, at.position, at.orientation, int(flags), 0));
}

E3DHandle Engine3dEffects::CreateEffectAt(StringRef name, uint32_t, const Vector3d& position,
                                          const int32_t angles[3], int mode) {
    if (engine_.effects_ == nullptr) {
        return {};
    }
    // Here angles is not optional as it is in CreateEffect; it must point to three values.
    const int32_t orientation[3] = {angles[0], angles[1], angles[2]};
    return FILE_LOCAL::HandleOf(engine_.effects_->CreateEffectByName(
        name, position, orientation, nullptr, 0, nullptr, false, mode, 0));
}

// The handle operations that return bool share this shape. Validate::With finds the object behind
// the handle and runs the lambda on it; a refused handle gives false and the lambda does not run.
// The string names the operation for Validate.
bool Engine3dEffects::TerminateEffect(E3DHandle h) {
    return Validate::With<Effect>(h, "TerminateEffect", [](Effect& e) { e.Terminate(); });
}

bool Engine3dEffects::TerminateEffectDeSpool(E3DHandle h, const Vector3d& position,
                                             const Vector3d& direction) {
    return Validate::With<Effect>(h, "TerminateEffectDeSpool",
                                  [&](Effect& e) { e.TerminateDeSpool(position, direction); });
}

// Reports worldPosition, not the position field, which SetEffectPosition sets alone for an
// attached effect. A refused handle leaves out unchanged.
bool Engine3dEffects::GetEffectPosition(E3DHandle h, Vector3d& out) {
    return Validate::With<Effect>(h, "GetEffectPosition",
                                  [&](Effect& e) { out = e.worldPosition; });
}

bool Engine3dEffects::SetEffectPosition(E3DHandle h, const Vector3d& p) {
    return Validate::With<Effect>(h, "SetEffectPosition", [&](Effect& e) {
        // For an attached effect only the position field changes. worldPosition and velocity are
        // left as they are, so GetEffectPosition does not show the new value straight away.
        if (e.attachObject != nullptr) {
            e.position = p;
            return;
        }
        // A free effect stands at p plus its attach offset turned by its rotation. With p (10, 0,
        // 0), offset (0, 0, 2) and no rotation it goes to (10, 0, 2), and GetEffectPosition then
        // returns that point, not p.
        const Vector3d emitter = p + e.rotation.RotateVector(e.attachOffset);
        e.position = emitter;
        // Setting the same place again returns early, so the velocity of the last real move is
        // kept instead of becoming zero. The comparison is exact: any difference counts as a move.
        if (emitter.x == e.worldPosition.x && emitter.y == e.worldPosition.y &&
            emitter.z == e.worldPosition.z) {
            return;
        }
        // The move is kept as the effect's last movement.
        e.velocity = emitter - e.worldPosition;
        // Must follow the velocity line, which needs the old worldPosition. Moving from (7, 0, 2)
        // to (10, 0, 2) leaves a velocity of (3, 0, 0), a distance not divided by time.
        e.worldPosition = emitter;
    });
}

bool Engine3dEffects::SetEffectOrientation(E3DHandle h, const int32_t angles[3]) {
    return Validate::With<Effect>(h, "SetEffectOrientation", [&](Effect& e) {
        const int32_t copy[3] = {angles[0], angles[1], angles[2]};
        e.SetOrientation(copy);
    });
}

bool Engine3dEffects::SetEffectPosSpool(E3DHandle h, const Vector3d& position,
                                        const Vector3d& reference) {
    return Validate::With<Effect>(h, "SetEffectPosSpool",
                                  [&](Effect& e) { e.SetPosSpool(position, reference); });
}

bool Engine3dEffects::SetEffectEndPoint(E3DHandle h, const Vector3d& end) {
    return Validate::With<Effect>(h, "SetEffectEndPoint", [&](Effect& e) { e.SetEndPoint(end); });
}

bool Engine3dEffects::SetModulateColor(E3DHandle h, uint32_t colour) {
    return Validate::With<Effect>(h, "SetModulateColor",
                                  [&](Effect& e) { e.SetModulateColor(colour); });
}

bool Engine3dEffects::SetRawColor(E3DHandle h, uint32_t colour) {
    return Validate::With<Effect>(h, "SetRawColor", [&](Effect& e) { e.SetRawColor(colour); });
}

void Engine3dEffects::SetGlobalAlpha(E3DHandle h, int32_t alpha) {
    (void)Validate::With<Effect>(h, "SetGlobalAlpha", [&](Effect& e) { e.SetGlobalAlpha(alpha); });
}

bool Engine3dEffects::FadeOut(E3DHandle h, float time, bool terminate) {
    return Validate::With<Effect>(h, "FadeOut", [&](Effect& e) { e.FadeOut(time, terminate); });
}

bool Engine3dEffects::HideEffect(E3DHandle h) {
    return Validate::With<Effect>(h, "HideEffect", [](Effect& e) { e.SetHiddenByRequest(true); });
}

bool Engine3dEffects::ShowEffect(E3DHandle h) {
    return Validate::With<Effect>(h, "ShowEffect", [](Effect& e) { e.SetHiddenByRequest(false); });
}

bool Engine3dEffects::DisableEffect(E3DHandle h) {
    return Validate::With<Effect>(h, "DisableEffect", [](Effect& e) { e.Disable(); });
}

// Does nothing, and reports nothing, when the handle is refused or there is no effect factory. The
// step used is the core's current frame time.
void Engine3dEffects::ExecuteRenderImmediate(E3DHandle h, int32_t) {
    if (Effect* effect = Validate::Get<Effect>(h, "ExecuteRenderImmediate");
        effect != nullptr && engine_.effects_ != nullptr) {
        engine_.effects_->ExecuteRenderImmediate(*effect, engine_.core_->GetFrameTime());
    }
}

E3DHandle Engine3dEffects::GetReprogrammedEffect(E3DHandle h) {
    Effect* effect = Validate::Get<Effect>(h, "GetReprogrammedEffect");
    // A refused handle gives a null handle, while a valid one without an effect factory gives back
    // the effect's own handle.
    if (effect == nullptr || engine_.effects_ == nullptr) {
        return FILE_LOCAL::HandleOf(effect);
    }
    return FILE_LOCAL::HandleOf(engine_.effects_->GetReprogrammedEffect(effect));
}

bool Engine3dEffects::SetEffectRaytrace(E3DHandle h, bool on, int32_t value, void* data) {
    return Validate::With<Effect>(h, "SetEffectRaytrace",
                                  [&](Effect& e) { e.SetRaytrace(on, value, data); });
}

bool Engine3dEffects::SetEffectRaytraceCollisionZoneFlags(E3DHandle h, uint32_t flags) {
    return Validate::With<Effect>(h, "SetEffectRaytraceCollisionZoneFlags",
                                  [&](Effect& e) { e.AddRaytraceFlags(flags); });
}

// Null covers both an unknown name and an absent factory. The handle names an effector, so it
// belongs in ExecuteEffector and not in the calls that take an effect.
E3DHandle Engine3dEffects::LocateEffector(StringRef name) {
    Effector* effector =
        engine_.effects_ != nullptr
            ? engine_.effects_->LocateEffector(name, EffectFactory::AnyEffector, nullptr)
            : nullptr;
    return effector != nullptr ? effector->GetHandle() : E3DHandle{};
}

// Unlike CreateEffect, this returns the handle of a finite effect on an instance too. The two
// handles are checked under separate labels, which tells a refused effector from a refused
// instance.
E3DHandle Engine3dEffects::ExecuteEffector(E3DHandle h, const Vector3d& position,
                                           const int32_t angles[3], E3DHandle instance,
                                           int32_t value) {
    auto* effector = Validate::Get<Effector>(h, "ExecuteEffector:Effector");
    if (effector == nullptr) {
        return {};
    }
    MeshSequence* sequence = nullptr;
    if (!Validate::GetOptional(instance, "ExecuteEffector:MeshSequence", sequence) ||
        engine_.effects_ == nullptr) {
        return {};
    }
    const int32_t orientation[3] = {angles[0], angles[1], angles[2]};
    return FILE_LOCAL::HandleOf(engine_.effects_->CreateEffect(effector, position, orientation,
                                                               sequence, value, nullptr, false, 0));
}

// Without an effect factory the limits are dropped, not kept for later, so the factory must exist
// before this call.
void Engine3dEffects::ConfigureEffectPools(uint32_t high, uint32_t medium, uint32_t low) {
    if (engine_.effects_ != nullptr) {
        engine_.effects_->SetEffectLimits(high, medium, low);
    }
}

// Goes through KillAllEffects, and ResumeEffects only reloads effectors. Nothing here starts the
// killed effects again; a caller that wants them must create them anew.
bool Engine3dEffects::SuspendEffects() {
    if (engine_.effects_ != nullptr) {
        engine_.effects_->KillAllEffects();
    }
    return true;
}

bool Engine3dEffects::ResumeEffects() {
    if (engine_.effects_ != nullptr) {
        engine_.effects_->ReloadEffectors();
    }
    return true;
}

// With no factory the scale is 1, which leaves a time multiplied by it unchanged.
float Engine3dEffects::GetEffectTimeScale() const {
    return engine_.effects_ != nullptr ? engine_.effects_->TimeScale() : 1.0f;
}

bool Engine3dEffects::GetAddendumValue(StringRef name, int32_t key, float& out) const {
    return engine_.addenda_ != nullptr && engine_.addenda_->GetNudge(name, key, out);
}

bool Engine3dEffects::LookupAlias(StringRef meshSystem, StringRef& out) const {
    return engine_.addenda_ != nullptr && engine_.addenda_->LookupAlias(meshSystem, out);
}

// True comes back even when there are no addenda or SetOutline refuses, so the result does not
// show that the points were stored.
bool Engine3dEffects::SetAddendumPoints(StringRef meshSystem, int32_t count, const float* points,
                                        float value) {
    if (engine_.addenda_ != nullptr) {
        (void)engine_.addenda_->SetOutline(meshSystem, count, points, value);
    }
    return true;
}

const float* Engine3dEffects::GetAddendumPoints(StringRef meshSystem, int32_t& count,
                                                float& value) const {
    if (engine_.addenda_ == nullptr) {
        return nullptr;
    }
    // The caller's count goes in as the starting value and comes back as GetOutline leaves it.
    // With no addenda the return above leaves both count and value untouched.
    int n = count;
    const float* points = engine_.addenda_->GetOutline(meshSystem, n, value);
    count = n;
    return points;
}

bool Engine3dEffects::AddShieldSphere(const Vector3d& centre, float radius, uint32_t key,
                                      uint8_t active) {
    ShieldSphereTable& state = Shields();
    // The key is looked up before the table is tested for room, so adding a present key to a full
    // table still answers true. To change a sphere's centre or radius, remove it and add it again.
    if (FILE_LOCAL::FindShield(state, key) != state.shields.data() + state.shieldCount) {
        return true;
    }
    if (state.shieldCount == EffectFactory::kMaxForceDomes) {
        return false;
    }
    // The new entry takes the slot at the old count, then the count grows. The squared radius is
    // stored beside the radius, 25 for a radius of 5, and the two must change together.
    state.shields[size_t(state.shieldCount++)] = {active, key, centre, radius, radius * radius};
    // The factory is told the new count after each change in size. Without a factory the sphere
    // stays in the table and goes along with the next add or remove made once there is one.
    if (engine_.effects_ != nullptr) {
        engine_.effects_->SetForceDomes(state.shields.data(), state.shieldCount);
    }
    return true;
}

bool Engine3dEffects::RemoveShieldSphere(uint32_t key) {
    ShieldSphereTable& state = Shields();
    ForceDome* used = state.shields.data() + state.shieldCount;
    ForceDome* found = FILE_LOCAL::FindShield(state, key);
    if (found == used) {
        return false;
    }
    // Closes the gap and keeps the order: removing B from A, B, C, D leaves A, C, D. The end
    // pointer was taken with the old count, so the count may drop only after the move.
    std::move(found + 1, used, found);
    --state.shieldCount;
    if (engine_.effects_ != nullptr) {
        engine_.effects_->SetForceDomes(state.shields.data(), state.shieldCount);
    }
    return true;
}

bool Engine3dEffects::SetShieldSphereActive(uint32_t key, uint8_t active) {
    ShieldSphereTable& state = Shields();
    ForceDome* found = FILE_LOCAL::FindShield(state, key);
    if (found == state.shields.data() + state.shieldCount) {
        return false;
    }
    // Written in place. The number of entries is unchanged and the factory reads this same array,
    // so SetForceDomes need not be called.
    found->active = active;
    return true;
}

void Engine3dEffects::ClearShieldSpheres() {
    ShieldSphereTable& state = Shields();
    // Resetting the count is enough, since searches stop there and later adds overwrite the old
    // entries. The array stays, so the factory still gets a valid pointer with a count of zero.
    state.shieldCount = 0;
    if (engine_.effects_ != nullptr) {
        engine_.effects_->SetForceDomes(state.shields.data(), 0);
    }
}

// True does not mean that a sphere was found at the position; SelectDome's outcome stays within
// the factory.
bool Engine3dEffects::LocateShieldSphere(const Vector3d& position) {
    if (engine_.effects_ != nullptr) {
        engine_.effects_->SelectDome(position);
    }
    return true;
}

}  // namespace engine3d
