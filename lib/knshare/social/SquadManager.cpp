/*
 * Keeps squads and platoons in two maps that own them, while callers pass raw pointers. The Add
 * methods wrap a pointer in a unique_ptr and set the entry's manager and id; the Take methods undo
 * both and give up ownership. Remove and Destroy are built on Take and differ only in whether the
 * entry survives. An entry's mId must match its map key, because Take looks it up by that.
 */
#include "knshare/social/SquadManager.h"

#include "knshare/social/Squad.h"
#include "knshare/social/SquadPlatoon.h"

SquadManager::SquadManager() {
    Services::Register<SquadManager>(this);
}

SquadManager::~SquadManager() {
    // Each entry forgets the manager before it is destroyed, so that its
    // destructor does not look back into the registry.
    std::map<int32_t, std::unique_ptr<SquadPlatoon>> platoons;
    // After the swap the registry is already empty, so a platoon lookup made while these are
    // destroyed finds nothing. The squads are still registered at this point.
    platoons.swap(mPlatoons);
    for (auto& entry : platoons) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        entry.second.reset();
    }
    std::map<int32_t, std::unique_ptr<Squad>> squads;
    squads.swap(mSquads);
    for (auto& entry : squads) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        entry.second.reset();
    }
    Services::Unregister<SquadManager>(this);
}

// True means the manager now owns the squad. One already registered here keeps its id: adding
// squad 5 again as 7 returns true and leaves it at 5.
bool SquadManager::AddSquad(Squad* squad, int32_t id) {
    if (squad == nullptr) {
        return false;
    }
    if (squad->mManager == this) {
        return true;
    }
    if (mSquads.size() >= kMaxEntries) {
        return false;
    }
    if (squad->mManager != nullptr) {
        // RemoveSquad releases the old manager's ownership without destroying the squad; otherwise
        // two unique_ptrs would delete it.
        squad->mManager->RemoveSquad(squad);
        squad->mManager = nullptr;
        squad->mId = 0;
    }
    // Assigning over a taken id would destroy the squad stored there.
    if (mSquads.count(id) != 0) {
        return false;
    }
    mSquads[id] = std::unique_ptr<Squad>(squad);
    squad->mManager = this;
    squad->mId = id;
    return true;
}

bool SquadManager::RemoveSquad(Squad* squad) {
    // The caller owns the entry again.
    return TakeSquad(squad).release() != nullptr;
}

std::unique_ptr<Squad> SquadManager::TakeSquad(Squad* squad) {
    if (squad == nullptr) {
        return nullptr;
    }
    // The pointer is compared as well as the id, since an unregistered squad has mId 0 and another
    // squad may be stored under 0.
    auto it = mSquads.find(squad->mId);
    if (it == mSquads.end() || it->second.get() != squad) {
        return nullptr;
    }
    // Moved out first, so that erase destroys only an empty pointer.
    std::unique_ptr<Squad> taken = std::move(it->second);
    mSquads.erase(it);
    squad->mManager = nullptr;
    squad->mId = 0;
    return taken;
}

Squad* SquadManager::FindSquad(int32_t id) const {
    auto it = mSquads.find(id);
    return it == mSquads.end() ? nullptr : it->second.get();
}

// Follows the steps of AddSquad on a map of its own, so the limit counts platoons alone and a
// platoon may share its id with a squad.
bool SquadManager::AddPlatoon(SquadPlatoon* platoon, int32_t id) {
    if (platoon == nullptr) {
        return false;
    }
    if (platoon->mManager == this) {
        return true;
    }
    if (mPlatoons.size() >= kMaxEntries) {
        return false;
    }
    if (platoon->mManager != nullptr) {
        platoon->mManager->RemovePlatoon(platoon);
        platoon->mManager = nullptr;
        platoon->mId = 0;
    }
    if (mPlatoons.count(id) != 0) {
        return false;
    }
    mPlatoons[id] = std::unique_ptr<SquadPlatoon>(platoon);
    platoon->mManager = this;
    platoon->mId = id;
    return true;
}

bool SquadManager::RemovePlatoon(SquadPlatoon* platoon) {
    // The caller owns the entry again.
    return TakePlatoon(platoon).release() != nullptr;
}

std::unique_ptr<SquadPlatoon> SquadManager::TakePlatoon(SquadPlatoon* platoon) {
    if (platoon == nullptr) {
        return nullptr;
    }
    auto it = mPlatoons.find(platoon->mId);
    // As in TakeSquad, the id alone does not prove that this platoon is the one stored.
    if (it == mPlatoons.end() || it->second.get() != platoon) {
        return nullptr;
    }
    std::unique_ptr<SquadPlatoon> taken = std::move(it->second);
    mPlatoons.erase(it);
    platoon->mManager = nullptr;
    platoon->mId = 0;
    return taken;
}

SquadPlatoon* SquadManager::FindPlatoon(int32_t id) const {
    auto it = mPlatoons.find(id);
    return it == mPlatoons.end() ? nullptr : it->second.get();
}

// The returned unique_ptr is a temporary that destroys the squad at the end of this statement, so
// after true the caller's pointer dangles.
bool SquadManager::DestroySquad(Squad* squad) {
    return TakeSquad(squad) != nullptr;
}

bool SquadManager::DestroyPlatoon(SquadPlatoon* platoon) {
    return TakePlatoon(platoon) != nullptr;
}
