#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/ui/overlay/UIOverlayFlashValue.h"
#include "knclient/ui/overlay/UIOverlayView.h"
#include "ui/UITypes.h"

class UICanvas;

// A class id is the address of one constant string per class ("OHI_" and
// the class name); compared by address, never by text.
using UIOverlayClassId = const char*;

// A node of the 2-D overlay scene drawn over the overhead map and the radar:
// an ordered child list (the first child is the topmost: drawn last, picked
// first), flags, a normal and a highlight colour that may flash and are
// multiplied by modifier colours, drawing into a UICanvas through a view
// that each node may change for its subtree, and picking.
//
// A parent owns its children only while OwnsChildren is set (layers that
// others fill and empty keep them unowned); either way a deleted child
// leaves its parent first, so the links never dangle.  Main thread only.
class UIOverlayObject {
public:
    static const char kClassId[];

    enum Flag : uint8_t {
        kReplaceOpacity = 0x01,
        kReplaceColor = 0x02,
        kVisible = 0x04,
        kEnabled = 0x08,
        kHighlighted = 0x10,
        kOwnsChildren = 0x20,
    };
    enum InsertMode : int32_t { kFront = 0, kBack = 1, kBefore = 2, kAfter = 3 };

    // With a parent the object becomes its topmost child.
    explicit UIOverlayObject(UIOverlayObject* parent = nullptr, bool enabled = true);
    UIOverlayObject(const UIOverlayObject&) = delete;
    UIOverlayObject& operator=(const UIOverlayObject&) = delete;
    virtual ~UIOverlayObject();

    virtual UIOverlayClassId GetClassId() const { return kClassId; }
    virtual bool IsA(UIOverlayClassId id) const { return id == kClassId; }
    // Stops the chosen colour's animation and sets its value.
    virtual void SetColor(uint32_t color, bool highlight);
    // The chosen colour now, times every modifier of its list.
    virtual uint32_t GetColor(bool highlight) const;
    virtual bool WantsDraw() const { return true; }
    virtual void Render(UICanvas& canvas, const UIOverlayView& view) { (void)canvas, (void)view; }
    virtual void RenderAfterChildren(UICanvas& canvas, const UIOverlayView& view) {
        (void)canvas, (void)view;
    }
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return (mFlags & kVisible) != 0; }
    // A change clears Highlighted on the object and its whole subtree.
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetHighlighted(bool highlighted);
    virtual bool IsHighlighted() const { return (mFlags & kHighlighted) != 0; }
    virtual void Pick(const UIOverlayView& view, UIFloatPoint point, bool enabledOnly,
                      bool recursive, UIOverlayClassId classId, UIOverlayObject*& best,
                      float& bestDistance);
    virtual void CollectHits(const UIOverlayView& view, const float rect[4],
                             std::vector<UIOverlayObject*>& hits, bool enabledOnly, bool recursive,
                             UIOverlayClassId classId);
    virtual void ApplyColor(UICanvas& canvas);
    virtual bool HitTestPoint(const UIOverlayView& view, UIFloatPoint point, float& distance) {
        return (void)view, (void)point, (void)distance, false;
    }
    virtual bool HitTestRect(const UIOverlayView& view, const float rect[4]) {
        return (void)view, (void)rect, false;
    }
    virtual void ApplyTransform(UIOverlayView& view) { (void)view; }

    // --- the tree -------------------------------------------------------------------
    // Nothing for null, this object, or a child already here (use the Move
    // operations to reorder).  An anchor that is no child of this object is
    // absent: kBefore then inserts at the back, kAfter at the front.
    UIOverlayObject* InsertChild(UIOverlayObject* child, int32_t mode = kFront,
                                 UIOverlayObject* anchor = nullptr);
    UIOverlayObject* RemoveChild(UIOverlayObject* child);
    void SetParent(UIOverlayObject* parent, int32_t mode = kFront,
                   UIOverlayObject* anchor = nullptr);
    void MoveToFront() { MoveWithinParent(kFront, nullptr); }
    void MoveToBack() { MoveWithinParent(kBack, nullptr); }
    void MoveWithinParent(int32_t mode, UIOverlayObject* anchor);
    void MoveChildrenTo(UIOverlayObject* newParent, int32_t mode = kBack,
                        UIOverlayObject* anchor = nullptr);
    // Deletes every child, owned or not.
    void DestroyChildren();

    UIOverlayObject* GetParent() const { return mParent; }
    UIOverlayObject* GetFirstChild() const { return mFirstChild; }
    UIOverlayObject* GetLastChild() const { return mLastChild; }
    UIOverlayObject* GetNextSibling() const { return mNextSibling; }
    UIOverlayObject* GetPrevSibling() const { return mPrevSibling; }
    uint16_t GetChildCount() const { return mChildCount; }

    UIOverlayObject* FindChildByClass(UIOverlayClassId id) const;
    UIOverlayObject* FindLastChildByClass(UIOverlayClassId id) const;
    UIOverlayObject* FindNextSiblingByClass(UIOverlayClassId id) const;
    UIOverlayObject* FindPreviousSiblingByClass(UIOverlayClassId id) const;
    UIOverlayObject* FindChildByName(StringRef name) const;
    UIOverlayObject* FindNextSiblingByName(StringRef name) const;
    UIOverlayObject* FindChildByKey(uint32_t key) const;
    UIOverlayObject* FindChildByMaskedKey(uint32_t value, uint32_t mask) const;
    UIOverlayObject* FindLastChildByKey(uint32_t key) const;

    bool IsVisibleInTree(bool withAncestors = true) const;
    bool IsEnabledInTree(bool withAncestors = true) const;
    bool IsShownWithParents() const { return IsVisibleInTree(true); }
    void HighlightChildren(bool recursive, UIOverlayClassId id);
    void UnhighlightChildren(bool recursive, UIOverlayClassId id);
    // The highlight colour while highlighted and enabled (with an enabled
    // parent), else the normal colour.
    uint32_t GetEffectiveColor() const;

    // --- colours ---------------------------------------------------------------------
    void SetColorFlash(const UIOverlayFlashColor::Keyframe* keyframes, size_t count, int32_t loops,
                       bool highlight);
    void SetColorFlash(const std::vector<UIOverlayFlashColor::Keyframe>& keyframes, int32_t loops,
                       bool highlight) {
        SetColorFlash(keyframes.data(), keyframes.size(), loops, highlight);
    }
    void StopColorFlash(bool highlight) { ColorOf(highlight).Stop(); }
    // A hard switch between two colours.
    void SetColorBlink(uint32_t colorA, uint32_t holdA, uint32_t colorB, uint32_t holdB,
                       int32_t loops, bool highlight);
    // A fade from base up to peak and back.
    void SetColorPulse(uint32_t peak, uint32_t rise, uint32_t base, uint32_t fall, int32_t loops,
                       bool highlight);
    void CopyColorFrom(const UIOverlayFlashColor& color, bool highlight) {
        ColorOf(highlight).Assign(color);
    }
    UIOverlayFlashColor& GetColorFlash(bool highlight) { return ColorOf(highlight); }
    const UIOverlayFlashColor& GetColorFlash(bool highlight) const {
        return highlight ? mHighlightColor : mColor;
    }
    // An owned copy (value and animation) joins the list.
    void AddColorModifier(const UIOverlayFlashColor* color, bool highlight);
    void ClearColorModifiers(bool highlight);
    size_t GetColorModifierCount(bool highlight) const {
        return (highlight ? mHighlightColorModifiers : mColorModifiers).size();
    }

    // --- views and entry points ---------------------------------------------------
    // Every ApplyTransform from the root down to this object.
    void ComposeTransform(UIOverlayView& view);
    void Draw(UICanvas& canvas, const UIOverlayView& view);
    UIOverlayObject* PickAt(UIFloatPoint point, bool enabledOnly, UIOverlayClassId classId);
    size_t CollectAt(const float rect[4], std::vector<UIOverlayObject*>& hits, bool enabledOnly,
                     UIOverlayClassId classId);
    bool IsPointOver(UIFloatPoint point);
    UIFloatPoint WorldToCanvas(UIFloatPoint world);
    // Through the inverse transform (untransformed when it has none).
    UIFloatPoint CanvasToWorld(UIFloatPoint canvas);
    float GetViewZoom();

    uint8_t GetFlags() const { return mFlags; }
    void SetFlag(uint8_t flag, bool on) {
        mFlags = static_cast<uint8_t>(on ? mFlags | flag : mFlags & ~flag);
    }

    StringRef mName;
    uint32_t mKey = 0;

protected:
    UIOverlayFlashColor& ColorOf(bool highlight) { return highlight ? mHighlightColor : mColor; }

private:
    void Detach();
    void ClearHighlightBelow();

    UIOverlayFlashColor mColor;
    UIOverlayFlashColor mHighlightColor;
    std::vector<std::unique_ptr<UIOverlayFlashColor>> mColorModifiers;
    std::vector<std::unique_ptr<UIOverlayFlashColor>> mHighlightColorModifiers;
    uint8_t mFlags = kVisible | kOwnsChildren;
    uint16_t mChildCount = 0;
    UIOverlayObject* mParent = nullptr;
    UIOverlayObject* mFirstChild = nullptr;
    UIOverlayObject* mLastChild = nullptr;
    UIOverlayObject* mNextSibling = nullptr;
    UIOverlayObject* mPrevSibling = nullptr;
};
