#pragma once
#include <memory>
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UIImageFragment.h"

// One frame of an image style: a fragment that may hold child fragments,
// shown for its share (Duration, at least 1) of the style's play time.
// Without a SourceRect of its own, its rectangle is the union of its
// children's placed rectangles.
class UIImageFrame : public UIWithProperties<UIImageFrame, UIImageFragment> {
public:
    UIImageFrame() = default;
    ~UIImageFrame() override;

    int32_t TypeId() const override { return UITypeId::ImageFrame; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIImageFrame>(); }
    static const UIPropertyTable<UIImageFrame>& Properties();
    // Fragments and frames only.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override;
    // The child at the index, or null.
    virtual UIImageFragment* GetFragment(int32_t index) const;

    using UIImageFragment::Draw;
    using UIImageFragment::DrawClipped;
    // The frame at the canvas origin: each child (or the frame itself) with
    // the frame's placed rectangle.
    void Draw(UICanvas& canvas);
    void DrawClipped(UICanvas& canvas, UIPoint clipSize);

    int32_t GetDuration() const { return mDuration; }
    // Values below 1 become 1.
    void SetDuration(int32_t duration) { mDuration = duration > 0 ? duration : 1; }

private:
    void UniteChildRects();

    // Made on the first child and freed with the last.
    std::unique_ptr<std::vector<UIRef<UIImageFragment>>> mChildren;
    int32_t mDuration = 1;
};
