/*
 * Loads the collision primitives of a mesh from a .crp chunk file or from a combined mesh, and
 * reports them to a callback, placed by matrices. Both sources go through ReadPrimitives and
 * ReadShape; Read can also copy what it parsed into a combined mesh, so WriteShape has to mirror
 * ReadShape field by field. One list owns the primitives in file order, and a name index points
 * into it. A load that finds no matching data still yields an object, with no primitives in it.
 */
#include "game_engine/CollisionRepresentation.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "core/diagnostics/Log.h"
#include "core/files/ChunkFile.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {

namespace {

// The fewest bytes a primitive takes in the chunk: a one-letter name line
// with its end, the kind and the bounds.
constexpr size_t kMinPrimitiveBytes = 2 + 4 + 24;
// Three corners of three 4-byte values make 36 bytes; the other 12 are the triangle's record,
// stored after all the corners.
constexpr size_t kCollisionTriangleBytes = 36 + 12;

// Triangle meshes report with the "stairs" material, looked up once.
Material* StairsMaterial() {
    static Material* stairs = nullptr;
    static bool looked = false;
    // The flag is set only once a factory exists, so a call made before that returns null and a
    // later one tries again. After that the result is kept, even a null one.
    if (!looked) {
        if (MaterialFactory* factory = MaterialFactory::Instance()) {
            stairs = factory->LocateMaterial("stairs");
            looked = true;
        }
    }
    return stairs;
}

// Reading the components one by one fixes the stored form at 12 bytes, whatever the layout of
// Vector3d.
void ReadVector(ByteReader& in, Vector3d& v) {
    in.Read(&v.x, 4);
    in.Read(&v.y, 4);
    in.Read(&v.z, 4);
}

void ReadCollisionBox(ByteReader& in, BoundingBox& box) {
    in.Read(box.min, sizeof(box.min));
    in.Read(box.max, sizeof(box.max));
}

// Reads the kind's data after the bounds; false when a count cannot fit the
// bytes left (the primitive keeps no shape then).  The same layout serves the
// file's chunk and the combined mesh's copy.
bool ReadShape(ByteReader& in, CollisionPrimitive& p) {
    switch (p.kind) {
        case CollisionPrimitive::kSphere:
            ReadVector(in, p.centre);
            in.Read(&p.radius, 4);
            // The square is derived on load and is not part of the data, so WriteShape leaves it
            // out.
            p.radiusSquared = p.radius * p.radius;
            return true;
        case CollisionPrimitive::kBox:
            ReadVector(in, p.min);
            ReadVector(in, p.max);
            return true;
        case CollisionPrimitive::kCylinder:
            ReadVector(in, p.centre);
            in.Read(&p.height, 4);
            in.Read(&p.radius, 4);
            p.radiusSquared = p.radius * p.radius;
            return true;
        case CollisionPrimitive::kTriangleMesh: {
            uint32_t n = 0;
            in.Read(&n, 4);
            if (n == 0) {
                return true;
            }
            // The count is checked before any array is sized from it. With 100 bytes left, 100 /
            // 48 gives 2, so a count of 3 is refused.
            if (n > in.GetBytesLeft() / kCollisionTriangleBytes) {
                klog::Warning("CollisionRepresentation", "Read",
                              "%u triangles do not fit the \"crep\" data", n);
                return false;
            }
            ReadCollisionBox(in, p.meshBounds);
            p.triangles.resize(n);
            for (CollisionTriangle& t : p.triangles) {
                for (Vector3d& c : t.corner) {
                    ReadVector(in, c);
                }
            }
            // The records stay raw bytes, twelve per triangle, and WriteShape puts them back
            // unchanged.
            p.triangleRecords.resize(size_t(n) * 12);
            in.Read(p.triangleRecords.data(), p.triangleRecords.size());
            // These boxes are computed from the corners rather than read, so that PerformCallbacks
            // can pass over triangles away from its query.
            p.triangleBoxes.resize(n);
            for (uint32_t i = 0; i < n; ++i) {
                BoundingBox& box = p.triangleBoxes[i];
                box.SetEmpty();
                for (const Vector3d& c : p.triangles[i].corner) {
                    box.ExtendByVector(c);
                }
            }
            return true;
        }
        case CollisionPrimitive::kOrientedBox:
            in.Read(p.frame.m, sizeof(p.frame.m));
            ReadVector(in, p.min);
            ReadVector(in, p.max);
            in.Read(p.words, sizeof(p.words));
            return true;
        // An unknown kind takes no bytes after its bounds. The primitive stays in the list, and
        // the callbacks report nothing for it.
        default:
            return true;
    }
}

void WriteVector(UberMesh& out, const Vector3d& v) {
    const float xyz[3] = {v.x, v.y, v.z};
    out.WriteBytes(xyz, sizeof xyz);
}

// The kind's data as ReadShape reads it.
void WriteShape(UberMesh& out, const CollisionPrimitive& p) {
    switch (p.kind) {
        case CollisionPrimitive::kSphere:
            WriteVector(out, p.centre);
            out.WriteBytes(&p.radius, 4);
            break;
        case CollisionPrimitive::kBox:
            WriteVector(out, p.min);
            WriteVector(out, p.max);
            break;
        case CollisionPrimitive::kCylinder:
            WriteVector(out, p.centre);
            out.WriteBytes(&p.height, 4);
            out.WriteBytes(&p.radius, 4);
            break;
        case CollisionPrimitive::kTriangleMesh:
            out.WriteU32(uint32_t(p.triangles.size()));
            // ReadShape stops after a zero count, so bounds written for an empty mesh would be
            // taken for the start of the next primitive.
            if (!p.triangles.empty()) {
                out.WriteBytes(p.meshBounds.min, sizeof p.meshBounds.min);
                out.WriteBytes(p.meshBounds.max, sizeof p.meshBounds.max);
                for (const CollisionTriangle& t : p.triangles) {
                    for (const Vector3d& c : t.corner) {
                        WriteVector(out, c);
                    }
                }
                out.WriteBytes(p.triangleRecords.data(), p.triangleRecords.size());
            }
            break;
        case CollisionPrimitive::kOrientedBox:
            out.WriteBytes(p.frame.m, sizeof p.frame.m);
            WriteVector(out, p.min);
            WriteVector(out, p.max);
            out.WriteBytes(p.words, sizeof p.words);
            break;
        default:
            break;
    }
}

}  // namespace

void CollisionPrimitive::PerformCallbacks(const Matrix& world, const Matrix& instance,
                                          E3D_MeshCallback& callback, uint32_t a, uint32_t b,
                                          const BoundingBox& query) const {
    // Combining the two placements once means each point is transformed a single time, however
    // many triangles follow.
    const Matrix both = instance * world;
    switch (kind) {
        case kSphere:
            callback.OnSphere(both.TransformPoint(centre), radius, a, b);
            break;
        case kBox:
            callback.OnOrientedBox(both, min, max, a, b);
            break;
        case kCylinder:
            callback.OnCylinder(both.TransformPoint(centre), height, radius, a, b);
            break;
        case kTriangleMesh:
            for (size_t i = 0; i < triangles.size(); ++i) {
                // Only mesh triangles are filtered by the query; the other kinds are reported
                // regardless. The boxes hold untransformed corners, so the query has to be given
                // in that same space.
                if (triangleBoxes[i].Overlaps(query)) {
                    const CollisionTriangle& t = triangles[i];
                    callback.OnTriangle(StairsMaterial(), both.TransformPoint(t.corner[0]),
                                        both.TransformPoint(t.corner[1]),
                                        both.TransformPoint(t.corner[2]));
                }
            }
            break;
        case kOrientedBox:
            // The box's own frame is multiplied in ahead of the placement, so min and max go out
            // unchanged, in the box's own axes.
            callback.OnOrientedBox(frame * both, min, max, a, b);
            break;
        default:
            break;
    }
}

void CollisionPrimitive::PerformScaledCallbacks(const Matrix& world, const Vector3d& scale,
                                                E3D_MeshCallback& callback, uint32_t a,
                                                uint32_t b) const {
    switch (kind) {
        case kSphere:
            // A sphere has a single radius, so the larger of the x and z scales applies and y has
            // no effect: scale (2, 5, 3) turns radius 1 into 3.
            callback.OnSphere(world.TransformPoint(centre), radius * std::max(scale.x, scale.z), a,
                              b);
            break;
        case kBox:
            callback.OnOrientedBox(world, {min.x * scale.x, min.y * scale.y, min.z * scale.z},
                                   {max.x * scale.x, max.y * scale.y, max.z * scale.z}, a, b);
            break;
        case kCylinder:
            // Height follows the z scale and radius the x scale: with scale (2, 4, 3), height 10
            // and radius 1 go out as 30 and 2.
            callback.OnCylinder(world.TransformPoint(centre), height * scale.z, radius * scale.x, a,
                                b);
            break;
        case kTriangleMesh:
            // There is no query box to test against here, so every triangle is reported.
            for (const CollisionTriangle& t : triangles) {
                callback.OnTriangle(StairsMaterial(), world.TransformPoint(t.corner[0]),
                                    world.TransformPoint(t.corner[1]),
                                    world.TransformPoint(t.corner[2]));
            }
            break;
        case kOrientedBox:
            callback.OnOrientedBox(frame * world, min, max, a, b);
            break;
        default:
            break;
    }
}

CollisionRepresentation::CollisionRepresentation(StringRef meshName) : name_(meshName) {
    handle_.Install(this, HandleTag::CollisionRepresentation);
}

std::unique_ptr<CollisionRepresentation> CollisionRepresentation::Load(StringRef meshName) {
    auto crp = std::make_unique<CollisionRepresentation>(meshName);
    const std::string fileName = std::string(meshName.c_str()) + ".crp";
    ChunkFile file(fileName.c_str(), true);
    crp->Read(file);
    return crp;
}

void CollisionRepresentation::Read(ChunkedData& file, UberMesh* build) {
    uint8_t major = 0, minor = 0;
    std::string line;
    // The chunk must be version 1.0 and begin with this mesh's name, compared without regard to
    // case, so a file copied under another mesh's name is rejected. The order matters: the name
    // can be read only after FindChunk has located the chunk.
    if (!file.IsChunked() || !file.FindChunk("crep", major, minor) || major != 1 || minor != 0 ||
        !file.ReadString(line) || strcasecmp(line.c_str(), name_.c_str()) != 0) {
        if (build != nullptr) {
            // LoadFromUber reads this zero as "no collision data" and stops there, so an absent
            // representation still takes its one flag in the combined mesh.
            build->WriteU32(0);
        }
        return;
    }
    ReadPrimitives(file.Reader());
    if (build != nullptr) {
        build->WriteU32(1);
        build->WriteString(line);
        // The count comes from the list, not from the file: when ReadPrimitives refuses the file's
        // count, zero is written and nothing follows it.
        build->WriteU32(uint32_t(primitives_.size()));
        for (const auto& p : primitives_) {
            build->WriteString(p->name.c_str());
            build->WriteU32(p->kind);
            build->WriteBytes(p->bounds.min, sizeof p->bounds.min);
            build->WriteBytes(p->bounds.max, sizeof p->bounds.max);
            WriteShape(*build, *p);
        }
    }
}

std::unique_ptr<CollisionRepresentation> CollisionRepresentation::LoadFromUber(StringRef meshName,
                                                                               UberMesh& file) {
    auto crp = std::make_unique<CollisionRepresentation>(meshName);
    uint32_t present = 0;
    std::string line;
    // The mesh name is read only to get past it; unlike Read, this does not compare it with
    // meshName.
    if (!file.ReadU32(present) || present == 0 || !file.ReadString(line)) {
        return crp;
    }
    crp->ReadPrimitives(file.MainReader(), &file);
    return crp;
}

// Reads the count, then name, kind, bounds and shape for each primitive. When names is given, the
// name strings come from its ReadString and the rest from in, so the two have to advance one
// shared position.
void CollisionRepresentation::ReadPrimitives(ByteReader& in, UberMesh* names) {
    uint32_t count = 0;
    in.Read(&count, 4);
    // A primitive takes at least 30 bytes, so with 90 left a count of 4 is refused before memory
    // is reserved for it.
    if (count > in.GetBytesLeft() / kMinPrimitiveBytes) {
        klog::Warning("CollisionRepresentation", "Read",
                      "%s: %u primitives do not fit the \"crep\" data", name_.c_str(), count);
        return;
    }
    primitives_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<CollisionPrimitive>();
        p->number = int32_t(i);
        std::string primitiveName;
        if (names != nullptr) {
            (void)names->ReadString(primitiveName);
        } else {
            in.ReadString(primitiveName);
        }
        p->name = StringRef(primitiveName.c_str());
        in.Read(&p->kind, 4);
        ReadCollisionBox(in, p->bounds);
        if (!ReadShape(in, *p)) {
            // Clearing the kind makes the callbacks pass over this primitive and WriteShape write
            // no shape bytes for it, while its name, number and bounds remain.
            p->kind = CollisionPrimitive::kNone;
        }
        // With a repeated name the index ends up at the later primitive, though both stay in the
        // list. The pointer is taken before the move and stays valid, since moving a unique_ptr
        // does not move its object.
        index_[p->name] = p.get();
        primitives_.push_back(std::move(p));
    }
}

void CollisionRepresentation::PerformCallbacks(const Matrix& world, const Matrix& instance,
                                               E3D_MeshCallback& callback, uint32_t a,
                                               uint32_t owner, const BoundingBox& query) const {
    for (size_t i = 0; i < primitives_.size(); ++i) {
        // The index is packed below the owner: owner 3 and index 5 give 0x305. The two stay apart
        // only while the index is under 256.
        primitives_[i]->PerformCallbacks(world, instance, callback, a, (owner << 8) | uint32_t(i),
                                         query);
    }
}

void CollisionRepresentation::PerformScaledCallbacks(const Matrix& world, const Vector3d& scale,
                                                     E3D_MeshCallback& callback, uint32_t a,
                                                     uint32_t owner) const {
    for (const auto& p : primitives_) {
        // The owner is passed as given here, without the index that PerformCallbacks packs in.
        p->PerformScaledCallbacks(world, scale, callback, a, owner);
    }
}

const CollisionPrimitive* CollisionRepresentation::Find(StringRef name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

void CollisionRepresentation::Release() {
    // The index holds plain pointers to objects the list owns, so it is emptied before they are
    // destroyed.
    index_.clear();
    primitives_.clear();
    handle_.Release();
}

}  // namespace engine3d
