/*
 * Loads a mesh system's portals, regions, item links and occluders from a chunked file or from the
 * combined file. Load and LoadFromUberMesh drop the old portals and regions, check that data is
 * present, wrap their file as a PortalSource and hand it to Read, so both forms share one reading
 * order. Read takes the records strictly in sequence and steps over those it does not keep.
 * References are resolved once their targets are in: portals point to regions owned here and name
 * items by index.
 */
#include "game_engine/PortalSystem.h"

#include <cctype>
#include <string_view>

#include "core/ChunkedData.h"
#include "game_engine/LODCurveFactory.h"
#include "game_engine/Mesh.h"
#include "game_engine/MeshFileReads.h"
#include "game_engine/MeshSystem.h"
#include "game_engine/PortalStream.h"
#include "game_engine/UberMesh.h"

namespace engine3d {

namespace {

// Bytes an item of the item array takes at least: six words, two empty
// texts, a material count and the matrix.
constexpr size_t kMinItemBytes = 24 + 2 + 4 + 64;

// Walks one item tree's record: the name (chunk form only: the combined
// copy has none, so it is not mirrored), the node count, then the nodes
// depth first, first child before second.  Every node is bounded by the
// count and the bytes left.
void SkipItemTree(PortalSource& in) {
    // Nothing of the tree is kept, but it must be read to its last byte, or the fields after it
    // would be taken from the wrong place.
    std::string text;
    if (in.Chunk() != nullptr) {
        (void)meshread::Text(*in.Chunk(), text);
    }
    // 25 bytes is the smallest node: one flag byte and six floats.
    const uint32_t count = in.Count(25, "MeshItemAABV node");
    if (count == 0) {
        return;
    }
    uint32_t children = 0;
    // The nodes lie one after another, so the number still owed is enough and no stack is needed.
    // With a count of 3 and root flags 0x30, two nodes are owed after the root; two leaves bring
    // that to 0 and end the walk.
    int pending = 1;
    while (pending > 0) {
        --pending;
        uint8_t flags = 0;
        float box[6];
        if (!in.Bytes(&flags, 1) || !in.Floats(box, 6)) {
            return;
        }
        if ((flags & 0x1) != 0) {
            uint16_t n = 0;
            if (!in.Bytes(&n, 2)) {
                return;
            }
            for (uint16_t i = 0; i < n; ++i) {
                uint16_t index = 0;
                if (!in.Bytes(&index, 2)) {
                    return;
                }
            }
        }
        for (uint8_t bit : {uint8_t(0x10), uint8_t(0x20)}) {
            // The cap on children ends the walk even if the flags keep announcing more nodes than
            // the count allows.
            if ((flags & bit) != 0 && children < count) {
                ++children;
                ++pending;
            }
        }
    }
}

// Only the prefix test ignores case: "AU_gate" passes, while "gate_Frame" does not. The length is
// checked before the three characters are looked at.
bool ContainsFrame(std::string_view name) {
    if (name.find("_frame") != std::string_view::npos) {
        return true;
    }
    return name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'u' && name[2] == '_';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

PortalSystem::PortalSystem(MeshSystem* ownerSystem) : owner(ownerSystem) {
    bounds.SetEmpty();
    if (owner != nullptr) {
        name = owner->name;
    }
    handle.Install(this, HandleTag::PortalSystem);
}

// With fromLevels the meshes come from the owner and not from a file: level 0 is the base mesh and
// level k goes to slot k - 1. A level without a mesh leaves its slot's name as it was.
PortalSystem::PortalSystem(MeshSystem& ownerSystem, bool fromLevels) : PortalSystem(&ownerSystem) {
    if (!fromLevels) {
        return;
    }
    baseMesh = ownerSystem.FindMeshForLevel(0);
    for (int k = 1; k <= kLodSlots; ++k) {
        PortalLod& slot = lods[size_t(k - 1)];
        slot.mesh = ownerSystem.FindMeshForLevel(k);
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

// Runs before anything is read, so even a load that returns false leaves the new owner in place
// and no portals or regions. LookupMesh relies on the owner set here.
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
    // A missing chunk and one with too low a major version are treated alike. The 0 written to the
    // echo is the word that LoadFromUberMesh reads as "not present".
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

// The caller must have run Reset. Most read results are ignored, so short input does not stop the
// method and it still returns true.
bool PortalSystem::Read(PortalSource& in, MeshSystem& ownerSystem) {
    (void)ReadBounds(in, bounds);
    baseMesh = LookupMesh(name);
    if (ownerSystem.links != nullptr && ownerSystem.links->curves != nullptr) {
        lodCurve = ownerSystem.links->curves->LocateCurve(name, true);
    }
    std::string text;
    for (PortalLod& slot : lods) {
        // Back to the defaults first, so a second load keeps no mesh or name from the one before.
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
    // The number in the file, which exceeds the size of the map when ids repeat: 4, 4 and 7 give 3
    // here but two regions.
    regionCount = int32_t(regionTotal);
    for (uint32_t i = 0; i < regionTotal; ++i) {
        auto region = std::make_unique<PortalRegion>();
        region->Read(in, &ownerSystem);
        // A later region of the same id takes the earlier one's place.
        regions[region->id] = std::move(region);
    }
    // Resolved only now, because a portal may lead to a region read later, and a repeated id
    // destroys the region it replaces. An id that no region has gives null.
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
        // A failed read still adds an unset name, so the later names keep their positions.
        names.push_back(in.Text(text) ? InternName(text.c_str()) : StringRef());
    }
    ReadItems(in);
    outsideList.assign(in.Count(4, "PortalSystem outside list"), 0);
    for (int32_t& v : outsideList) {
        (void)in.I32(v);
    }
    hasOutsideTree = false;
    // The tree flag is read only after a list that is not empty; the test must match the file
    // form, or the reading position shifts.
    if (!outsideList.empty()) {
        uint32_t flag = 0;
        (void)in.U32(flag);
        if (flag != 0) {
            hasOutsideTree = true;
            SkipItemTree(in);
        }
    }
    occluders.resize(in.Count(52, "PortalSystem occluder"));
    for (OccluderQuad& q : occluders) {
        (void)q.Read(in);
    }
    // Needs the portals, the regions and the items, so it comes after all of them.
    LinkPortalItems();
    return true;
}

void PortalSystem::ReadItems(PortalSource& in) {
    items.clear();
    hasAllItemsTree = false;
    for (auto& [id, region] : regions) {
        region->hasItemTree = false;
    }
    const uint32_t count = in.Count(kMinItemBytes, "PortalSystem item");
    if (count == 0) {
        return;
    }
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        // Spare, state index, number (the group id), flags, group (region
        // A) and kind (region B).
        int32_t words[6] = {0, 0, 0, 0, region::NO_REGION, region::NO_REGION};
        (void)in.Bytes(words, sizeof words);
        // The number, the two regions and the second text are kept. The first text, the materials
        // and the matrix are read just to reach the next item.
        PortalItemLink link;
        link.id = words[2];
        link.regionA = words[4];
        link.regionB = words[5];
        (void)in.Text(text);
        if (in.Text(text)) {
            link.meshSystemName = InternName(text.c_str());
        }
        const uint32_t materials = in.Count(4, "MeshItem material");
        for (uint32_t m = 0; m < materials; ++m) {
            int32_t index = 0;
            (void)in.I32(index);
        }
        float matrix[16];
        (void)in.Floats(matrix, 16);
        items.push_back(link);
    }
    uint32_t flag = 0;
    (void)in.U32(flag);
    if (flag != 0) {
        hasAllItemsTree = true;
        SkipItemTree(in);
    }
    // Reads one id and flag for each region in the map, so the regions must be in before ReadItems
    // runs.
    for (size_t r = 0; r < regions.size(); ++r) {
        int32_t id = 0;
        flag = 0;
        (void)in.I32(id);
        (void)in.U32(flag);
        if (flag != 0) {
            // A tree for an id no region has is read past and dropped.
            if (PortalRegion* region = FindRegion(id)) {
                region->hasItemTree = true;
            }
            SkipItemTree(in);
        }
    }
}

void PortalSystem::LinkPortalItems() {
    for (size_t i = 0; i < items.size(); ++i) {
        const PortalItemLink& item = items[i];
        // An item without a second region joins nothing and is passed over.
        if (item.regionB == region::NO_REGION) {
            continue;
        }
        const std::string_view shown = item.meshSystemName.c_str();
        // A sealed window is a frame whatever the case of its name: names
        // are atoms, which keep the first spelling seen, so "_frame" alone
        // would make the seal depend on load order.
        const bool sealed = EqualsNoCase(shown, "ancient_window_frame");
        const bool frame = sealed || ContainsFrame(shown);
        // A portal belongs to an item when the group ids agree and the two regions match in either
        // order: item regions 3 and 7 fit a portal from 7 to 3. The link is an index into items,
        // so that list must keep its order, and the last matching item wins.
        auto link = [&](Portal& p) {
            const bool same = (p.regionA == item.regionA && p.regionB == item.regionB) ||
                              (p.regionA == item.regionB && p.regionB == item.regionA);
            if (p.groupId != item.id || !same) {
                return;
            }
            if (!frame) {
                p.doorItem = int32_t(i);
                return;
            }
            p.frameItem = int32_t(i);
            // Only a portal whose first side is the outside is sealed. Its second region changes
            // here, so later items are compared with the new value.
            if (sealed && p.regionA == region::OUTSIDE_REGION) {
                p.regionB = region::SEALED_REGION;
            }
        };
        for (Portal& p : outsidePortals) {
            link(p);
        }
        for (auto& [id, region] : regions) {
            if (id == item.regionA || id == item.regionB) {
                for (Portal& p : region->portals) {
                    link(p);
                }
            }
        }
    }
    // If door and frame name the same item, the frame keeps it and the door goes back to -1, which
    // means none.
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

// Returns the first region that accepts the point, so where regions overlap the container's order
// decides. Null means the point lies in none of them.
PortalRegion* PortalSystem::LocateRegion(const Vector3d& local) {
    for (auto& [id, region] : regions) {
        if (region->Locate(local)) {
            return region.get();
        }
    }
    return nullptr;
}

// A filled outside list is enough by itself, even without an owner. Otherwise any one of the three
// owner flags decides.
bool PortalSystem::NeedsState() const {
    if (!outsideList.empty()) {
        return true;
    }
    if (owner == nullptr) {
        return false;
    }
    return (owner->flags & (msf::MSF_EFFECT_BONES | msf::MSF_ANIMATED | msf::MSF_EFFECT_PACKAGE)) !=
           0;
}

}  // namespace engine3d
