/*
 * Checks that MeshFaceCache turns a triangle key into a filled MeshFace and reuses its records in
 * a ring. Acquire has the owner read the corners, derives plane and bounds, and reports the record
 * through SetFace. When a record is taken over, its former owner is told to drop the key.
 */
#include "game_engine/mesh/MeshFaceCache.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace engine3d {
namespace {

// A tree of packed triangles (section, section, three vertex indices) over
// a flat grid of vertices; section 9 does not exist.
class GridOwner : public MeshFaceOwner {
public:
    std::map<const uint16_t*, MeshFace*> table;
    // A null face withdraws the key. The table goes by the key's address, so key arrays have to
    // outlive their entries.
    void SetFace(const uint16_t* key, MeshFace* face) override {
        if (face == nullptr) {
            table.erase(key);
        } else {
            table[key] = face;
        }
    }
    bool ReadFace(const uint16_t* key, MeshFace& face) override {
        if (key[0] == 9) {
            return false;
        }
        // Index 11 is the point (1, 1), so the key 0, 1, 11 runs counterclockwise and its normal
        // points along +z.
        auto corner = [](uint16_t i) { return Vector3d{float(i % 10), float(i / 10), 0}; };
        face.a = corner(key[2]), face.b = corner(key[3]), face.c = corner(key[4]);
        return true;
    }
};

TEST(MeshFaceCacheTest, FillsPlaneAndBoundsOfTheTriangle) {
    MeshFaceCache cache;
    GridOwner owner;
    const uint16_t key[5] = {0, 0, 0, 1, 11};
    MeshFace* face = cache.Acquire(owner, key);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(owner.table[key], face);
    EXPECT_FLOAT_EQ(face->normal.z, 1.0f);
    EXPECT_FLOAT_EQ(face->negInverseNz, -1.0f);
    EXPECT_EQ(face->dominantAxis, 2);
    EXPECT_EQ(face->bounds.max[0], 1.0f);
    EXPECT_EQ(face->bounds.max[1], 1.0f);

    const uint16_t missing[5] = {9, 0, 0, 1, 2};
    EXPECT_EQ(cache.Acquire(owner, missing), nullptr);
    EXPECT_EQ(cache.GetNextSlot(), 1);  // the failed slot is taken again
    EXPECT_EQ(owner.table.count(missing), 0u);
}

TEST(MeshFaceCacheTest, TheRingReusesSlotZeroAndTheOldOwnerForgets) {
    MeshFaceCache cache;
    GridOwner first, second;
    // Sized once up front, because growing would move the keys whose addresses are in use.
    std::vector<uint16_t> keys(5 * MeshFaceCache::kRecords);
    for (int32_t i = 0; i < MeshFaceCache::kRecords; ++i) {
        uint16_t* k = &keys[size_t(i) * 5];
        k[2] = 0, k[3] = 1, k[4] = 11;
        ASSERT_NE(cache.Acquire(i == 0 ? first : second, k), nullptr);
    }
    EXPECT_EQ(cache.GetNextSlot(), 0);
    const uint16_t late[5] = {0, 0, 0, 10, 11};
    MeshFace* reused = cache.Acquire(second, late);
    EXPECT_TRUE(first.table.empty());
    EXPECT_EQ(reused->owner, &second);
    EXPECT_EQ(cache.GetNextSlot(), 1);
}

}  // namespace
}  // namespace engine3d
