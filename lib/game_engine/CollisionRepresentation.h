#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ByteReader;
class ChunkedData;

namespace engine3d {

class E3D_MeshCallback;
class Material;
class UberMesh;

struct CollisionTriangle {
    Vector3d corner[3];
};

// One simple shape of a mesh system's collision description.
struct CollisionPrimitive {
    enum Kind : uint32_t {
        kSphere = 0,
        kBox = 1,
        kCylinder = 2,
        kTriangleMesh = 3,
        kNone = 4,
        kUnread = 5,
        kOrientedBox = 6
    };

    StringRef name;
    uint32_t kind = kUnread;
    BoundingBox bounds;
    int32_t number = 0;

    // The shape of the kind (only the fields of `kind` mean anything).
    Vector3d centre;
    float radius = 0, radiusSquared = 0, height = 0;
    Vector3d min, max;  // box, oriented box
    Matrix frame;       // oriented box
    uint32_t words[2] = {0, 0};
    BoundingBox meshBounds;
    std::vector<CollisionTriangle> triangles;
    std::vector<uint8_t> triangleRecords;  // 12 bytes each, kept as stored
    std::vector<BoundingBox> triangleBoxes;

    // Reports the shape transformed by instance, then world.
    void PerformCallbacks(const Matrix& world, const Matrix& instance, E3D_MeshCallback& callback,
                          uint32_t a, uint32_t b, const BoundingBox& query) const;
    // Reports the shape by world, its sizes scaled; the query box is not used.
    void PerformScaledCallbacks(const Matrix& world, const Vector3d& scale,
                                E3D_MeshCallback& callback, uint32_t a, uint32_t b) const;
};

// A mesh system's shape for collisions, read from "<mesh>.crp".
class CollisionRepresentation {
public:
    explicit CollisionRepresentation(StringRef meshName);
    ~CollisionRepresentation() { handle_.Release(); }
    CollisionRepresentation(const CollisionRepresentation&) = delete;
    CollisionRepresentation& operator=(const CollisionRepresentation&) = delete;

    // Reads "<mesh>.crp": its "crep" chunk (1.0) must begin with the mesh
    // name in any letter case, else the representation stays empty.
    static std::unique_ptr<CollisionRepresentation> Load(StringRef meshName);
    // Reads the "crep" chunk of an open chunk file; with a build, the
    // representation is also written to the combined mesh (a 0 word when the
    // chunk is missing or names another mesh).
    void Read(ChunkedData& file, UberMesh* build = nullptr);
    // Reads the copy in an open combined-mesh entry (empty for a 0 word).
    static std::unique_ptr<CollisionRepresentation> LoadFromUber(StringRef meshName,
                                                                 UberMesh& file);

    // Each primitive with owner id (owner * 256) | its position.
    void PerformCallbacks(const Matrix& world, const Matrix& instance, E3D_MeshCallback& callback,
                          uint32_t a, uint32_t owner, const BoundingBox& query) const;
    void PerformScaledCallbacks(const Matrix& world, const Vector3d& scale,
                                E3D_MeshCallback& callback, uint32_t a, uint32_t owner) const;
    void Release();

    StringRef GetName() const { return name_; }
    int32_t GetCount() const { return int32_t(primitives_.size()); }
    const CollisionPrimitive* GetPrimitive(int32_t i) const { return primitives_[size_t(i)].get(); }
    const CollisionPrimitive* Find(StringRef name) const;
    EngineHandle& GetHandle() { return handle_; }

private:
    // The count and the primitives; names come from the combined mesh's
    // strings when it is given, else from the reader's text lines.
    void ReadPrimitives(ByteReader& in, UberMesh* names = nullptr);

    StringRef name_;
    std::map<StringRef, CollisionPrimitive*> index_;
    std::vector<std::unique_ptr<CollisionPrimitive>> primitives_;
    EngineHandle handle_;
};

}  // namespace engine3d
