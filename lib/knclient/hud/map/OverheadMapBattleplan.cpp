/*
 * Keeps one author's map drawing per zone, as line points and text labels on an overlay layer, and
 * shares it with other clients through action messages. A local edit passes Editable, is drawn at
 * once, is queued in the zone's outgoing message and marks the zone dirty. Update sends the queues
 * about once a second and adds a full snapshot after a quiet spell. ApplyMessage draws incoming
 * actions with the same helpers as local edits, so both ends snap and simplify alike. Cleared and
 * erased points go back to one spare pool shared by the zones.
 */
#include "knclient/hud/map/OverheadMapBattleplan.h"

#include "core/FileLocal.h"

#include <cmath>
#include <cstdlib>

#include "core/BitStream.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ClientBattleplanManager.h"

namespace {
namespace FILE_LOCAL {

// Eight entries, so masking a style with 7 always gives a valid index. Entry 0 is also the
// fallback for an index out of range.
constexpr uint32_t kPalette[8] = {0x80FFFFFFu, 0x80FF0000u, 0x8000FF00u, 0x800000FFu,
                                  0x80FFFF00u, 0x8000FFFFu, 0x80FF00FFu, 0x80000000u};
constexpr int32_t kLabelSlots = 16;
constexpr int32_t kEditRank = 3;

// Sets the type only; the caller fills in the fields that its type uses.
BattleplanAction Action(uint32_t type) {
    BattleplanAction action;
    action.mType = type;
    return action;
}

// The map window that draws the zone maps, when one is attached.
OverheadMapUI* MapWindow() {
    // The cast gives null both when no source is set and when the source is of another type, so
    // callers need a single test.
    return dynamic_cast<OverheadMapUI*>(MapLayerSource::Get());
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t GetBattleplanColor(int32_t index) {
    return index >= 0 && index < 8 ? FILE_LOCAL::kPalette[index] : FILE_LOCAL::kPalette[0];
}

// Weighs the red, green and blue differences 2, 6 and 1 and ignores alpha. 0x80FF0000 against
// 0x8000FF00 gives 2 * 255 + 6 * 255 + 0 = 2040.
int32_t BattleplanColorDistance(uint32_t a, uint32_t b) {
    auto channel = [](uint32_t c, int shift) { return static_cast<int32_t>((c >> shift) & 0xFF); };
    return 2 * std::abs(channel(a, 16) - channel(b, 16)) +
           6 * std::abs(channel(a, 8) - channel(b, 8)) + std::abs(channel(a, 0) - channel(b, 0));
}

// Turns a drawn colour back into a palette index for the snapshot. Alpha does not count, so the
// opaque label colour 0xFFFF0000 still has distance 0 to entry 1. On a tie the lower index stays,
// because only a strictly smaller distance replaces the best.
int32_t FindNearestBattleplanColor(uint32_t colour) {
    int32_t best = 0;
    int32_t bestDistance = BattleplanColorDistance(colour, FILE_LOCAL::kPalette[0]);
    for (int32_t i = 1; i < 8; ++i) {
        const int32_t distance = BattleplanColorDistance(colour, FILE_LOCAL::kPalette[i]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Goes through an 11-bit step number and back: 16384 units over 2048 steps make the factor 8, and
// step 512 gives 512 * 8 - 4096 = 0. Positions closer together than a step can therefore become
// the same point.
float SnapBattleplanCoordinate(float v) {
    return static_cast<float>(QuantizeFloat(v, -4096.0f, 12288.0f, 11)) * 8.0f - 4096.0f;
}

// The range runs from 1024 down to 0, so the step number grows as the radius shrinks. Step 0 gives
// 1024, and step 1024 gives 1024 - 512 = 512.
float SnapBattleplanRadius(float r) {
    return 1024.0f - static_cast<float>(QuantizeFloat(r, 1024.0f, 0.0f, 11)) / 2.0f;
}

ClientBattleplanZoneData::~ClientBattleplanZoneData() {
    // The labels are children of the line layer, which goes with them.
    mLabels.fill(nullptr);
}

// The spare pool is a parentless overlay object, so the points waiting in it belong to no map
// layer.
OverheadMapBattleplan::OverheadMapBattleplan(uint32_t authorId, Sender sender)
    : mAuthorId(authorId),
      mSender(std::move(sender)),
      mSparePoints(std::make_unique<UIOverlayObject>(nullptr, false)) {}

OverheadMapBattleplan::~OverheadMapBattleplan() = default;

// An author id of 0 never counts as local, even if the manager's own character id is still 0.
bool OverheadMapBattleplan::IsLocalAuthor() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    return manager != nullptr && mAuthorId != 0 && manager->GetLocalCharacterId() == mAuthorId;
}

bool OverheadMapBattleplan::CanEdit() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    // IsLocalAuthor has to come before the rank test: it is true only with a manager, which is
    // what allows the unchecked call on it.
    return mEditEnabled && IsLocalAuthor() &&
           manager->GetLocalCommandRank() >= FILE_LOCAL::kEditRank;
}

// Creates the zone's data on first use, so the result is never null. The pointer holds until
// ClearAllZones drops the zones. Queries use FindZoneData instead, which creates nothing.
ClientBattleplanZoneData* OverheadMapBattleplan::GetZoneData(uint32_t zone) {
    auto found = mZones.find(zone);
    if (found != mZones.end()) {
        return found->second.get();
    }
    auto data = std::make_unique<ClientBattleplanZoneData>();
    data->mZone = zone;
    data->mLineLayer = std::make_unique<UIOverlayLayer>(nullptr, true);
    const bool own = IsLocalAuthor();
    // The key marks the local author's layer, and the search below finds it by that key. It is set
    // once here and not updated afterwards.
    data->mLineLayer->mKey = own ? 1 : 0;
    // The own drawing stays above the other authors' on the same map.
    OverheadMapUI* map = FILE_LOCAL::MapWindow();
    // Without a map window or layer the line layer stays unparented, but the drawing is still
    // recorded in it.
    if (UIOverlayLayer* top =
            map != nullptr ? map->GetLayer(zone, MapLayer::kBattleplan) : nullptr) {
        UIOverlayObject* anchor = top->FindLastChildByKey(1);
        // With an own layer present, the new one goes right behind the last of them; otherwise it
        // goes to the front.
        if (anchor != nullptr) {
            top->InsertChild(data->mLineLayer.get(), UIOverlayObject::kAfter, anchor);
        } else {
            top->InsertChild(data->mLineLayer.get(), UIOverlayObject::kFront);
        }
    }
    ClientBattleplanZoneData* made = data.get();
    mZones[zone] = std::move(data);
    return made;
}

const ClientBattleplanZoneData* OverheadMapBattleplan::FindZoneData(uint32_t zone) const {
    auto found = mZones.find(zone);
    return found != mZones.end() ? found->second.get() : nullptr;
}

// The gate for every local edit. Null means that the player may not edit, or that an incoming
// snapshot (action 8 seen, 9 not yet) is rebuilding the zone and would be mixed up with his
// strokes.
ClientBattleplanZoneData* OverheadMapBattleplan::Editable(uint32_t zone) {
    if (!CanEdit()) {
        return nullptr;
    }
    ClientBattleplanZoneData* data = GetZoneData(zone);
    return data->mSnapshotInProgress ? nullptr : data;
}

// Each change restarts the quiet time that Update waits for before a snapshot. Clearing the flag
// leaves the time of the last change alone.
void OverheadMapBattleplan::MarkDirty(ClientBattleplanZoneData& data, bool changed) {
    data.mDirty = changed;
    if (changed) {
        data.mLastChange = mClockMs;
    }
}

void OverheadMapBattleplan::QueueAction(ClientBattleplanZoneData& data,
                                        const BattleplanAction& action) {
    // A full message is sent early to make room, so a long run of actions is split over several
    // messages in order.
    if (data.mOutgoing.GetActionCount() >= BattleplanMessage::kMaxActions) {
        FlushZone(data);
    }
    (void)data.mOutgoing.AddAction(action);
}

void OverheadMapBattleplan::FlushZone(ClientBattleplanZoneData& data) {
    if (data.mOutgoing.GetActionCount() == 0) {
        return;
    }
    std::u16string name;
    // The name is filled in only for the local author; for others it goes out empty. IsLocalAuthor
    // also guarantees that the manager exists.
    if (IsLocalAuthor()) {
        ClientBattleplanManager::GetInstance()->GetLocalName(name);
    }
    data.mOutgoing.SetPlan(mAuthorId, name, data.mZone);
    if (mSender) {
        mSender(data.mOutgoing);
    }
    // The actions are dropped even when no sender is set, so the queue cannot pile up.
    data.mOutgoing.ClearActions();
}

// --- local edits ---------------------------------------------------------------------

bool OverheadMapBattleplan::ClearDrawing(uint32_t zone) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    ClearZone(*data);
    QueueAction(*data, FILE_LOCAL::Action(0));
    MarkDirty(*data, true);
    return true;
}

// Only arms a new stroke; nothing is queued until AddLinePoint gets a first point accepted.
// Without this call the next points would join on to the previous line, since EndLine does not arm
// one.
bool OverheadMapBattleplan::StartLine(uint32_t zone) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    data->mPenWidth = mLineWidth;
    data->mPenColorIndex = mColorIndex;
    data->mNewStroke = true;
    return true;
}

bool OverheadMapBattleplan::AddLinePoint(uint32_t zone, float x, float y) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    data->mPenWidth = mLineWidth;
    data->mPenColorIndex = mColorIndex;
    // Read before AddPoint, which clears the flag once it has drawn the point.
    const bool starts = data->mNewStroke;
    if (!AddPoint(*data, x, y)) {
        return false;
    }
    // The pen goes out once per stroke and ahead of its first point, because the receiver draws
    // points with the last pen it was given.
    if (starts) {
        BattleplanAction pen = FILE_LOCAL::Action(BattleplanAction::kPen);
        pen.mSize = data->mPenWidth;
        pen.mStyle = static_cast<uint32_t>(data->mPenColorIndex);
        QueueAction(*data, pen);
    }
    BattleplanAction point = FILE_LOCAL::Action(BattleplanAction::kPoint);
    // The coordinates are queued as given; the receiver's AddPoint snaps them as the one here did.
    point.mX = x;
    point.mY = y;
    QueueAction(*data, point);
    MarkDirty(*data, true);
    return true;
}

bool OverheadMapBattleplan::EndLine(uint32_t zone) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    // The receiver runs FinishLine on the queued end action too, so both ends thin out the lines
    // in the same way.
    FinishLine(*data);
    QueueAction(*data, FILE_LOCAL::Action(BattleplanAction::kEndLine));
    MarkDirty(*data, true);
    return true;
}

bool OverheadMapBattleplan::StartErase(uint32_t zone) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    data->mNewErase = true;
    return true;
}

bool OverheadMapBattleplan::ErasePoint(uint32_t zone, float x, float y, float radius) {
    ClientBattleplanZoneData* data = Editable(zone);
    if (data == nullptr) {
        return false;
    }
    // Read before EraseAt clears it. A refused erase leaves the flag set, so the start marker
    // still precedes the first circle that is accepted.
    const bool starts = data->mNewErase;
    if (!EraseAt(*data, x, y, radius)) {
        return false;
    }
    if (starts) {
        QueueAction(*data, FILE_LOCAL::Action(BattleplanAction::kFlag));
    }
    BattleplanAction circle = FILE_LOCAL::Action(BattleplanAction::kCircle);
    circle.mX = x;
    circle.mY = y;
    circle.mRadius = radius;
    QueueAction(*data, circle);
    MarkDirty(*data, true);
    return true;
}

bool OverheadMapBattleplan::SetLabel(uint32_t zone, float x, float y, int32_t colour, int32_t slot,
                                     const std::u16string& text) {
    ClientBattleplanZoneData* data = Editable(zone);
    // The label is placed before anything is queued, so a slot that PlaceLabel refuses is never
    // sent.
    if (data == nullptr || !PlaceLabel(*data, x, y, colour, slot, text)) {
        return false;
    }
    BattleplanAction label = FILE_LOCAL::Action(BattleplanAction::kLabel);
    label.mX = x;
    label.mY = y;
    label.mStyle = static_cast<uint32_t>(colour) & 7u;
    label.mLabelIndex = static_cast<uint32_t>(slot);
    label.mText = text;
    QueueAction(*data, label);
    MarkDirty(*data, true);
    return true;
}

bool OverheadMapBattleplan::RemoveLabel(uint32_t zone, int32_t slot) {
    ClientBattleplanZoneData* data = Editable(zone);
    // DeleteLabel indexes the array without a check, so the range and the empty slot are ruled out
    // here, the range first.
    if (data == nullptr || slot < 0 || slot >= FILE_LOCAL::kLabelSlots ||
        data->mLabels[static_cast<size_t>(slot)] == nullptr) {
        return false;
    }
    DeleteLabel(*data, slot);
    BattleplanAction remove = FILE_LOCAL::Action(BattleplanAction::kDeleteLabel);
    remove.mLabelIndex = static_cast<uint32_t>(slot);
    QueueAction(*data, remove);
    MarkDirty(*data, true);
    return true;
}

// --- drawing ---------------------------------------------------------------------------

bool OverheadMapBattleplan::AddPoint(ClientBattleplanZoneData& data, float x, float y) {
    // Labels are children of the same layer and count towards the limit too.
    if (data.mLineLayer->GetChildCount() >= kMaxLayerChildren) {
        return false;
    }
    const UIFloatPoint at{SnapBattleplanCoordinate(x), SnapBattleplanCoordinate(y)};
    // Compared after snapping, so pointer moves within one grid step add a single point. A new
    // stroke is exempt and may begin exactly where the last one ended.
    if (!data.mNewStroke && at.x == data.mLastPoint.x && at.y == data.mLastPoint.y) {
        return false;
    }
    UIOverlayLinePoint* point = UIOverlayLinePoint::TakeFromPool(mSparePoints.get());
    // New points go to the front, so the children run from newest to oldest. SendSnapshot relies
    // on that order when it walks from the back.
    point->SetParent(data.mLineLayer.get(), UIOverlayObject::kFront);
    point->SetVisible(true);
    // A pooled point may come from a cleared line, so all that tells strokes apart is set again:
    // start mark, colour and width.
    point->mLineStart = data.mNewStroke;
    point->SetColor(GetBattleplanColor(data.mPenColorIndex), false);
    point->mMaterial = overlayquads::LocateMaterial(InternName("ui_null"));
    point->mPosition = at;
    point->mPixelWidth = data.mPenWidth;
    data.mLastPoint = at;
    data.mNewStroke = false;
    return true;
}

// Works on all lines of the layer, not just the last stroke. The points are put back on the grid
// first, so that the simplification starts from snapped positions; points it removes go to the
// spare pool.
void OverheadMapBattleplan::FinishLine(ClientBattleplanZoneData& data) {
    for (UIOverlayObject* child = data.mLineLayer->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (child->IsA(UIOverlayLinePoint::kClassId)) {
            auto* point = static_cast<UIOverlayLinePoint*>(child);
            point->mPosition = {SnapBattleplanCoordinate(point->mPosition.x),
                                SnapBattleplanCoordinate(point->mPosition.y)};
        }
    }
    (void)UIOverlayLinePoint::SimplifyLines(data.mLineLayer.get(), kPrunedLinePoints,
                                            mSparePoints.get());
}

bool OverheadMapBattleplan::EraseAt(ClientBattleplanZoneData& data, float x, float y,
                                    float radius) {
    if (data.mLineLayer->GetChildCount() >= kMaxLayerChildren) {
        return false;
    }
    const UIFloatPoint at{SnapBattleplanCoordinate(x), SnapBattleplanCoordinate(y)};
    // A repeat at the same grid point is skipped unless a new erase has begun.
    if (!data.mNewErase && at.x == data.mLastErase.x && at.y == data.mLastErase.y) {
        return false;
    }
    if (!UIOverlayLinePoint::EraseInCircle(data.mLineLayer.get(), at, SnapBattleplanRadius(radius),
                                           mSparePoints.get())) {
        return false;
    }
    // Recorded only after a successful erase, so a failed try at this spot does not block the next
    // one.
    data.mNewErase = false;
    data.mLastErase = at;
    return true;
}

bool OverheadMapBattleplan::PlaceLabel(ClientBattleplanZoneData& data, float x, float y,
                                       int32_t colour, int32_t slot, const std::u16string& text) {
    if (slot < 0 || slot >= FILE_LOCAL::kLabelSlots) {
        return false;
    }
    // A reference to the array entry, so a label created below is stored in its slot at once. A
    // label already there is changed in place.
    UIOverlayText*& label = data.mLabels[static_cast<size_t>(slot)];
    if (label == nullptr) {
        label = new UIOverlayText(data.mLineLayer.get(), true);  // owned by the line layer
    }
    label->MoveToFront();
    label->SetVisible(true);
    // Another player's words: shown as typed, never read for tags or keys.
    label->mReadTags = false;
    if (OverheadMapUI* map = FILE_LOCAL::MapWindow()) {
        label->mTextStyle = map->GetTextStyle(MapTextSize::kMedium);
    }
    const UIFloatPoint at{SnapBattleplanCoordinate(x), SnapBattleplanCoordinate(y)};
    label->SetPosition(at);
    // Labels are drawn opaque. The palette index can still be recovered, since the nearest-colour
    // search ignores alpha.
    label->SetColor(GetBattleplanColor(colour) | 0xFF000000u, false);
    if (label->mText != text) {
        label->mText = text;
    }
    // FindLabelAt and SendSnapshot have only the child object in hand and read its slot from this
    // key.
    label->mKey = static_cast<uint32_t>(slot);
    // The marker repeats the label's data for GetMarker and has to change together with it.
    BattleplanMarker& marker = data.mMarkers[static_cast<size_t>(slot)];
    marker.position = {at.x, at.y};
    marker.kind = static_cast<uint8_t>(slot);
    marker.colour = static_cast<uint8_t>(colour >= 0 && colour < 8 ? colour : 0);
    marker.text = text;
    return true;
}

// The slot must be in range. Label and marker are reset together, so GetMarker cannot return the
// text of a deleted label.
void OverheadMapBattleplan::DeleteLabel(ClientBattleplanZoneData& data, int32_t slot) {
    UIOverlayText*& label = data.mLabels[static_cast<size_t>(slot)];
    delete label;  // leaves the line layer first
    label = nullptr;
    data.mMarkers[static_cast<size_t>(slot)] = BattleplanMarker();
}

void OverheadMapBattleplan::ClearZone(ClientBattleplanZoneData& data) {
    // The labels go first: the loop below moves whatever is left into the point pool, where a
    // label does not belong while mLabels still points to it.
    for (int32_t slot = 0; slot < FILE_LOCAL::kLabelSlots; ++slot) {
        if (data.mLabels[static_cast<size_t>(slot)] != nullptr) {
            DeleteLabel(data, slot);
        }
    }
    while (UIOverlayObject* child = data.mLineLayer->GetFirstChild()) {
        // Reparenting takes the child off the layer, so the next GetFirstChild returns the one
        // after it and the loop ends on an empty layer.
        child->SetParent(mSparePoints.get());
    }
    // The last point and erase positions no longer mean anything, so the next of either counts as
    // new.
    data.mNewStroke = true;
    data.mNewErase = true;
}

// Drops unsent actions as well and invalidates every zone data pointer still held.
void OverheadMapBattleplan::ClearAllZones() {
    mZones.clear();
}

// --- queries ---------------------------------------------------------------------------

bool OverheadMapBattleplan::FindFreeLabelSlot(uint32_t zone, int32_t& slot) const {
    const ClientBattleplanZoneData* data = FindZoneData(zone);
    // Searches from 15 downwards, so a zone without data gives slot 15. When all are taken, the
    // output is left unchanged.
    for (int32_t s = FILE_LOCAL::kLabelSlots - 1; s >= 0; --s) {
        if (data == nullptr || data->mLabels[static_cast<size_t>(s)] == nullptr) {
            slot = s;
            return true;
        }
    }
    return false;
}

UIOverlayText* OverheadMapBattleplan::GetLabel(uint32_t zone, int32_t slot) const {
    const ClientBattleplanZoneData* data = FindZoneData(zone);
    if (data == nullptr || slot < 0 || slot >= FILE_LOCAL::kLabelSlots) {
        return nullptr;
    }
    return data->mLabels[static_cast<size_t>(slot)];
}

const BattleplanMarker* OverheadMapBattleplan::GetMarker(int32_t zone, int32_t slot) const {
    const ClientBattleplanZoneData* data = FindZoneData(Zone(zone));
    // GetLabel gives null for a zone without data and for a slot out of range, so both are ruled
    // out before data is used.
    if (GetLabel(Zone(zone), slot) == nullptr) {
        return nullptr;
    }
    return &data->mMarkers[static_cast<size_t>(slot)];
}

int32_t OverheadMapBattleplan::FindLabelAt(uint32_t zone, float x, float y) const {
    const ClientBattleplanZoneData* data = FindZoneData(zone);
    if (data == nullptr || !data->mLineLayer->IsVisibleInTree(true) ||
        !data->mLineLayer->IsEnabledInTree(true)) {
        return -1;
    }
    // Walks from the front, so of overlapping labels the one placed or changed last wins. The
    // rectangle's edges count as hits.
    for (UIOverlayObject* child = data->mLineLayer->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (!child->IsA(UIOverlayText::kClassId) || !child->IsVisible()) {
            continue;
        }
        const float* rect = static_cast<UIOverlayText*>(child)->GetLastTextRect();
        if (x >= rect[0] && x <= rect[2] && y >= rect[1] && y <= rect[3]) {
            return static_cast<int32_t>(child->mKey);
        }
    }
    return -1;
}

// --- tools -------------------------------------------------------------------------------

void OverheadMapBattleplan::RedrawMap() {
    if (OverheadMapUI* map = FILE_LOCAL::MapWindow()) {
        map->RefreshLayers();
    }
}

void OverheadMapBattleplan::SetTool(int32_t tool) {
    if (tool != mTool) {
        mTool = tool;
        RedrawMap();
    }
}

void OverheadMapBattleplan::SetToolAndColour(int32_t tool, int32_t colour) {
    if (tool != mTool || colour != mColorIndex) {
        mTool = tool;
        mColorIndex = colour;
        RedrawMap();
    }
}

// --- the wire ----------------------------------------------------------------------------

void OverheadMapBattleplan::SendSnapshot(ClientBattleplanZoneData& data) {
    // An editing author first closes his lines, so the snapshot holds the simplified points. It is
    // skipped while an incoming snapshot is being drawn.
    if (CanEdit() && !data.mSnapshotInProgress) {
        FinishLine(data);
        QueueAction(data, FILE_LOCAL::Action(BattleplanAction::kEndLine));
        MarkDirty(data, true);
    }
    // Pending edits must leave before action 8, which makes the receiver clear the zone; sent
    // later, they would be drawn a second time on top of the snapshot.
    FlushZone(data);
    QueueAction(data, FILE_LOCAL::Action(8));
    // Back to front is oldest first. The receiver puts each item at the front, so children C, B, A
    // are sent as A, B, C and end up as C, B, A again.
    for (UIOverlayObject* child = data.mLineLayer->GetLastChild(); child != nullptr;
         child = child->GetPrevSibling()) {
        if (!child->IsVisible()) {
            continue;
        }
        if (child->IsA(UIOverlayText::kClassId)) {
            auto* label = static_cast<UIOverlayText*>(child);
            BattleplanAction action = FILE_LOCAL::Action(BattleplanAction::kLabel);
            action.mX = label->GetPosition().x;
            action.mY = label->GetPosition().y;
            action.mStyle =
                static_cast<uint32_t>(FindNearestBattleplanColor(label->GetColor(false)));
            action.mLabelIndex = label->mKey;
            action.mText = label->mText;
            QueueAction(data, action);
        } else if (child->IsA(UIOverlayLinePoint::kClassId)) {
            auto* point = static_cast<UIOverlayLinePoint*>(child);
            // Only the first point of a stroke carries a pen. Going oldest first, it comes before
            // the rest of its stroke.
            if (point->mLineStart) {
                BattleplanAction pen = FILE_LOCAL::Action(BattleplanAction::kPen);
                pen.mSize = point->mPixelWidth;
                pen.mStyle =
                    static_cast<uint32_t>(FindNearestBattleplanColor(point->GetColor(false)));
                QueueAction(data, pen);
            }
            BattleplanAction at = FILE_LOCAL::Action(BattleplanAction::kPoint);
            at.mX = point->mPosition.x;
            at.mY = point->mPosition.y;
            QueueAction(data, at);
        }
    }
    // QueueAction may have split the snapshot over several messages; 8 and 9 mark its ends, and
    // the receiver refuses local edits between them.
    QueueAction(data, FILE_LOCAL::Action(9));
    FlushZone(data);
    data.mDirty = false;
}

void OverheadMapBattleplan::Update(float seconds) {
    if (seconds > 0.0f) {
        mClockMs += static_cast<uint64_t>(seconds * 1000.0f);
        mSendTimer += seconds;
    }
    // Sending is held to one round per second at most, so quick edits share a message unless a
    // queue fills up earlier.
    if (mSendTimer < 1.0f) {
        return;
    }
    mSendTimer = 0.0f;
    for (auto& [zone, data] : mZones) {
        FlushZone(*data);
        // Only local edits set the dirty flag, so a drawing that merely arrived from elsewhere
        // does not trigger a snapshot here.
        if (data->mDirty && mClockMs - data->mLastChange > kSnapshotDelayMs) {
            SendSnapshot(*data);
        }
    }
}

// A real change drops every zone's drawing; setting the same value again must not, hence the early
// return.
void OverheadMapBattleplan::SetFlag(bool& flag, bool on) {
    if (flag == on) {
        return;
    }
    flag = on;
    ClearAllZones();
    RedrawMap();
}

// Replays one received action on the zone. The order matters: points use the pen set before them.
// Nothing here marks the zone dirty or queues anything, so received actions are not echoed.
void OverheadMapBattleplan::ApplyAction(ClientBattleplanZoneData& data,
                                        const BattleplanAction& action) {
    switch (action.mType) {
        case 0:
            ClearZone(data);
            break;
        case BattleplanAction::kPen:
            data.mPenWidth = action.mSize;
            data.mPenColorIndex = static_cast<int32_t>(action.mStyle & 7u);
            data.mNewStroke = true;
            break;
        case BattleplanAction::kPoint:
            (void)AddPoint(data, action.mX, action.mY);
            break;
        case BattleplanAction::kEndLine:
            FinishLine(data);
            break;
        case BattleplanAction::kFlag:
            // Lets the next circle through even if it lies where the last one did.
            data.mNewErase = true;
            break;
        case BattleplanAction::kCircle:
            (void)EraseAt(data, action.mX, action.mY, action.mRadius);
            break;
        case BattleplanAction::kLabel:
            (void)PlaceLabel(data, action.mX, action.mY, static_cast<int32_t>(action.mStyle & 7u),
                             static_cast<int32_t>(action.mLabelIndex), action.mText);
            break;
        case BattleplanAction::kDeleteLabel:
            // The index is unsigned, so the upper bound is the whole range check that DeleteLabel
            // needs.
            if (action.mLabelIndex < BattleplanAction::kLabelCount &&
                data.mLabels[action.mLabelIndex] != nullptr) {
                DeleteLabel(data, static_cast<int32_t>(action.mLabelIndex));
            }
            break;
        case 8:
            data.mSnapshotInProgress = true;
            // Empties the zone so that the snapshot replaces the old drawing instead of adding to
            // it.
            ClearZone(data);
            break;
        case 9:
            data.mSnapshotInProgress = false;
            break;
        default:
            break;
    }
}

void OverheadMapBattleplan::ApplyMessage(const BattleplanMessage& message) {
    // Each instance holds a single author's plan and ignores messages for any other.
    if (message.GetPlanId() != mAuthorId) {
        return;
    }
    const uint32_t zone = message.GetDrawingId();
    for (uint32_t i = 0; i < message.GetActionCount(); ++i) {
        const BattleplanAction& action = *message.GetAction(i);
        switch (action.mType) {
            case 10:
            case 11:
                for (auto& [z, data] : mZones) {
                    // Action 10 asks for the zones with changes not yet in a snapshot, 11 for all
                    // of them. Both cover the whole plan, whatever zone the message names.
                    if (action.mType == 11 || data->mDirty) {
                        SendSnapshot(*data);
                    }
                }
                break;
            case 12:
            case 13:
                // 12 turns editing on and 13 off; 14 and 15 do the same for viewing below.
                SetFlag(mEditEnabled, action.mType == 12);
                break;
            case 14:
            case 15:
                SetFlag(mViewEnabled, action.mType == 14);
                break;
            default:
                // A flag change may have dropped the zones: looked up anew.
                ApplyAction(*GetZoneData(zone), action);
                break;
        }
    }
}
