/*
 * Turns the session's grid of tactics cells into coloured boxes on one zone's map layer. Reset
 * must be called before anything is drawn: it reads the grid size, registers the display as
 * observer of the list and draws all cells. From then on list changes arrive through the observer
 * methods and go to DrawCell at once or wait in mPending until RedrawCells. Colours depend on the
 * static gTactical settings of OverheadMapUI, so a changed setting shows only after a full redraw.
 */
#include "knclient/hud/map/OverheadMapTacticalDisplay.h"

#include "core/FileLocal.h"

#include "core/text/StringRef.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/squads/TacticsLayer.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knshare/zones/TacticsCell.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// Plain RGB, indexed by the same empire number as the cell levels and gTacticalShowEmpire;
// ColorOfInfluences puts the alpha into the top byte.
constexpr uint32_t kEmpireColours[3] = {0xFF0000u, 0x0000FFu, 0xFF00FFu};
constexpr uint32_t kContestedColour = 0xFFFF00u;
constexpr uint32_t kDetectedColour = 0x00FFFFu;

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapTacticalDisplay::OverheadMapTacticalDisplay(OverheadMapUI* map, uint32_t zone)
    : mMap(map), mZone(zone) {}

OverheadMapTacticalDisplay::~OverheadMapTacticalDisplay() {
    DeleteBoxes();
    // Only while the session's list still names this display: a list made
    // since (a new session) never knew it.
    if (TacticsVector* cells = SessionCells(); cells != nullptr && cells->GetObserver() == this) {
        HUDSession()->Managers().GetTactics()->SetObserver(nullptr);
    }
}

// Looked up afresh on each call rather than kept, so the display holds no pointer to the list of a
// session that has ended.
TacticsVector* OverheadMapTacticalDisplay::SessionCells() {
    SessionFace* game = HUDSession();
    TacticsLayer* tactics = game != nullptr ? game->Managers().GetTactics() : nullptr;
    return tactics != nullptr ? &tactics->GetVector() : nullptr;
}

void OverheadMapTacticalDisplay::ReadGrid(const MapProperties* record) {
    if (record == nullptr) {
        return;
    }
    mGridWidth = record->cellsX;
    mGridHeight = record->cellsY;
    // A record with no cells along a side keeps the size the cells had.
    if (mGridWidth != 0) {
        // A map 8192 wide with 40 cells gives 204.8 per cell, the same as the default size.
        mCellWidth = record->mapWidth / static_cast<float>(mGridWidth);
    }
    if (mGridHeight != 0) {
        mCellHeight = record->mapHeight / static_cast<float>(mGridHeight);
    }
}

void OverheadMapTacticalDisplay::Reset() {
    const char* mapName = GetZoneMapName(static_cast<int32_t>(mZone));
    PropertiesManager* records = PropertiesManager::Instance();
    if (mapName != nullptr && records != nullptr) {
        // A zone without a map name or record keeps the grid it had, at first the 40 by 40
        // default.
        ReadGrid(records->FindMapProperties(InternName(mapName)));
    }
    SessionFace* game = HUDSession();
    if (TacticsLayer* tactics = game != nullptr ? game->Managers().GetTactics() : nullptr) {
        tactics->SetObserver(this);
    }
    // The boxes must go before the redraw: DrawCell only recolours a box that exists, so old ones
    // would keep the position and size of the former grid.
    DeleteBoxes();
    mPending.clear();
    RedrawCells(true);
}

void OverheadMapTacticalDisplay::RedrawCells(bool all) {
    if (all) {
        // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits. The loop's
        // second test keeps the index within what the cast can hold.
        const uint64_t count = static_cast<uint64_t>(mGridWidth) * mGridHeight;
        for (uint64_t index = 0; index < count && index <= UINT32_MAX; ++index) {
            DrawCell(static_cast<uint32_t>(index));
        }
    } else {
        for (uint32_t index : mPending) {
            DrawCell(index);
        }
    }
    mPending.clear();
}

UIOverlayLayer* OverheadMapTacticalDisplay::Layer() const {
    return mMap != nullptr ? mMap->GetLayer(mZone, MapLayer::kTactics) : nullptr;
}

void OverheadMapTacticalDisplay::DrawCell(uint32_t index) {
    TacticsVector* cells = SessionCells();
    UIOverlayLayer* layer = Layer();
    if (cells == nullptr || index >= cells->GetCount() || layer == nullptr) {
        return;
    }
    const uint32_t colour = GetCellColor(cells->At(index));
    auto found = mBoxes.find(index);
    // Only a value of exactly 0 removes the box. A colour with zero alpha but a set RGB part keeps
    // its box, which is then merely transparent.
    if (colour == 0) {
        if (found != mBoxes.end()) {
            delete found->second;  // leaves the layer first
            mBoxes.erase(found);
        }
        return;
    }
    if (found != mBoxes.end()) {
        found->second->mFillColor = colour;
        return;
    }
    // A grid without width has one column.
    const uint32_t columns = mGridWidth != 0 ? mGridWidth : 1;
    // Cells are numbered row by row. With 40 columns of 204.8, index 85 is column 5, row 2, so x
    // is 1024 and y is 409.6.
    const float x = static_cast<float>(index % columns) * mCellWidth;
    const float y = static_cast<float>(index / columns) * mCellHeight;
    auto* box = new UIOverlayBox(layer, true);
    box->mFillMaterial = overlayquads::LocateMaterial(InternName("ui_null"));
    box->mFillColor = colour;
    box->mBorderWidth = 0.0f;
    box->mCorner0 = {x, y};
    box->mCorner1 = {x + mCellWidth, y + mCellHeight};
    box->SetVisible(true);
    // From here the map owns the box, and only DrawCell or DeleteBoxes deletes it.
    mBoxes[index] = box;
}

uint32_t OverheadMapTacticalDisplay::GetCellColor(const TacticsCell& cell) {
    const float influence[3] = {cell.GetLevel(0), cell.GetLevel(1), cell.GetLevel(2)};
    return ColorOfInfluences(influence, cell.IsActive());
}

uint32_t OverheadMapTacticalDisplay::ColorOfInfluences(const float influence[3], bool detected) {
    float sum = 0.0f;
    float max = 0.0f;
    int32_t winner = -1;
    for (uint32_t e = 0; e < 3; ++e) {
        // A hidden empire counts neither for the maximum nor for the sum, so it cannot make a cell
        // look contested.
        if (!OverheadMapUI::gTacticalShowEmpire[e]) {
            continue;
        }
        sum += influence[e];
        // The strict comparison leaves no winner when all shown levels are 0, and gives a tie to
        // the lower empire number.
        if (influence[e] > max) {
            max = influence[e];
            winner = static_cast<int32_t>(e);
        }
    }
    if (winner < 0) {
        if (OverheadMapUI::gTacticalShowDetection && detected) {
            // Opacity is a percentage: 50 gives alpha 127. Detection shows only where no shown
            // empire has influence.
            const auto alpha = static_cast<uint32_t>(
                static_cast<float>(OverheadMapUI::gTacticalDetectionOpacity) * 0.01f * 255.0f);
            return (alpha > 255 ? 255 : alpha) << 24 | FILE_LOCAL::kDetectedColour;
        }
        return 0;
    }
    // Gain 50 is neutral: a level of 0.5 gives 0.575, alpha 146. Each step away shifts this by
    // 0.015, so gain 75 adds 0.375 and gives 0.95. The clamp below keeps strong gains within 0 to
    // 1.
    float a = max * 0.75f + 0.2f;
    const int32_t gain = OverheadMapUI::gTacticalInfluenceGain;
    if (gain < 50) {
        a -= static_cast<float>(50 - gain) * 0.02f * 0.75f;
    } else if (gain > 50) {
        a += static_cast<float>(gain - 50) * 0.02f * 0.75f;
    }
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    const auto alpha = static_cast<uint32_t>(a * 255.0f);
    // The leader must exceed the other shown empires together by a fifth. 0.6 against 0.4 passes
    // (0.6 > 0.48); 0.5 against 0.45 does not (0.54) and is drawn contested.
    const uint32_t rgb = max > (sum - max) * 1.2f ? FILE_LOCAL::kEmpireColours[winner]
                                                  : FILE_LOCAL::kContestedColour;
    return alpha << 24 | rgb;
}

void OverheadMapTacticalDisplay::OnElementChanged(AutoReplication::VectorBase&, uint32_t index) {
    // Drawn at once while the map window is open.
    if (mMap != nullptr && mMap->GetPage() != nullptr && mMap->GetPage()->IsVisible()) {
        DrawCell(index);
    } else {
        // A set, so repeated changes cost one redraw, which reads the cell's value at that time.
        mPending.insert(index);
    }
}

// Boxes are keyed by index, so a removal drops them all rather than one. Nothing is redrawn here.
void OverheadMapTacticalDisplay::OnElementRemoved(AutoReplication::VectorBase&, uint32_t) {
    DeleteBoxes();
    mPending.clear();
}

void OverheadMapTacticalDisplay::OnCleared(AutoReplication::VectorBase&) {
    DeleteBoxes();
    mPending.clear();
}

UIOverlayBox* OverheadMapTacticalDisplay::GetBox(uint32_t index) const {
    auto found = mBoxes.find(index);
    return found != mBoxes.end() ? found->second : nullptr;
}

void OverheadMapTacticalDisplay::DeleteBoxes() {
    for (auto& [index, box] : mBoxes) {
        delete box;  // leaves the layer first
    }
    mBoxes.clear();
}
