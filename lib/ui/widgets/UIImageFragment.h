#pragma once
#include <string>

#include "ui/UIBaseObject.h"
#include "ui/UIPropertyTable.h"

class UICanvas;

// One textured rectangle: an image canvas (found by name through the UI
// manager), the rectangle of it in texture pixels and the offset at which it
// sits in its frame.  Widgets draw their strips from fragments.
class UIImageFragment : public UIWithProperties<UIImageFragment, UIBaseObject> {
public:
    UIImageFragment() = default;

    int32_t TypeId() const override { return UITypeId::ImageFragment; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIImageFragment>(); }
    static const UIPropertyTable<UIImageFragment>& Properties();

    // Draws the part of the placed rectangle inside `rect` (frame
    // coordinates) at the canvas origin, scaled by the canvas's fragment
    // scale.
    virtual void Draw(UICanvas& canvas, const UIRect& rect);
    // The same, the destination further cut to (0, 0, clip size).
    virtual void DrawClipped(UICanvas& canvas, const UIRect& rect, UIPoint clipSize);

    // The source rectangle moved by the offset.
    UIRect GetPlacedRect() const;
    int32_t GetWidth() const { return mSourceRect.right - mSourceRect.left; }
    int32_t GetHeight() const { return mSourceRect.bottom - mSourceRect.top; }
    UICanvas* GetTexture() const;
    void SetTexture(UICanvas* texture);
    const UIRect& GetSourceRect() const { return mSourceRect; }
    void SetSourceRect(const UIRect& rect) {
        mSourceRect = rect;
        mSourceRectSet = true;
    }
    bool IsSourceRectSet() const { return mSourceRectSet; }
    const UIPoint& GetOffset() const { return mOffset; }
    void SetOffset(UIPoint offset) { mOffset = offset; }

protected:
    // The rectangle a frame derives from its children; it stays unset, so
    // later children widen it again.
    void AssignSourceRect(const UIRect& rect) { mSourceRect = rect; }

private:
    void DrawPart(UICanvas& canvas, const UIRect& rect, const UIPoint* clipSize);

    UIRef<UIBaseObject> mTexture;
    UIRect mSourceRect;
    UIPoint mOffset;
    std::string mSourceName;
    bool mSourceRectSet = false;
};
