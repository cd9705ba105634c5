/*
 * Keeps the points of a path and, on request, the lengths of the segments between neighbours. Each
 * point stores the segment that leaves it, so n points have n - 1 segments and the last point
 * holds -1. Adding points or changing offsets leaves stored lengths alone; ComputeLengths with all
 * set fills them and sets the flag that makes RemovePoint measure the joined segment again.
 * Distances run between position plus offset, while the point getters hand out the two separately.
 */
#include "knobjects/shared/registry/ObjectPath.h"

#include <cmath>

void ObjectPath::AddPoint(const Vector3d& position) {
    ObjectPathPoint point;
    point.position = position;
    mPoints.push_back(point);
}

void ObjectPath::RemoveLastPoint() {
    if (mPoints.empty()) {
        return;
    }
    mPoints.pop_back();
    // The new last point has no segment after it any more.
    if (!mPoints.empty()) {
        mPoints.back().segmentLength = -1.0f;
        mPoints.back().segmentHorizontalLength = -1.0f;
    }
}

void ObjectPath::RemovePoint(int32_t index) {
    if (!IsValidIndex(index)) {
        return;
    }
    if (index == GetPointCount() - 1) {
        RemoveLastPoint();
        return;
    }
    mPoints.erase(mPoints.begin() + index);
    // Example: removing point 2 of five makes point 1 the neighbour of the old point 3, so segment
    // 1 is measured again. Removing point 0 joins nothing.
    if (mLengthsComputed != 0 && index > 0) {
        ComputeLengths(false, index - 1);
    }
}

void ObjectPath::Clear() {
    mPoints.clear();
    mPoints.shrink_to_fit();
}

bool ObjectPath::GetPoint(int32_t index, Vector3d& outPosition) const {
    if (!IsValidIndex(index)) {
        return false;
    }
    outPosition = mPoints[static_cast<size_t>(index)].position;
    return true;
}

bool ObjectPath::GetPointOffset(int32_t index, Vector3d& outOffset) const {
    if (!IsValidIndex(index)) {
        return false;
    }
    outOffset = mPoints[static_cast<size_t>(index)].offset;
    return true;
}

bool ObjectPath::SetPointOffset(int32_t index, const Vector3d& offset) {
    if (!IsValidIndex(index)) {
        return false;
    }
    mPoints[static_cast<size_t>(index)].offset = offset;
    return true;
}

const ObjectPathPoint* ObjectPath::GetFirstPoint(Vector3d& outPosition) const {
    if (mPoints.empty()) {
        return nullptr;
    }
    outPosition = mPoints.front().position;
    // The pointer leads into the vector, so adding or removing points can leave it dangling.
    return &mPoints.front();
}

const ObjectPathPoint* ObjectPath::GetLastPoint(Vector3d& outPosition) const {
    if (mPoints.empty()) {
        return nullptr;
    }
    outPosition = mPoints.back().position;
    return &mPoints.back();
}

int32_t ObjectPath::GetFirstOffset(Vector3d& outOffset) const {
    if (mPoints.empty()) {
        return -1;
    }
    outOffset = mPoints.front().offset;
    return 0;
}

int32_t ObjectPath::GetLastOffset(Vector3d& outOffset) const {
    if (mPoints.empty()) {
        return -1;
    }
    outOffset = mPoints.back().offset;
    return GetPointCount() - 1;
}

int32_t ObjectPath::FindNearestPoint(const Vector3d& point, float& outSquaredDistance) const {
    int32_t nearest = 0;
    float best = kNoDistance;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        const Vector3d delta = mPoints[i].GetLocation() - point;
        const float squared = delta.Dot(delta);
        // Squared distances 4, 1, 1 give index 2, because <= lets the later point replace an equal
        // one. A NaN distance fails the comparison and is passed over.
        if (squared <= best) {
            best = squared;
            nearest = static_cast<int32_t>(i);
        }
    }
    outSquaredDistance = best;
    return nearest;
}

void ObjectPath::ComputeSegment(int32_t index) {
    // The point after index is read too, so index must be below GetPointCount() - 1, as
    // ComputeLengths ensures.
    ObjectPathPoint& from = mPoints[static_cast<size_t>(index)];
    const Vector3d delta =
        mPoints[static_cast<size_t>(index) + 1].GetLocation() - from.GetLocation();
    float length = delta.Length();
    float horizontal = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (length <= kSegmentFloor) {
        length = kShortestSegment;
    }
    // A vertical segment of height 5 keeps length 5 but gets a horizontal length of 0.01, so
    // neither is stored as zero.
    if (horizontal <= kSegmentFloor) {
        horizontal = kShortestSegment;
    }
    from.segmentLength = length;
    from.segmentHorizontalLength = horizontal;
}

void ObjectPath::ComputeLengths(bool all, int32_t index) {
    const int32_t segments = GetPointCount() - 1;
    if (all) {
        mLengthsComputed = 1;
        float total = 0.0f;
        for (int32_t i = 0; i < segments; ++i) {
            ComputeSegment(i);
            const size_t at = static_cast<size_t>(i);
            // The raw distance is added, not the stored length: two points in one place add 0
            // although their segment is stored as 0.01.
            total += (mPoints[at + 1].GetLocation() - mPoints[at].GetLocation()).Length();
        }
        mTotalLength = total;
        return;
    }
    if (index >= 0 && index < segments) {
        ComputeSegment(index);
    }
}

float ObjectPath::GetSegmentLength(int32_t index) const {
    return IsValidIndex(index) ? mPoints[static_cast<size_t>(index)].segmentLength : -1.0f;
}

float ObjectPath::GetSegmentHorizontalLength(int32_t index) const {
    return IsValidIndex(index) ? mPoints[static_cast<size_t>(index)].segmentHorizontalLength
                               : -1.0f;
}
