/*
 * Draws a 20 by 20 lettered grid over a zone's overhead map, turns a world position into a cell
 * name such as C1, and drives the zoom, the drag panning and the change of zone. The state lives
 * in the OverheadMapUI behind mMapUi: zoom level, input flags, drag anchor and pan keys. Buttons
 * and wheel end in SetZoomLevel, which stores the level before it calls ApplyZoom and
 * RefreshLayers, because both read the stored value. BuildGrid needs the zone's map and grid layer
 * to exist and the map's size to be set.
 */
#include "core/FileLocal.h"

#include <cmath>
#include <string>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kCells = 20;
constexpr uint32_t kLineColour = 0x80C0C0C0u;
constexpr uint32_t kLabelColour = 0xFFCCCCCCu;
constexpr const char* kArrowNames[] = {"North", "NorthEast", "East", "SouthEast",
                                       "South", "SouthWest", "West", "NorthWest"};

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace FILE_LOCAL
}  // namespace

// Adds new line points and texts on each call and removes none, so run it once per zone, as
// CreateZoneMaps does.
void OverheadMapGrid::BuildGrid(uint32_t zone) {
    UIOverlayLayer* layer = mMapUi.GetLayer(zone, static_cast<int32_t>(MapLayer::kGrid));
    UIOverlayMap* map = mMapUi.GetZoneMap(zone);
    if (layer == nullptr || map == nullptr) {
        return;
    }
    const float w = map->GetMapWidth();
    const float h = map->GetMapHeight();
    // One twentieth of the map, the same fraction kCells gives. GetGridReference repeats it, so
    // the three have to change together for drawn cells and printed names to agree.
    const float cw = 0.05f * w;
    const float ch = 0.05f * h;
    const engine3d::E3DHandle material = overlayquads::LocateMaterial(InternName("ui_null"));
    // A line is two consecutive points in the layer, the first flagged mLineStart, so the two must
    // be created one after the other, start first.
    auto line = [&](UIFloatPoint a, UIFloatPoint b) {
        for (int32_t i = 0; i < 2; ++i) {
            auto* point = new UIOverlayLinePoint(layer, false);  // owned by the grid layer
            point->mPosition = i == 0 ? a : b;
            point->mLineStart = i == 0;
            point->SetColor(FILE_LOCAL::kLineColour, false);
            point->mMaterial = material;
            point->mPixelWidth = 2.0f;
        }
    };
    auto label = [&](const std::string& text, UIFloatPoint at, int32_t clamp, float margin) {
        auto* item = new UIOverlayText(layer, true);  // owned by the grid layer
        item->mText = FILE_LOCAL::Ascii(text);
        item->SetPosition(at);
        item->mClampMode = clamp;
        item->mClampMargin = margin;
        item->SetColor(FILE_LOCAL::kLabelColour, false);
        item->mTextStyle = mMapUi.GetTextStyle(MapTextSize::kLarge);
    };
    // Runs to kCells inclusive, because 20 cells have 21 borders; the label loops stop one
    // earlier.
    for (int32_t i = 0; i <= FILE_LOCAL::kCells; ++i) {
        const float x = static_cast<float>(i) * cw;
        line({x, 0.0f}, {x, h});
    }
    for (int32_t j = 0; j <= FILE_LOCAL::kCells; ++j) {
        const float y = static_cast<float>(j) * ch;
        line({0.0f, y}, {w, y});
    }
    for (int32_t i = 0; i < FILE_LOCAL::kCells; ++i) {
        const float x = static_cast<float>(i) * cw;
        const std::string letter(1, static_cast<char>('A' + i));
        label(letter, {x + cw / 2, -cw / 2}, UIOverlayText::kClampVertical, 34.0f);
        label(letter, {x + cw / 2, h + cw / 2}, UIOverlayText::kClampVertical, -14.0f);
    }
    for (int32_t j = 0; j < FILE_LOCAL::kCells; ++j) {
        const float y = static_cast<float>(j) * ch;
        // World y grows upward, so the numbers count down as y rises: j = 0 at the bottom gives
        // 20, j = 19 at the top gives 1.
        const std::string number = std::to_string(FILE_LOCAL::kCells - j);
        label(number, {-ch / 2, y + ch / 2}, UIOverlayText::kClampHorizontal, 10.0f);
        label(number, {w + ch / 2, y + ch / 2}, UIOverlayText::kClampHorizontal, 10.0f);
    }
}

// Empty when the zone has no map or the position is null. On a map 2000 by 2000 a cell is 100
// wide, so x 250 gives column 2, letter C, and y 1950 gives cy 19, row 1: the result is C1.
std::u16string OverheadMapGrid::GetGridReference(const float position[2], uint32_t zone) const {
    const UIOverlayMap* map = mMapUi.GetZoneMap(zone);
    if (map == nullptr || position == nullptr) {
        return std::u16string();
    }
    // A map without size leaves both indices at 0 instead of dividing by zero.
    const float cellW = 0.05f * map->GetMapWidth();
    const float cellH = 0.05f * map->GetMapHeight();
    // Truncation toward zero, as every float-to-integer conversion here.
    const auto cx = cellW > 0.0f ? static_cast<int32_t>(position[0] / cellW) : 0;
    const auto cy = cellH > 0.0f ? static_cast<int32_t>(position[1] / cellH) : 0;
    // A point at or beyond the top edge counts as the top row: the row
    // number never wraps below 1 (it would print as a huge unsigned row).
    const int32_t row = FILE_LOCAL::kCells - cy >= 1 ? FILE_LOCAL::kCells - cy : 1;
    std::string text(1, static_cast<char>('A' + cx));
    text += std::to_string(row);
    return FILE_LOCAL::Ascii(text);
}

// Maps levels 0 to 7 linearly onto factors from 1 down to about 0.042 of the fit zoom. Level 0
// gives 7 * 0.9583 / 7 + 0.0417 = 1; level 7 leaves just the constant term. A smaller factor means
// a closer look.
float OverheadMapGrid::GetZoomFactor(int32_t level) {
    return static_cast<float>(7 - level) * 0.9583333f * 0.14285715f + 0.041666668f;
}

// SyncRect and UpdateProjection come before GetFitZoom so that the fit is taken from the view's
// present size. Without a map the fit counts as 1.
void OverheadMapUI::ApplyZoom() {
    if (mMapView == nullptr) {
        return;
    }
    mMapView->SyncRect();
    UIOverlayMap* map = mMapView->GetMap();
    if (map != nullptr) {
        map->UpdateProjection();
    }
    const float fit = map != nullptr ? map->GetFitZoom() : 1.0f;
    mMapView->SetZoom(fit * GetZoomFactor(mZoomLevel));
}

// Does no range check: the zoom handlers here test the limits first. RefreshLayers is needed
// because tower texts, outfit names and equipment depend on the level.
void OverheadMapGrid::SetZoomLevel(int32_t level) {
    mMapUi.mZoomLevel = level;
    mMapUi.ApplyZoom();
    mMapUi.RefreshLayers();
}

void OverheadMapGrid::ZoomIn() {
    if (mMapUi.IsInterstellarViewShown() || mMapUi.mZoomLevel > 6 ||
        (mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0) {
        return;
    }
    SetZoomLevel(mMapUi.mZoomLevel + 1);
    OverheadMapUI::Broadcast(OverheadMapUI::kCodeZoomedIn);
}

void OverheadMapGrid::ZoomOut() {
    if (mMapUi.IsInterstellarViewShown() || mMapUi.mZoomLevel <= 0 ||
        (mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0) {
        return;
    }
    SetZoomLevel(mMapUi.mZoomLevel - 1);
    OverheadMapUI::Broadcast(OverheadMapUI::kCodeZoomedOut);
}

void OverheadMapGrid::ShowZoneMap(uint32_t zone) {
    if (static_cast<int32_t>(zone) != mMapUi.mOverlayZone) {
        // The old zone's facility overlays go before the new zone's are made.
        if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
            // -1 means no zone has overlays yet, so there is nothing to destroy.
            if (mMapUi.mOverlayZone != -1) {
                zones->DestroyZoneOverlays(static_cast<uint32_t>(mMapUi.mOverlayZone));
            }
            zones->CreateZoneOverlays(zone);
        }
        mMapUi.mOverlayZone = static_cast<int32_t>(zone);
    }
    if (mMapUi.mMapView == nullptr) {
        return;
    }
    UIOverlayMap* map = mMapUi.GetZoneMap(zone);
    UIOverlayMap* current = mMapUi.mMapView->GetMap();
    if (current != nullptr && current != map && current->mode != 0) {
        current->mode = 0;
        current->UpdateProjection();
    }
    mMapUi.mMapView->SetMap(map);
    mMapUi.mMapView->SetClamped(mMapUi.IsContinentViewShown());
    // Must follow SetMap: ApplyZoom takes the fit from the map the view holds at that moment.
    mMapUi.ApplyZoom();
    mMapUi.RefreshLayers();
}

void OverheadMapGrid::StopPanning() {
    if (mMapUi.mPage != nullptr) {
        mMapUi.mPage->SetCursor(nullptr);
    }
    // Clears the flag and the anchor together; HandlePanning reads an anchor of (0, 0) as no drag
    // origin.
    mMapUi.mInputState &= ~OverheadMapUI::kInputDragging;
    mMapUi.mDragAnchor = UIPoint(0, 0);
}

// A null window, or one without the page, sets the page and the arrows to null, so nothing from an
// earlier window lingers. kArrowNames is read by arrow index, so its order is the order of
// mScrollArrows.
void OverheadMapGrid::FindScrollArrows(UIPage* mapWindow) {
    mMapUi.mScrollPage = mapWindow != nullptr
                             ? static_cast<UIPage*>(mapWindow->GetObjectFromPathTyped(
                                   "MapScrollPage", UITypeId::Page))
                             : nullptr;
    for (size_t i = 0; i < mMapUi.mScrollArrows.size(); ++i) {
        mMapUi.mScrollArrows[i] =
            mMapUi.mScrollPage != nullptr
                ? static_cast<UIWidget*>(
                      mMapUi.mScrollPage->GetObjectFromPath(FILE_LOCAL::kArrowNames[i]))
                : nullptr;
        if (mMapUi.mScrollArrows[i] != nullptr) {
            mMapUi.mScrollArrows[i]->SetOpacity(0.0f);
        }
    }
}

bool OverheadMapGrid::HandleWheel(const UIMessage& message) {
    if (mMapUi.IsInterstellarViewShown() ||
        (mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0 || message.wheelDelta == 0) {
        return false;
    }
    const KorvaneUI* ui = mMapUi.mContext.ui;
    const bool reversed =
        ui != nullptr && (ui->GetOptionFlags() & OverheadMapUI::kOptionWheelReversed) != 0;
    const bool in = reversed ? message.wheelDelta < 0 : message.wheelDelta > 0;
    if (in && mMapUi.mZoomLevel < OverheadMapUI::kMaxZoomLevel) {
        SetZoomLevel(mMapUi.mZoomLevel + 1);
        OverheadMapUI::Broadcast(OverheadMapUI::kCodeZoomedIn);
    } else if (!in && mMapUi.mZoomLevel >= 1) {
        SetZoomLevel(mMapUi.mZoomLevel - 1);
        OverheadMapUI::Broadcast(OverheadMapUI::kCodeZoomedOut);
    }
    return false;
}

bool OverheadMapGrid::HandlePanning(UIWidget* widget, const UIMessage& message, bool consumed) {
    // Tested before consumed and the widget, so releasing the button ends the drag even over
    // another widget or after another handler took the message.
    if (message.kind == UIMessage::LeftButtonUp &&
        (mMapUi.mInputState & OverheadMapUI::kInputDragging) != 0) {
        StopPanning();
        return true;
    }
    if (consumed || widget == nullptr || widget != mMapUi.mMapView ||
        !mMapUi.IsContinentViewShown() ||
        (mMapUi.mModeFlags & (OverheadMapUI::kModeWaypoints | OverheadMapUI::kModeOrbitalStrike)) !=
            0) {
        return false;
    }
    if (message.kind == UIMessage::LeftButtonDown) {
        if (mMapUi.mPage != nullptr) {
            mMapUi.mPage->SetCursor(HUDWindow::GetGrabCursor());
        }
        mMapUi.mInputState |= OverheadMapUI::kInputDragging;
        mMapUi.mDragAnchor = message.location;
        return true;
    }
    if (message.kind == UIMessage::MouseMove &&
        (mMapUi.mInputState & OverheadMapUI::kInputDragging) != 0) {
        const int32_t dx = mMapUi.mDragAnchor.x - message.location.x;
        const int32_t dy = mMapUi.mDragAnchor.y - message.location.y;
        // Pixels become world units through the map's zoom. With zoom 2, moving the mouse 10
        // pixels right gives dx -10 and a pan of -20 in x, so the view goes left and the map
        // appears to go right.
        if (mMapUi.mDragAnchor.x != 0 || mMapUi.mDragAnchor.y != 0) {
            UIOverlayMap* map = mMapUi.mMapView->GetMap();
            const float z = map != nullptr ? map->GetZoom() : 1.0f;
            // The content follows the mouse: world y grows upward.
            mMapUi.mMapView->Pan(z * static_cast<float>(dx), -z * static_cast<float>(dy), 0.0f);
        }
        mMapUi.mDragAnchor = message.location;
        return true;
    }
    return false;
}

// clear wins over set for a bit named in both: keys 1, set 6, clear 2 gives 7 without 2, which is
// 5.
void OverheadMapGrid::ChangePanKeys(uint32_t set, uint32_t clear) {
    mMapUi.mPanKeys = (mMapUi.mPanKeys | set) & ~clear;
}

int32_t OverheadMapGrid::GetZoomLevel() const {
    return mMapUi.mZoomLevel;
}

uint32_t OverheadMapGrid::GetPanKeys() const {
    return mMapUi.mPanKeys;
}
