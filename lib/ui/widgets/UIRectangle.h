#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

// A passive outline of the widget's rectangle with a thickness per side;
// sides of at most one pixel are lines, thicker ones bands inside the edge.
class UIRectangle : public UIWithProperties<UIRectangle, UIWidget> {
public:
    enum Side : int32_t { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3, kSideCount = 4 };

    UIRectangle();

    int32_t TypeId() const override { return UITypeId::Rectangle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIRectangle>(); }
    static const UIPropertyTable<UIRectangle>& Properties();
    bool IsInputReady() const override { return false; }
    bool WantsMessage(const UIMessage& message) const override {
        (void)message;
        return false;
    }
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override;

    void SetThickness(float thickness);
    float GetThickness(int32_t side) const { return mThickness[side]; }

private:
    float mThickness[kSideCount] = {1.0f, 1.0f, 1.0f, 1.0f};
};
