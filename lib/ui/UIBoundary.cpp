/*
 * Decides whether a point hits a widget. A hit area asks its boundaries in turn and stops at the
 * first that contains the point; a polygon compares the point with its bounding box, then counts
 * edge crossings. Inserting a point only marks the box stale, and the next test that needs it
 * works it out.
 */
#include "ui/UIBoundary.h"

#include "ui/UIWidget.h"

void UIBoundaryPolygon::InsertPoint(size_t index, float x, float y) {
    const size_t at = index < mPoints.size() ? index : mPoints.size();
    mPoints.insert(mPoints.begin() + static_cast<ptrdiff_t>(at), UIFloatPoint(x, y));
    mBoundsDirty = true;
}

void UIBoundaryPolygon::Assign(const UIBoundaryPolygon& other) {
    mPoints = other.mPoints;
    mMinX = other.mMinX;
    mMinY = other.mMinY;
    mMaxX = other.mMaxX;
    mMaxY = other.mMaxY;
    // The flag travels with the box, so a copy of a stale box is still recomputed.
    mBoundsDirty = other.mBoundsDirty;
}

bool UIBoundaryPolygon::Contains(float x, float y) {
    if (mPoints.size() < 3) {
        return true;
    }
    if (mBoundsDirty) {
        mMinX = mMinY = 1000000.0f;
        mMaxX = mMaxY = -1000000.0f;
        for (const UIFloatPoint& p : mPoints) {
            mMinX = std::min(mMinX, p.x);
            mMinY = std::min(mMinY, p.y);
            mMaxX = std::max(mMaxX, p.x);
            mMaxY = std::max(mMaxY, p.y);
        }
        mBoundsDirty = false;
    }
    if (x < mMinX || x > mMaxX || y < mMinY || y > mMaxY) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0, j = mPoints.size() - 1; i < mPoints.size(); j = i++) {
        const UIFloatPoint& pi = mPoints[i];
        const UIFloatPoint& pj = mPoints[j];
        // Half-open in y, so an outline passing through the point's row at a vertex counts once
        // there, and a horizontal edge never reaches the division. For a square of 0..10, the
        // point (0, 5) has only the right edge beyond it: one flip, inside.
        if ((pi.y <= y && y < pj.y) || (pj.y <= y && y < pi.y)) {
            const float crossing = (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x;
            if (crossing > x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

void UIHitArea::AddBoundary(std::unique_ptr<UIBoundary> boundary) {
    // Null is dropped here because Contains calls through each entry unchecked.
    if (boundary) {
        mBoundaries.push_back(std::move(boundary));
    }
}

bool UIHitArea::Contains(UIPoint point) const {
    if (mOwner != nullptr && (mOwner->GetSize().x == 0 || mOwner->GetSize().y == 0)) {
        return false;
    }
    for (const auto& boundary : mBoundaries) {
        if (boundary->Contains(static_cast<float>(point.x), static_cast<float>(point.y))) {
            return true;
        }
    }
    return false;
}

const UIBoundaryPolygon* UIHitArea::GetFirstPolygon() const {
    if (mBoundaries.empty()) {
        return nullptr;
    }
    return dynamic_cast<const UIBoundaryPolygon*>(mBoundaries.front().get());
}
