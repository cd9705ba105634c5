#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/UIRef.h"
#include "ui/UITypes.h"

class UIBaseObject;
class UIImage;
class UIPage;
class UIPolyLine;
class UIText;

// The joystick window's graph: the response curve of the current action's
// axis drawn over the grid, the connector images beside the current slot,
// and a marker that follows the stick.
class JoystickResponseGraph {
public:
    using Curve = std::vector<std::pair<float, float>>;
    static constexpr int32_t kSlots = 4;
    // Curves up to this many pairs are drawn from every pair.
    static constexpr size_t kFullCurvePairs = 40;

    JoystickResponseGraph();
    ~JoystickResponseGraph();
    JoystickResponseGraph(const JoystickResponseGraph&) = delete;
    JoystickResponseGraph& operator=(const JoystickResponseGraph&) = delete;

    void Bind(UIPage* page);
    void Release();

    // Draws the curve, or with none shows "NoDisplayAvailable"; the line is
    // made on the first call.
    void Draw(const Curve* curve);
    // Places the marker at stick position p (-1..1) on the curve (none: the
    // middle of the grid's bottom).
    void MovePositionMarker(float position, const Curve* curve);
    // The connector images of a slot are shown when it is the current one and
    // its drop-down is visible.
    void RefreshConnectors(int32_t currentSlot, const bool slotVisible[kSlots]);

    // The line's points for a curve (u and v 0..1 across and down): every
    // pair of a short curve, else every (n/10 + 1)-th; each segment as its
    // two end points.
    static std::vector<UIFloatPoint> CurvePoints(const Curve& curve);
    // |y| of the curve at x, interpolated between the pairs around it.
    static float ResponseAt(const Curve& curve, float x);

    UIPolyLine* GetLine() const { return mLine.Get(); }

private:
    void MakeLine();

    UIRef<UIPage> mPage;
    UIRef<UIImage> mGrid;
    UIRef<UIPolyLine> mLine;
    UIRef<UIImage> mConnectors[kSlots][2];
    UIRef<UIText> mMarker;
    UIRef<UIText> mNoDisplay;
};
