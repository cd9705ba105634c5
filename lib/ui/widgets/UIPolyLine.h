#pragma once
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UIPassiveWidget.h"

class UIImageStyle;

// A passive open line through points given as fractions of the widget's
// size, so resizing stretches it; with a thickness, a band of quads along
// each segment, textured with the style's current frame when there is one.
class UIPolyLine : public UIWithProperties<UIPolyLine, UIPassiveWidget> {
public:
    UIPolyLine();
    ~UIPolyLine() override;

    static constexpr int32_t kUITypeId = UITypeId::PolyLine;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIPolyLine>(); }
    static const UIPropertyTable<UIPolyLine>& Properties();
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UIImageStyle* style);
    void SetThickness(float thickness);
    void AddPoint(UIFloatPoint point);
    void ClearPoints();
    size_t GetPointCount() const { return mPoints.size(); }
    // The point as a fraction of the widget's size; (0, 0) past the end.
    UIFloatPoint GetPoint(size_t index) const {
        return index < mPoints.size() ? mPoints[index] : UIFloatPoint();
    }

private:
    void Rebuild(const UICanvas& canvas);

    // Held with a count, so a style dropped elsewhere never leaves the line
    // drawing from freed memory.
    UIRef<UIBaseObject> mStyle;
    float mThickness = 0.0f;
    std::vector<UIFloatPoint> mPoints;
    std::vector<UIFloatPoint> mVertices;
    UIPoint mBuiltLocation;
    UIPoint mBuiltSize;
    bool mDirty = true;
};
