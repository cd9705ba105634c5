/*
 * Works out which line a point belongs to by walking its siblings on each call, so hiding, adding
 * or removing a point takes effect at once. EarlierVisible and LaterVisible do the walking, and
 * the steps along a line build on them and on IsLineStart. A point that is deleted or goes to a
 * pool passes its line start on. The hit tests read the screen position and half width left by the
 * last drawing, not mPosition.
 */
#include "knclient/ui/overlay/UIOverlayLinePoint.h"

#include "core/FileLocal.h"

#include <algorithm>

const char UIOverlayLinePoint::kClassId[] = "OHI_UIOverlayLinePoint";

namespace {
namespace FILE_LOCAL {

UIOverlayLinePoint* AsVisiblePoint(UIOverlayObject* object) {
    return object != nullptr && object->IsVisible() && object->IsA(UIOverlayLinePoint::kClassId)
               ? static_cast<UIOverlayLinePoint*>(object)
               : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

UIOverlayLinePoint::~UIOverlayLinePoint() {
    PassLineStart();
}

UIOverlayLinePoint* UIOverlayLinePoint::EarlierVisible() const {
    // New points become the first child, so the older ones lie towards the next siblings.
    for (UIOverlayObject* o = GetNextSibling(); o != nullptr; o = o->GetNextSibling()) {
        if (UIOverlayLinePoint* p = FILE_LOCAL::AsVisiblePoint(o)) {
            return p;
        }
    }
    return nullptr;
}

UIOverlayLinePoint* UIOverlayLinePoint::LaterVisible() const {
    for (UIOverlayObject* o = GetPrevSibling(); o != nullptr; o = o->GetPrevSibling()) {
        if (UIOverlayLinePoint* p = FILE_LOCAL::AsVisiblePoint(o)) {
            return p;
        }
    }
    return nullptr;
}

bool UIOverlayLinePoint::IsLineStart() const {
    // The oldest visible point starts a line even without the flag, so a line whose first point is
    // hidden still has a start.
    return mLineStart || EarlierVisible() == nullptr;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetPrevInLine() const {
    return IsLineStart() ? nullptr : EarlierVisible();
}

UIOverlayLinePoint* UIOverlayLinePoint::GetNextInLine() const {
    UIOverlayLinePoint* next = LaterVisible();
    return next != nullptr && !next->IsLineStart() ? next : nullptr;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetFirstOfLine() {
    if (!IsVisible()) {
        return nullptr;
    }
    UIOverlayLinePoint* p = this;
    while (UIOverlayLinePoint* prev = p->GetPrevInLine()) {
        p = prev;
    }
    return p;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetLastOfLine() {
    if (!IsVisible()) {
        return nullptr;
    }
    UIOverlayLinePoint* p = this;
    while (UIOverlayLinePoint* next = p->GetNextInLine()) {
        p = next;
    }
    return p;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetFirstOfNextLine() {
    UIOverlayLinePoint* last = GetLastOfLine();
    // The visible point after the last of a line must be a line start, or GetNextInLine would have
    // returned it.
    return last != nullptr ? last->LaterVisible() : nullptr;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetNextDistinctInLine() const {
    for (UIOverlayLinePoint* p = GetNextInLine(); p != nullptr; p = p->GetNextInLine()) {
        if (!(p->mPosition == mPosition)) {
            return p;
        }
    }
    return nullptr;
}

UIOverlayLinePoint* UIOverlayLinePoint::GetFirstLinePoint(const UIOverlayObject* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (UIOverlayObject* o = parent->GetLastChild(); o != nullptr; o = o->GetPrevSibling()) {
        if (UIOverlayLinePoint* p = FILE_LOCAL::AsVisiblePoint(o)) {
            return p;
        }
    }
    return nullptr;
}

void UIOverlayLinePoint::PassLineStart() {
    // Visible points A, B, C, D with C flagged make the lines A-B and C-D. When C goes, D takes
    // the flag; without it D would join A-B.
    if (GetParent() != nullptr && IsLineStart()) {
        if (UIOverlayLinePoint* next = LaterVisible()) {
            next->mLineStart = true;
        }
    }
}

void UIOverlayLinePoint::CopySettingsFrom(const UIOverlayLinePoint& other) {
    mPosition = other.mPosition;
    mMaterial = other.mMaterial;
    mWorldWidth = other.mWorldWidth;
    mPixelWidth = other.mPixelWidth;
    mMinWidth = other.mMinWidth;
    mOutline = other.mOutline;
    mOutlineColor = other.mOutlineColor;
    // The raw flag is copied: a point that starts its line only by being the oldest gives an
    // unflagged copy.
    mLineStart = other.mLineStart;
    mDropShadow = other.mDropShadow;
    mShadowOffset[0] = other.mShadowOffset[0];
    mShadowOffset[1] = other.mShadowOffset[1];
    // The copy gets the time that is left, and an earlier lifetime of this point is cleared when
    // the other has none running.
    const int32_t remaining = other.GetTimeRemaining();
    if (other.IsScheduled() && remaining != kNotScheduled) {
        SetLifetime(remaining);
    } else {
        ClearLifetime();
    }
    for (uint8_t flag : {kReplaceOpacity, kReplaceColor, kVisible, kEnabled, kHighlighted}) {
        SetFlag(flag, (other.GetFlags() & flag) != 0);
    }
    CopyColorFrom(other.GetColorFlash(false), false);
    CopyColorFrom(other.GetColorFlash(true), true);
    // Has an effect only if this point is the first of its line at the next drawing, as
    // PrepareLine reads no other point's mark.
    mDirty = true;
}

UIOverlayLinePoint* UIOverlayLinePoint::TakeFromPool(UIOverlayObject* pool) {
    if (pool != nullptr) {
        for (UIOverlayObject* o = pool->GetFirstChild(); o != nullptr; o = o->GetNextSibling()) {
            if (o->IsA(kClassId)) {
                // Nothing is reset here: line start, width and the other fields stay as they were
                // until the caller or CopySettingsFrom replaces them.
                pool->RemoveChild(o);
                return static_cast<UIOverlayLinePoint*>(o);
            }
        }
    }
    return new UIOverlayLinePoint(nullptr, true);  // the caller places it in a tree
}

void UIOverlayLinePoint::ReleasePoint(UIOverlayLinePoint* point, UIOverlayObject* pool) {
    if (point == nullptr) {
        return;
    }
    if (pool == nullptr) {
        delete point;
        return;
    }
    // Must come before SetParent, after which the siblings would be those of the pool. The delete
    // above needs no such call, since the destructor makes it.
    point->PassLineStart();
    point->SetParent(pool);
}

bool UIOverlayLinePoint::HitTestPoint(const UIOverlayView& view, UIFloatPoint point,
                                      float& distance) {
    (void)distance;
    if (!mDrawable) {
        return false;
    }
    const float h = mHalfWidth;
    const UIFloatPoint square[4] = {{mScreen.x - h, mScreen.y - h},
                                    {mScreen.x + h, mScreen.y - h},
                                    {mScreen.x + h, mScreen.y + h},
                                    {mScreen.x - h, mScreen.y + h}};
    if (!view.QuadOverlaps(square)) {
        return false;
    }
    const float dx = point.x - mScreen.x;
    const float dy = point.y - mScreen.y;
    // The target is the disc round the point, not its segment: with half width 5 at (10, 10), the
    // point (13, 14) gives 9 + 16 = 25 and just hits.
    return dx * dx + dy * dy <= h * h;
}

bool UIOverlayLinePoint::HitTestRect(const UIOverlayView& view, const float rect[4]) {
    (void)view;
    if (!mDrawable) {
        return false;
    }
    const float h = mHalfWidth;
    // The corners may come in either order. Touching counts: a square from x 5 to 15 meets a
    // rectangle that begins at 15.
    const float x0 = std::min(rect[0], rect[2]), x1 = std::max(rect[0], rect[2]);
    const float y0 = std::min(rect[1], rect[3]), y1 = std::max(rect[1], rect[3]);
    return mScreen.x - h <= x1 && mScreen.x + h >= x0 && mScreen.y - h <= y1 && mScreen.y + h >= y0;
}
