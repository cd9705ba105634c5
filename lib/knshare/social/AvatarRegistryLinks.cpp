/*
 * Plugs event and squad lookups into the avatar and object manager as function pointers, so those
 * classes can ask without depending on this library. Installing and removing handle the same three
 * hooks and must be kept in step. The two getters go the other way, from an avatar's stored ids to
 * the squad manager's records.
 */
#include "knshare/social/AvatarRegistryLinks.h"

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/EventManager.h"
#include "knshare/social/SquadManager.h"

namespace {
namespace FILE_LOCAL {

bool IsKnownEvent(StringRef name) {
    return EventManager::Get()->IsValidEvent(name);
}

void LoadExperienceEvents() {
    EventManager::Get()->Build();
}

// The flag picks the registry, since squads and platoons are numbered separately and the same id
// may exist in both. Without a squad manager no id counts as registered.
bool SquadIsRegistered(int32_t id, bool platoon) {
    SquadManager* squads = SquadManager::GetInstance();
    if (squads == nullptr) {
        return false;
    }
    return platoon ? squads->FindPlatoon(id) != nullptr : squads->FindSquad(id) != nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void InstallAvatarRegistryLinks() {
    Avatar::SetKnownEventCheck(&FILE_LOCAL::IsKnownEvent);
    Avatar::SetSquadCheck(&FILE_LOCAL::SquadIsRegistered);
    GameObjectManager::SetExperienceEventLoader(&FILE_LOCAL::LoadExperienceEvents);
}

void RemoveAvatarRegistryLinks() {
    // Clearing all three hooks leaves the object model with no pointer into this file.
    Avatar::SetKnownEventCheck(nullptr);
    Avatar::SetSquadCheck(nullptr);
    GameObjectManager::SetExperienceEventLoader(nullptr);
}

Squad* GetAvatarSquad(const Avatar& avatar) {
    SquadManager* squads = SquadManager::GetInstance();
    // Id 0 means no squad and is ruled out before the lookup, so an entry stored under 0 would
    // never be returned.
    return squads != nullptr && avatar.GetSquadId() != 0 ? squads->FindSquad(avatar.GetSquadId())
                                                         : nullptr;
}

SquadPlatoon* GetAvatarPlatoon(const Avatar& avatar) {
    SquadManager* squads = SquadManager::GetInstance();
    return squads != nullptr && avatar.GetPlatoonId() != 0
               ? squads->FindPlatoon(avatar.GetPlatoonId())
               : nullptr;
}
