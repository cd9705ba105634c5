#include "game_engine/CollisionRepresentation.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "core/ChunkFile.h"
#include "core/Log.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/MaterialFactory.h"

namespace engine3d {

namespace {

// The fewest bytes a primitive takes in the chunk: a one-letter name line
// with its end, the kind and the bounds.
constexpr size_t kMinPrimitiveBytes = 2 + 4 + 24;
constexpr size_t kTriangleBytes = 36 + 12;

// Triangle meshes report with the "stairs" material, looked up once.
Material* StairsMaterial() {
    static Material* stairs = nullptr;
    static bool looked = false;
    if (!looked) {
        if (MaterialFactory* factory = MaterialFactory::Instance()) {
            stairs = factory->LocateMaterial("stairs");
            looked = true;
        }
    }
    return stairs;
}

void ReadVector(ChunkedData& file, Vector3d& v) {
    file.ReadBytes(&v.x, 4);
    file.ReadBytes(&v.y, 4);
    file.ReadBytes(&v.z, 4);
}

void ReadBox(ChunkedData& file, BoundingBox& box) {
    file.ReadBytes(box.min, sizeof(box.min));
    file.ReadBytes(box.max, sizeof(box.max));
}

// Reads the kind's data after the bounds; false when a count cannot fit the
// chunk (the primitive keeps no shape then).
bool ReadShape(ChunkedData& file, CollisionPrimitive& p) {
    switch (p.kind) {
        case CollisionPrimitive::kSphere:
            ReadVector(file, p.centre);
            file.ReadBytes(&p.radius, 4);
            p.radiusSquared = p.radius * p.radius;
            return true;
        case CollisionPrimitive::kBox:
            ReadVector(file, p.min);
            ReadVector(file, p.max);
            return true;
        case CollisionPrimitive::kCylinder:
            ReadVector(file, p.centre);
            file.ReadBytes(&p.height, 4);
            file.ReadBytes(&p.radius, 4);
            p.radiusSquared = p.radius * p.radius;
            return true;
        case CollisionPrimitive::kTriangleMesh: {
            uint32_t n = 0;
            file.ReadBytes(&n, 4);
            if (n == 0) {
                return true;
            }
            if (n > file.Reader().GetBytesLeft() / kTriangleBytes) {
                klog::Warning("CollisionRepresentation", "Read",
                              "%u triangles do not fit the \"crep\" chunk", n);
                return false;
            }
            ReadBox(file, p.meshBounds);
            p.triangles.resize(n);
            for (CollisionTriangle& t : p.triangles) {
                for (Vector3d& c : t.corner) {
                    ReadVector(file, c);
                }
            }
            p.triangleRecords.resize(size_t(n) * 12);
            file.ReadBytes(p.triangleRecords.data(), p.triangleRecords.size());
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
            file.ReadBytes(p.frame.m, sizeof(p.frame.m));
            ReadVector(file, p.min);
            ReadVector(file, p.max);
            file.ReadBytes(p.words, sizeof(p.words));
            return true;
        default:
            return true;
    }
}

}  // namespace

void CollisionPrimitive::PerformCallbacks(const Matrix& world, const Matrix& instance,
                                          E3D_MeshCallback& callback, uint32_t a, uint32_t b,
                                          const BoundingBox& query) const {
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
                if (triangleBoxes[i].Overlaps(query)) {
                    const CollisionTriangle& t = triangles[i];
                    callback.OnTriangle(StairsMaterial(), both.TransformPoint(t.corner[0]),
                                        both.TransformPoint(t.corner[1]),
                                        both.TransformPoint(t.corner[2]));
                }
            }
            break;
        case kOrientedBox:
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
            callback.OnSphere(world.TransformPoint(centre), radius * std::max(scale.x, scale.z), a,
                              b);
            break;
        case kBox:
            callback.OnOrientedBox(world, {min.x * scale.x, min.y * scale.y, min.z * scale.z},
                                   {max.x * scale.x, max.y * scale.y, max.z * scale.z}, a, b);
            break;
        case kCylinder:
            callback.OnCylinder(world.TransformPoint(centre), height * scale.z, radius * scale.x, a,
                                b);
            break;
        case kTriangleMesh:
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

void CollisionRepresentation::Read(ChunkedData& file) {
    uint8_t major = 0, minor = 0;
    if (!file.IsChunked() || !file.FindChunk("crep", major, minor) || major != 1 || minor != 0) {
        return;
    }
    std::string line;
    if (!file.ReadString(line) || strcasecmp(line.c_str(), name_.c_str()) != 0) {
        return;
    }
    uint32_t count = 0;
    file.ReadBytes(&count, 4);
    if (count > file.Reader().GetBytesLeft() / kMinPrimitiveBytes) {
        klog::Warning("CollisionRepresentation", "Read",
                      "%s: %u primitives do not fit the \"crep\" chunk", name_.c_str(), count);
        return;
    }
    primitives_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<CollisionPrimitive>();
        p->number = int32_t(i);
        std::string primitiveName;
        file.ReadString(primitiveName);
        p->name = StringRef(primitiveName.c_str());
        file.ReadBytes(&p->kind, 4);
        ReadBox(file, p->bounds);
        if (!ReadShape(file, *p)) {
            p->kind = CollisionPrimitive::kNone;
        }
        index_[p->name] = p.get();
        primitives_.push_back(std::move(p));
    }
}

void CollisionRepresentation::PerformCallbacks(const Matrix& world, const Matrix& instance,
                                               E3D_MeshCallback& callback, uint32_t a,
                                               uint32_t owner, const BoundingBox& query) const {
    for (size_t i = 0; i < primitives_.size(); ++i) {
        primitives_[i]->PerformCallbacks(world, instance, callback, a, (owner << 8) | uint32_t(i),
                                         query);
    }
}

void CollisionRepresentation::PerformScaledCallbacks(const Matrix& world, const Vector3d& scale,
                                                     E3D_MeshCallback& callback, uint32_t a,
                                                     uint32_t owner) const {
    for (const auto& p : primitives_) {
        p->PerformScaledCallbacks(world, scale, callback, a, owner);
    }
}

const CollisionPrimitive* CollisionRepresentation::Find(StringRef name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

void CollisionRepresentation::Release() {
    index_.clear();
    primitives_.clear();
    handle_.Release();
}

}  // namespace engine3d
