#pragma once
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UIPassiveWidget.h"

// A passive ellipse arc inside the widget's rectangle: a line, or with a
// thickness a ring band shaded from an inner colour to the widget colour.
class UIEllipse : public UIWithProperties<UIEllipse, UIPassiveWidget> {
public:
    int32_t TypeId() const override { return UITypeId::Ellipse; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIEllipse>(); }
    static const UIPropertyTable<UIEllipse>& Properties();
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override;
    // The inner edge takes the colour and opacity as well.
    void SetColor(const UIColor& color) override;
    void SetOpacity(float opacity) override;

    const UIColor& GetInnerRadiusColor() const { return mInnerColor; }
    // The inner edge's colour alone (SetColor sets both edges).
    void SetInnerRadiusColor(const UIColor& color) {
        mInnerColor = color;
        mInnerColorSet = true;
    }
    bool IsInnerRadiusColorSet() const { return mInnerColorSet; }
    // The arc's ends as fractions of a turn (the properties "ArcBegin" and
    // "ArcEnd" without their text).
    void SetArc(float begin, float end) {
        mArcBegin = begin;
        mArcEnd = end;
        mDirty = true;
    }
    float GetArcBegin() const { return mArcBegin; }
    float GetArcEnd() const { return mArcEnd; }
    float GetThickness() const { return mThickness; }
    void SetThickness(float thickness) {
        mThickness = thickness;
        mDirty = true;
    }
    // Widget pixels: points of the line, or inner/outer pairs of the band.
    const std::vector<UIFloatPoint>& GetVertices() const { return mVertices; }

private:
    void Rebuild();

    float mArcBegin = 0.0f;
    float mArcEnd = 1.0f;
    float mThickness = 0.0f;
    bool mInnerColorSet = false;
    UIColor mInnerColor{255, 255, 255, 255};
    float mInnerOpacity = 1.0f;
    bool mDirty = true;
    UIPoint mBuiltSize;
    UIPoint mBuiltLocation;
    std::vector<UIFloatPoint> mVertices;
};
