#pragma once
#include <memory>

class ClientObjectLink;
class ClientObjectRegistry;
class SessionFace;

// The client classes above the session: every family registers its in-place
// constructors by client class id, and the program installs the most derived
// client-object link.  Called once at start-up, before the first map.
void RegisterClientObjects(ClientObjectRegistry& registry);
// The link the program hands the game session (KorvaneGame::SetClientObjects).
std::unique_ptr<ClientObjectLink> MakeClientObjectLink();
// The session's managers that the client classes provide (the splash
// damage manager); false when one could not start.
[[nodiscard]] bool InstallClientManagers(SessionFace& game);

// One registration function per family folder.
void RegisterAvatarObjects(ClientObjectRegistry& registry);
void RegisterWeaponObjects(ClientObjectRegistry& registry);
void RegisterVehicleObjects(ClientObjectRegistry& registry);
void RegisterBuildingObjects(ClientObjectRegistry& registry);
void RegisterItemObjects(ClientObjectRegistry& registry);
void RegisterTerminalObjects(ClientObjectRegistry& registry);
void RegisterAdvertisingObjects(ClientObjectRegistry& registry);
