// Items the portal editor adds to a loaded portal system.
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystem.h"

namespace engine3d {

// The region found for the position decides both the location stored in the item and which tree
// receives it. The tree of all items gets it in either case.
MeshItem& PortalSystem::AddPlacedItem(StringRef meshSystemName, int32_t id, const Vector3d& local,
                                      const int32_t angles[3], bool queued, const char* text) {
    PortalRegion* region = LocateRegion(local);
    const int32_t location = region != nullptr ? region->id : MeshItem::kOutsideRegion;
    auto item = std::make_unique<MeshItem>();
    // The index is the list size before the item is added, so it matches the item's slot: the
    // first one gets 0.
    item->InitPlaced(meshSystemName, id, local, angles, location, int32_t(placedItems.size()),
                     queued, owner != nullptr ? owner->links : nullptr);
    if (text != nullptr) {
        item->text = text;
    }
    // The list owns the item through a pointer, so the trees' pointers and the returned reference
    // survive growth of the list.
    MeshItem& placed = *placedItems.emplace_back(std::move(item));
    if (region != nullptr) {
        if (region->itemTree == nullptr) {
            region->itemTree = MeshItemAABV::CreateEmpty(region->name);
        }
        region->itemTree->AddItem(&placed);
    } else if (outsideTree != nullptr) {
        // No outside tree is made for a placed item: the outside draws none.
        outsideTree->AddItem(&placed);
    }
    if (allItemsTree == nullptr) {
        allItemsTree = MeshItemAABV::CreateEmpty(name);
    }
    allItemsTree->AddItem(&placed);
    return placed;
}

}  // namespace engine3d
