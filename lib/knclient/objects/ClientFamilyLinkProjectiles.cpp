// The session's projectile rows answered by the client projectile.
#include "core/FileLocal.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace {
namespace FILE_LOCAL {

ClientProjectile* ProjectileOf(const Projectile& projectile) {
    return dynamic_cast<ClientProjectile*>(ClientObjectLink::ClientOf(projectile));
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
