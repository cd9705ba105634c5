// Drawing of line points: each line is prepared by its first point, then
// every point draws the segment that ends at it.
#include <algorithm>

#include <cmath>
#include "core/FileLocal.h"

#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "ui/UICanvas.h"

namespace {
namespace FILE_LOCAL {

// Sine and cosine of 45 degrees: puts the middle points of a cap on the circle round the line end,
// and marks the turn above which a join takes two quads.
constexpr float kHalfRoot2 = 0.70710677f;

UIFloatPoint Add(UIFloatPoint a, UIFloatPoint b) {
    return {a.x + b.x, a.y + b.y};
}
UIFloatPoint Sub(UIFloatPoint a, UIFloatPoint b) {
    return {a.x - b.x, a.y - b.y};
}
UIFloatPoint Mul(UIFloatPoint a, float k) {
    return {a.x * k, a.y * k};
}
float Dot(UIFloatPoint a, UIFloatPoint b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(UIFloatPoint a, UIFloatPoint b) {
    return a.x * b.y - a.y * b.x;
}
bool IsZero(UIFloatPoint a) {
    return a.x == 0.0f && a.y == 0.0f;
}
// Turns the direction a quarter and scales it to the half width: (1, 0) with h 5 gives (0, 5). The
// left edge lies at plus this normal, the right edge at minus. A zero direction, from two points
// that fall on the same screen spot, is treated like (1, 0), so the stroke keeps its width.
UIFloatPoint Normal(UIFloatPoint d, float h) {
    return IsZero(d) ? UIFloatPoint{0.0f, h} : UIFloatPoint{-d.y * h, d.x * h};
}

// The crossing of segments a0-a1 and b0-b1 when it lies within both.
bool Intersect(UIFloatPoint a0, UIFloatPoint a1, UIFloatPoint b0, UIFloatPoint b1,
               UIFloatPoint& out) {
    const UIFloatPoint r = Sub(a1, a0);
    const UIFloatPoint s = Sub(b1, b0);
    // Zero for parallel segments and for one without length; the return avoids dividing by it and
    // leaves out untouched. For (0, 0)-(10, 0) and (5, -5)-(5, 5) it is 100, t and u are both 0.5,
    // and the crossing is (5, 0).
    const float denominator = Cross(r, s);
    if (denominator == 0.0f) {
        return false;
    }
    const UIFloatPoint q = Sub(b0, a0);
    const float t = Cross(q, s) / denominator;
    const float u = Cross(q, r) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    out = Add(a0, Mul(r, t));
    return true;
}

// Matches the corner order of the quads built in DrawSegment: rear left, rear right, front right,
// front left. The second coordinate thus runs across the stroke, 0 on the left and 1 on the right.
constexpr UIFloatPoint kStrokeTexture[4] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};

}  // namespace FILE_LOCAL
}  // namespace

void UIOverlayLinePoint::Render(UICanvas& canvas, const UIOverlayView& view) {
    // The first point sets up screen positions, edges and colours for the whole line, so it has to
    // be rendered before the others, which only read them.
    if (GetPrevInLine() == nullptr) {
        PrepareLine(canvas, view);
    }
    if (mDrawable) {
        DrawSegment(canvas, view, false, UIFloatPoint());
    }
}

void UIOverlayLinePoint::PrepareLine(UICanvas& canvas, const UIOverlayView& view) {
    std::vector<UIOverlayLinePoint*> line;
    for (UIOverlayLinePoint* p = this; p != nullptr; p = p->GetNextInLine()) {
        line.push_back(p);
    }
    // Consecutive duplicates draw nothing.
    for (size_t i = 0; i < line.size(); ++i) {
        // The first of a run of equal positions stays drawable: A, A, B leaves A and B. A later
        // return, as in A, B, A, is kept, because only direct neighbours are compared.
        line[i]->mDrawable = i == 0 || !(line[i]->mPosition == line[i - 1]->mPosition);
    }
    std::vector<UIOverlayLinePoint*> distinct;
    for (UIOverlayLinePoint* p : line) {
        if (p->mDrawable) {
            distinct.push_back(p);
        }
    }
    for (size_t i = 0; i < distinct.size(); ++i) {
        UIOverlayLinePoint& p = *distinct[i];
        UIFloatPoint screen = view.WorldToLocal(p.mPosition.x, p.mPosition.y);
        // From here on positions are in canvas pixels with the view's transform already applied.
        view.transform.Apply(screen.x, screen.y);
        // World width follows the zoom and pixel width does not: 2 pixels per unit, 3 units and 5
        // pixels make 11, half width 5.5. The floor of 1 keeps the half width at 0.5 or more, so
        // the tests against 0.5 in DrawSegment pick out strokes one pixel wide.
        const float width =
            std::max({view.pixelsPerUnit * p.mWorldWidth + p.mPixelWidth, p.mMinWidth, 1.0f});
        UIOverlayLinePoint* prev = i > 0 ? distinct[i - 1] : nullptr;
        UIOverlayLinePoint* next = i + 1 < distinct.size() ? distinct[i + 1] : nullptr;
        // The old neighbour pointers are only compared here, not followed, and are replaced before
        // BuildGeometry uses them. One changed point marks the whole line, since its neighbours'
        // joins and the folding depend on it.
        if (!(screen == p.mScreen) || width * 0.5f != p.mHalfWidth || prev != p.mPrevDistinct ||
            next != p.mNextDistinct) {
            p.mScreen = screen;
            p.mHalfWidth = width * 0.5f;
            p.mPrevDistinct = prev;
            p.mNextDistinct = next;
            mDirty = true;
        }
    }
    if (mDirty) {
        BuildGeometry(distinct);
        mDirty = false;
    }
    const uint32_t canvasColor = overlayquads::CanvasArgb(canvas);
    // The first point's shadow settings hold for the whole line. All of the shadow is drawn before
    // any coloured segment, so it can't cover the line's own strokes. The mask keeps just the
    // alpha: 0x80FF0000 becomes 0x80000000.
    if (mDropShadow) {
        const UIFloatPoint offset{mShadowOffset[0], mShadowOffset[1]};
        for (UIOverlayLinePoint* p : distinct) {
            p->mFill = ModulateArgb(canvasColor, p->GetEffectiveColor()) & 0xFF000000u;
            p->mOutlineFill = p->mFill;
        }
        for (UIOverlayLinePoint* p : distinct) {
            p->DrawSegment(canvas, view, true, offset);
        }
    }
    // Has to follow the shadow pass, which used the same fields for its black fills.
    for (UIOverlayLinePoint* p : distinct) {
        p->mFill = ModulateArgb(canvasColor, p->GetEffectiveColor());
        p->mOutlineFill = ModulateArgb(canvasColor, p->mOutlineColor);
    }
}

// Goes from the line's start to its end, as each point takes its incoming direction and the
// previous end edge from the point before. Screen positions, half widths and neighbours must be
// set for the whole line beforehand, because the next point is read too. Every edge is computed
// afresh, so earlier folding doesn't add up.
void UIOverlayLinePoint::BuildGeometry(const std::vector<UIOverlayLinePoint*>& line) {
    for (UIOverlayLinePoint* point : line) {
        UIOverlayLinePoint& p = *point;
        UIOverlayLinePoint* prev = p.mPrevDistinct;
        UIOverlayLinePoint* next = p.mNextDistinct;
        const UIFloatPoint s = p.mScreen;
        const float h = p.mHalfWidth;
        p.mDirIn = prev != nullptr ? prev->mDirOut : UIFloatPoint{0.0f, 1.0f};
        if (next != nullptr) {
            const UIFloatPoint d = FILE_LOCAL::Sub(next->mScreen, s);
            const float length = d.Length();
            p.mDirOut = length > 0.0f ? FILE_LOCAL::Mul(d, 1.0f / length) : UIFloatPoint();
        } else {
            p.mDirOut = {0.0f, 1.0f};
        }
        if (prev == nullptr && next != nullptr) {
            p.mDirIn = p.mDirOut;
        }
        if (prev != nullptr && next == nullptr) {
            p.mDirOut = p.mDirIn;
        }
        p.mNormalIn = FILE_LOCAL::Normal(p.mDirIn, h);
        p.mNormalOut = FILE_LOCAL::Normal(p.mDirOut, h);
        if (p.mNormalIn == p.mNormalOut) {
            p.mJoinOffset = p.mNormalIn;
        } else {
            // The mean of the two normals is stretched back to the half width, so the outer corner
            // lies on the circle round the point: (0, 5) and (-5, 0) average to (-2.5, 2.5), which
            // becomes about (-3.54, 3.54).
            const UIFloatPoint m =
                FILE_LOCAL::Mul(FILE_LOCAL::Add(p.mNormalIn, p.mNormalOut), 0.5f);
            const float length = m.Length();
            // A full reversal has no mean: a quarter turn of the normal.
            p.mJoinOffset = length > 0.0f ? FILE_LOCAL::Mul(m, h / length)
                                          : UIFloatPoint{-p.mNormalIn.y, p.mNormalIn.x};
        }
        p.mStart = {FILE_LOCAL::Add(s, p.mNormalIn), FILE_LOCAL::Sub(s, p.mNormalIn)};
        p.mJoin = {FILE_LOCAL::Add(s, p.mJoinOffset), FILE_LOCAL::Sub(s, p.mJoinOffset)};
        p.mEnd = {FILE_LOCAL::Add(s, p.mNormalOut), FILE_LOCAL::Sub(s, p.mNormalOut)};
        p.mSide = 0;
        if (prev != nullptr && next != nullptr) {
            // Tells which edge is on the inside of the bend: 1 for left, 2 for right, 0 for
            // straight on. Going (1, 0) then (0, 1) with h 5, the dot product is 5, so left. A
            // full reversal also gives zero here, and the second test sends it to side 1, where
            // the quarter-turned join offset puts the right edge round the front.
            const float bend = FILE_LOCAL::Dot(p.mNormalIn, p.mDirOut);
            p.mSide = bend > 0.0f   ? 1
                      : bend < 0.0f ? 2
                                    : (FILE_LOCAL::Dot(p.mDirIn, p.mDirOut) <= 0.0f ? 1 : 0);
            // The next point's start edge, as its own build will make it.
            const UIFloatPoint nextNormal = FILE_LOCAL::Normal(p.mDirOut, next->mHalfWidth);
            if (p.mSide == 1) {
                UIFloatPoint crossing;
                // The inner edges of both segments are cut where they meet. For points (0, 0),
                // (20, 0), (20, 20) with h 5, the edge from (0, 5) to (20, 5) crosses the one from
                // (15, 0) to (15, 20) at (15, 5). If a segment is too short for a crossing, the
                // join point stands in.
                const bool crosses =
                    FILE_LOCAL::Intersect(prev->mEnd.left, p.mStart.left, p.mEnd.left,
                                          FILE_LOCAL::Add(next->mScreen, nextNormal), crossing);
                const UIFloatPoint at = crosses ? crossing : p.mJoin.left;
                p.mStart.left = p.mJoin.left = p.mEnd.left = at;
            } else if (p.mSide == 2) {
                UIFloatPoint crossing;
                const bool crosses =
                    FILE_LOCAL::Intersect(prev->mEnd.right, p.mStart.right, p.mEnd.right,
                                          FILE_LOCAL::Sub(next->mScreen, nextNormal), crossing);
                const UIFloatPoint at = crosses ? crossing : p.mJoin.right;
                p.mStart.right = p.mJoin.right = p.mEnd.right = at;
            } else {
                p.mJoin = p.mStart;
                p.mEnd = p.mStart;
            }
        }
        if (prev != nullptr && next == nullptr) {
            // End cap: with s at (0, 0), direction (1, 0) and h 10, the edges go from (0, 10) and
            // (0, -10) through (7.07, 7.07) and (7.07, -7.07) to the shared tip (10, 0).
            const UIFloatPoint tip = FILE_LOCAL::Add(s, FILE_LOCAL::Mul(p.mDirIn, h));
            p.mEnd = {tip, tip};
            p.mJoin = {
                FILE_LOCAL::Add(
                    s, FILE_LOCAL::Mul(FILE_LOCAL::Add(FILE_LOCAL::Mul(p.mDirIn, h), p.mNormalIn),
                                       FILE_LOCAL::kHalfRoot2)),
                FILE_LOCAL::Add(
                    s, FILE_LOCAL::Mul(FILE_LOCAL::Sub(FILE_LOCAL::Mul(p.mDirIn, h), p.mNormalIn),
                                       FILE_LOCAL::kHalfRoot2))};
        }
        if (prev == nullptr && next != nullptr) {
            // The mirror image for the start: the tip lies behind the point and the edges widen
            // from it to mEnd, where the first segment begins.
            const UIFloatPoint tip = FILE_LOCAL::Sub(s, FILE_LOCAL::Mul(p.mDirOut, h));
            p.mStart = {tip, tip};
            p.mJoin = {
                FILE_LOCAL::Add(s, FILE_LOCAL::Mul(FILE_LOCAL::Add(FILE_LOCAL::Mul(p.mDirOut, -h),
                                                                   p.mNormalOut),
                                                   FILE_LOCAL::kHalfRoot2)),
                FILE_LOCAL::Add(s, FILE_LOCAL::Mul(FILE_LOCAL::Sub(FILE_LOCAL::Mul(p.mDirOut, -h),
                                                                   p.mNormalOut),
                                                   FILE_LOCAL::kHalfRoot2))};
        }
        p.mStraightness =
            prev != nullptr && next != nullptr ? FILE_LOCAL::Dot(p.mDirIn, p.mDirOut) : -1.0f;
    }
    // Folding: an edge point that would run backwards against the running
    // edge is pulled onto it, so tight bends draw no bow ties.
    if (line.empty()) {
        return;
    }
    // Runs after all points are built, since the crossings above need unfolded edges. The cross
    // product with the vector from left to right is negative for a step backwards: across (0, -10)
    // and a step of (-3, 0) give -30, so that point is put back on the running edge. At a start
    // tip the vector is zero, and the first step passes.
    UIFloatPoint left = line.front()->mStart.left;
    UIFloatPoint right = line.front()->mStart.right;
    // The last point is left out, so its cap keeps its shape.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        for (Edge* edge : {&line[i]->mStart, &line[i]->mJoin, &line[i]->mEnd}) {
            const UIFloatPoint across = FILE_LOCAL::Sub(right, left);
            if (FILE_LOCAL::Cross(across, FILE_LOCAL::Sub(edge->left, left)) < 0.0f) {
                edge->left = left;
            } else {
                left = edge->left;
            }
            if (FILE_LOCAL::Cross(across, FILE_LOCAL::Sub(edge->right, right)) < 0.0f) {
                edge->right = right;
            } else {
                right = edge->right;
            }
        }
    }
}

void UIOverlayLinePoint::DrawThinLine(UICanvas& canvas, UIFloatPoint a, UIFloatPoint b,
                                      uint32_t color) const {
    canvas.PushState();
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The end points already include the view's transform; leaving it on the canvas would apply it
    // twice.
    canvas.SetTransform(identity, canvas.GetState().translation, false);
    canvas.GetState().color.SetFromARGB(color);
    canvas.DrawLine(UISegment{a.x, a.y, b.x, b.y});
    canvas.PopState();
}

void UIOverlayLinePoint::DrawQuad(UICanvas& canvas, const UIOverlayView& view,
                                  const UIFloatPoint q[4], const uint32_t c[4], bool shadow,
                                  const UIFloatPoint& offset) const {
    UIFloatPoint moved[4];
    for (int i = 0; i < 4; ++i) {
        moved[i] = shadow ? FILE_LOCAL::Add(q[i], offset) : q[i];
    }
    overlayquads::DrawMaterialQuad(canvas, view, mMaterial, moved, c, FILE_LOCAL::kStrokeTexture);
    if (mOutline && !shadow) {
        // Only the two long sides get a line; one across the short ends would show at every place
        // where quads meet.
        DrawThinLine(canvas, moved[0], moved[3], mOutlineFill);
        DrawThinLine(canvas, moved[1], moved[2], mOutlineFill);
    }
}

void UIOverlayLinePoint::DrawSegment(UICanvas& canvas, const UIOverlayView& view, bool shadow,
                                     const UIFloatPoint& offset) {
    if (mMaterial.IsNull()) {
        return;
    }
    const float h = mHalfWidth;
    if (UIOverlayLinePoint* prev = mPrevDistinct) {
        // Two points one pixel wide are linked by a plain line in this point's colour, without
        // material or blending between the two.
        if (prev->mHalfWidth <= 0.5f && h <= 0.5f) {
            const UIFloatPoint a = shadow ? FILE_LOCAL::Add(prev->mScreen, offset) : prev->mScreen;
            const UIFloatPoint b = shadow ? FILE_LOCAL::Add(mScreen, offset) : mScreen;
            DrawThinLine(canvas, a, b, mFill);
        } else {
            // Spans from the previous point's end edge to this point's start edge, with each
            // point's own colour at its two corners.
            const UIFloatPoint q[4] = {prev->mEnd.left, prev->mEnd.right, mStart.right,
                                       mStart.left};
            const uint32_t c[4] = {prev->mFill, prev->mFill, mFill, mFill};
            DrawQuad(canvas, view, q, c, shadow, offset);
        }
    }
    const bool lineEnd = mPrevDistinct == nullptr || mNextDistinct == nullptr;
    // A straight passage has equal start and end edges, so there is no gap to fill. Line ends go
    // on, as their cap is drawn by the join quads.
    if (h <= 0.5f || (mSide == 0 && !lineEnd)) {
        return;
    }
    const uint32_t c[4] = {mFill, mFill, mFill, mFill};
    // Above 45 degrees of turn the outer corner gets the extra point mJoin: a right angle has
    // straightness 0 and takes two quads, a turn of 30 degrees has about 0.87 and takes one.
    if (lineEnd || mStraightness < FILE_LOCAL::kHalfRoot2) {
        const UIFloatPoint first[4] = {mStart.left, mStart.right, mJoin.right, mJoin.left};
        const UIFloatPoint second[4] = {mJoin.left, mJoin.right, mEnd.right, mEnd.left};
        DrawQuad(canvas, view, first, c, shadow, offset);
        DrawQuad(canvas, view, second, c, shadow, offset);
    } else {
        const UIFloatPoint one[4] = {mStart.left, mStart.right, mEnd.right, mEnd.left};
        DrawQuad(canvas, view, one, c, shadow, offset);
    }
}
