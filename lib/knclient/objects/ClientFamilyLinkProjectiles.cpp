// The session's projectile rows answered by the client projectile, and the
// thrown weapon's by the hand grenade.
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientHandGrenade.h"
#include "knclient/objects/weapons/ClientLazer.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The implant type of the melee booster.
constexpr int32_t kMeleeBoosterImplant = 4;

ClientProjectile* ProjectileOf(const Projectile& projectile) {
    return As<ClientProjectile>(ClientObjectLink::ClientOf(projectile));
}

ClientHandGrenade* GrenadeOf(const Weapon& weapon) {
    return As<ClientHandGrenade>(ClientObjectLink::ClientOf(weapon));
}

ClientLazer* LazerOf(const Weapon& weapon) {
    return As<ClientLazer>(ClientObjectLink::ClientOf(weapon));
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientFamilyLink::SetLaunchPosition(Projectile& projectile, const Vector3d& position) {
    if (ClientProjectile* client = FILE_LOCAL::ProjectileOf(projectile)) {
        client->SetLaunchPosition(position);
    }
}

bool ClientFamilyLink::GetLaunchPosition(Projectile& projectile, Vector3d& position) {
    const ClientProjectile* client = FILE_LOCAL::ProjectileOf(projectile);
    // Before the first move nothing was recorded unless the session set it.
    if (client == nullptr || !client->HasLaunchPosition()) {
        return false;
    }
    position = client->GetLaunchPosition();
    return true;
}

int32_t ClientFamilyLink::GetSpawnedStageCount(Projectile& first) {
    const ClientProjectile* client = FILE_LOCAL::ProjectileOf(first);
    return client != nullptr ? client->GetSpawnedStageCount() : 0;
}

void ClientFamilyLink::SetSpawnedStageCount(Projectile& first, int32_t count) {
    if (ClientProjectile* client = FILE_LOCAL::ProjectileOf(first)) {
        client->SetSpawnedStageCount(count);
    }
}

bool ClientFamilyLink::IsMeleeStriking(GameObject& avatar) {
    const auto* client = As<const ClientAvatar>(ClientOf(avatar));
    return client != nullptr && client->IsImplantActive(FILE_LOCAL::kMeleeBoosterImplant);
}

void ClientFamilyLink::MarkMeleeProjectile(Projectile& projectile) {
    if (ClientProjectile* client = FILE_LOCAL::ProjectileOf(projectile)) {
        client->MarkMeleeStrike();
    }
}

void ClientFamilyLink::FollowWeaponLock(Projectile& projectile, Weapon& weapon) {
    if (ClientProjectile* client = FILE_LOCAL::ProjectileOf(projectile)) {
        client->FollowWeaponLock(weapon);
    }
}

float ClientFamilyLink::GetThrowSpeed(Weapon& weapon) {
    // The shot is made when the key comes up: the speed is the time held.
    ClientHandGrenade* client = FILE_LOCAL::GrenadeOf(weapon);
    return client != nullptr ? client->UpdateThrowSpeed(GameClock::Instance()->now) : 0.0f;
}

void ClientFamilyLink::MarkThrown(Weapon& weapon) {
    if (ClientHandGrenade* client = FILE_LOCAL::GrenadeOf(weapon)) {
        client->MarkThrown();
    }
}

void ClientFamilyLink::SetLazePoint(Weapon& weapon, const Vector3d& point) {
    if (ClientLazer* client = FILE_LOCAL::LazerOf(weapon)) {
        client->SetTargetPosition(point);
    }
}

bool ClientFamilyLink::GetLazePoint(Weapon& weapon, Vector3d& point) {
    const ClientLazer* client = FILE_LOCAL::LazerOf(weapon);
    if (client == nullptr || !client->HasTargetPosition()) {
        return false;
    }
    point = client->GetTargetPosition();
    return true;
}

void ClientFamilyLink::StartGuidedShot(GameObject& avatar, Projectile& projectile, Weapon& weapon) {
    auto* soldier = As<ClientAvatar>(ClientOf(avatar));
    ClientProjectile* shot = FILE_LOCAL::ProjectileOf(projectile);
    if (soldier == nullptr || shot == nullptr) {
        return;
    }
    // The player's own shot: no fly-by, and its steering is his.
    shot->MarkSlave();
    soldier->BeginGuiding(projectile);
    shot->TakeSteering();
    if (auto* client = As<ClientWeapon>(ClientOf(weapon))) {
        client->MarkGuidedShot();
    }
}

bool ClientFamilyLink::SteerGuidedShot(GameObject& avatar, float yaw, float pitch) {
    GameObject* guided = avatar.GetGuidedObject();
    auto* shot = guided != nullptr ? As<ClientProjectile>(ClientOf(*guided)) : nullptr;
    const Projectile* projectile = shot != nullptr ? shot->GetProjectile() : nullptr;
    if (projectile == nullptr) {
        return false;
    }
    // A unit of steering held for a second turns the shot at its type's
    // full rate; more is held to that rate.
    const ProjectileProperties* record = projectile->GetProjectileProperties();
    shot->SetSteeringRates(record->playerGuidedTurnRateYaw, record->playerGuidedTurnRatePitch);
    shot->AddSteering(yaw, pitch);
    return true;
}
