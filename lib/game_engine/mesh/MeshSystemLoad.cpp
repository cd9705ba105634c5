#include <strings.h>

#include <cstring>
#include <new>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/files/ChunkFile.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/resources/Addendum.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/resources/Skeleton.h"
#include "platform/os/File.h"

// Loading a mesh system from its ".msh" chunk file and the steps after it.
namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The file's own flag bits; the others are the loader's.
constexpr uint32_t kFileFlags = msf::kFileBits;
// The least one skeleton takes: a one-character name and its bone count.
constexpr size_t kMinSkeletonBytes = 1 + 4;

// "map", "ugd" or "lava" (this case) directly followed by two digits.
bool IsMapName(const char* name) {
    // Anything may follow the two digits: "map01_x" passes, "map1" does not. The tests run left to
    // right and stop at the terminator, so a short name is not read past its end.
    for (const char* prefix : {"map", "ugd", "lava"}) {
        const size_t n = std::strlen(prefix);
        if (std::strncmp(name, prefix, n) == 0 && name[n] >= '0' && name[n] <= '9' &&
            name[n + 1] >= '0' && name[n + 1] <= '9') {
            return true;
        }
    }
    return false;
}

// The sum stays squared, so the limit of 900 means a box diagonal under 30. Sides of 10, 20 and 19
// give 861 and pass; 10, 20 and 20 give exactly 900 and fail.
bool IsSmall(const MeshSystem& system) {
    float diagonal = 0;
    for (int i = 0; i < 3; ++i) {
        const float d = system.bounds.max[i] - system.bounds.min[i];
        diagonal += d * d;
    }
    const char* name = system.name.c_str();
    // Written as a negated comparison so that a NaN from broken bounds also counts as not small.
    if (!(diagonal < 900.0f) || std::strstr(name, "_crp") != nullptr) {
        return false;
    }
    // These prefixes match in any case, unlike those of IsMapName, and need no digits after them.
    for (const char* prefix : {"bridge_", "map", "ugd", "artictree", "deserttree", "earthtree",
                               "swamptree", "volcanictree", "vrtree"}) {
        if (strncasecmp(name, prefix, std::strlen(prefix)) == 0) {
            return false;
        }
    }
    return true;
}

// The format must take exactly one string. Longer messages are cut to 511 characters. The log and
// the abort below are still reached if RaiseError returns.
[[noreturn]] void Fatal(const MeshLinks* links, const char* format, const char* name) {
    char text[512];
    std::snprintf(text, sizeof text, format, name);
    if (links != nullptr && links->files != nullptr) {
        links->files->RaiseError(text, __FILE__, __LINE__);
    }
    // Without file services there is nobody to end the program; a load that
    // can't go on must not go on either.
    klog::Fatal("MeshSystem", "Load", "%s", text);
    std::abort();
}

}  // namespace FILE_LOCAL
}  // namespace

// Returns an object even when the load failed; MSF_OK in its flags tells the two cases apart.
std::unique_ptr<MeshSystem> MeshSystem::Create(StringRef meshName, const MeshLinks* meshLinks,
                                               UberMesh* file, MeshLoadMode mode) {
    auto system = std::make_unique<MeshSystem>(meshName);
    system->Fill(meshLinks, file, mode);
    return system;
}

// Rebuilds the system at the same address, so its holders can keep their pointers to it, but
// pointers to its old meshes, sections or skeletons are dead. The name comes by value, so it
// outlives the old object it may have been taken from.
void MeshSystem::Recreate(MeshSystem& at, StringRef meshName, const MeshLinks* meshLinks,
                          UberMesh* file, MeshLoadMode mode) {
    at.~MeshSystem();
    MeshSystem* system = new (&at) MeshSystem(meshName);
    system->Fill(meshLinks, file, mode);
}

// A failed load leaves the system cleared and without MSF_OK, and skips SetUp.
void MeshSystem::Fill(const MeshLinks* meshLinks, UberMesh* file, MeshLoadMode mode) {
    MeshSystem* system = this;
    const StringRef meshName = name;
    system->links = meshLinks;
    system->combinedFile = file;
    system->loadMode = mode;
    // This bit lasts for built and placeholder systems. Read and LoadFromUber replace it once they
    // have read their own flag word.
    if (FILE_LOCAL::IsMapName(meshName.c_str())) {
        system->flags |= msf::MSF_RECENTRED;
    }
    bool ok = false;
    switch (mode) {
        case MeshLoadMode::File:
            ok = system->Load();
            break;
        case MeshLoadMode::Combined:
            ok = file != nullptr && system->LoadFromUber(*file);
            break;
        case MeshLoadMode::Built:
        case MeshLoadMode::Placeholder:
            ok = true;
            break;
    }
    if (!ok) {
        system->Clear();
        return;
    }
    // Set after loading, because Read assigns the whole flag word and would wipe it.
    system->flags |= msf::MSF_OK;
    if (mode != MeshLoadMode::Combined) {
        system->SetUp();
    }
}

bool MeshSystem::Load() {
    Clear();
    AddendumFactory* addenda = links != nullptr ? links->addenda : nullptr;
    // An alias changes which file is opened, not the system's name; without one the file is named
    // after the system.
    StringRef fileBase = name;
    if (addenda != nullptr) {
        (void)addenda->LookupAlias(name, fileBase);
    }
    const std::string fileName = std::string(fileBase.c_str()) + ".msh";
    if (!platform::os::IsSafeContentName(fileName)) {
        klog::Warning("MeshSystem", "Load", "refused mesh system file name %s", fileName.c_str());
        return false;
    }
    ChunkFile file(fileName.c_str(), true);
    if (!file.IsLoaded()) {
        return false;
    }
    return Read(file, fileName);
}

bool MeshSystem::Read(ChunkedData& file, const std::string& fileName) {
    // Made before the header is checked, so each early return below has to seal it. On success
    // FinishLoad does that, after the sections have been loaded with it.
    allocator = std::make_unique<Allocator>(size_t(file.GetSize()) * 2);
    uint8_t major = 0, minor = 0;
    if (!file.IsChunked() || !file.FindChunk("meshsystem", major, minor)) {
        EngineLogFile::Printf("MeshSystem::Load: Failed to read chunk header for file %s\n",
                              fileName.c_str());
        allocator->Seal();
        return false;
    }
    // Version 2.0 carries section data after the meshes and 1.1 is read without it. Other versions
    // are refused.
    const bool withSections = major == 2 && minor == 0;
    if (!withSections && !(major == 1 && minor == 1)) {
        EngineLogFile::Printf("MeshSystem::Load: MeshSystem: %s is the wrong version!\n",
                              fileName.c_str());
        allocator->Seal();
        return false;
    }
    std::string header;
    if (!meshread::Text(file, header)) {
        EngineLogFile::Printf("MeshSystem::Load: Failed to read header string in meshsystem %s\n",
                              name.c_str());
        allocator->Seal();
        return false;
    }
    // The name in the header replaces the one asked for, and the lookups of addendum, curve,
    // packages and collision file below all go by it.
    name = InternName(header.c_str());
    uint32_t fileFlags = 0;
    meshread::U32(file, fileFlags);
    flags = fileFlags & FILE_LOCAL::kFileFlags;
    // The text as stored decides: the atom keeps the first spelling interned.
    if (FILE_LOCAL::IsMapName(header.c_str())) {
        flags |= msf::MSF_RECENTRED;
    }
    meshread::Box(file, bounds, 0, 0);
    // Moves the box so that its lower x and y corner is at zero, leaving z alone: x from 100 to
    // 180 becomes 0 to 80 with originX 100. The same origin goes to the mesh, section, skeleton
    // and tree readers, which must all work in one frame.
    if ((flags & msf::MSF_RECENTRED) != 0) {
        originX = bounds.min[0];
        originY = bounds.min[1];
        bounds.min[0] -= originX;
        bounds.max[0] -= originX;
        bounds.min[1] -= originY;
        bounds.max[1] -= originY;
    }
    meshread::U32(file, fileMeshCount);
    if (fileMeshCount == 0) {
        EngineLogFile::Printf(
            "MeshSystem::Load: WARNING: Null Mesh System (%s), but we are going to load it "
            "anyway!\n",
            name.c_str());
    }

    // Meshes in file order; one replaced in the map by a later mesh of its
    // name stays alive here until its sections have been read past.
    std::vector<Mesh*> fileOrder;
    std::vector<std::unique_ptr<Mesh>> replaced;
    for (uint32_t i = 0; i < fileMeshCount; ++i) {
        ++meshCount;
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->Load(file, originX, originY)) {
            FILE_LOCAL::Fatal(links, "Failed to load mesh data from file %s", fileName.c_str());
        }
        KeepMesh(std::move(mesh), fileOrder, replaced);
    }
    lastMesh = nullptr;

    // Portals are optional. If they can't be read, pointer and flag go together so that later code
    // doesn't expect them.
    if ((flags & msf::MSF_PORTALS) != 0) {
        portalSystem = std::make_unique<PortalSystem>(this);
        if (!portalSystem->Load(file, *this, nullptr)) {
            portalSystem.reset();
            flags &= ~msf::MSF_PORTALS;
        }
    }
    if ((flags & msf::MSF_CONTOURS) != 0) {
        ReadContours(file);
    }
    if ((flags & msf::MSF_USER_DATA) != 0 && file.FindChunk("USER_DATA", major, minor)) {
        uint32_t size = 0;
        // The size is held against the bytes left before the buffer grows, so a damaged count
        // can't ask for a huge block.
        if (meshread::U32(file, size) && size <= file.Reader().GetBytesLeft()) {
            userData.resize(size);
            if (size > 0 && !file.ReadBytes(userData.data(), size)) {
                userData.clear();
            }
        }
    }
    // Minor version 1 is the one whose skeletons are read with skins. This comes after the meshes
    // because skeletons look up their skin meshes in the map.
    if ((flags & msf::MSF_SKELETONS) != 0 && file.FindChunk("skeletons", major, minor) &&
        major == 2) {
        ReadSkeletons(file, minor == 1);
    }
    if (withSections) {
        const Addendum* addendum = FindAddendumOf(links, name);
        const MeshLinks& use = LinksOrNone(links);
        // Sections are stored mesh after mesh in file order. Walking the map instead would follow
        // its key order and miss replaced meshes, and a mesh would then read the sections of
        // another.
        for (Mesh* mesh : fileOrder) {
            if (!mesh->LoadSections(file, use, *allocator, addendum, originX, originY)) {
                FILE_LOCAL::Fatal(links, "Failed to load mesh section for root object: %s\n",
                                  mesh->name.c_str());
            }
        }
    }
    // The raw pointers go first, since some of them point at the replaced meshes freed on the next
    // line.
    fileOrder.clear();
    replaced.clear();

    if ((flags & msf::MSF_NO_ABB) == 0) {
        // Without the process's face cache there is nothing a tree could
        // report its triangles through, so that counts as no tree too.
        if (links != nullptr && links->faceCache != nullptr) {
            aabb = std::make_unique<MeshSystemAABB>(*this, *links->faceCache);
            if (!aabb->Load(file, nullptr, originX, originY)) {
                aabb.reset();
            }
        }
        if (aabb == nullptr) {
            FILE_LOCAL::Fatal(links, "ERROR: MeshSystem %s missing ABB!|", name.c_str());
        }
    }
    // The file name is checked again because the name now comes from the header and not from the
    // caller.
    if ((flags & msf::MSF_COLLISION) != 0 &&
        platform::os::IsSafeContentName(std::string(name.c_str()) + ".crp")) {
        collision = CollisionRepresentation::Load(name);
    }
    FinishLoad();
    return true;
}

// Last step of both the chunk and the combined load. It needs the meshes in the map and the final
// name, and it seals the allocator at the very end.
void MeshSystem::FinishLoad() {
    // A curve that is already set is kept.
    if (lodCurve == nullptr && links != nullptr && links->curves != nullptr) {
        lodCurve = links->curves->LocateCurve(name, false);
    }
    if (lodCurve != nullptr) {
        lodMeshes.fill(nullptr);
        for (const auto& [meshName, mesh] : meshes) {
            int slot = -1;
            if (mesh->kind == meshkind::kBase) {
                slot = 0;
            } else if (mesh->kind >= meshkind::kFirstLod && mesh->kind <= meshkind::kFirstLod + 7) {
                // The slot is the kind less 1000, so a level-of-detail kind of 1003 goes to slot
                // 3. When several meshes share a kind, the first in map order keeps the slot.
                slot = mesh->kind - 1000;
            }
            if (slot >= 0 && lodMeshes[size_t(slot)] == nullptr) {
                lodMeshes[size_t(slot)] = mesh.get();
            }
        }
    }
    if (links != nullptr && links->packages != nullptr &&
        links->packages->LocatePackage(name, false) != nullptr) {
        flags |= msf::MSF_ANIMATED;
    }
    const EffectPackageRecord* package = links != nullptr && links->effectPackages != nullptr
                                             ? links->effectPackages->LocatePackage(name)
                                             : nullptr;
    if (package != nullptr) {
        flags |= msf::MSF_EFFECT_PACKAGE;
        // The model's own override set: swap packages applied to the model
        // (SetSwapPackage) land in it.
        if (ownOverrides == nullptr) {
            // An existing set is kept, so its contents survive a second pass through here.
            ownOverrides.reset(NewCustomMaterial());
        }
        materialOverrides = ownOverrides.get();
        PrefetchSwapMaterials(*package);
    }
    if (allocator != nullptr) {
        allocator->Seal();
    }
}

// A short or damaged chunk ends the loop but keeps the contours read before it.
void MeshSystem::ReadContours(ChunkedData& file) {
    contours.clear();
    uint8_t major = 0, minor = 0;
    if (!file.FindChunk("contours", major, minor)) {
        return;
    }
    uint32_t count = 0;
    meshread::U32(file, count);
    for (uint32_t c = 0; c < count && !file.Reader().IsExhausted(); ++c) {
        uint32_t points = 0;
        // A point is three floats, 12 bytes: with 120 bytes left a count of 10 is taken and 11 is
        // refused, before the vector is sized.
        if (!meshread::U32(file, points) || points > file.Reader().GetBytesLeft() / 12) {
            break;
        }
        std::vector<Vector3d> contour(points);
        if (points > 0 && !file.ReadBytes(contour.data(), size_t(points) * 12)) {
            break;
        }
        contours.push_back(std::move(contour));
    }
}

void MeshSystem::ReadSkeletons(ChunkedData& file, bool hasSkins) {
    uint32_t count = 0;
    meshread::U32(file, count);
    // The least skeleton takes 5 bytes, so 52 bytes left allow at most 10. A larger count is cut
    // down to that and not refused.
    const size_t fit = file.Reader().GetBytesLeft() / FILE_LOCAL::kMinSkeletonBytes;
    if (count > fit) {
        klog::Warning("MeshSystem", "Load", "%s: %u skeletons do not fit the \"skeletons\" chunk",
                      name.c_str(), count);
        count = uint32_t(fit);
    }
    const SkeletonLinks skeletonLinks = MakeSkeletonLinks();
    for (uint32_t i = 0; i < count; ++i) {
        auto skeleton = std::make_unique<Skeleton>();
        // A skeleton that fails to load is dropped and the loop goes on with the next.
        if (!skeleton->Load(file, hasSkins, nullptr, originX, originY, skeletonLinks)) {
            continue;
        }
        KeepSkeleton(std::move(skeleton));
    }
}

// The lookup captures this system, so the links must not be used after it is gone. It accepts base
// meshes only: a level-of-detail mesh of the right name gives null.
SkeletonLinks MeshSystem::MakeSkeletonLinks() {
    SkeletonLinks skeletonLinks;
    skeletonLinks.meshSystemName = name;
    skeletonLinks.addenda = links != nullptr ? links->addenda : nullptr;
    skeletonLinks.findSkinMesh = [this](StringRef mesh) {
        Mesh* found = FindMesh(mesh);
        return found != nullptr && found->kind == meshkind::kBase ? found : nullptr;
    };
    return skeletonLinks;
}

void MeshSystem::KeepSkeleton(std::unique_ptr<Skeleton> skeleton) {
    if (skeleton->HasEffectBones()) {
        flags |= msf::MSF_EFFECT_BONES;
    }
    const StringRef key = skeleton->name;
    // A later skeleton of the same name replaces the earlier one, which is destroyed at once.
    skeletons[key] = std::move(skeleton);
}

// For two meshes named "a", fileOrder gets both pointers, the map owns the second and replaced
// owns the first. The pointer is noted before the move, which empties the parameter.
void MeshSystem::KeepMesh(std::unique_ptr<Mesh> mesh, std::vector<Mesh*>& fileOrder,
                          std::vector<std::unique_ptr<Mesh>>& replaced) {
    fileOrder.push_back(mesh.get());
    std::unique_ptr<Mesh>& slot = meshes[mesh->name];
    if (slot != nullptr) {
        replaced.push_back(std::move(slot));
    }
    slot = std::move(mesh);
}

void MeshSystem::SetUp() {
    // Coarse versions come from the shadow database's maps.  Loading one runs
    // its own set-up: a cycle of names stops at a few levels.
    static int depth = 0;
    // Depth counts nested loads: in a chain from A to E, A runs at 0 and D at 3, and E at 4 skips
    // the maps and ends the chain.
    if (links != nullptr && links->names != nullptr && links->factory != nullptr && depth < 4) {
        const MeshNameMaps& maps = *links->names;
        // An entry for this very name wins over the all-coarse map, and the extra bit records
        // which map gave the target.
        StringRef target = maps.FindCoarse(name);
        uint32_t bits = msf::MSF_COARSE;
        if (target == StringRef::NullName()) {
            target = maps.FindAllCoarse(name);
            bits = msf::MSF_COARSE | msf::MSF_ALL_COARSE;
        }
        // A name mapped to itself is ignored. The flags are set only if the target is really
        // found.
        if (target != StringRef::NullName() && target != name) {
            ++depth;
            coarse = links->factory->LocateMeshSystem(target);
            --depth;
            if (coarse != nullptr) {
                // The coarse stand-in is culled and traced by these bounds
                // too, so they must enclose it.
                bounds.Merge(coarse->bounds);
                flags |= bits;
            }
        }
        if (maps.FindNoCoarse(name) != StringRef::NullName()) {
            flags |= msf::MSF_NO_COARSE;
        }
    }
    if (FILE_LOCAL::IsSmall(*this)) {
        flags |= msf::MSF_SMALL;
    }
}

void MeshSystem::MakeResident() {
    for (const auto& [meshName, mesh] : meshes) {
        // Slots can be null, hence the test before each section is primed.
        for (MeshSection* section : mesh->sections) {
            if (section != nullptr) {
                section->PrimeGeometry();
            }
        }
    }
}

void MeshSystem::Clear() {
    // The tree goes before the meshes because it keeps a reference to this system and pointers to
    // cached faces.
    aabb.reset();
    collision.reset();
    portalSystem.reset();
    userData.clear();
    skeletons.clear();
    // These are plain pointers into the mesh map and have to be dropped with it.
    lastMesh = nullptr;
    lodMeshes.fill(nullptr);
    meshes.clear();
    // Released after the meshes, whose sections were loaded with it.
    allocator.reset();
    materialOverrides = nullptr;
    ownOverrides.reset();
    // Only the OK bit is dropped; the other flags stay as they were.
    flags &= ~msf::MSF_OK;
    bounds.SetEmpty();
}

}  // namespace engine3d
