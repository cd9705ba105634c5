#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/E3D_MeshCallback.h"

// A vertex of a ground-cover model and of a tile's baked vertex list (24
// bytes): position, ARGB colour (-1 white in a model), texture u, v.
struct QuickMeshVertex {
    float x = 0, y = 0, z = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0, v = 0;
};
static_assert(sizeof(QuickMeshVertex) == 24, "the tile vertex buffers hold 24-byte vertices");

// A small ground-cover model read once into memory; every placed instance
// is baked into a tile's vertex list: turned to the ground normal, spun,
// scaled, coloured from the terrain under it and moved to its place.
class QuickMesh final : public engine3d::E3D_MeshCallback {
public:
    enum LightMode : int32_t { kUnlit = 0, kLit = 1, kLitGrey = 2 };

    explicit QuickMesh(StringRef name) : mName(name) {}

    // Takes the corners of the model's unlit and fat triangles (formats 2
    // and 6) in the order delivered.
    void OnInstance(int32_t format, StringRef owner, engine3d::Material* material, const void* a,
                    const void* b, const void* c) override;

    // Appends the instance to `vertices` and widens `bounds` (min x, y, z,
    // max x, y, z). No terrain colour there, or a base, road or lake-bed
    // surface: nothing added, true. No room for the model below maxVertices:
    // false (the tile is full).
    bool AddInstance(const Vector3d& position, const Vector3d& normal, float scaleXY, float scaleZ,
                     std::vector<QuickMeshVertex>& vertices, float bounds[6], size_t maxVertices,
                     int32_t spin, int32_t lightMode) const;

    // The ground-cover tint by channel (the fog colour, at least 96), set each
    // frame by the ground cover; 128 each until then, which leaves colours
    // as they are.
    static void SetTint(int32_t red, int32_t green, int32_t blue);

    StringRef GetName() const { return mName; }
    const std::vector<QuickMeshVertex>& GetVertices() const { return mVertices; }
    const std::vector<Vector3d>& GetNormals() const { return mNormals; }

private:
    StringRef mName;
    std::vector<QuickMeshVertex> mVertices;
    std::vector<Vector3d> mNormals;
};

// The ground-cover models by name, each captured once from its mesh system.
class QuickMeshCache {
public:
    QuickMeshCache() = default;
    ~QuickMeshCache() { Clear(); }
    QuickMeshCache(const QuickMeshCache&) = delete;
    QuickMeshCache& operator=(const QuickMeshCache&) = delete;

    // The model of the name, captured now if new; a mesh that fails to load
    // gives an empty model (kept, so it is not asked for again).
    QuickMesh* Get(StringRef name);
    void Clear() { mMeshes.clear(); }
    size_t GetCount() const { return mMeshes.size(); }

private:
    std::map<StringRef, std::unique_ptr<QuickMesh>> mMeshes;
};
