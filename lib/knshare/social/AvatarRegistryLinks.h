#pragma once

class Avatar;
class Squad;
class SquadPlatoon;

// Connects the avatar of the object model to the registries that live above
// it: first-time events are checked against the experience-event catalogue
// (EventManager, made on first use) and the squad uplinks against the squad
// manager; and GameObjectManager::Initialize has the catalogue load its
// definitions from the game_objects records.  The client calls it once when
// it starts its world session, before it initialises the object manager.
void InstallAvatarRegistryLinks();
// Undoes InstallAvatarRegistryLinks.
void RemoveAvatarRegistryLinks();

// The squad manager's records of the avatar's squad and platoon; null for id
// 0, an unknown id or without a squad manager.
Squad* GetAvatarSquad(const Avatar& avatar);
SquadPlatoon* GetAvatarPlatoon(const Avatar& avatar);
