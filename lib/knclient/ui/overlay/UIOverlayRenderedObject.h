#pragma once
#include "knclient/ui/TransientObject.h"
#include "knclient/ui/overlay/UIOverlayObject.h"

// The base of every drawn overlay primitive: an optional lifetime on the
// game clock (when it runs out the object is deleted and so leaves its
// parent) and a drop shadow.
class UIOverlayRenderedObject : public UIOverlayObject, public TransientObject {
public:
    static const char kClassId[];

    explicit UIOverlayRenderedObject(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayObject(parent, enabled) {}
    ~UIOverlayRenderedObject() override;

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayObject::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override = 0;

    using UIOverlayObject::SetColor;
    void SetColor(uint32_t color) { UIOverlayObject::SetColor(color, false); }
    void SetHighlightColor(uint32_t color) { UIOverlayObject::SetColor(color, true); }
    uint32_t GetNormalColor() const { return GetColor(false); }

    bool mDropShadow = false;
    float mShadowOffset[2] = {1.0f, 1.0f};
};
