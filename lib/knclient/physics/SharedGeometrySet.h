#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace physkit {
class Geometry;
class Universe;
}  // namespace physkit

// The kit geometries that the models of one share group may share.
class SharedGeometrySet {
public:
    // 109: no group yet.
    static constexpr int32_t kNoGroup = 109;
    enum Kind : int32_t { kSphere = 0, kBox = 1, kCylinder = 2, kOther = 3 };

    // The set destroys its geometries through the universe they came from
    // (null: they are left to the universe's own end).
    explicit SharedGeometrySet(physkit::Universe* universe) : universe_(universe) {}
    ~SharedGeometrySet();
    SharedGeometrySet(const SharedGeometrySet&) = delete;
    SharedGeometrySet& operator=(const SharedGeometrySet&) = delete;

    // Stores the group when it is 0 to 108.
    void SetGroup(int32_t group);
    int32_t GetGroup() const { return group_; }
    // A kind outside 0 to 3 is ignored.
    void Add(physkit::Geometry* geometry, int32_t kind, float p1, float p2, float p3);
    // The first entry of the kind whose parameters each lie within 0.0001.
    physkit::Geometry* Find(int32_t kind, float p1, float p2, float p3) const;
    // Whether the geometry is one of the set's.
    bool Holds(const physkit::Geometry* geometry) const;
    void AddUse() { ++useCount_; }
    void DropUse() { --useCount_; }
    int32_t GetUseCount() const { return useCount_; }
    size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        physkit::Geometry* geometry;
        int32_t kind;
        float p[3];
    };
    physkit::Universe* universe_;
    int32_t group_ = kNoGroup;
    std::vector<Entry> entries_;
    int32_t useCount_ = 0;
};
