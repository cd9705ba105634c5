// The session's rows of the shots a soldier guides or strikes: his client
// avatar and the client projectile answer them together.
#include "core/FileLocal.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/avatar/ClientAvatar.h"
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

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFamilyLink::IsMeleeStriking(GameObject& avatar) {
    const auto* client = As<const ClientAvatar>(ClientOf(avatar));
    return client != nullptr && client->IsImplantActive(FILE_LOCAL::kMeleeBoosterImplant);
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
