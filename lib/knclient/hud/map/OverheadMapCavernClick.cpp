// Clicks on a cavern's structures: the structure pulses, and so do the
// ziplines that start or end at it, with the facility at each line's other
// end.
#include <algorithm>
#include <vector>

#include "core/FileLocal.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// Turns a left release on the viewed cavern's map into a set of pulsing structures and ziplines.
// HandleCavernClick ends the earlier structure pulses, then picks in up to three structure layers;
// a hit goes on to HighlightZiplines, which reaches the buildings at the far ends through
// HighlightBuilding. Pulsing structures are remembered in the map window's mHighlightedObjects,
// which StopObjectPulses empties. Pulsing lines are not listed there and go back to their plain
// colour in the next HighlightZiplines pass.
constexpr uint32_t kCavernPulseRise = 100;
constexpr uint32_t kZiplinePulsePeak = 0xD0FFFF80u;
constexpr uint32_t kZiplinePulseBase = 0xFFFFFFFFu;
// The zipline paths' end without a building nearby.
constexpr uint32_t kNoBuilding = 0xFFFFu;
constexpr int32_t kOptionCeilings = 6;
constexpr int32_t kOptionGrounds = 13;
constexpr int32_t kOptionZiplines = 22;

// A structure's key holds the zone above the low 16 bits and the building's guid in them:
// 0x00170005 is building 5 of zone 23. The result can be null, also while there is no zone
// manager, so callers test it.
ClientBuildingInfo* RecordOf(const UIOverlayObject* object) {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    return object != nullptr && zones != nullptr
               ? zones->FindClientBuilding(object->mKey >> 16, object->mKey & 0xFFFF)
               : nullptr;
}

UIFloatPoint CavernMousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// The cavern buildings that answer a click with their ziplines.
bool IsZiplineBuildingType(uint32_t type) {
    // Type 49 falls between the two tests: a click on such a building is consumed but starts no
    // pulse.
    return (type >= 24 && type <= 48) || type == 50;
}

}  // namespace FILE_LOCAL
}  // namespace

// Switching on appends to mHighlightedObjects without looking for the object there, so callers
// keep duplicates out. Switching off leaves the list alone, which lets StopObjectPulses empty it
// beforehand.
void OverheadMapCavernClick::SetObjectPulse(UIOverlayObject* object, bool on) {
    const ClientBuildingInfo* record = FILE_LOCAL::RecordOf(object);
    if (record == nullptr) {
        return;
    }
    const uint32_t dim = record->GetCavernBuildingColor(false);
    if (on) {
        object->SetColorPulse(dim, FILE_LOCAL::kCavernPulseRise,
                              record->GetCavernBuildingColor(true), FILE_LOCAL::kCavernPulseRise, 0,
                              false);
        mMapUi.mHighlightedObjects.push_back(object);
    } else {
        object->StopColorFlash(false);
        object->SetColor(dim, false);
    }
}

UIOverlayObject* OverheadMapCavernClick::FindStructureObject(uint32_t zone, uint32_t guid) const {
    UIOverlayLayer* layers[3] = {mMapUi.GetBuildingSublayer(zone, 1, false),
                                 mMapUi.GetCavernBuildingSublayer(zone, 0),
                                 mMapUi.GetCavernBuildingSublayer(zone, 1)};
    for (UIOverlayLayer* layer : layers) {
        if (layer == nullptr) {
            continue;
        }
        for (UIOverlayObject* child = layer->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling()) {
            // The guid must already be cut to 16 bits, as HighlightBuilding does, or nothing
            // matches. The record lookup passes over an object whose key leads to no building.
            if ((child->mKey & 0xFFFF) == guid && FILE_LOCAL::RecordOf(child) != nullptr) {
                return child;
            }
        }
    }
    return nullptr;
}

void OverheadMapCavernClick::HighlightBuilding(uint32_t guid) {
    if ((guid & 0xFFFF) == FILE_LOCAL::kNoBuilding) {
        return;
    }
    UIOverlayObject* found = FindStructureObject(mMapUi.GetViewedContinent(), guid & 0xFFFF);
    // A building reached by two lines, or the clicked one when a line returns to it, is already
    // listed; without this test it would be entered again.
    if (found == nullptr ||
        std::find(mMapUi.mHighlightedObjects.begin(), mMapUi.mHighlightedObjects.end(), found) !=
            mMapUi.mHighlightedObjects.end()) {
        return;
    }
    SetObjectPulse(found, true);
}

// Guid 0 stands for no building: the pass then starts nothing and puts the lines back to their
// plain colour.
void OverheadMapCavernClick::HighlightZiplines(uint32_t guid) {
    UIOverlayLayer* lines = mMapUi.GetZiplineSublayer(mMapUi.GetViewedContinent(), 2);
    if (lines == nullptr) {
        return;
    }
    // Collected first: highlighting a building changes no line.
    std::vector<uint32_t> others;
    for (UIOverlayObject* point = lines->GetFirstChild(); point != nullptr;
         point = point->GetNextSibling()) {
        if (point->mKey == 0) {
            continue;  // the shadow under a cable
        }
        // A line's key packs its two end buildings: 0x00050009 runs from 5 to 9, so a click on 5
        // collects 9 and a click on 9 collects 5.
        const uint32_t start = point->mKey >> 16;
        const uint32_t end = point->mKey & 0xFFFF;
        if (guid != 0 && (start == guid || end == guid)) {
            point->SetColorPulse(FILE_LOCAL::kZiplinePulsePeak, FILE_LOCAL::kCavernPulseRise,
                                 FILE_LOCAL::kZiplinePulseBase, FILE_LOCAL::kCavernPulseRise, 0,
                                 false);
            others.push_back(start == guid ? end : start);
        } else {
            point->StopColorFlash(false);
            point->SetColor(ClientZoneDataManager::kZiplineColor, false);
        }
    }
    for (uint32_t other : others) {
        HighlightBuilding(other);
    }
}

void OverheadMapCavernClick::StopObjectPulses() {
    // Only objects still in a structure layer are touched: one a rebuilt
    // layer has dropped since is never read.
    const std::vector<UIOverlayObject*> pulsing = std::move(mMapUi.mHighlightedObjects);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    mMapUi.mHighlightedObjects.clear();
    const uint32_t zone = mMapUi.GetViewedContinent();
    UIOverlayLayer* layers[3] = {mMapUi.GetBuildingSublayer(zone, 1, false),
                                 mMapUi.GetCavernBuildingSublayer(zone, 0),
                                 mMapUi.GetCavernBuildingSublayer(zone, 1)};
    for (UIOverlayLayer* layer : layers) {
        for (UIOverlayObject* child = layer != nullptr ? layer->GetFirstChild() : nullptr;
             child != nullptr; child = child->GetNextSibling()) {
            if (std::find(pulsing.begin(), pulsing.end(), child) != pulsing.end()) {
                SetObjectPulse(child, false);
            }
        }
    }
}

bool OverheadMapCavernClick::HandleCavernClick(UIWidget* widget, const UIMessage& message) {
    const uint32_t viewed = mMapUi.GetViewedContinent();
    // A drag also ends in a button release; the dragging flag keeps that from counting as a click.
    // Refused messages return before any running pulse is touched.
    if (viewed == 0 || !IsCavernZone(static_cast<int32_t>(viewed)) ||
        !mMapUi.IsLayerOptionOn(FILE_LOCAL::kOptionZiplines) ||
        (mMapUi.mInputState & OverheadMapUI::kInputDragging) != 0 ||
        message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapUi.mMapWindow && widget != mMapUi.mMapView)) {
        return false;
    }
    // Read before StopObjectPulses empties the list; after a miss it tells whether lines may still
    // be pulsing.
    const bool stopped = !mMapUi.mHighlightedObjects.empty();
    StopObjectPulses();
    const UIFloatPoint at = FILE_LOCAL::CavernMousePoint();
    auto answer = [this, &at](UIOverlayLayer* layer) {
        UIOverlayObject* picked = layer != nullptr ? layer->PickAt(at, true, nullptr) : nullptr;
        if (picked == nullptr) {
            return false;
        }
        const ClientBuildingInfo* record = FILE_LOCAL::RecordOf(picked);
        if (record != nullptr && FILE_LOCAL::IsZiplineBuildingType(record->GetBuildingType())) {
            // The clicked structure is listed before its lines are followed, so HighlightBuilding
            // recognises it if a line leads back to it.
            SetObjectPulse(picked, true);
            HighlightZiplines(record->GetGuid());
        } else {
            HighlightZiplines(0);
        }
        return true;
    };
    // The first layer with a hit ends the search. The cavern layers are picked only while their
    // own options are on, so a hidden one cannot take the click.
    if (answer(mMapUi.GetBuildingSublayer(viewed, 1, false)) ||
        (mMapUi.IsLayerOptionOn(FILE_LOCAL::kOptionCeilings) &&
         answer(mMapUi.GetCavernBuildingSublayer(viewed, 0))) ||
        (mMapUi.IsLayerOptionOn(FILE_LOCAL::kOptionGrounds) &&
         answer(mMapUi.GetCavernBuildingSublayer(viewed, 1)))) {
        return true;
    }
    // A click on empty map still ends the pulses but is reported as not consumed.
    if (stopped) {
        HighlightZiplines(0);
    }
    return false;
}
