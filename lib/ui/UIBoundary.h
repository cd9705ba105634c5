#pragma once
#include <memory>
#include <vector>

#include "ui/UITypes.h"

class UIWidget;

// A shape that narrows where a widget can be hit.
class UIBoundary {
public:
    virtual ~UIBoundary() = default;
    virtual bool Contains(float x, float y) = 0;
};

// A polygon in widget pixels, closed from the last point to the first;
// tested by even-odd crossings inside its bounding box.
class UIBoundaryPolygon : public UIBoundary {
public:
    // Before the index, or at the end when the index is not below the count.
    void InsertPoint(size_t index, float x, float y);
    void Assign(const UIBoundaryPolygon& other);
    // Fewer than three points restrict nothing.  Points on the left and top
    // edges are inside, on the right and bottom edges outside.
    bool Contains(float x, float y) override;
    const UIFloatPointList& GetPoints() const { return mPoints; }

private:
    UIFloatPointList mPoints;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    bool mBoundsDirty = true;
};

// The boundaries a widget owns: a point hits when one of them contains it,
// never while the widget's width or height is 0.
class UIHitArea {
public:
    explicit UIHitArea(const UIWidget* owner) : mOwner(owner) {}

    void AddBoundary(std::unique_ptr<UIBoundary> boundary);
    bool IsEmpty() const { return mBoundaries.empty(); }
    bool Contains(UIPoint point) const;
    // The first boundary when it is a polygon, else null.
    const UIBoundaryPolygon* GetFirstPolygon() const;

private:
    const UIWidget* mOwner;
    std::vector<std::unique_ptr<UIBoundary>> mBoundaries;
};
