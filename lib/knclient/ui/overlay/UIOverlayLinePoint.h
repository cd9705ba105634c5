#pragma once
#include <vector>

#include "game_engine/EngineHandle.h"
#include "knclient/ui/overlay/UIOverlayRenderedObject.h"

// One vertex of a free-hand line on the map.  There is no line object: a
// line is a run of visible line points among one parent's children, taken
// from the last child towards the first (each new point is constructed as
// the first child, so it extends the newest line); a point with mLineStart
// starts a new line.  Each point draws the stroke segment that ends at it,
// with joins and pointed end caps, in screen space.
class UIOverlayLinePoint : public UIOverlayRenderedObject {
public:
    static const char kClassId[];

    explicit UIOverlayLinePoint(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayRenderedObject(parent, enabled) {}
    // The rest of a line it started stays a line.
    ~UIOverlayLinePoint() override;

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayRenderedObject::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
    // Line points work out their colours themselves.
    void ApplyColor(UICanvas& canvas) override { (void)canvas; }
    bool HitTestPoint(const UIOverlayView& view, UIFloatPoint point, float& distance) override;
    bool HitTestRect(const UIOverlayView& view, const float rect[4]) override;
    virtual void CopySettingsFrom(const UIOverlayLinePoint& other);

    // --- navigation among the visible line points of the parent ------------------
    bool IsLineStart() const;
    UIOverlayLinePoint* GetPrevInLine() const;
    UIOverlayLinePoint* GetNextInLine() const;
    UIOverlayLinePoint* GetFirstOfLine();
    UIOverlayLinePoint* GetLastOfLine();
    UIOverlayLinePoint* GetFirstOfNextLine();
    UIOverlayLinePoint* GetNextDistinctInLine() const;
    static UIOverlayLinePoint* GetFirstLinePoint(const UIOverlayObject* parent);
    // A line start hands its flag to the next visible point.
    void PassLineStart();

    // --- pools and editing ----------------------------------------------------------
    static UIOverlayLinePoint* TakeFromPool(UIOverlayObject* pool);
    static void ReleasePoint(UIOverlayLinePoint* point, UIOverlayObject* pool);
    // Maximum below 1 does nothing.  True when a point was released.
    static bool SimplifyLines(UIOverlayObject* parent, int32_t maximumPoints,
                              UIOverlayObject* pool);
    static bool EraseInCircle(UIOverlayObject* parent, UIFloatPoint centre, float radius,
                              UIOverlayObject* pool);

    UIFloatPoint mPosition;
    engine3d::E3DHandle mMaterial;
    float mWorldWidth = 0.0f;
    float mPixelWidth = 5.0f;
    float mMinWidth = 1.0f;
    bool mOutline = false;
    uint32_t mOutlineColor = 0xFFFFFFFFu;
    bool mLineStart = false;

    bool IsDrawable() const { return mDrawable; }
    UIFloatPoint GetScreenPosition() const { return mScreen; }
    float GetHalfWidth() const { return mHalfWidth; }
    float GetStraightness() const { return mStraightness; }
    int32_t GetJoinSide() const { return mSide; }

private:
    struct Edge {
        UIFloatPoint left;
        UIFloatPoint right;
    };
    // The visible line point before (towards the last child) or after.
    UIOverlayLinePoint* EarlierVisible() const;
    UIOverlayLinePoint* LaterVisible() const;
    void PrepareLine(UICanvas& canvas, const UIOverlayView& view);
    void BuildGeometry(const std::vector<UIOverlayLinePoint*>& line);
    void DrawSegment(UICanvas& canvas, const UIOverlayView& view, bool shadow,
                     const UIFloatPoint& offset);
    void DrawQuad(UICanvas& canvas, const UIOverlayView& view, const UIFloatPoint q[4],
                  const uint32_t c[4], bool shadow, const UIFloatPoint& offset) const;
    void DrawThinLine(UICanvas& canvas, UIFloatPoint a, UIFloatPoint b, uint32_t color) const;
    static std::vector<std::vector<UIOverlayLinePoint*>> CollectLines(UIOverlayObject* parent);
    static bool RemoveDuplicates(UIOverlayObject* parent, UIOverlayObject* pool);

    bool mDirty = true;
    bool mDrawable = false;
    bool mEraseMark = false;
    UIFloatPoint mScreen;
    float mHalfWidth = -1.0f;
    uint32_t mFill = 0;
    uint32_t mOutlineFill = 0;
    UIOverlayLinePoint* mPrevDistinct = nullptr;
    UIOverlayLinePoint* mNextDistinct = nullptr;
    UIFloatPoint mDirIn;
    UIFloatPoint mNormalIn;
    UIFloatPoint mDirOut;
    UIFloatPoint mNormalOut;
    UIFloatPoint mJoinOffset;
    int32_t mSide = 0;
    float mStraightness = -1.0f;
    Edge mStart;
    Edge mJoin;
    Edge mEnd;
};
