/*
 * Owns the outfits in a map by id and keeps each one's mManager and mId in step with its map
 * entry. AddOutfit takes ownership and TakeOutfit gives it up; on top of that, RemoveOutfit passes
 * the outfit back to the caller and DestroyOutfit ends it.
 */
#include "knshare/social/OutfitManager.h"

#include "knshare/social/Outfit.h"

OutfitManager::OutfitManager() {
    Services::Register<OutfitManager>(this);
}

OutfitManager::~OutfitManager() {
    // Each outfit forgets the manager before it is destroyed, so that its
    // destructor does not look back into the registry.
    std::map<int32_t, std::unique_ptr<Outfit>> outfits;
    outfits.swap(mOutfits);
    for (auto& entry : outfits) {
        entry.second->mManager = nullptr;
        entry.second->mId = 0;
        entry.second.reset();
    }
    Services::Unregister<OutfitManager>(this);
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
    // Assigning over a used id would destroy the outfit stored there, so it is refused. By now the
    // outfit has left any former manager and stays with the caller.
    if (mOutfits.count(id) != 0) {
        return false;
    }
    mOutfits[id] = std::unique_ptr<Outfit>(outfit);
    outfit->mManager = this;
    outfit->mId = id;
    return true;
}

Outfit* OutfitManager::AddOutfit(std::unique_ptr<Outfit> outfit, int32_t id) {
    Outfit* added = outfit.get();
    if (added == nullptr || added->mManager != nullptr || !AddOutfit(added, id)) {
        return nullptr;
    }
    // Held by the registry's map now.
    (void)outfit.release();
    return added;
}

bool OutfitManager::RemoveOutfit(Outfit* outfit) {
    // The caller owns the outfit again.
    return TakeOutfit(outfit).release() != nullptr;
}

std::unique_ptr<Outfit> OutfitManager::TakeOutfit(Outfit* outfit) {
    if (outfit == nullptr) {
        return nullptr;
    }
    // An unregistered outfit has id 0, which may also be the key of a registered one, so the
    // pointer is compared as well.
    auto it = mOutfits.find(outfit->mId);
    if (it == mOutfits.end() || it->second.get() != outfit) {
        return nullptr;
    }
    // Moved out first, so that erasing the entry does not delete the outfit.
    std::unique_ptr<Outfit> taken = std::move(it->second);
    mOutfits.erase(it);
    outfit->mManager = nullptr;
    outfit->mId = 0;
    return taken;
}

Outfit* OutfitManager::FindOutfit(int32_t id) const {
    auto it = mOutfits.find(id);
    return it == mOutfits.end() ? nullptr : it->second.get();
}

bool OutfitManager::DestroyOutfit(Outfit* outfit) {
    return TakeOutfit(outfit) != nullptr;
}
