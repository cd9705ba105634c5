/*
 * Keeps one engine collision zone for the object that embeds this class and passes its requests
 * on. The first acquire-region call creates the zone through EnsureZone; the queries only use an
 * existing one, so before that they answer with nothing. Engine pointer and handle are set and
 * cleared together, which is why a check of the handle alone is enough before each engine call.
 */
#include "knclient/engine/ClientCollisionZone.h"

#include "game_engine/Engine3d.h"

ClientCollisionZone::~ClientCollisionZone() {
    Release();
}

// Basic with mode 0 gives 0x7 | 0x80 = 0x87; full with mode 2 gives 0xF | 0x40 | 0x80 | 0x20000 =
// 0x200CF.
uint32_t ClientCollisionZone::ZoneState(bool full, int32_t mode) {
    uint32_t state = full ? kStateFull : kStateBasic;
    if (mode != 0) {
        state |= kStateMoving;
    }
    state |= kStateAlways;
    if (mode == 2) {
        state |= kStateMode2;
    }
    return state;
}

// Creates the zone on first use and returns the engine, or null when there is no engine or it
// gives no zone. A failure leaves both members empty, so the next call tries again.
engine3d::Engine3d* ClientCollisionZone::EnsureZone() {
    if (mZone.IsNull()) {
        mEngine = engine3d::Engine3d::Instance();
        if (mEngine == nullptr) {
            return nullptr;
        }
        mZone = mEngine->CreateCollisionZone();
        if (mZone.IsNull()) {
            mEngine = nullptr;
            return nullptr;
        }
    }
    return mEngine;
}

// The region goes in before the state. The result tells only whether the engine took the state.
bool ClientCollisionZone::SetAcquireRadius(float radius, bool full, int32_t mode) {
    engine3d::Engine3d* engine = EnsureZone();
    if (engine == nullptr) {
        return false;
    }
    (void)engine->SetAcquireRegion(mZone, radius);
    return engine->SetCollisionZoneState(mZone, ZoneState(full, mode));
}

bool ClientCollisionZone::SetAcquireRegion(const Vector3d& low, const Vector3d& high, float margin,
                                           float value, bool full, int32_t mode) {
    engine3d::Engine3d* engine = EnsureZone();
    if (engine == nullptr) {
        return false;
    }
    (void)engine->SetAcquireRegion(mZone, low, high, margin, value);
    return engine->SetCollisionZoneState(mZone, ZoneState(full, mode));
}

void ClientCollisionZone::Clear() {
    if (HasZone()) {
        (void)mEngine->Clear(mZone);
    }
}

bool ClientCollisionZone::Acquire(const Vector3d& position, const char* file, int line) {
    return HasZone() && mEngine->Acquire(mZone, position, file, line);
}

void ClientCollisionZone::Render() {
    if (HasZone()) {
        (void)mEngine->Render(mZone);
    }
}

bool ClientCollisionZone::IsDirty() {
    return HasZone() && mEngine->IsDirty(mZone);
}

// The reference is to a member that the next call may overwrite. Without a zone it still holds the
// last location read, since Release does not reset it.
const Vector3d& ClientCollisionZone::GetLastQueryLocation() {
    if (HasZone()) {
        (void)mEngine->GetLastQueryLocation(mZone, mLastLocation);
    }
    return mLastLocation;
}

// The count is zeroed first, so without a zone the caller gets null and 0 together.
const engine3d::CollisionCylinder* ClientCollisionZone::GetCylinders(int32_t& count) {
    count = 0;
    return HasZone() ? mEngine->GetCylinders(mZone, count) : nullptr;
}

const engine3d::CollisionSphere* ClientCollisionZone::GetSpheres(int32_t& count) {
    count = 0;
    return HasZone() ? mEngine->GetSpheres(mZone, count) : nullptr;
}

const engine3d::CollisionBox* ClientCollisionZone::GetOBBs(int32_t& count) {
    count = 0;
    return HasZone() ? mEngine->GetOBBs(mZone, count) : nullptr;
}

const engine3d::CollisionTri* ClientCollisionZone::GetWorld(int32_t& count) {
    count = 0;
    return HasZone() ? mEngine->GetWorld(mZone, count) : nullptr;
}

// Without a zone the answer is 0, but the stored ground height keeps its former value.
float ClientCollisionZone::UpdateGroundZ(bool withWater) {
    if (!HasZone()) {
        return 0;
    }
    groundZ = withWater ? mEngine->GetGroundZ(mZone, queryPosition, waterValues, waterMode)
                        : mEngine->GetGroundZ(mZone, queryPosition);
    return groundZ;
}

void ClientCollisionZone::SetWaterOffset(float value) {
    if (HasZone()) {
        (void)mEngine->SetWaterOffset(mZone, value);
    }
}

void ClientCollisionZone::Release() {
    if (HasZone()) {
        // The engine may have gone first (shut-down order); a stale handle is
        // refused by the facade's check, so only a live engine is called.
        if (engine3d::Engine3d::Instance() == mEngine) {
            (void)mEngine->ReleaseCollisionZone(mZone);
        }
    }
    // Cleared even when the engine was not called, so a second Release, such as the destructor's,
    // does nothing.
    mZone = {};
    mEngine = nullptr;
}

// Release comes first because it needs the old handle. The pool links and the in-use mark are left
// to the pool.
void ClientCollisionZone::PoolReinitialize() {
    Release();
    mLastLocation = {};
    queryPosition = {-1.0e9f, -1.0e9f, -1.0e9f};
    groundZ = 0;
    waterValues = {};
    waterMode = 0;
}
