// The commander's waypoint clicks on the overhead map: squad waypoints
// (mode bit 5) and squad experience waypoints (mode bit 10), both placed at
// the world point under the mouse in the zone the map shows or, on a mark,
// deleting its waypoint; the player's personal waypoint (right button); and
// the squad selection's rubber band (mode bit 9).
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"

#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/map/OverheadMapSquadMarks.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// Turns mouse clicks on the overhead map into waypoint requests and into highlighted squad icons.
// The three waypoint handlers share one path: check the button, let FindWaypointTarget name the
// zone and view, convert the mouse to a world point, then look for a mark under it before placing
// anything. They return false only for a click that is not theirs; after that they return true
// even if nothing could be done. The rubber band's state is mSelectionBox: a press anchors it,
// UpdateSelectionBox stretches it, and the release reads and detaches it.
constexpr int32_t kFirstExperienceWaypoint = 4;
constexpr int32_t kSecondExperienceWaypoint = 5;
constexpr int32_t kSquadWaypointPlaces = 16;
constexpr int32_t kSquadSlots = 48;
// Equals kSquadSlots because the personal slot is the first one after the squad slots 0 to 47.
constexpr int32_t kPersonalSlot = 48;
constexpr int32_t kSquadIconLayer = 18;
// The rubber band shows once the mouse is 8 pixels from where it opened.
constexpr float kBandShowDistanceSquared = 64.0f;

// Gives screen coordinates, for picking; a place in the zone comes from MouseWorldPointOn. Without
// a UI manager the point is 0, 0.
UIFloatPoint WaypointMousePoint() {
    const UIManager* manager = UIManager::Find();
    const UIPoint at = manager != nullptr ? manager->GetLastMouseCoord() : UIPoint(0, 0);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// The slot of the waypoint mark under the mouse on the zone's map (only the
// experience marks when asked), or -1.
int32_t MarkUnderMouse(const OverheadMapSquadMarks* marks, uint32_t zone, bool experienceOnly) {
    return marks != nullptr ? marks->FindMarkAt(zone, WaypointMousePoint(), experienceOnly) : -1;
}

// The waypoint a mark's slot shows as the squad handler's requests name it:
// a squad's waypoint by its index, the player's own slots as they are.
int32_t RequestIndexOfSlot(int32_t slot) {
    // Squad slots run in blocks of 16, so slot 21 becomes index 5, while slot 48 stays 48.
    return slot >= kSquadSlots ? slot : slot % kSquadWaypointPlaces;
}

}  // namespace FILE_LOCAL
}  // namespace

// True means only that the widget is one of the maps. The zone can still be 0 and the view null,
// so callers have to test both. The outputs are reset first, so a false return leaves nothing
// stale in them.
bool OverheadMapUI::FindWaypointTarget(UIWidget* widget, uint32_t& zone,
                                       UIOverheadMap*& view) const {
    zone = 0;
    view = nullptr;
    if (widget == nullptr) {
        return false;
    }
    if (widget == mMapWindow || widget == mMapView) {
        zone = mSelectedZone;
        view = mMapView;
        return true;
    }
    // A continent's map on the cluster page places in that continent.
    const auto found = mCluster.zoneOfMap.find(widget);
    // A continent map registered in zoneOfMap counts only while the cluster page is shown.
    if (found == mCluster.zoneOfMap.end() || !IsClusterViewShown()) {
        return false;
    }
    zone = found->second;
    // With no view for the zone, MouseWorldPointOn fails later and the click is consumed without a
    // request.
    view = mCluster.maps.count(zone) != 0 ? mCluster.maps.at(zone) : nullptr;
    return true;
}

// On failure world is left as it was, so callers must go by the result and not by the numbers.
bool OverheadMapUI::MouseWorldPointOn(const UIOverheadMap* view, float world[2]) {
    const UIManager* manager = UIManager::Find();
    if (manager == nullptr || view == nullptr || view->GetMap() == nullptr) {
        return false;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    const float screen[2] = {static_cast<float>(at.x), static_cast<float>(at.y)};
    view->ScreenToMap(screen, world);
    return true;
}

// A release on a squad mark deletes that waypoint; elsewhere it places one in a free slot or, with
// none free, in place of the oldest.
bool OverheadMapUI::HandleWaypointClick(UIWidget* widget, const UIMessage& message) {
    uint32_t zone = 0;
    UIOverheadMap* view = nullptr;
    if (message.kind != UIMessage::LeftButtonUp || !FindWaypointTarget(widget, zone, view)) {
        return false;
    }
    if (mSquadMarks != nullptr) {
        mSquadMarks->HighlightOffAll();
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    if (squads == nullptr || zone == 0 || !MouseWorldPointOn(view, world)) {
        return true;
    }
    const int32_t marked = FILE_LOCAL::MarkUnderMouse(mSquadMarks.get(), zone, false);
    // The player's own laze and personal marks are not deleted by the left button: a click on one
    // goes on to place a squad waypoint there. HandlePersonalWaypointClick removes them.
    if (marked >= 0 && marked != squads->GetOwnLazeWaypointSlot() &&
        marked != FILE_LOCAL::kPersonalSlot) {
        (void)squads->RequestDeleteWaypoint(FILE_LOCAL::RequestIndexOfSlot(marked));
        return true;
    }
    int32_t index = -1;
    if (!squads->FindFreeWaypointSlot(index)) {
        // The oldest waypoint's index is reused. Its deletion is requested before the update, as
        // the reverse order would delete the new waypoint. With no oldest one either, the click is
        // consumed and nothing is sent.
        if (!squads->GetOldestWaypointSlot(index)) {
            return true;
        }
        (void)squads->RequestDeleteWaypoint(index);
    }
    (void)squads->RequestUpdateWaypoint(index, zone, world[0], world[1]);
    return true;
}

// Keeps at most two experience waypoints, at indexes 4 and 5, and fills 4 first. An empty squad
// consumes the click without a request.
bool OverheadMapUI::HandleXPWaypointClick(UIWidget* widget, const UIMessage& message) {
    uint32_t zone = 0;
    UIOverheadMap* view = nullptr;
    if (message.kind != UIMessage::LeftButtonUp || !FindWaypointTarget(widget, zone, view)) {
        return false;
    }
    if (mSquadMarks != nullptr) {
        mSquadMarks->HighlightOffAll();
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    if (squads == nullptr || zone == 0 || squads->GetSquadMemberCount() == 0 ||
        !MouseWorldPointOn(view, world)) {
        return true;
    }
    // Only the squad's own two experience marks count (the centre mark and
    // other squads' marks are never the player's to delete).
    const int32_t marked = FILE_LOCAL::MarkUnderMouse(mSquadMarks.get(), zone, true);
    // No mark (-1) and slots from 48 up give -1, which leads on to placing; slot 5 gives 5 and
    // leads to deletion.
    const int32_t markedIndex = marked >= 0 && marked < FILE_LOCAL::kSquadSlots
                                    ? marked % FILE_LOCAL::kSquadWaypointPlaces
                                    : -1;
    if (markedIndex == FILE_LOCAL::kFirstExperienceWaypoint ||
        markedIndex == FILE_LOCAL::kSecondExperienceWaypoint) {
        MapWaypoint second;
        // Deleting 4 while 5 exists would leave a gap at the front, so the second's position is
        // written to 4 and then 5 is deleted. The slot after the clicked one holds the second
        // mark. If it can't be read, only the first is deleted.
        if (markedIndex == FILE_LOCAL::kFirstExperienceWaypoint &&
            squads->HasSquadWaypoint(FILE_LOCAL::kSecondExperienceWaypoint) &&
            squads->GetWaypoint(marked + 1, second)) {
            // The second takes the first's place.
            (void)squads->RequestUpdateWaypoint(FILE_LOCAL::kFirstExperienceWaypoint, zone,
                                                second.x, second.y);
            (void)squads->RequestDeleteWaypoint(FILE_LOCAL::kSecondExperienceWaypoint);
        } else {
            (void)squads->RequestDeleteWaypoint(markedIndex);
        }
        return true;
    }
    const int32_t allowed = squads->GetAllowedExperienceWaypoints();
    int32_t index = -1;
    // With 4 taken, 5 is offered only at an allowance of exactly 2. At an allowance of 1 the index
    // stays -1 and the click ends without a request.
    if (!squads->HasSquadWaypoint(FILE_LOCAL::kFirstExperienceWaypoint)) {
        index = FILE_LOCAL::kFirstExperienceWaypoint;
    } else if (!squads->HasSquadWaypoint(FILE_LOCAL::kSecondExperienceWaypoint) && allowed == 2) {
        index = FILE_LOCAL::kSecondExperienceWaypoint;
    }
    if (index >= 0) {
        (void)squads->RequestUpdateWaypoint(index, zone, world[0], world[1]);
    }
    return true;
}

// A right release on the player's own laze or personal mark removes it; anywhere else it sets the
// personal waypoint, which moves if it was already set.
bool OverheadMapUI::HandlePersonalWaypointClick(UIWidget* widget, const UIMessage& message) {
    uint32_t zone = 0;
    UIOverheadMap* view = nullptr;
    if (message.kind != UIMessage::RightButtonUp || !FindWaypointTarget(widget, zone, view)) {
        return false;
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    if (squads == nullptr || zone == 0 || !MouseWorldPointOn(view, world)) {
        return true;
    }
    const int32_t marked = FILE_LOCAL::MarkUnderMouse(mSquadMarks.get(), zone, false);
    // The test for marked >= 0 keeps "no mark" from matching whatever the laze slot getter
    // returns. A found mark also proves that mSquadMarks is not null, since MarkUnderMouse gives
    // -1 without it.
    if (marked >= 0 && marked == squads->GetOwnLazeWaypointSlot()) {
        mSquadMarks->GetMark(marked)->SetHighlighted(false);
        (void)squads->RequestDeleteWaypoint(FILE_LOCAL::RequestIndexOfSlot(marked));
        return true;
    }
    if (marked == FILE_LOCAL::kPersonalSlot) {
        mSquadMarks->GetMark(marked)->SetHighlighted(false);
        squads->ClearPersonalWaypoint();
        return true;
    }
    // On a wrapping map of the map window the point moves into the map
    // tile the player stands in.
    const UIOverlayMap* map = view == mMapView && view != nullptr ? view->GetMap() : nullptr;
    // The size tests keep the divisions below from dividing by zero.
    if (map != nullptr && map->wrap && map->GetMapWidth() > 0.0f && map->GetMapHeight() > 0.0f) {
        const Vector3d player =
            mPlayerAvatar != nullptr ? mPlayerAvatar->GetPosition() : mFallbackPosition;
        // Adds whole map widths. With a width of 1000 and the player at x = 2300, floor gives 2
        // and a point at 150 becomes 2150. At x = -50 floor gives -1, where a cast to integer
        // would give 0 and miss the tile.
        world[0] +=
            std::floor(static_cast<float>(player.x) / map->GetMapWidth()) * map->GetMapWidth();
        world[1] +=
            std::floor(static_cast<float>(player.y) / map->GetMapHeight()) * map->GetMapHeight();
    }
    squads->SetPersonalWaypoint(zone, world[0], world[1]);
    return true;
}

// The box starts hidden and without a parent, which the other functions read as no band being
// open.
void OverheadMapUI::CreateSelectionBox() {
    mSelectionBox = std::make_unique<UIOverlayBox>(nullptr, true);
    mSelectionBox->SetVisible(false);
    mSelectionBox->mDropShadow = true;
    engine3d::Engine3d* engine = mContext.engine;
    // Without an engine or its thunk the box is still made, only with no material assigned here.
    if (engine != nullptr && engine->GetThunk() != nullptr) {
        const engine3d::E3DHandle material =
            engine->GetThunk()->LocateMaterial(InternName("ui_null"));
        mSelectionBox->mFillMaterial = material;
        mSelectionBox->mBorderMaterial = material;
    }
    mSelectionBox->mBorderPlacement = UIOverlayBox::kOutside;
    mSelectionBox->mBorderWidth = 1.0f;
    mSelectionBox->mOuterColor = 0xFFFFFFFFu;
    mSelectionBox->mInnerColor = 0xFFFFFFFFu;
    mSelectionBox->mFillColor = 0x40004040u;
}

// Needs a command rank of 2 or more and a place in a squad, and leaves out the continent maps of
// the cluster page. HandleSquadSelect relies on it having found the squad link.
bool OverheadMapUI::CanSelectSquadHere(UIWidget* widget) const {
    return widget != nullptr && (widget == mMapWindow || widget == mMapView) &&
           GetPlayerCommandRank() > 1 && MapSquadLink::Get() != nullptr &&
           MapSquadLink::Get()->IsPlayerSquadMate();
}

bool OverheadMapUI::HandleSquadSelect(UIWidget* widget, const UIMessage& message) {
    if ((message.kind != UIMessage::LeftButtonDown && message.kind != UIMessage::LeftButtonUp) ||
        !CanSelectSquadHere(widget) || mSelectionBox == nullptr) {
        return false;
    }
    float world[2] = {0.0f, 0.0f};
    const bool placed = MouseWorldPoint(world);
    if (message.kind == UIMessage::LeftButtonDown) {
        if (mMapView != nullptr && mMapView->GetMap() != nullptr) {
            // Attaching the box to the map opens the band: UpdateSelectionBox stretches it only
            // while it has a parent.
            mSelectionBox->SetParent(mMapView->GetMap());
        }
        mSelectionBox->SetVisible(false);
        // Both corners start at the pressed point, and only mCorner1 moves afterwards.
        mSelectionBox->mCorner0 = mSelectionBox->mCorner1 = {world[0], world[1]};
        return true;
    }
    // Not null here, because CanSelectSquadHere has already tested it.
    MapSquadLink* squads = MapSquadLink::Get();
    const bool adding = message.leftShift != 0 || message.rightShift != 0 ||
                        message.leftControl != 0 || message.rightControl != 0;
    // Shift or control adds to the selection. The clearing has to come before the new icons are
    // highlighted.
    if (!adding) {
        squads->ClearSquadSelection();
    }
    UIOverlayLayer* members = GetLayer(mSelectedZone, FILE_LOCAL::kSquadIconLayer);
    // A visible band means a drag, which highlights all it covers. A band that never became
    // visible means a plain click, which toggles the one icon under the mouse.
    if (members != nullptr && mSelectionBox->GetParent() != nullptr &&
        mSelectionBox->IsVisibleInTree(true)) {
        const UIFloatPoint a = mSelectionBox->WorldToCanvas(mSelectionBox->mCorner0);
        const UIFloatPoint b = mSelectionBox->WorldToCanvas(mSelectionBox->mCorner1);
        // The drag may run in any direction, so the corners are sorted: 300, 50 and 120, 200 give
        // 120, 50, 300, 200.
        const float rect[4] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                               std::max(a.y, b.y)};
        std::vector<UIOverlayObject*> hits;
        (void)members->CollectAt(rect, hits, true, nullptr);
        for (UIOverlayObject* hit : hits) {
            hit->SetHighlighted(true);
        }
    } else if (members != nullptr && placed) {
        if (UIOverlayObject* picked =
                members->PickAt(FILE_LOCAL::WaypointMousePoint(), true, nullptr)) {
            picked->SetHighlighted(!picked->IsHighlighted());
        }
    }
    mSelectionBox->SetParent(nullptr);
    mSelectionBox->SetVisible(false);
    return true;
}

// Stretches the band while the left button is held on a continent, and drops it in any other case,
// such as a release over a widget that HandleSquadSelect refuses. The release has to be handled
// before this runs with the button flag cleared; otherwise the drag is already gone and counts as
// a click.
void OverheadMapUI::UpdateSelectionBox() {
    if (mSelectionBox == nullptr) {
        return;
    }
    float world[2] = {0.0f, 0.0f};
    if ((mInputState & kInputLeft) != 0 && mSelectionBox->GetParent() != nullptr &&
        IsContinentViewShown()) {
        if (MouseWorldPoint(world)) {
            mSelectionBox->mCorner1 = {world[0], world[1]};
        }
        // The anchor is converted from the world again each time, so the distance stays right when
        // the map moves under the mouse.
        const UIFloatPoint opened = mSelectionBox->WorldToCanvas(mSelectionBox->mCorner0);
        const UIFloatPoint mouse = FILE_LOCAL::WaypointMousePoint();
        const float dx = mouse.x - opened.x;
        const float dy = mouse.y - opened.y;
        // Offsets of 5 and 6 give 61 and show nothing yet; 6 and 6 give 72 and do. Moving back
        // does not hide the band again, so a drag stays a drag until the button is released.
        if (dx * dx + dy * dy >= FILE_LOCAL::kBandShowDistanceSquared) {
            mSelectionBox->SetVisible(true);
        }
        return;
    }
    mSelectionBox->SetParent(nullptr);
    mSelectionBox->SetVisible(false);
}
