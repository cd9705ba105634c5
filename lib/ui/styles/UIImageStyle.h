#pragma once
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIStyle.h"

class UICanvas;
class UIImageFrame;

// The toolkit's picture: frames shown one at a time as the UI clock runs,
// each for its share of Playtime; one frame is a still image.  The style
// keeps no playing position, so every holder shows the frame of the tick
// count it passes.
class UIImageStyle : public UIWithProperties<UIImageStyle, UIStyle> {
public:
    UIImageStyle();
    ~UIImageStyle() override;

    int32_t TypeId() const override { return UITypeId::ImageStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIImageStyle>(); }
    static const UIPropertyTable<UIImageStyle>& Properties();
    // Frames only, appended at the end.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    UIBaseObject* GetChild(std::string_view name) const override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override { return static_cast<int32_t>(mFrames.size()); }
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;

    // The frame for the tick count (ticks of 1/60 s); false without frames.
    bool GetFrameAt(uint32_t ticks, UIImageFrame*& out) const;
    // The frame at its natural size with its corner at the offset.
    void Draw(uint32_t ticks, UICanvas& canvas, UIPoint offset) const;
    // The same, cut to the clip size from the offset.
    void DrawSized(uint32_t ticks, UICanvas& canvas, UIPoint offset, UIPoint clipSize) const;
    // The first frame's source size (negative for a mirrored frame); 0, 0
    // without frames.
    UIPoint GetSize() const;
    int32_t GetWidth() const { return GetSize().x; }
    int32_t GetHeight() const { return GetSize().y; }

    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    float GetPlaytime() const { return mPlaytime; }
    void SetPlaytime(float seconds) { mPlaytime = seconds; }

private:
    void DrawFrame(uint32_t ticks, UICanvas& canvas, UIPoint offset, const UIPoint* clipSize) const;
    // The index of a held frame, or -1.
    int32_t IndexOf(const UIBaseObject* child) const;

    bool mLoop = true;
    float mPlaytime = 1.0f;
    std::vector<UIRef<UIImageFrame>> mFrames;
};
