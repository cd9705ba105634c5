/*
 * Advances the map window's small animations by one fixed step per call: text typed out letter by
 * letter, lines growing to full length, and panning by keys or screen edge. No elapsed time is
 * passed in, so all speeds depend on how often Step is called. Starting a text or a line only
 * records it; the later steps change the widgets. Line records hold plain widget pointers, so a
 * line must be stopped or the records cleared before its widget goes away.
 */
#include "knclient/hud/map/OverheadMapUI.h"

#include <cmath>

#include "knclient/options/Settings.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIText.h"

// A line grows by this share of its length a step: 20 steps, 320 ms.
static constexpr float kLineGrowth = 0.05f;

void OverheadMapUI::Step() {
    ++mStepCount;
    StepTypeOut();
    StepLines();
    StepPanning();
}

// Replaces a text still being typed. Index and string are reset even without a widget.
void OverheadMapStep::StartTypeOut(const std::u16string& text) {
    mTypeOutString = text;
    mTypeOutIndex = 0;
    if (mTypeOutText != nullptr) {
        mTypeOutText->SetText(std::u16string());
    }
}

void OverheadMapStep::StepTypeOut() {
    if (mTypeOutText == nullptr || mTypeOutIndex >= mTypeOutString.size()) {
        return;
    }
    // Adds to what the widget shows now, so other code that sets its text in between alters the
    // result. One UTF-16 unit goes in per step.
    std::u16string shown = mTypeOutText->GetText();
    shown.push_back(mTypeOutString[mTypeOutIndex]);
    mTypeOutText->SetText(shown);
    ++mTypeOutIndex;
}

void OverheadMapStep::AnimateLine(UIPolyLine* line, bool reverse) {
    if (line == nullptr) {
        return;
    }
    // Keeps one record per line. It also restores the full end points of a line still growing; the
    // points read below would otherwise be those of the partly drawn line.
    StopLineAnimation(line);
    LineAnimation record;
    record.line = line;
    record.reverse = reverse;
    const UIFloatPoint first = line->GetPoint(0);
    const UIFloatPoint second = line->GetPoint(1);
    // Reverse grows from the second point: (0,0) to (30,40) starts at (30,40) with length 50 and
    // direction (-0.6, -0.8).
    const UIFloatPoint& from = reverse ? second : first;
    const UIFloatPoint& to = reverse ? first : second;
    record.start[0] = from.x;
    record.start[1] = from.y;
    record.end[0] = to.x;
    record.end[1] = to.y;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    record.length = std::sqrt(dx * dx + dy * dy);
    // A line of no length keeps a defined direction: nothing divides by 0.
    const float divisor = record.length > 0.0f ? record.length : 1.0f;
    record.direction[0] = dx / divisor;
    record.direction[1] = dy / divisor;
    mLineAnimations.push_back(record);
}

// Does nothing for a line without a record, so one that has finished growing stays visible.
void OverheadMapStep::StopLineAnimation(UIPolyLine* line) {
    for (auto it = mLineAnimations.begin(); it != mLineAnimations.end(); ++it) {
        if (it->line != line) {
            continue;
        }
        // Back to the whole line in its own order, hidden.
        const UIFloatPoint start(it->start[0], it->start[1]);
        const UIFloatPoint end(it->end[0], it->end[1]);
        line->SetVisible(false);
        line->ClearPoints();
        line->AddPoint(it->reverse ? end : start);
        line->AddPoint(it->reverse ? start : end);
        mLineAnimations.erase(it);
        return;
    }
}

// With restore, each pass removes the front record, which ends the loop, and leaves its line whole
// and hidden. Without it the records are dropped and the lines are not touched.
void OverheadMapStep::ClearLineAnimations(bool restore) {
    while (restore && !mLineAnimations.empty()) {
        StopLineAnimation(mLineAnimations.front().line);
    }
    mLineAnimations.clear();
}

void OverheadMapStep::StepLines() {
    for (auto it = mLineAnimations.begin(); it != mLineAnimations.end();) {
        LineAnimation& record = *it;
        record.progress += kLineGrowth;
        const bool done = record.progress >= 1.0f;
        UIPolyLine* line = record.line;
        line->ClearPoints();
        if (done) {
            record.progress = 1.0f;
            const UIFloatPoint start(record.start[0], record.start[1]);
            const UIFloatPoint end(record.end[0], record.end[1]);
            line->AddPoint(record.reverse ? end : start);
            line->AddPoint(record.reverse ? start : end);
        } else {
            const float along = record.progress * record.length;
            line->AddPoint(UIFloatPoint(record.start[0], record.start[1]));
            line->AddPoint(UIFloatPoint(record.start[0] + record.direction[0] * along,
                                        record.start[1] + record.direction[1] * along));
        }
        line->SetVisible(true);
        it = done ? mLineAnimations.erase(it) : it + 1;
    }
}

bool OverheadMapStep::IsEdgeScrollOn() {
    const Settings* settings = Settings::PeekInstance();
    return settings != nullptr && settings->GetBool("game map edge scroll");
}

void OverheadMapUI::StepPanning() {
    if ((mModeFlags & kModeOrbitalStrike) != 0 || mMapWindow == nullptr ||
        !mMapWindow->IsVisible() || mMapView == nullptr || mPage == nullptr) {
        return;
    }
    // The mouse against the window's own rectangle: at or past an edge.
    const int32_t width = mPage->GetWidth();
    const int32_t height = mPage->GetHeight();
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    UIManager* manager = UIManager::Find();
    if (manager != nullptr && IsEdgeScrollOn()) {
        const UIPoint origin = mPage->GetWorldLocation();
        const UIPoint mouse = manager->GetLastMouseCoord();
        const int32_t x = mouse.x - origin.x;
        const int32_t y = mouse.y - origin.y;
        // A mouse beyond the window counts too: at a width of 800, x of 0 or less pans left and
        // 799 or more pans right.
        left = x <= 0;
        right = x >= width - 1;
        top = y <= 0;
        bottom = y >= height - 1;
    }
    // Bits 1, 2, 4 and 8 of mPanKeys are up, down, left and right. A key and the edge on the same
    // side count once, and opposite directions cancel to 0.
    float dy = (mPanKeys & 0x1) != 0 || top ? 1.0f : 0.0f;
    if ((mPanKeys & 0x2) != 0 || bottom) {
        dy -= 1.0f;
    }
    float dx = (mPanKeys & 0x4) != 0 || left ? -1.0f : 0.0f;
    if ((mPanKeys & 0x8) != 0 || right) {
        dx += 1.0f;
    }
    if (dx == 0.0f && dy == 0.0f) {
        return;
    }
    // One step is 1/120 of the window's width, 8.53 for 1024, times the zoom. Both axes use the
    // width, so they pan equally fast.
    const float unit = static_cast<float>(mMapWindow->GetWidth()) * (1.0f / 1024.0f) * 8.533334f;
    UIOverlayMap* map = mMapView->GetMap();
    const float s = map != nullptr ? map->GetZoom() : 1.0f;
    mMapView->Pan(unit * s * dx, unit * s * dy, 0.0f);
}
