/*
 * Fills a mesh system from one entry of a combined mesh file, taking header, mesh records,
 * optional parts, sections, box tree and collision data straight in that order. The parts follow
 * one another without chunk lookups, so a reader that takes too much or too little puts the next
 * one out of step. For that reason most faults clear the system and return false, while portals
 * that can't be read are merely dropped. Keeping meshes and skeletons and the final step are
 * shared with the chunk file load.
 */
#include <string>

#include "core/diagnostics/Log.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/resources/Addendum.h"
#include "game_engine/resources/Skeleton.h"

// Reading a mesh system from the open entry of a combined mesh file. Every
// count of the entry is bounded by the bytes left in its main stream before
// anything is sized by it, and a short entry fails the load.
namespace engine3d {

namespace {

// The least a section takes in the main stream: an empty material name, the
// five words, the box and the index count.
constexpr size_t kMinSectionBytes = 2 + 5 * 4 + 24 + 4;
// An empty skeleton name, the bone count and the skin flag.
constexpr size_t kMinSkeletonBytes = 2 + 4 + 4;

// Two corners of three floats, the lower one first: the 24 bytes counted for the box in
// kMinSectionBytes.
bool ReadUberBox(UberMesh& file, BoundingBox& box) {
    return file.ReadBytes(box.min, 12) && file.ReadBytes(box.max, 12);
}

}  // namespace

bool MeshSystem::LoadFromUber(UberMesh& file) {
    loadMode = MeshLoadMode::Combined;
    combinedFile = &file;
    // Has to come before the allocator is made, since Clear releases it.
    Clear();
    // Twice the bulk bytes still to come, plus 64 so that an entry without bulk data doesn't ask
    // for size zero.
    allocator = std::make_unique<Allocator>(file.GetBulkLeft() * 2 + 64);
    // Clear frees the meshes that fileOrder points to, so the caller must return straight after
    // this.
    auto refuse = [&](const char* what) {
        klog::Error("MeshSystem", "LoadFromUber", "%s: %s in the combined file %s", name.c_str(),
                    what, file.GetName().c_str());
        Clear();
        return false;
    };
    uint32_t fileFlags = 0;
    uint32_t count = 0;
    float origin[2] = {0, 0};
    if (!file.ReadU32(fileFlags) || !ReadUberBox(file, bounds) || !file.ReadBytes(origin, 8) ||
        !file.ReadU32(count)) {
        return refuse("short header");
    }
    constexpr uint32_t kStored = msf::kFileBits | msf::MSF_RECENTRED;
    // Only the stored bits are replaced; the rest of the flag word is kept, unlike in Read. The
    // origin is stored in the entry too and is not worked out from the bounds.
    flags = (flags & ~kStored) | (fileFlags & kStored);
    originX = origin[0];
    originY = origin[1];
    fileMeshCount = count;

    // Meshes in stream order; one replaced in the map by a later mesh of its
    // name stays alive until its sections have been read past.
    std::vector<Mesh*> fileOrder;
    std::vector<std::unique_ptr<Mesh>> replaced;
    // The count sizes nothing here: the loop ends at the first record that fails to load.
    for (uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->LoadFromUber(file)) {
            return refuse("short mesh record");
        }
        ++meshCount;
        KeepMesh(std::move(mesh), fileOrder, replaced);
    }
    lastMesh = nullptr;
    if (!ReadUberParts(file, fileOrder)) {
        return refuse("short optional part");
    }

    const Addendum* addendum = FindAddendumOf(links, name);
    const MeshLinks& use = LinksOrNone(links);
    for (Mesh* mesh : fileOrder) {
        // A section takes at least 50 bytes, so with 500 left a count of 10 passes and 11 is
        // refused. Negative counts go first, as the cast would turn them into huge ones.
        if (mesh->sectionCount < 0 ||
            size_t(mesh->sectionCount) > file.GetMainLeft() / kMinSectionBytes) {
            return refuse("section count beyond the entry");
        }
        mesh->sections = OwningVector<MeshSection>(size_t(mesh->sectionCount));
        for (int32_t i = 0; i < mesh->sectionCount; ++i) {
            auto section = std::make_unique<MeshSection>();
            if (!section->LoadFromUber(file, *mesh, use, *allocator, addendum)) {
                return refuse("bad section");
            }
            section->meshKind = mesh->kind;
            // The section names its own slot, which need not follow stream order. One with an
            // index out of range has been read past by now, so it is dropped and the stream stays
            // in step; its slot remains empty.
            const int32_t at = section->sectionIndex;
            if (at < 0 || at >= mesh->sectionCount) {
                klog::Warning("Mesh", "LoadFromUber", "%s: section index %d outside 0..%d",
                              mesh->name.c_str(), at, mesh->sectionCount - 1);
                continue;
            }
            mesh->sections.reset(size_t(at), std::move(section));
        }
    }
    // Kept until here so that replaced meshes could still take their own sections from the stream.
    fileOrder.clear();
    replaced.clear();

    if ((flags & msf::MSF_NO_ABB) == 0) {
        if (links != nullptr && links->faceCache != nullptr) {
            aabb = std::make_unique<MeshSystemAABB>(*this, *links->faceCache);
            // The tree is given up only if the read failed and left none behind; one that exists
            // after a false return is kept.
            if (!aabb->LoadFlattened(file) && !aabb->HasTree()) {
                aabb.reset();
            }
        }
        // A missing face cache ends here as well. If both reports return, the load fails in the
        // normal way instead of aborting as the chunk file load does.
        if (aabb == nullptr) {
            const std::string text =
                std::string("ERROR: MeshSystem ") + name.c_str() + " missing ABB!|";
            if (links != nullptr && links->files != nullptr) {
                links->files->RaiseError(text.c_str(), __FILE__, __LINE__);
            }
            klog::Fatal("MeshSystem", "LoadFromUber", "%s", text.c_str());
            return refuse("box tree");
        }
    }
    if ((flags & msf::MSF_COLLISION) != 0) {
        collision = CollisionRepresentation::LoadFromUber(name, file);
    }
    FinishLoad();
    return true;
}

// Each part is present only if its flag is set. False means the place in the stream is lost and
// the entry can't be read further.
bool MeshSystem::ReadUberParts(UberMesh& file, std::vector<Mesh*>& fileOrder) {
    (void)fileOrder;
    if ((flags & msf::MSF_PORTALS) != 0) {
        portalSystem = std::make_unique<PortalSystem>(this);
        if (!portalSystem->LoadFromUberMesh(file, *this)) {
            portalSystem.reset();
            flags &= ~msf::MSF_PORTALS;
        }
    }
    if ((flags & msf::MSF_CONTOURS) != 0) {
        uint32_t count = 0;
        if (!file.ReadU32(count)) {
            return false;
        }
        for (uint32_t c = 0; c < count; ++c) {
            uint32_t points = 0;
            // Points are 12 bytes each, and the count is held against the bytes left before the
            // vector is sized by it.
            if (!file.ReadU32(points) || points > file.GetMainLeft() / 12) {
                return false;
            }
            std::vector<Vector3d> contour(points);
            if (points > 0 && !file.ReadBytes(contour.data(), size_t(points) * 12)) {
                return false;
            }
            contours.push_back(std::move(contour));
        }
    }
    if ((flags & msf::MSF_USER_DATA) != 0) {
        uint32_t size = 0;
        if (!file.ReadU32(size) || size > file.GetMainLeft()) {
            return false;
        }
        userData.resize(size);
        if (size > 0 && !file.ReadBytes(userData.data(), size)) {
            return false;
        }
    }
    if ((flags & msf::MSF_SKELETONS) != 0) {
        uint32_t count = 0;
        // Ten bytes is the least a skeleton takes, so 95 bytes left allow 9.
        if (!file.ReadU32(count) || count > file.GetMainLeft() / kMinSkeletonBytes) {
            return false;
        }
        const SkeletonLinks skeletonLinks = MakeSkeletonLinks();
        for (uint32_t i = 0; i < count; ++i) {
            auto skeleton = std::make_unique<Skeleton>();
            // One bad skeleton fails the whole entry, where ReadSkeletons would skip it, because
            // the sections follow directly in the stream.
            if (!skeleton->LoadFromUber(file, skeletonLinks)) {
                return false;
            }
            KeepSkeleton(std::move(skeleton));
        }
    }
    return true;
}

}  // namespace engine3d
