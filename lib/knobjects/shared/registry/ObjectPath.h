#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"

// One point of an object path.  Its effective location is position + offset;
// the lengths describe the segment to the next point and stay -1 until
// computed.
struct ObjectPathPoint {
    Vector3d position;
    Vector3d offset;
    float segmentLength = -1.0f;
    float segmentHorizontalLength = -1.0f;
    uint32_t value = 0;

    Vector3d GetLocation() const { return position + offset; }
};

// An ordered list of path points with the lengths of the segments between
// consecutive points.  Filled and queried by the world's path data (paths and
// zip lines).
class ObjectPath {
public:
    static constexpr float kNoDistance = 3.4028235e38f;
    // Lengths at or below this floor are stored as kShortestSegment.
    static constexpr float kSegmentFloor = 0.00001f;
    static constexpr float kShortestSegment = 0.01f;

    void AddPoint(const Vector3d& position);
    // Nothing for an empty path.
    void RemoveLastPoint();
    // Nothing for an index outside the list.  When the lengths have been
    // computed, the segment before the removed point is computed again.
    void RemovePoint(int32_t index);
    void Clear();

    int32_t GetPointCount() const { return static_cast<int32_t>(mPoints.size()); }
    bool GetPoint(int32_t index, Vector3d& outPosition) const;
    bool GetPointOffset(int32_t index, Vector3d& outOffset) const;
    bool SetPointOffset(int32_t index, const Vector3d& offset);
    // The first or last point (its position copied out), null for an empty path.
    const ObjectPathPoint* GetFirstPoint(Vector3d& outPosition) const;
    const ObjectPathPoint* GetLastPoint(Vector3d& outPosition) const;
    // Copies the first point's offset and answers 0; -1 for an empty path.
    int32_t GetFirstOffset(Vector3d& outOffset) const;
    // Copies the last point's offset and answers its index; -1 for an empty path.
    int32_t GetLastOffset(Vector3d& outOffset) const;
    // Index of the point whose effective location is nearest to `point`; on
    // equal distances the later point wins.  An empty path answers 0 with
    // kNoDistance.
    int32_t FindNearestPoint(const Vector3d& point, float& outSquaredDistance) const;

    // With `all`, every segment is computed and the total becomes their sum;
    // otherwise only segment `index` is computed and the total is kept.
    void ComputeLengths(bool all, int32_t index);
    float GetSegmentLength(int32_t index) const;
    float GetSegmentHorizontalLength(int32_t index) const;
    float GetTotalLength() const { return mTotalLength; }
    bool AreLengthsComputed() const { return mLengthsComputed != 0; }

    // Kept for the path's users.
    int32_t GetIndex() const { return mIndex; }
    void SetIndex(int32_t index) { mIndex = index; }
    uint32_t GetUserFlag() const { return mUserFlag; }
    void SetUserFlag(uint32_t flag) { mUserFlag = flag; }

private:
    bool IsValidIndex(int32_t index) const {
        return index >= 0 && index < static_cast<int32_t>(mPoints.size());
    }
    void ComputeSegment(int32_t index);

    std::vector<ObjectPathPoint> mPoints;
    int32_t mIndex = -1;
    uint32_t mUserFlag = 0;
    uint32_t mLengthsComputed = 0;
    float mTotalLength = 0.0f;
};
