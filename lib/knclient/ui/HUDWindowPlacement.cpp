/*
 * Computes where a window sits and how large it is, relative to the root page. The position is
 * kept as an anchor plus an offset: UpdateAlignment derives both from the current location, and
 * ApplyAlignment turns them back into a location within the bounds, so a window keeps its place
 * when the root changes size. HitTestFrame answers in the region numbering that ResizeStep reads
 * from mDragRegion, while ClampDragPosition limits a drag and PlaceWindow moves a window off its
 * neighbours. Code that moves the widget directly must call UpdateAlignment afterwards, or the
 * next ApplyAlignment puts the window back.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "knclient/ui/HUDWindow.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Resize directions of the regions 0..8.
constexpr int32_t kDirX[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};
// In both tables -1 means the left or top edge moves, 1 the right or bottom edge, and 0 that the
// axis stays. Region 6, bottom left, gives x -1 and y 1.
constexpr int32_t kDirY[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};

// Root size when the widget has no root page.
constexpr UIPoint kFallbackRoot(800, 600);
// Used by ResizeStep when the widget has no "minsize" property.
constexpr UIPoint kDefaultMinimum(10, 10);
constexpr int32_t kPlacementPasses = 3;

// Truncate toward zero, then up by one when the dropped fraction is half or
// more.
int32_t RoundHalfUp(double value) {
    const double whole = std::trunc(value);
    int32_t result = static_cast<int32_t>(whole);
    if (std::fabs(value - whole) >= 0.5) {
        // The step goes away from zero on both sides: 2.5 gives 3, -2.5 gives -3, and 2.4 stays 2.
        result += value < 0 ? -1 : 1;
    }
    return result;
}

// A missing property counts as off.
bool BoolProperty(const UIWidget* widget, const char* name) {
    bool on = false;
    return widget->GetPropertyBoolean(name, on) && on;
}

void PackIfPage(UIWidget* widget) {
    if (widget->IsA(UITypeId::Page)) {
        static_cast<UIPage*>(widget)->Pack();
    }
}

// Edges are inclusive, so rectangles that share an edge line overlap: a right edge at 100 meets a
// left edge at 100 but not one at 101. PlaceWindow therefore adds one pixel to its moves.
bool Overlaps(const UIRect& r, const UIRect& o) {
    return o.top <= r.bottom && o.left <= r.right && o.bottom >= r.top && o.right >= r.left;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t HUDWindow::HitTestFrame(UIPoint point, UIPoint size) const {
    // For a height of 100, y 0 to 7 is the top row and 92 upwards the bottom row. The near edge is
    // tested first, so it wins in a window too small for both bands.
    const int32_t row = point.y < kEdgeBandY ? 0 : (point.y >= size.y - kEdgeBandY ? 2 : 1);
    const int32_t column = point.x < kEdgeBandX ? 0 : (point.x >= size.x - kEdgeBandX ? 2 : 1);
    static constexpr int32_t kRegions[3][3] = {{kTopLeft, kTop, kTopRight},
                                               {kLeft, kCentre, kRight},
                                               {kBottomLeft, kBottom, kBottomRight}};
    int32_t region = kRegions[row][column];
    if (!HasFlag(kResizable) || !mWidget) {
        return kCentre;
    }
    const UIWidget* widget = mWidget.Get();
    // The two filters run one after the other, each on the result of the last. With both
    // properties set everything ends as the centre: top left becomes top, and top becomes centre.
    if (FILE_LOCAL::BoolProperty(widget, "NoResizeX")) {
        if (region == kTopLeft || region == kTopRight) {
            region = kTop;
        } else if (region == kRight || region == kLeft) {
            region = kCentre;
        } else if (region == kBottomRight || region == kBottomLeft) {
            region = kBottom;
        }
    }
    if (FILE_LOCAL::BoolProperty(widget, "NoResizeY")) {
        if (region == kTopLeft || region == kBottomLeft) {
            region = kLeft;
        } else if (region == kTop || region == kBottom) {
            region = kCentre;
        } else if (region == kTopRight || region == kBottomRight) {
            region = kRight;
        }
    }
    // Dragging a single side would change the ratio, so only the corners stay usable.
    if (FILE_LOCAL::BoolProperty(widget, "PreserveAspectRatio") &&
        (region == kTop || region == kRight || region == kBottom || region == kLeft)) {
        region = kCentre;
    }
    return region;
}

// Takes a movement and returns the new location in the parent, not a corrected movement.
UIPoint HUDWindow::ClampDragPosition(UIPoint delta) const {
    const UIWidget* widget = mWidget.Get();
    if (widget == nullptr) {
        return delta;
    }
    int32_t x = widget->GetLocation().x + delta.x;
    int32_t y = widget->GetLocation().y + delta.y;
    const UIBaseObject* parentObject = widget->GetParent();
    if (parentObject == nullptr || !parentObject->IsA(UITypeId::Widget)) {
        return UIPoint(x, y);
    }
    const UIPoint parent = static_cast<const UIWidget*>(parentObject)->GetSize();
    const bool snap = HasFlag(kSnapToEdge);
    const int32_t margin = snap ? kSnapDistance : 0;
    const int32_t w = widget->GetWidth();
    const int32_t h = widget->GetHeight();
    // With a parent 800 wide, a window 200 wide and snapping on, x = 595 stays and 596 jumps to
    // 600. Without snapping the margin is 0, and only positions past 600 are pulled back.
    if (x > parent.x - w - margin) {
        x = parent.x - w;
    }
    if (y > parent.y - h - margin) {
        y = parent.y - h;
    }
    // The near edge last, so a window larger than its parent sits at 0.
    if (x < 0 || (snap && x < kSnapDistance)) {
        x = 0;
    }
    if (y < 0 || (snap && y < kSnapDistance)) {
        y = 0;
    }
    return UIPoint(x, y);
}

UIPoint HUDWindow::RootSize() const {
    const UIBaseObject* root = mWidget ? mWidget->GetRoot() : nullptr;
    // A widget that is its own root would be measured against itself, so it gets the fallback size
    // too.
    if (root == nullptr || root == mWidget.Get() || !root->IsA(UITypeId::Widget)) {
        return FILE_LOCAL::kFallbackRoot;
    }
    return static_cast<const UIWidget*>(root)->GetSize();
}

UIRect HUDWindow::Bounds() const {
    if (HasFlag(kWholeRootBounds)) {
        const UIPoint root = RootSize();
        return UIRect(0, 0, root.x, root.y);
    }
    return GetWindowArea();
}

// Gives the location at which a window of its present size sits exactly on the anchor, so offset 0
// means touching it. In a root of 800 by 600, a window of 200 by 100 gets (300, 250) for the
// centre and (600, 500) for bottom right. The widget must exist; the callers test for it.
UIPoint HUDWindow::AnchorPoint(int32_t alignment, UIPoint root) const {
    const int32_t w = mWidget->GetWidth();
    const int32_t h = mWidget->GetHeight();
    int32_t x = 0;
    int32_t y = 0;
    switch (alignment) {
        case kTop:
        case kBottom:
        case kCentre:
            x = root.x / 2 - w / 2;
            break;
        case kTopLeft:
        case kBottomLeft:
        case kLeft:
            x = 0;
            break;
        default:  // 2, 3, 4 and anything past 8
            x = root.x - w;
            break;
    }
    switch (alignment) {
        case kRight:
        case kLeft:
        case kCentre:
            y = root.y / 2 - h / 2;
            break;
        case kTopLeft:
        case kTop:
        case kTopRight:
            y = 0;
            break;
        // Together with the switch above, a value past 8, which LoadLayout accepts from the file,
        // acts as bottom right.
        default:
            y = root.y - h;
            break;
    }
    return UIPoint(x, y);
}

void HUDWindow::UpdateAlignment() {
    if (!mWidget) {
        return;
    }
    const UIPoint root = RootSize();
    const UIPoint location = mWidget->GetLocation();
    // The anchor is chosen by the window's centre, not by its top left corner.
    const int32_t cx = location.x + mWidget->GetWidth() / 2;
    const int32_t cy = location.y + mWidget->GetHeight() / 2;
    // At most two rounds: the second only recomputes the offsets.
    for (int32_t round = 0; round < 3; ++round) {
        const UIPoint anchor = AnchorPoint(mAlignment, root);
        mOffset = UIPoint(location.x - anchor.x, location.y - anchor.y);
        // A fixed alignment keeps its anchor, but the offsets above are still renewed.
        if (HasFlag(kAlignmentFixed)) {
            return;
        }
        const int32_t W = root.x;
        const int32_t H = root.y;
        // When the centre lies outside the root no case below matches, and the present anchor
        // stays.
        int32_t chosen = mAlignment;
        const bool left = cx >= 0 && cx <= W / 2;
        const bool right = cx >= W / 2 + 1 && cx <= W;
        const bool top = cy >= 0 && cy <= H / 2;
        const bool bottom = cy >= H / 2 + 1 && cy <= H;
        // The middle third is tested before the quarters, which would also claim it: in an 800 by
        // 600 root it spans x 266 to 533 and y 200 to 400. The four side anchors are not chosen
        // here, so one set elsewhere survives a centre inside the root only with kAlignmentFixed.
        if (cx >= W / 3 && cx <= 2 * W / 3 && cy >= H / 3 && cy <= 2 * H / 3) {
            chosen = kCentre;
        } else if (left && top) {
            chosen = kTopLeft;
        } else if (left && bottom) {
            chosen = kBottomLeft;
        } else if (right && top) {
            chosen = kTopRight;
        } else if (right && bottom) {
            chosen = kBottomRight;
        }
        if (chosen == mAlignment) {
            return;
        }
        mAlignment = chosen;
    }
}

bool HUDWindow::ApplyAlignment() {
    if (!mWidget) {
        return false;
    }
    UIWidget* widget = mWidget.Get();
    const UIPoint anchor = AnchorPoint(mAlignment, RootSize());
    int32_t x = anchor.x + mOffset.x;
    int32_t y = anchor.y + mOffset.y;
    int32_t w = widget->GetWidth();
    int32_t h = widget->GetHeight();
    const UIRect bounds = Bounds();
    bool cut = false;
    x = std::max(x, bounds.left);
    y = std::max(y, bounds.top);
    // With a right bound of 800, a window 300 wide at x = 600 is moved to 500.
    if (x + w > bounds.right) {
        if (w > bounds.right) {
            w = bounds.right;
            cut = true;
        }
        x = bounds.right - w;
    }
    if (y + h > bounds.bottom) {
        if (h > bounds.bottom) {
            h = bounds.bottom;
            cut = true;
        }
        y = bounds.bottom - h;
    }
    // mOffset keeps the wanted position even when the bounds changed x or y. A window pushed in by
    // a small area returns once the area grows and this runs again, unless UpdateAlignment came in
    // between.
    if (widget->GetLocation() != UIPoint(x, y)) {
        widget->SetLocation(UIPoint(x, y));
    }
    if (cut) {
        widget->SetSize(UIPoint(w, h));
        FILE_LOCAL::PackIfPage(widget);
    }
    return true;
}

// Moves a copy of the window's rectangle off the other visible windows and sets the widget's
// location once at the end. Windows with kFixedPlacement are not avoided.
void HUDWindow::PlaceWindow() {
    if (!mWidget) {
        return;
    }
    UpdateAlignment();
    UIWidget* widget = mWidget.Get();
    const UIPoint location = widget->GetLocation();
    UIRect r(location.x, location.y, location.x + widget->GetWidth(),
             location.y + widget->GetHeight());
    const UIRect b = Bounds();
    // A move away from one window can land on another, so the search repeats until a pass finds no
    // overlap. After three passes the last position is taken, even if it still overlaps.
    for (int32_t pass = 0; pass < FILE_LOCAL::kPlacementPasses; ++pass) {
        bool collided = false;
        const std::vector<HUDWindow*> windows = GetWindows();
        for (HUDWindow* other : windows) {
            if (other == this || other->HasFlag(kFixedPlacement) || !other->IsVisible()) {
                continue;
            }
            const UIWidget* ow = other->mWidget.Get();
            const UIPoint ol = ow->GetLocation();
            const UIRect o(ol.x, ol.y, ol.x + ow->GetWidth(), ol.y + ow->GetHeight());
            if (!FILE_LOCAL::Overlaps(r, o)) {
                continue;
            }
            collided = true;
            int32_t dx = 0;
            int32_t dy = 0;
            // Tries up, down, right and left, and takes the first direction that applies and has
            // room. A window spanning y 100 to 200 over one spanning 150 to 300 moves by 150 - 200
            // - 1 = -51 and ends at 149. If no direction fits, it stays where it is.
            if (r.bottom < o.bottom && r.top + (o.top - r.bottom - 1) > b.top) {
                dy = o.top - r.bottom - 1;
            } else if (r.top > o.top && r.bottom + (o.bottom - r.top + 1) < b.bottom) {
                dy = o.bottom - r.top + 1;
            } else if (r.right > o.right && r.right + (o.right - r.left + 1) < b.right) {
                dx = o.right - r.left + 1;
            } else if (r.left < o.left && r.left + (o.left - r.right - 1) > b.left) {
                dx = o.left - r.right - 1;
            }
            r = UIRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
        }
        if (!collided) {
            break;
        }
    }
    if (UIPoint(r.left, r.top) != widget->GetLocation()) {
        widget->SetLocation(UIPoint(r.left, r.top));
        // The anchor and offsets from the start of the method describe the old location.
        UpdateAlignment();
    }
}

float HUDWindow::AspectRatio() {
    UIWidget* widget = mWidget.Get();
    float ratio = 0.0f;
    if (widget->GetPropertyFloat("AspectRatio", ratio)) {
        return ratio;
    }
    const UIPoint minimum = widget->GetMinimumSize();
    // A minimum of 400 by 300 gives about 1.33; a height of 0 gives 0 instead of a division by
    // zero.
    ratio = minimum.y != 0 ? static_cast<float>(minimum.x) / static_cast<float>(minimum.y) : 0.0f;
    std::u16string text;
    // Once stored, the ratio no longer follows later changes of the minimum size.
    if (UIUtils::FormatFloat(ratio, text)) {
        (void)widget->SetProperty("AspectRatio", text);
    }
    return ratio;
}

// Performs one step of a resize drag. The point and mGrabPoint are both relative to the widget's
// top left corner, and the widget must exist.
bool HUDWindow::ResizeStep(UIPoint p) {
    UIWidget* widget = mWidget.Get();
    // An invalid region counts as the centre, which keeps the table lookups in range and moves no
    // edge.
    const int32_t region = mDragRegion >= 0 && mDragRegion <= kCentre ? mDragRegion : kCentre;
    const int32_t dx = FILE_LOCAL::kDirX[region];
    const int32_t dy = FILE_LOCAL::kDirY[region];
    const int32_t w = widget->GetWidth();
    const int32_t h = widget->GetHeight();
    // The direction makes growth positive on either side: pulling the left edge from 5 to -15
    // gives -1 * (-15 - 5) = 20.
    const int32_t moveX = dx * (p.x - mGrabPoint.x);
    const int32_t moveY = dy * (p.y - mGrabPoint.y);
    int32_t newW = w + moveX;
    int32_t newH = h + moveY;
    const bool keepAspect = FILE_LOCAL::BoolProperty(widget, "PreserveAspectRatio");
    // A ratio of 0 is none: nothing divides by it.
    const float ratio = keepAspect ? AspectRatio() : 0.0f;
    const bool useRatio = keepAspect && ratio > 0.0f && std::isfinite(ratio);
    if (useRatio) {
        // The axis with the larger movement leads, and a tie goes to the width. At ratio 2, a 200
        // by 100 window pulled by 40 and 10 becomes 240 by 120.
        if (std::abs(moveY) > std::abs(moveX)) {
            newW = FILE_LOCAL::RoundHalfUp(newH * static_cast<double>(ratio));
        } else {
            newH = FILE_LOCAL::RoundHalfUp(newW / static_cast<double>(ratio));
        }
    }
    // Kept to tell below which side a limit has changed.
    const int32_t beforeW = newW;
    const int32_t beforeH = newH;
    UIPoint maximum;
    if (widget->GetPropertyPoint("maxsize", maximum)) {
        newW = std::min(newW, maximum.x);
        newH = std::min(newH, maximum.y);
    }
    UIPoint minimum = FILE_LOCAL::kDefaultMinimum;
    (void)widget->GetPropertyPoint("minsize", minimum);
    // Applied after the maximum, so the minimum wins if the two conflict.
    newW = std::max(newW, minimum.x);
    newH = std::max(newH, minimum.y);
    // The side that a limit changed more leads the other: 240 by 120 at ratio 2 with a maximum
    // width of 200 becomes 200 by 100.
    if (useRatio && (newW != beforeW || newH != beforeH)) {
        if (std::abs(newW - beforeW) > std::abs(newH - beforeH)) {
            newH = FILE_LOCAL::RoundHalfUp(newW / static_cast<double>(ratio));
        } else if (newH != beforeH) {
            newW = FILE_LOCAL::RoundHalfUp(newH * static_cast<double>(ratio));
        }
    }
    // The growth left after ratio and limits, which can differ from the mouse movement.
    const int32_t grownW = newW - w;
    const int32_t grownH = newH - h;
    // A left or top drag moves the origin back by the growth, so the opposite edge stays still.
    const UIPoint shift(dx < 0 ? -grownW : 0, dy < 0 ? -grownH : 0);
    const UIPoint location = widget->GetLocation();
    widget->SetLocation(UIPoint(location.x + shift.x, location.y + shift.y));
    widget->SetSize(UIPoint(newW, newH));
    FILE_LOCAL::PackIfPage(widget);
    // The grab point stays on the dragged edge.
    if (dx != 0) {
        mGrabPoint.x += grownW;
    }
    if (dy != 0) {
        mGrabPoint.y += grownH;
    }
    // For a left drag growth and shift cancel out, as 20 and -20 do, and the grab point stays at
    // the same distance from the moved origin.
    mGrabPoint.x += shift.x;
    mGrabPoint.y += shift.y;
    const UIPoint world = widget->GetWorldLocation();
    UIManager::GetInstance()->SetLastMouseCoord(
        UIPoint(world.x + mGrabPoint.x, world.y + mGrabPoint.y));
    return false;
}

void HUDWindow::SetSizeKeepingAspect(UIPoint size, bool keepAspect) {
    if (!mWidget) {
        return;
    }
    UIWidget* widget = mWidget.Get();
    if (keepAspect && FILE_LOCAL::BoolProperty(widget, "PreserveAspectRatio")) {
        const float ratio = AspectRatio();
        const UIPoint maximum = widget->GetMaximumSize();
        const UIPoint minimum = widget->GetMinimumSize();
        size.x = std::max(std::min(size.x, maximum.x), minimum.x);
        size.y = std::max(std::min(size.y, maximum.y), minimum.y);
        if (ratio > 0.0f && std::isfinite(ratio)) {
            // The larger side leads, and the height does when they are equal: 400 by 300 at ratio
            // 2 becomes 400 by 200.
            if (size.y < size.x) {
                size.y = FILE_LOCAL::RoundHalfUp(size.x / static_cast<double>(ratio));
            } else {
                size.x = FILE_LOCAL::RoundHalfUp(size.y * static_cast<double>(ratio));
            }
        }
    }
    // Must precede ApplyAlignment, because the anchor point depends on the size: a right-anchored
    // window then grows to the left and keeps its right edge, bounds permitting.
    widget->SetSize(size);
    FILE_LOCAL::PackIfPage(widget);
    (void)ApplyAlignment();
}

void HUDWindow::RepositionAll() {
    // A copy: the hooks may change the registry.
    const std::vector<HUDWindow*> windows = GetWindows();
    for (HUDWindow* window : windows) {
        (void)window->ApplyAlignment();
        // Runs when its own window is in place but later ones may not be. The copy holds plain
        // pointers, so a hook must not destroy a window still to come.
        window->OnHUDAreaChanged();
    }
}
