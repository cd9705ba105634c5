/*
 * Keeps a registry of outfits keyed by id and owns those still registered when it is destroyed.
 * Each registered outfit also holds its manager and id, so adding and removing must change the map
 * and both fields together. The first manager constructed becomes the shared instance until it is
 * destroyed.
 */
#include "knshare/OutfitManager.h"

#include "knshare/Outfit.h"

OutfitManager::OutfitManager() {
    if (sInstance == nullptr) {
        sInstance = this;
    }
}

OutfitManager::~OutfitManager() {
    std::map<int32_t, Outfit*> outfits;
    // Emptying the member map first means a removal made during the deletes finds nothing and
    // can't disturb this loop.
    outfits.swap(mOutfits);
    for (auto& entry : outfits) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        delete entry.second;
    }
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

bool OutfitManager::AddOutfit(Outfit* outfit, int32_t id) {
    if (outfit == nullptr) {
        return false;
    }
    if (outfit->mManager == this) {
        return true;
    }
    if (outfit->mManager != nullptr) {
        outfit->mManager->RemoveOutfit(outfit);
        outfit->mManager = nullptr;
        outfit->mId = 0;
    }
    if (mOutfits.count(id) != 0) {
        return false;
    }
    mOutfits[id] = outfit;
    outfit->mManager = this;
    outfit->mId = id;
    return true;
}

bool OutfitManager::RemoveOutfit(Outfit* outfit) {
    if (outfit == nullptr) {
        return false;
    }
    auto it = mOutfits.find(outfit->mId);
    // Comparing the pointer as well protects another outfit registered under the same id, such as
    // 0, which detached outfits carry.
    if (it == mOutfits.end() || it->second != outfit) {
        return false;
    }
    mOutfits.erase(it);
    outfit->mManager = nullptr;
    outfit->mId = 0;
    return true;
}

Outfit* OutfitManager::FindOutfit(int32_t id) const {
    auto it = mOutfits.find(id);
    return it == mOutfits.end() ? nullptr : it->second;
}
