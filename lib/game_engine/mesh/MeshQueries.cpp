/*
 * Answers questions about loaded meshes: which triangle a ray meets, which triangles lie near a
 * box, and which bones, materials and named points a mesh system has. Ray and box queries are
 * taken into model space through IntoPose, walked through the mesh system's box tree, and then go
 * on to the interior's item tree when the placement has a pose and an owner. A ray hit shortens
 * the request, so that later tests look only for something nearer. Vertices are reached through
 * the section's pool, whose record type depends on the vertex format, and sections without a
 * usable pool are passed over.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/math/ClipBox.h"
#include "core/math/Quaternion.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/resources/LODCurveFactory.h"

// Walks over a mesh system's triangles, ray tests, collision gathering and
// the look-ups other parts of the engine make on meshes and sections.
namespace engine3d {

namespace {

// Calls visit(section, vertices, count) for every section whose pool holds
// deform vertices of either kind.
template <class Sections, class Visit>
void ForEachDeformPool(Sections& sections, Visit visit) {
    // The visitor is called with two different vertex types, so it has to be generic (const auto*)
    // and use only fields that both have. Empty section slots and pools without vertices are left
    // out.
    for (size_t i = 0; i < sections.size(); ++i) {
        MeshSection* section = sections.at_or_null(i);
        if (section == nullptr) {
            continue;
        }
        std::visit(
            [&](auto& pool) {
                using P = std::decay_t<decltype(pool)>;
                if constexpr (std::is_same_v<P, std::unique_ptr<FatDeformVertexPool>> ||
                              std::is_same_v<P, std::unique_ptr<DeformVertexPool>>) {
                    const auto* vertices = pool != nullptr ? pool->GetVertices() : nullptr;
                    if (vertices != nullptr) {
                        visit(section, vertices, int32_t(pool->GetCount()));
                    }
                }
            },
            section->vertexPool);
    }
}

// Built on the first call and shared from then on, so callers can bind a reference to it without
// its lifetime being a concern.
const Matrix& MeshQueryIdentity() {
    static const Matrix identity = [] {
        Matrix m;
        m.SetIdentity();
        return m;
    }();
    return identity;
}

// Detail-level meshes and kind 36 are not walked.
bool IsWalked(int32_t meshKind) {
    return meshKind != meshkind::kSkipped &&
           (meshKind < meshkind::kFirstLod || meshKind > meshkind::kLastLod);
}

// The point in the pose's model space: the translation taken off, then the
// transposed rotation.
Vector3d IntoPose(const Matrix& pose, const Vector3d& p) {
    // The transpose undoes the rotation only while the pose holds no scale or shear. With a
    // translation of (10, 0, 0) and no rotation, the point (12, 0, 0) becomes (2, 0, 0).
    Matrix rotation = pose;
    rotation.SetTranslation({0, 0, 0});
    rotation.Transpose();
    const Vector3d t = pose.GetTranslation();
    return rotation.RotateVector({p.x - t.x, p.y - t.y, p.z - t.z});
}

// One bit for each face the point lies beyond; 0 means inside, and a point on a face counts as
// inside. For a box from 0 to 10 on each axis, (-1, 5, 12) gives 0x1 | 0x20 = 0x21. Two points
// that share a bit lie beyond the same face, so the segment between them can't touch the box.
uint32_t OutCode(const BoundingBox& b, const Vector3d& p) {
    uint32_t code = 0;
    code |= p.x < b.min[0] ? 0x1u : 0u;
    code |= p.x > b.max[0] ? 0x2u : 0u;
    code |= p.y < b.min[1] ? 0x4u : 0u;
    code |= p.y > b.max[1] ? 0x8u : 0u;
    code |= p.z < b.min[2] ? 0x10u : 0u;
    code |= p.z > b.max[2] ? 0x20u : 0u;
    return code;
}

// Möller–Trumbore: the distance along the ray (start + t dir) when it meets
// the triangle strictly inside, in front of the start.
bool IntersectTriangle(const Vector3d& start, const Vector3d& dir, const Vector3d& a,
                       const Vector3d& b, const Vector3d& c, float& t) {
    const Vector3d e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vector3d e2{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vector3d p{dir.y * e2.z - dir.z * e2.y, dir.z * e2.x - dir.x * e2.z,
                     dir.x * e2.y - dir.y * e2.x};
    const float det = e1.x * p.x + e1.y * p.y + e1.z * p.z;
    // A determinant near zero means that the ray runs along the triangle's plane or that the
    // triangle has no area. The sign is ignored, so triangles are hit from both sides.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    const Vector3d s{start.x - a.x, start.y - a.y, start.z - a.z};
    const float u = (s.x * p.x + s.y * p.y + s.z * p.z) * inv;
    // Written as a negated comparison so that a NaN is refused too. A ray through an edge or a
    // corner counts as a miss, since u and v must be above 0 and their sum below 1.
    if (!(u > 0.0f)) {
        return false;
    }
    const Vector3d q{s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x};
    const float v = (dir.x * q.x + dir.y * q.y + dir.z * q.z) * inv;
    if (!(v > 0.0f) || !(u + v < 1.0f)) {
        return false;
    }
    // The result is in lengths of dir, not in units of distance: where dir is end - start, 0.5 is
    // the middle of the segment and 1 its end.
    t = (e2.x * q.x + e2.y * q.y + e2.z * q.z) * inv;
    return t > 0.0f;
}

}  // namespace

// Gives the address of vertex i in whichever pool the section has, and null for no pool, no
// vertices or an index out of range. The type is lost on the way, so the caller has to read the
// record by vertexFormat. The record still belongs to the pool.
const void* MeshSection::GetVertexRecord(int32_t i) {
    return std::visit(
        [&](auto& pool) -> const void* {
            using P = std::decay_t<decltype(pool)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return nullptr;
            } else {
                if (pool == nullptr || i < 0 || i >= pool->GetCount()) {
                    return nullptr;
                }
                auto* vertices = pool->GetVertices();
                return vertices != nullptr ? vertices + i : nullptr;
            }
        },
        vertexPool);
}

// Null for a section without vertices too, as index 0 is then out of range.
const void* MeshSection::GetVertexData() {
    return GetVertexRecord(0);
}

// The section's own block comes first; the index buffer is locked only when there is none. Null
// when the section has neither.
const uint16_t* MeshSection::GetIndices() {
    if (indices != nullptr) {
        return indices;
    }
    return indexBuffer != nullptr ? indexBuffer->LockReadOnly() : nullptr;
}

// On false, the corners before the missing one have already been written to out, so it must not be
// used.
bool MeshSection::GetTriangleCorners(const uint16_t corners[3], Vector3d out[3]) {
    for (int k = 0; k < 3; ++k) {
        if (!GetPosition(corners[k], out[k])) {
            return false;
        }
    }
    return true;
}

void MeshSection::EmitTransformedTriangle(E3D_MeshCallback& visitor, const Matrix* first,
                                          const Matrix* second, const uint16_t corners[3]) {
    // All three records are found before anything is copied, so a triangle with a missing corner
    // is dropped whole.
    const void* records[3];
    for (int k = 0; k < 3; ++k) {
        records[k] = GetVertexRecord(corners[k]);
        if (records[k] == nullptr) {
            return;
        }
    }
    // The positions lead every vertex record; the copies carry the moved ones.
    const int32_t stride = VertexStride(vertexFormat);
    // One buffer of full size, so the pointers into it stay valid while the corners are filled in.
    // It ends with this call, and the visitor must not keep the records it is given.
    std::vector<uint8_t> copies(size_t(stride) * 3);
    for (int k = 0; k < 3; ++k) {
        uint8_t* copy = copies.data() + size_t(stride) * size_t(k);
        std::memcpy(copy, records[k], size_t(stride));
        float p[3];
        std::memcpy(p, copy, sizeof p);
        Vector3d v{p[0], p[1], p[2]};
        // The second matrix applies only after a first one; given alone it is ignored. Only the
        // position moves, and the rest of the record keeps its stored values.
        if (first != nullptr) {
            v = first->TransformPoint(v);
            if (second != nullptr) {
                v = second->TransformPoint(v);
            }
        }
        p[0] = v.x, p[1] = v.y, p[2] = v.z;
        std::memcpy(copy, p, sizeof p);
        records[k] = copy;
    }
    visitor.OnTriangleWeb(vertexFormat, ownerName, material, records[0], records[1], records[2],
                          material != nullptr ? material->tileRate : 0.0f);
}

// Hands over the triangles as stored, in model space, section by section. One with a corner
// outside the pool is skipped, so the visitor gets three valid records each time.
void MeshSystem::PerformCallbacks(E3D_MeshCallback& visitor) {
    std::vector<std::array<uint16_t, 3>> triangles;
    for (const auto& [meshName, mesh] : meshes) {
        for (size_t i = 0; i < mesh->sections.size(); ++i) {
            MeshSection* section = mesh->sections.at_or_null(i);
            if (section == nullptr || !IsWalked(section->meshKind)) {
                continue;
            }
            // The list is shared by all sections to save allocations; without the clear, triangles
            // of the last section would be looked up in this one's vertices.
            triangles.clear();
            section->CollectTriangles(triangles);
            for (const auto& t : triangles) {
                const void* a = section->GetVertexRecord(t[0]);
                const void* b = section->GetVertexRecord(t[1]);
                const void* c = section->GetVertexRecord(t[2]);
                if (a != nullptr && b != nullptr && c != nullptr) {
                    visitor.OnInstance(section->vertexFormat, section->ownerName, section->material,
                                       a, b, c);
                }
            }
        }
    }
}

// The skeleton stays owned by the map; null when there is none of that name.
Skeleton* MeshSystem::FindSkeleton(StringRef skeletonName) const {
    const auto it = skeletons.find(skeletonName);
    return it != skeletons.end() ? it->second.get() : nullptr;
}

// Looks for the point among the bones of all skeletons, and asks the portal system's items only
// when no bone has that name. The loop doesn't stop at a match, so with several the last skeleton
// in map order wins. Position and angles are left alone while no bone matches.
bool MeshSystem::LocatePosition(StringRef pointId, Vector3d& position, int32_t angles[3]) const {
    bool found = false;
    for (const auto& [skeletonName, skeleton] : skeletons) {
        Vector3d at;
        Quaternion rotation;  // identity
        if (skeleton->FindBone(pointId, at, rotation)) {
            position = at;
            QuaternionToEuler(rotation, angles);
            found = true;
        }
    }
    if (!found && portalSystem != nullptr) {
        return portalSystem->LocateItemPosition(pointId, position, angles);
    }
    return found;
}

int32_t MeshSystem::CollectMeshNames(std::vector<StringRef>& out) const {
    for (const auto& [meshName, mesh] : meshes) {
        out.push_back(meshName);
    }
    // The size of the whole list, not the number added: with 2 names already in it and 3 meshes,
    // the result is 5.
    return int32_t(out.size());
}

int32_t MeshSystem::CollectMaterialNames(std::vector<StringRef>& out) const {
    const auto add = [&out](StringRef n) {
        // Names the caller had put in the list count as present too, so one list can be passed
        // through several mesh systems without repeats.
        if (std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
        }
    };
    for (const auto& [meshName, mesh] : meshes) {
        for (size_t i = 0; i < mesh->sections.size(); ++i) {
            const MeshSection* section = mesh->sections.at_or_null(i);
            if (section == nullptr) {
                continue;
            }
            add(section->materialName);
            if (section->material != nullptr && section->material->HasAlternateName()) {
                add(section->material->GetAlternateName());
            }
        }
    }
    return int32_t(out.size());
}

// Asks the factory at most once, and remembers a failed look-up as well as a found curve. The
// first call settles the answer even when there are no links yet, so they must be in place before
// it.
LODCurve* MeshSystem::GetLODCurve() {
    if (!lodCurveLookedUp && lodCurve == nullptr && links != nullptr && links->curves != nullptr) {
        lodCurve = links->curves->LocateCurve(name, false);
    }
    lodCurveLookedUp = true;
    return lodCurve;
}

// Marks each bone that a deform vertex names, together with its ancestors, and returns how many
// were newly marked. Entries already set in used are not counted again. With parents {-1, 0, 1}
// and vertices that name only bone 2, the marks go to 2, 1 and 0 and the result is 3.
int32_t Mesh::MarkUsedBones(uint8_t* used, const int32_t* parents, int32_t boneCount) {
    int32_t marked = 0;
    const auto mark = [&](int32_t bone) {
        if (bone < 0 || bone >= boneCount) {
            return;
        }
        if (used[bone] == 0) {
            used[bone] = 1;
            ++marked;
        }
        int32_t parent = parents[bone];
        // A marked parent is taken to have its ancestors marked already, which holds for marks
        // made here. A caller that sets marks beforehand has to keep to that, or the bones above
        // stay unmarked.
        if (parent < 0 || parent >= boneCount || used[parent] != 0) {
            return;
        }
        // The climb ends at a parent outside the bone range, so each chain of parents has to lead
        // to one, such as the -1 of a root.
        while (parent >= 0 && parent < boneCount) {
            if (used[parent] == 0) {
                used[parent] = 1;
                ++marked;
            }
            parent = parents[parent];
        }
    };
    ForEachDeformPool(sections, [&](MeshSection*, const auto* vertices, int32_t count) {
        for (int32_t v = 0; v < count; ++v) {
            mark(vertices[v].bone0);
            mark(vertices[v].bone1);
        }
    });
    return marked;
}

// Tests the ray against the triangles in their posed position and records the nearest hit in the
// request. Each corner moves with its bone0 alone, while bone1 plays no part. Without bones the
// vertices are taken as stored. The bones must bring the vertices into the space of the request's
// start and end.
bool Mesh::RayPickSkinned(RayTraceRequest& request, const Matrix* bones, int32_t boneCount) {
    const Vector3d start = request.start;
    const Vector3d dir{request.end.x - start.x, request.end.y - start.y, request.end.z - start.z};
    // The squared length of the segment. IntersectTriangle has no upper bound, so this is what
    // refuses hits beyond the end.
    const float limit = dir.x * dir.x + dir.y * dir.y + dir.z * dir.z;
    bool hit = false;
    std::vector<std::array<uint16_t, 3>> triangles;
    ForEachDeformPool(sections, [&](MeshSection* section, const auto* vertices, int32_t count) {
        triangles.clear();
        section->CollectTriangles(triangles);
        for (const auto& t : triangles) {
            Vector3d corners[3];
            bool valid = true;
            for (int k = 0; k < 3 && valid; ++k) {
                // An index past the pool's count leaves out this triangle only; the others are
                // still tested.
                if (t[size_t(k)] >= count) {
                    valid = false;
                    break;
                }
                const auto& v = vertices[t[size_t(k)]];
                const Vector3d p{v.x, v.y, v.z};
                corners[k] =
                    bones != nullptr && v.bone0 < boneCount ? bones[v.bone0].TransformPoint(p) : p;
            }
            float along = 0;
            if (!valid ||
                !IntersectTriangle(start, dir, corners[0], corners[1], corners[2], along)) {
                continue;
            }
            const Vector3d at{start.x + dir.x * along, start.y + dir.y * along,
                              start.z + dir.z * along};
            const float dx = at.x - start.x, dy = at.y - start.y, dz = at.z - start.z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            // From (0, 0, 0) to (10, 0, 0) the limit is 100. A hit at x = 4 gives 16 and is taken,
            // and one at x = 6 then gives 36 and is refused. At equal distance the first stays.
            // The caller must have set bestDistanceSquared, since a nearer hit from an earlier
            // mesh also counts.
            if (!(d2 < limit) || !(d2 < request.bestDistanceSquared)) {
                continue;
            }
            request.bestDistanceSquared = d2;
            request.hitPoint = at;
            // Counts the times the nearest hit was replaced, not the triangles crossed: hits met
            // at 6 and then 4 add two, at 4 and then 6 only one.
            ++request.hitCount;
            request.hitFlags |= 0x1;
            request.section = section;
            request.vertices[0] = corners[0];
            request.vertices[1] = corners[1];
            request.vertices[2] = corners[2];
            request.ownerName = section->ownerName;
            // The first corner's bone stands for the whole triangle, even when the other corners
            // follow different ones.
            request.boneIndex = vertices[t[0]].bone0;
            hit = true;
        }
    });
    return hit;
}

void MeshSystem::RayTest(RayTraceRequest& request, const Matrix* pose, const Matrix* matrix,
                         const MeshStateRef* owners) {
    // Without a box tree, or with either flag set, the interior's items aren't tested either.
    if ((flags & (msf::MSF_NO_ABB | msf::MSF_CULL_RAYTRACING)) != 0 || aabb == nullptr) {
        return;
    }
    Vector3d start = request.start, end = request.end;
    if (matrix != nullptr) {
        start = matrix->TransformPoint(start);
        end = matrix->TransformPoint(end);
    } else if (pose != nullptr) {
        start = IntoPose(*pose, start);
        end = IntoPose(*pose, end);
    }
    // No owner, or a negative id, means there is nothing to filter by, and the mesh is tested.
    // Otherwise the id must differ from the ignored one and pass the filter, if there is one. A
    // refusal covers only this mesh's own triangles; its items are still tested below.
    const bool tested =
        owners == nullptr || owners->id < 0 ||
        (owners->id != request.ignoredStateId &&
         (request.filter == nullptr || request.filter->Accept(owners->id, request.start, request)));
    if (tested && aabb->SegmentQuery(request, start, end, pose, nullptr, owners)) {
        // The segment now ends at the hit, so an item behind it can't be reported. The request
        // holds the end in world space, and the local copy has to follow it in model space.
        request.end = request.hitPoint;
        end = pose != nullptr ? IntoPose(*pose, request.hitPoint) : request.hitPoint;
    }
    RayTestItems(request, start, end, pose, owners);
}

void MeshSystem::RayTestItems(RayTraceRequest& request, const Vector3d& start, const Vector3d& end,
                              const Matrix* pose, const MeshStateRef* owners) {
    // Items have states only in a placement: without its pose and owner
    // there is nothing to test them as.
    if (pose == nullptr || owners == nullptr || portalSystem == nullptr ||
        portalSystem->itemCount <= 0 || portalSystem->allItemsTree == nullptr) {
        return;
    }
    portalSystem->allItemsTree->SegmentQuery(request, start, end, owners->states, pose);
}

// Takes a segment that is already in model space and tests it against the bounds before the tree
// is walked. Unlike RayTest, it doesn't consult the request's filter here and doesn't go on to the
// interior's items.
void MeshSystem::RayTestClipped(RayTraceRequest& request, const Vector3d& start,
                                const Vector3d& end, const Matrix* pose, const Matrix* matrix,
                                const MeshStateRef* owners) {
    if ((flags & (msf::MSF_NO_ABB | msf::MSF_CULL_RAYTRACING)) != 0 || aabb == nullptr) {
        return;
    }
    const uint32_t startCode = OutCode(bounds, start);
    const uint32_t endCode = OutCode(bounds, end);
    // With bounds from 0 to 10, a start at x = -5 and an end at x = -1 share bit 0x1, so the
    // segment is a miss without any clipping.
    if ((startCode & endCode) != 0) {
        return;
    }
    // A start inside the bounds needs no clipping, as the segment surely touches them. From
    // outside, both ends can lie beyond different faces and still pass a corner by, which only the
    // clip can tell. Its points are not used further: the tree gets the whole segment.
    if (startCode != 0) {
        const ClipBox clip = ClipBox::FromCorners({bounds.min[0], bounds.min[1], bounds.min[2]},
                                                  {bounds.max[0], bounds.max[1], bounds.max[2]});
        Vector3d q0, q1;
        if (ClipSegmentToBox(clip, start, end, q0, q1, true) == kClipMissed) {
            return;
        }
    }
    // The segment is already in model space; the pose (else the matrix)
    // takes the hit back out.
    const Matrix* toWorld = pose != nullptr ? pose : matrix;
    if (aabb->SegmentQuery(request, start, end, toWorld, nullptr, owners)) {
        request.end = request.hitPoint;
    }
}

// Finds the mesh system whose geometry stands in for this one, following coarse versions for as
// long as the query or MSF_ALL_COARSE asks for them. The flags are read anew at each step, so a
// coarse version with MSF_NO_ABB ends in null and not in a return to the finer one.
MeshSystem* MeshSystem::GatherTarget(uint32_t queryFlags) {
    MeshSystem* at = this;
    for (;;) {
        if ((at->flags & msf::MSF_NO_ABB) != 0) {
            return nullptr;
        }
        const bool coarseWanted = (queryFlags & gatherflag::kCoarse) != 0;
        if (coarseWanted && (at->flags & msf::MSF_NO_COARSE) != 0) {
            return nullptr;
        }
        // Either stay flag keeps the query on the current mesh system, even when a coarse version
        // is wanted and present.
        const bool stay = (queryFlags & (gatherflag::kStayA | gatherflag::kStayB)) != 0;
        // A coarse version that points back up the chain ends the walk.
        if (at->coarse != nullptr && at->coarse != at && at->coarse != this && !stay &&
            (coarseWanted || (at->flags & msf::MSF_ALL_COARSE) != 0)) {
            at = at->coarse;
            continue;
        }
        return at;
    }
}

void MeshSystem::Gather(CollisionQuery& query, const BoundingBox& localBox) {
    E3D_MeshCallback* results = query.results;
    // The callback carries its own budget: once its calls reach walkLimit, further mesh systems
    // are passed over.
    if (results == nullptr || results->calls >= results->walkLimit || aabb == nullptr) {
        return;
    }
    MeshSystem* target = GatherTarget(query.flags);
    if (target == nullptr) {
        return;
    }
    // A collision representation replaces the triangles, so neither the box tree nor the
    // interior's items are visited after it. It works from the world matrix and the query's own
    // box, not from localBox.
    if ((target->flags & msf::MSF_COLLISION) != 0 &&
        (query.flags & gatherflag::kRepresentation) != 0 && target->collision != nullptr) {
        const Matrix& world = query.pose != nullptr ? *query.pose : MeshQueryIdentity();
        // Without an owner the id passed on is 0.
        const uint32_t owner = query.owners != nullptr ? uint32_t(query.owners->id) : 0;
        target->collision->PerformCallbacks(world, MeshQueryIdentity(), *results, 0, owner,
                                            query.box);
        return;
    }
    if (target->aabb == nullptr) {
        return;
    }
    // The box was made with the placement's pose but is used on the target's tree, so a coarse
    // version has to share the model space of the mesh system it replaces.
    target->aabb->BoxQuery(localBox, *results, query.pose, nullptr, query.flags);
    PortalSystem* interior = target->portalSystem.get();
    // The limit is tested again because the tree's walk may have used it up. Items need both pose
    // and owner, since their states belong to a placement.
    if (results->calls < results->walkLimit && query.pose != nullptr && query.owners != nullptr &&
        interior != nullptr && interior->allItemsTree != nullptr) {
        interior->allItemsTree->BoxQuery(localBox, *results, query.owners->states, query.flags,
                                         query.pose);
    }
}

// Takes the query's box into model space and gathers there. Without a pose the box is used as it
// is.
void MeshSystem::GatherCollision(CollisionQuery& query) {
    BoundingBox local = query.box;
    if (query.pose != nullptr) {
        // The copy has to be emptied first, or the result would also enclose the box at its
        // untransformed place.
        local.SetEmpty();
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner choose min or max for x, y and z: corner 5 (1 + 4) is max x, min
            // y, max z. The new box encloses all eight moved corners, so under a rotation it can
            // be larger than the original: a unit square turned by 45 degrees needs about 1.41 a
            // side. The query can therefore return triangles outside the original box, but doesn't
            // lose any inside it.
            const Vector3d p{
                query.box.min[0] + ((corner & 1) != 0 ? query.box.max[0] - query.box.min[0] : 0),
                query.box.min[1] + ((corner & 2) != 0 ? query.box.max[1] - query.box.min[1] : 0),
                query.box.min[2] + ((corner & 4) != 0 ? query.box.max[2] - query.box.min[2] : 0)};
            local.ExtendByVector(IntoPose(*query.pose, p));
        }
    }
    Gather(query, local);
}

// For callers that already hold the box in model space. The query's own box must still be set,
// because a collision representation is tested against that one.
void MeshSystem::GatherCollisionInBox(CollisionQuery& query, const BoundingBox& localBox) {
    Gather(query, localBox);
}

}  // namespace engine3d
