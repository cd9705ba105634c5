#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "core/Services.h"

class Outfit;

// The outfit records by id; owns them. The first manager constructed is the
// process-wide one.
class OutfitManager {
public:
    OutfitManager();
    virtual ~OutfitManager();
    OutfitManager(const OutfitManager&) = delete;
    OutfitManager& operator=(const OutfitManager&) = delete;

    virtual bool IsValid() const { return true; }

    static OutfitManager* GetInstance() { return Services::Get<OutfitManager>(); }

    bool AddOutfit(Outfit* outfit, int32_t id);
    // Hands a new outfit to the registry under the id; the outfit, or null
    // when the id is taken (then it is gone).
    Outfit* AddOutfit(std::unique_ptr<Outfit> outfit, int32_t id);
    bool RemoveOutfit(Outfit* outfit);
    // Ends a registered outfit (the registry owns it); false, and nothing
    // done, for one that is not registered here.
    bool DestroyOutfit(Outfit* outfit);
    Outfit* FindOutfit(int32_t id) const;
    const std::map<int32_t, std::unique_ptr<Outfit>>& GetOutfits() const { return mOutfits; }

private:
    // Takes the outfit out of the registry and gives it up; null when it is
    // not registered here.
    std::unique_ptr<Outfit> TakeOutfit(Outfit* outfit);

    // Adding an outfit hands it to the manager; removing it hands it back.
    std::map<int32_t, std::unique_ptr<Outfit>> mOutfits;
};
