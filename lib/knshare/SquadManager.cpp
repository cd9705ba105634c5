/*
 * Keeps two separate registries, squads and platoons, each keyed by id and capped at kMaxEntries.
 * A registered entry points back to its manager and stores its id, so the map and both fields must
 * change together. Entries still registered at destruction are deleted here, while removed ones
 * pass out of the manager's ownership. The first manager constructed serves as the shared instance
 * until it is destroyed.
 */
#include "knshare/SquadManager.h"

#include "knshare/Squad.h"
#include "knshare/SquadPlatoon.h"

SquadManager::SquadManager() {
    if (sInstance == nullptr) {
        sInstance = this;
    }
}

SquadManager::~SquadManager() {
    std::map<int32_t, SquadPlatoon*> platoons;
    // The map is emptied before the deletes, so a lookup or removal made during them finds no
    // platoon and leaves the loop's iterator valid. Platoons go before squads, so the squads are
    // still registered at this stage.
    platoons.swap(mPlatoons);
    for (auto& entry : platoons) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        delete entry.second;
    }
    std::map<int32_t, Squad*> squads;
    squads.swap(mSquads);
    for (auto& entry : squads) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        delete entry.second;
    }
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

bool SquadManager::AddSquad(Squad* squad, int32_t id) {
    if (squad == nullptr) {
        return false;
    }
    // A squad already here keeps its present id; the id passed in is ignored and the call still
    // succeeds.
    if (squad->mManager == this) {
        return true;
    }
    // Tested before the squad is detached, so a full manager leaves it registered where it was.
    if (mSquads.size() >= kMaxEntries) {
        return false;
    }
    if (squad->mManager != nullptr) {
        squad->mManager->RemoveSquad(squad);
        squad->mManager = nullptr;
        squad->mId = 0;
    }
    if (mSquads.count(id) != 0) {
        return false;
    }
    mSquads[id] = squad;
    squad->mManager = this;
    squad->mId = id;
    return true;
}

bool SquadManager::RemoveSquad(Squad* squad) {
    if (squad == nullptr) {
        return false;
    }
    auto it = mSquads.find(squad->mId);
    // The id alone is not proof of membership: an unregistered squad carries 0, which may be
    // another squad's key.
    if (it == mSquads.end() || it->second != squad) {
        return false;
    }
    mSquads.erase(it);
    squad->mManager = nullptr;
    squad->mId = 0;
    return true;
}

Squad* SquadManager::FindSquad(int32_t id) const {
    auto it = mSquads.find(id);
    return it == mSquads.end() ? nullptr : it->second;
}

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
    mPlatoons[id] = platoon;
    platoon->mManager = this;
    platoon->mId = id;
    return true;
}

bool SquadManager::RemovePlatoon(SquadPlatoon* platoon) {
    if (platoon == nullptr) {
        return false;
    }
    // Looks up by the platoon's own id, then requires the same pointer. Success only detaches the
    // platoon; deleting it is then up to the caller.
    auto it = mPlatoons.find(platoon->mId);
    if (it == mPlatoons.end() || it->second != platoon) {
        return false;
    }
    mPlatoons.erase(it);
    platoon->mManager = nullptr;
    platoon->mId = 0;
    return true;
}

SquadPlatoon* SquadManager::FindPlatoon(int32_t id) const {
    auto it = mPlatoons.find(id);
    return it == mPlatoons.end() ? nullptr : it->second;
}
