/*
 * Builds an interior's regions, portals, items and trees from either file form, ties them
 * together, and binds them to a placement's state records. Load and LoadFromUberMesh both reset,
 * check that the data is present and hand a PortalSource to the shared Read. Read then resolves
 * portals to regions, reads the items with their trees, and last matches items to portals as doors
 * or frames. The Bind methods come later, each filling a caller's array in a fixed order. The
 * items bound there belong to this object, not to the placement.
 */
#include "game_engine/portal/PortalSystem.h"

#include <cctype>
#include <string_view>

#include "core/FileLocal.h"
#include "core/files/ChunkedData.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effectpackages/EffectPackageRecord.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/portal/PortalStream.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/LODCurveFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Bytes an item of the item array takes at least: six words, two empty
// texts, a material count and the matrix.
constexpr size_t kMinItemBytes = 24 + 2 + 4 + 64;

// "_frame" is found anywhere but only in lower case, while the "au_" prefix matches in either
// case: "Au_door" and "x_frame_2" are frames, "x_Frame" is not.
bool ContainsFrame(std::string_view name) {
    if (name.find("_frame") != std::string_view::npos) {
        return true;
    }
    // The cast matters because std::tolower is undefined for a negative char other than EOF.
    return name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'u' && name[2] == '_';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

PortalSystem::PortalSystem(MeshSystem* ownerSystem) : owner(ownerSystem) {
    bounds.SetEmpty();
    if (owner != nullptr) {
        name = owner->name;
    }
    handle.Install(this, HandleTag::PortalSystem);
}

// The delegated constructor runs first, so name already holds the owner's name when the curve is
// looked up below.
PortalSystem::PortalSystem(MeshSystem& ownerSystem, bool fromLevels) : PortalSystem(&ownerSystem) {
    if (!fromLevels) {
        return;
    }
    baseMesh = ownerSystem.FindMeshForLevel(0);
    for (int k = 1; k <= kLodSlots; ++k) {
        PortalLod& slot = lods[size_t(k - 1)];
        slot.mesh = ownerSystem.FindMeshForLevel(k);
        // A level without a mesh leaves its slot with a null name and mesh.
        if (slot.mesh != nullptr) {
            slot.meshName = slot.mesh->name;
        }
    }
    if (ownerSystem.links != nullptr && ownerSystem.links->curves != nullptr) {
        lodCurve = ownerSystem.links->curves->LocateCurve(name, true);
    }
}

PortalSystem::~PortalSystem() {
    handle.Release();
}

// Only the portals and regions are emptied here; the other lists are replaced as Read reaches
// them. A load that stops before Read therefore ends with no regions.
void PortalSystem::Reset(MeshSystem& ownerSystem) {
    owner = &ownerSystem;
    outsidePortals.clear();
    regions.clear();
}

Mesh* PortalSystem::LookupMesh(StringRef meshName) const {
    return meshName.IsNull() || owner == nullptr ? nullptr : owner->FindMesh(meshName);
}

bool PortalSystem::Load(ChunkedData& file, MeshSystem& ownerSystem, UberMesh* echo) {
    Reset(ownerSystem);
    uint8_t major = 0, minor = 0;
    // A presence word goes to the echo in either case, because LoadFromUberMesh starts by reading
    // it: 0 for no portal system, 1 when the record follows.
    if (!file.FindOptionalChunk("portal_system", major, minor) || major < kMinVersion) {
        if (echo != nullptr) {
            echo->WriteU32(0);
        }
        return false;
    }
    if (echo != nullptr) {
        echo->WriteU32(1);
    }
    // The name is checked, not copied: the combined file knows it already.
    std::string text;
    (void)meshread::Text(file, text);
    if (InternName(text.c_str()) != name) {
        return false;
    }
    ChunkPortalSource in(file, echo);
    return Read(in, ownerSystem);
}

bool PortalSystem::LoadFromUberMesh(UberMesh& file, MeshSystem& ownerSystem) {
    Reset(ownerSystem);
    uint32_t present = 0;
    if (!file.ReadU32(present) || present == 0) {
        return false;
    }
    UberPortalSource in(file);
    return Read(in, ownerSystem);
}

// The order of the reads is the file layout and must stay the same for both sources. Short input
// does not make this return false: values keep their defaults and counts come back as 0.
bool PortalSystem::Read(PortalSource& in, MeshSystem& ownerSystem) {
    (void)ReadBounds(in, bounds);
    baseMesh = LookupMesh(name);
    if (ownerSystem.links != nullptr && ownerSystem.links->curves != nullptr) {
        lodCurve = ownerSystem.links->curves->LocateCurve(name, true);
    }
    std::string text;
    for (PortalLod& slot : lods) {
        // The slot is reset first, so a failed read leaves defaults and not the values of an
        // earlier load.
        slot = PortalLod{};
        if (in.Text(text)) {
            slot.meshName = InternName(text.c_str());
        }
        (void)in.Floats(slot.values, 2);
        slot.mesh = LookupMesh(slot.meshName);
    }
    outsidePortals.resize(in.Count(Portal::kFileBytes, "PortalSystem outside portal"));
    for (Portal& p : outsidePortals) {
        (void)p.Read(in);
    }
    const uint32_t regionTotal = in.Count(PortalRegion::kMinFileBytes, "PortalSystem region");
    // This counts records, not distinct regions: ids 3, 5, 3 give a regionCount of 3 but a map of
    // 2. Code that sizes by region uses regions.size().
    regionCount = int32_t(regionTotal);
    for (uint32_t i = 0; i < regionTotal; ++i) {
        auto region = std::make_unique<PortalRegion>();
        region->Read(in, &ownerSystem);
        // A later region of the same id takes the earlier one's place.
        regions[region->id] = std::move(region);
    }
    // Far regions are resolved only after all regions are read, since a portal may lead to a
    // region later in the file and a repeated id replaces, and so destroys, an earlier region. An
    // id that no region has gives null.
    for (Portal& p : outsidePortals) {
        p.farRegion = FindRegion(p.regionB);
    }
    for (auto& [id, region] : regions) {
        for (Portal& p : region->portals) {
            p.farRegion = FindRegion(p.regionB);
        }
    }
    names.clear();
    const uint32_t nameCount = in.Count(1, "PortalSystem name");
    for (uint32_t i = 0; i < nameCount; ++i) {
        // A failed read still adds an entry, so later names keep their positions.
        names.push_back(in.Text(text) ? InternName(text.c_str()) : StringRef());
    }
    // The items come after the names, which loading from a chunk needs, and before the outside
    // tree, which is given the item array.
    ReadItems(in);
    outsideList.assign(in.Count(4, "PortalSystem outside list"), 0);
    for (int32_t& v : outsideList) {
        (void)in.I32(v);
    }
    outsideTree.reset();
    // The outside tree has a flag word in the stream only when the outside list has entries;
    // reading it regardless would shift everything after it.
    if (!outsideList.empty()) {
        outsideTree = ReadTree(in, InternName((std::string(name.c_str()) + "_o").c_str()));
    }
    occluders.resize(in.Count(52, "PortalSystem occluder"));
    for (OccluderQuad& q : occluders) {
        (void)q.Read(in);
    }
    // Matching needs the portals, the regions and the items, so it runs last. It may also override
    // the door index each portal was read with.
    LinkPortalItems();
    return true;
}

void PortalSystem::ReadItems(PortalSource& in) {
    items.reset();
    itemCount = 0;
    allItemsTree.reset();
    for (auto& [id, region] : regions) {
        region->itemTree.reset();
    }
    const uint32_t count = in.Count(FILE_LOCAL::kMinItemBytes, "PortalSystem item");
    // Without items, neither the all-items tree nor the region trees are read, not even their flag
    // words.
    if (count == 0) {
        return;
    }
    itemCount = int32_t(count);
    items = std::make_unique<MeshItem[]>(count);
    const MeshLinks* links = owner != nullptr ? owner->links : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        // A source offers either a chunk or a combined file, so a null Chunk() means that
        // Combined() is set.
        if (in.Chunk() != nullptr) {
            (void)items[i].Load(*in.Chunk(), in.Echo(), names, links);
        } else {
            (void)items[i].Load(*in.Combined());
        }
    }
    allItemsTree = ReadTree(in, name);
    // One tree record is read per distinct region, each led by its region id, so the records need
    // not follow the map's order.
    for (size_t r = 0; r < regions.size(); ++r) {
        int32_t id = 0;
        (void)in.I32(id);
        PortalRegion* region = FindRegion(id);
        std::unique_ptr<MeshItemAABV> tree =
            ReadTree(in, region != nullptr ? region->name : StringRef());
        // A tree for an id no region has is read past and dropped.
        if (region != nullptr) {
            region->itemTree = std::move(tree);
        }
    }
}

std::unique_ptr<MeshItemAABV> PortalSystem::ReadTree(PortalSource& in, StringRef treeName) {
    uint32_t flag = 0;
    // A flag that can't be read counts as 0, so short input gives no tree.
    if (!in.U32(flag) || flag == 0) {
        return nullptr;
    }
    auto tree = std::make_unique<MeshItemAABV>(treeName);
    if (in.Chunk() != nullptr) {
        (void)tree->Load(treeName, *in.Chunk(), itemCount, items.get(), in.Echo());
    } else {
        (void)tree->LoadUber(treeName, itemCount, items.get(), *in.Combined());
    }
    return tree;
}

// Sets the door and frame indices of the portals from the loaded items. An item belongs to a
// portal when its number equals the portal's groupId and its group and kind are the portal's two
// regions. If several items fit, the last in item order wins.
void PortalSystem::LinkPortalItems() {
    for (int32_t i = 0; i < itemCount; ++i) {
        const MeshItem& item = items[size_t(i)];
        if (item.kind == region::NO_REGION) {
            continue;
        }
        const std::string_view shown = item.meshSystemName.c_str();
        // A sealed window is a frame whatever the case of its name: names
        // are atoms, which keep the first spelling seen, so "_frame" alone
        // would make the seal depend on load order.
        const bool sealed = FILE_LOCAL::EqualsNoCase(shown, "ancient_window_frame");
        const bool frame = sealed || FILE_LOCAL::ContainsFrame(shown);
        auto link = [&](Portal& p) {
            // The ends match in either order: an item with group 5 and kind 14 fits a portal from
            // 14 to 5 as well as one from 5 to 14.
            const bool same = (p.regionA == item.group && p.regionB == item.kind) ||
                              (p.regionA == item.kind && p.regionB == item.group);
            if (p.groupId != item.number || !same) {
                return;
            }
            if (!frame) {
                p.doorItem = i;
                return;
            }
            p.frameItem = i;
            // Only a portal whose regionA is the outside is sealed. Its regionB changes from, say,
            // 5 to 39, so later items for 14 and 5 no longer match it. farRegion was resolved
            // earlier and is left alone.
            if (sealed && p.regionA == region::OUTSIDE_REGION) {
                p.regionB = region::SEALED_REGION;
            }
        };
        for (Portal& p : outsidePortals) {
            link(p);
        }
        for (auto& [id, region] : regions) {
            // An opening may be listed by the regions on both sides, so both lists are searched.
            if (id == item.group || id == item.kind) {
                for (Portal& p : region->portals) {
                    link(p);
                }
            }
        }
    }
    // The door index read from the file can name an item that turned out to be a frame. If both
    // indices are 7, the door is cleared to -1 and item 7 stays as the frame only. This has to
    // wait until every item has been matched.
    auto unlinkDoor = [](Portal& p) {
        if (p.doorItem != -1 && p.doorItem == p.frameItem) {
            p.doorItem = -1;
        }
    };
    for (Portal& p : outsidePortals) {
        unlinkDoor(p);
    }
    for (auto& [id, region] : regions) {
        for (Portal& p : region->portals) {
            unlinkDoor(p);
        }
    }
}

PortalRegion* PortalSystem::FindRegion(int32_t id) const {
    const auto it = regions.find(id);
    return it == regions.end() ? nullptr : it->second.get();
}

// Each region tried updates its own currentHull. The search stops at the first hit, so regions
// after it keep the hull of an earlier search.
PortalRegion* PortalSystem::LocateRegion(const Vector3d& local) {
    for (auto& [id, region] : regions) {
        if (region->Locate(local)) {
            return region.get();
        }
    }
    return nullptr;
}

bool PortalSystem::NeedsState() const {
    if (!outsideList.empty()) {
        return true;
    }
    if (owner == nullptr) {
        return false;
    }
    // Any one of the three flags is enough. BindRegionStates can change owner, and the answer then
    // follows the new one.
    return (owner->flags & (msf::MSF_EFFECT_BONES | msf::MSF_ANIMATED | msf::MSF_EFFECT_PACKAGE)) !=
           0;
}

}  // namespace engine3d

namespace engine3d {

void PortalSystem::LoadFixup() {
    const MeshLinks* links = owner != nullptr ? owner->links : nullptr;
    for (int32_t i = 0; i < itemCount; ++i) {
        items[size_t(i)].LoadFixup(names, links);
    }
}

bool PortalSystem::LocateItemPosition(StringRef itemName, Vector3d& position,
                                      int32_t angles[3]) const {
    // When no item matches, position and angles are left as the caller had them.
    for (int32_t i = 0; i < itemCount; ++i) {
        const MeshItem& item = items[size_t(i)];
        if (item.name == itemName) {
            position = item.matrix.GetTranslation();
            item.GetAngles(angles);
            return true;
        }
    }
    return false;
}

void PortalSystem::PrefetchItems() {
    for (int32_t i = 0; i < itemCount; ++i) {
        if (items[size_t(i)].meshSystem != nullptr) {
            items[size_t(i)].Prefetch();
        }
    }
}

// The array must hold itemCount states; state i belongs to item i.
void PortalSystem::BindItemStates(MeshState* states, MeshStateOwner* leaf) {
    for (int32_t i = 0; i < itemCount; ++i) {
        items[size_t(i)].BindState(states[i], leaf);
    }
}

// The array must hold GetRegionStateCount() states: the exterior at 0, then the regions in map
// order, so ids 3, 8 and 20 take states 1, 2 and 3. The items filled here are shared by all
// placements and rewritten on every call.
void PortalSystem::BindRegionStates(MeshState* states, MeshStateOwner* leaf) {
    const int32_t leafId = leaf != nullptr ? leaf->GetOwnerId() : 0;
    auto stateId = [leafId](int32_t regionId) {
        // Leaf 5 and region 3 give 5 * 1024 + 3 = 5123, or 0x80001403 with the state bit. A region
        // id above 1023 would run into the leaf's bits.
        return int32_t(region::LocationId(leafId, regionId) | region::kStateLocationBit);
    };
    // The effect package named like the interior: the exterior takes it
    // when it has effects or swaps the base mesh's materials, a region when
    // it swaps the region mesh's.
    const MeshLinks* links = owner != nullptr ? owner->links : nullptr;
    EffectPackageRecord* package = links != nullptr && links->effectPackages != nullptr
                                       ? links->effectPackages->LocatePackage(name)
                                       : nullptr;
    const auto swapsOn = [package](const Mesh* mesh) {
        return package != nullptr && mesh != nullptr && package->AnySwapMatches(*mesh);
    };
    // The exterior: the base mesh stands for it.
    MeshItem& exterior = exteriorItem;
    exterior.name = exterior.meshSystemName = name;
    exterior.stateIndex = 0;
    exterior.number = 0;
    exterior.group = region::OUTSIDE_REGION;
    exterior.kind = region::NO_REGION;
    exterior.flags = MeshItem::kObjectState;
    exterior.meshSystem = nullptr;
    exterior.replacement = baseMesh;
    exterior.SetEffectPackage(
        package != nullptr && (!package->effects.empty() || swapsOn(baseMesh)) ? package : nullptr);
    // An interior with an animation package of its name animates as a
    // whole: the exterior shows the mesh system of that name, which then
    // owns the interior.
    const bool animated = links != nullptr && links->packages != nullptr &&
                          links->packages->LocatePackage(name, false) != nullptr;
    if (animated) {
        exterior.flags |= MeshItem::kAnimated;
        exterior.meshSystem =
            links->factory != nullptr ? links->factory->LocateMeshSystem(name) : nullptr;
        // A failed lookup keeps the present owner. A change lasts beyond this call, so later mesh
        // lookups and NeedsState use the new owner.
        if (exterior.meshSystem != nullptr) {
            owner = exterior.meshSystem;
        }
    }
    if (baseMesh != nullptr) {
        exterior.bounds = baseMesh->bounds;
    }
    states[0].Attach(&exterior, leaf);
    states[0].SetGuid(stateId(region::OUTSIDE_REGION));
    int32_t k = 1;
    for (auto& [id, cell] : regions) {
        MeshItem& item = cell->regionItem;
        item.name = item.meshSystemName = cell->name;
        // The index equals the state's place in the array and must advance together with it.
        item.stateIndex = k;
        item.number = k;
        item.group = id;
        item.kind = region::NO_REGION;
        item.flags = MeshItem::kObjectState;
        item.meshSystem = nullptr;
        item.bounds = cell->bounds;
        item.replacement = cell->mesh;
        item.SetEffectPackage(swapsOn(cell->mesh) ? package : nullptr);
        states[k].Attach(&item, leaf);
        states[k].SetGuid(stateId(id));
        ++k;
    }
}

void PortalSystem::BindPlacedItemStates(MeshState* states, MeshStateOwner* leaf) {
    const int32_t leafId = leaf != nullptr ? leaf->GetOwnerId() : 0;
    for (size_t k = 0; k < placedItems.size(); ++k) {
        MeshItem& item = *placedItems[k];
        // A queued item shows only in the placement whose leaf id equals its number: number 12 is
        // shown for leaf 12 and hidden for leaf 13. Other items keep the hidden flag their state
        // already has.
        if ((item.flags & MeshItem::kQueued) != 0) {
            if (item.number == leafId) {
                states[k].ClearFlags(MeshState::kHidden);
            } else {
                states[k].SetFlags(MeshState::kHidden);
            }
        }
        states[k].SetGuid(1);
        states[k].Attach(&item, leaf);
    }
}

// Destroys the placed items, so pointers to them end here. The extras are cleared in every tree
// that exists, since a placed item can be filed in a region's tree or the outside one as well as
// in the all-items tree.
void PortalSystem::ClearPlacedItems() {
    placedItems.clear();
    for (MeshItemAABV* tree : {allItemsTree.get(), outsideTree.get()}) {
        if (tree != nullptr) {
            tree->ClearExtra();
        }
    }
    for (auto& [id, cell] : regions) {
        if (cell->itemTree != nullptr) {
            cell->itemTree->ClearExtra();
        }
    }
}

}  // namespace engine3d
