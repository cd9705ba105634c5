#pragma once
#include "knclient/ui/overlay/UIOverlayObject.h"

// A grouping node with named sublayers; never highlighted.
class UIOverlayLayer : public UIOverlayObject {
public:
    static const char kClassId[];

    explicit UIOverlayLayer(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayObject(parent, enabled) {}

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayObject::IsA(id);
    }
    bool IsHighlighted() const override { return false; }

    // The sublayer of the name, made (enabled, as the topmost child) when
    // there is none.
    virtual UIOverlayLayer* GetOrCreateSublayer(StringRef name, bool ownsChildren);
    // The first child layer of the name; null when none.
    virtual UIOverlayLayer* FindSublayer(StringRef name) const;
    virtual void SetSublayerVisible(StringRef name, bool visible);
};
