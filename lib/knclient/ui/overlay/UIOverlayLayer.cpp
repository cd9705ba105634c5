/*
 * Finds, makes and shows or hides child layers by name; the other two methods go through
 * FindSublayer, so a name means the same child to both.
 */
#include "knclient/ui/overlay/UIOverlayLayer.h"

const char UIOverlayLayer::kClassId[] = "OHI_UIOverlayLayer";

UIOverlayLayer* UIOverlayLayer::GetOrCreateSublayer(StringRef name, bool ownsChildren) {
    if (UIOverlayLayer* found = FindSublayer(name)) {
        return found;
    }
    auto* layer = new UIOverlayLayer(this, true);  // owned by this layer's tree
    layer->mName = name;
    // Applies to a new layer only; one found by name keeps its flag.
    layer->SetFlag(kOwnsChildren, ownsChildren);
    return layer;
}

UIOverlayLayer* UIOverlayLayer::FindSublayer(StringRef name) const {
    for (UIOverlayObject* c = FindChildByName(name); c != nullptr;
         c = c->FindNextSiblingByName(name)) {
        // A child of this name that is no layer is passed over.
        if (c->IsA(kClassId)) {
            return static_cast<UIOverlayLayer*>(c);
        }
    }
    return nullptr;
}

void UIOverlayLayer::SetSublayerVisible(StringRef name, bool visible) {
    if (UIOverlayLayer* layer = FindSublayer(name)) {
        layer->SetVisible(visible);
    }
}
