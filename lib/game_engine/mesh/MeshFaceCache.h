#pragma once
#include <cstdint>
#include <memory>

#include "core/math/BoundingVolume.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class Material;
class MeshFaceOwner;

// A triangle of a mesh system's box tree, unpacked with its plane and box.
struct MeshFace {
    Vector3d a, b, c;
    MeshFaceOwner* owner = nullptr;
    const uint16_t* key = nullptr;  // the packed triangle it was made from
    const void* section = nullptr;
    Material* material = nullptr;
    int32_t dominantAxis = 0;
    Vector3d normal{0, 0, 1};
    float d = 0;
    float negInverseNz = 0;
    BoundingBox bounds;
    int32_t last = -1;
};

// What a box tree gives the face cache: its face table and its triangles.
class MeshFaceOwner {
public:
    // The table entry of the key becomes `face` (null: forgotten).
    virtual void SetFace(const uint16_t* key, MeshFace* face) = 0;
    // Fills the corners, section and material of the packed triangle; false
    // when its section is missing.
    virtual bool ReadFace(const uint16_t* key, MeshFace& face) = 0;

protected:
    ~MeshFaceOwner() = default;
};

// A ring of 20,000 face records shared by every box tree: the oldest is
// reused, and its previous owner forgets it.
class MeshFaceCache {
public:
    static constexpr int32_t kRecords = 20000;

    MeshFace* Acquire(MeshFaceOwner& owner, const uint16_t* key);
    // Forgets every record (a box tree went away).
    void Release();
    int32_t GetNextSlot() const { return next_; }
    bool IsMade() const { return records_ != nullptr; }

private:
    std::unique_ptr<MeshFace[]> records_;
    int32_t next_ = 0;
};

}  // namespace engine3d
