/*
 * Hands a projectile's explosion to the session's splash damage manager, or logs an error and
 * drops it when no such manager can be found.
 */
#include "knclient/objects/ClientFamilyLink.h"

#include "core/Log.h"
#include "knclient/game/ClientGameObject.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/weapons/SplashDamageManager.h"
#include "knobjects/shared/weapons/Projectile.h"

void ClientFamilyLink::ReportSplash(Projectile& projectile, const Vector3d& position,
                                    GameObject* hit, uint32_t hitValue) {
    ClientGameObject* client = ClientOf(projectile);
    // A projectile without a client half falls back to the current game. Either way the game may
    // be null, which ends in the error below.
    KorvaneGame* game = client != nullptr ? client->Session() : KorvaneGame::GetCurrent();
    auto* splash = game != nullptr ? dynamic_cast<SplashDamageManager*>(
                                         game->GetManager(SessionManagerKind::kSplashDamage))
                                   : nullptr;
    if (splash == nullptr) {
        klog::Error("ClientFamilyLink", "ReportSplash",
                    "No splash damage manager: the splash of projectile %d is not reported",
                    projectile.GetGuid());
        return;
    }
    splash->ProcessExplosion(projectile, position, hit, hitValue);
}
