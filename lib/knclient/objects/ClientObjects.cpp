/*
 * Start-up entry points through which the client classes join a session: constructors by family,
 * the object link and the splash damage manager.
 */
#include "knclient/objects/ClientObjects.h"
#include "knclient/game/parts/KorvaneGameManagers.h"

#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/weapons/SplashDamageManager.h"

void RegisterClientObjects(ClientObjectRegistry& registry) {
    RegisterAvatarObjects(registry);
    RegisterWeaponObjects(registry);
    RegisterVehicleObjects(registry);
    RegisterBuildingObjects(registry);
    RegisterItemObjects(registry);
    RegisterTerminalObjects(registry);
    RegisterAdvertisingObjects(registry);
}

std::unique_ptr<ClientObjectLink> MakeClientObjectLink() {
    return std::make_unique<ClientObjectLink>();
}

// Ownership of the manager passes to the session. ClientFamilyLink::ReportSplash looks it up under
// this same kind and casts it to SplashDamageManager.
bool InstallClientManagers(SessionFace& game) {
    return game.Managers().InstallManager(SessionManagerKind::kSplashDamage,
                                          std::make_unique<SplashDamageManager>(game));
}
