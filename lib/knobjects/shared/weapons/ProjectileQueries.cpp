// The record queries of a projectile: one per key of its record.
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/registry/StreamTruncation.h"

// Like the other flag queries here, this reads the shared record at the time of the call and
// caches nothing. mProjectileProperties must point to a record before any of them is used.
bool Projectile::IsLasherProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kLasherProjectile);
}

bool Projectile::IsFlakProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kFlakProjectile);
}

bool Projectile::IsMeleeProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kMeleeProjectile);
}

bool Projectile::IsVirusProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kVirusProjectile);
}

bool Projectile::IsGrenadeProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kGrenadeProjectile);
}

bool Projectile::IsAddParentVelocity() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kAddParentVelocity);
}

bool Projectile::IsExistsOnRemoteClients() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kExistsOnRemoteClients);
}

// True for a record that never mentions the key, since the constructor sets this bit.
bool Projectile::IsHasgravity() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kHasGravity);
}

bool Projectile::IsPlayerGuided() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kPlayerGuided);
}

bool Projectile::IsPlayerGuidedPlayerView() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kPlayerGuidedPlayerView);
}

// Reports the main lock-on bit alone. The related autolock bits are stored independently, so this
// one being clear does not imply that they are clear.
bool Projectile::IsAutolock() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kAutolock);
}

bool Projectile::IsAutolockDumbfireWithoutLock() const {
    return mProjectileProperties->TestProjectileFlag(
        ProjectileProperties::kAutolockDumbfireWithoutLock);
}

bool Projectile::IsAutolockFireAndForgetProjectile() const {
    return mProjectileProperties->TestProjectileFlag(
        ProjectileProperties::kAutolockFireAndForgetProjectile);
}

bool Projectile::IsAdditionalEffect() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kAdditionalEffect);
}

// Tests only the flag; the number of second stage projectiles is a separate field that may be zero
// even when this is true.
bool Projectile::IsMultiStage() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kMultiStage);
}

bool Projectile::IsBallisticBomb() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kBallisticBomb);
}

bool Projectile::IsMaelstromGrenade() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kMaelstromGrenade);
}

bool Projectile::IsRadiatorGrenade() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kRadiatorGrenade);
}

bool Projectile::IsServerSideSplash() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kServerSideSplash);
}

bool Projectile::IsLongRangeProjectile() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kLongRangeProjectile);
}

bool Projectile::IsMeteor() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kMeteor);
}

// Independent of IsMultiStage: setting this bit does not set the other, so callers that need both
// must ask both.
bool Projectile::IsMultiStageSpawnServerSide() const {
    return mProjectileProperties->TestProjectileFlag(
        ProjectileProperties::kMultiStageSpawnServerSide);
}

// The distance limit returned by GetDamageProxyFloorMaxDist is not affected by this flag.
bool Projectile::IsDamageProxyFloorOnly() const {
    return mProjectileProperties->TestProjectileFlag(ProjectileProperties::kDamageProxyFloorOnly);
}

// The configured starting value from the record, not the current speed of this projectile.
float Projectile::GetInitialVelocity() const {
    return mProjectileProperties->initialVelocity;
}

// Returned whether or not the gravity flag is set, so combine it with IsHasgravity before applying
// it. The default is 9.81.
float Projectile::GetGravity() const {
    return mProjectileProperties->gravity;
}

float Projectile::GetLashRadius() const {
    return mProjectileProperties->lashRadius;
}

// Zero when the record has no such key, as is the proximity trigger distance below.
float Projectile::GetMinimumDetonationDistance() const {
    return mProjectileProperties->minimumDetonationDistance;
}

float Projectile::GetMinimumProximityTriggerDistance() const {
    return mProjectileProperties->minimumProximityTriggerDistance;
}

// Defaults to 1.0, unlike the other distances here, which default to zero.
float Projectile::GetDamageProxyFloorMaxDist() const {
    return mProjectileProperties->damageProxyFloorMaxDistance;
}

// Comes from its own key and is not derived from the size of the secondaryProjectiles list, so the
// two may differ.
uint32_t Projectile::GetNumSecondStageProjectiles() const {
    return mProjectileProperties->numSecondStageProjectiles;
}

// The empty name when the record sets none.
StringRef Projectile::GetSecondaryProjectileName() const {
    return mProjectileProperties->secondaryProjectileName;
}

// Returns -1 when no secondary damage type was set, so check for that before using the result as
// an index.
int32_t Projectile::GetDamageTypeSecondary() const {
    return mProjectileProperties->secondaryDamageType;
}

// The record stores an unsigned count; the cast gives callers a signed one, which matches for
// values up to 2147483647.
int32_t Projectile::GetBounceCount() const {
    return static_cast<int32_t>(mProjectileProperties->bounceCount);
}

// Scales the float by 1000 and returns an integer: an interval of 0.25 in the record gives 250.
uint32_t Projectile::GetLashInterval() const {
    // The multiplication comes before the truncation so that the fraction is not lost; truncating
    // 0.25 first would give 0.
    return stream_truncation::TruncateToBits(mProjectileProperties->lashInterval * 1000.0f, 32);
}

// Converted in the same way as the interval, so the two results share a unit and can be added or
// compared.
uint32_t Projectile::GetLashDelay() const {
    return stream_truncation::TruncateToBits(mProjectileProperties->lashDelay * 1000.0f, 32);
}
