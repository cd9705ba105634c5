/*
 * Places the avatar, respawn, teleporter, drop and strike markers on the overhead map's overlay
 * layers. The methods keep no data here: they read and write the shared state in mMapUi, so call
 * order shows up there. A respawn refresh empties the marker and zone lists before adding to them,
 * and each respawn marker carries a key that FindRespawnMarkerData turns back into its record. The
 * avatar, drop and strike markers are made on first need, then moved between layers, shown or
 * hidden on later refreshes.
 */
#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text/WideFormat.h"
#include "game_engine/Engine3d.h"
#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kRespawnImage = 34;
constexpr int32_t kRespawnAmsImage = 35;
constexpr int32_t kBracketsImage = 40;
constexpr int32_t kDroppodImage = 28;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The sanctuary marker of each empire (3: none) and its kind.
struct SanctuaryMark {
    float x, y;
    // Kind 10 skips the active-zone test in AddRespawnMarker, while kind 0 must pass it; both get
    // the large text box.
    uint32_t kind;
};
// Indexed by empire, so RefreshRespawnMarkers brings every out-of-range empire to 3 before the
// lookup.
constexpr SanctuaryMark kSanctuaryMarks[4] = {
    {4000.0f, 4000.0f, 0}, {3500.0f, 5000.0f, 0}, {4300.0f, 3700.0f, 0}, {512.0f, 512.0f, 10}};

// The strike marker cycles yellow, orange, red while it shrinks 1.0 to 0.5,
// 400 ms a key.
constexpr UIOverlayFlashColor::Keyframe kStrikeColours[] = {
    {400, 0xFFFFFF00u}, {400, 0xFFFF7F00u}, {400, 0xFFFF0000u}};
constexpr UIOverlayFlashScale::Keyframe kStrikeScales[] = {{400, 1.0f}, {400, 0.75f}, {400, 0.5f}};

// With an extent of 8192, 8200 becomes 8. An extent of zero or less returns the value unchanged,
// since fmod by zero would give NaN.
float Wrap(float value, float extent) {
    return extent > 0.0f ? std::fmod(value, extent) : value;
}

}  // namespace FILE_LOCAL
}  // namespace

// Without an avatar the stored fallback position stands in. Wrapping depends on the map now in the
// view, not on the player's zone, and leaves z alone.
Vector3d OverheadMapMarkers::GetPlayerMapPosition() const {
    Vector3d position = mMapUi.mPlayerAvatar != nullptr ? mMapUi.mPlayerAvatar->GetPosition()
                                                        : mMapUi.mFallbackPosition;
    const UIOverlayMap* map = mMapUi.mMapView != nullptr ? mMapUi.mMapView->GetMap() : nullptr;
    if (map != nullptr && map->wrap) {
        position.x = FILE_LOCAL::Wrap(static_cast<float>(position.x), map->GetMapWidth());
        position.y = FILE_LOCAL::Wrap(static_cast<float>(position.y), map->GetMapHeight());
    }
    return position;
}

// Makes the marker once a layer exists for the player's zone, then keeps that one object across
// zone changes by giving it a new parent. Without a layer an existing marker is only hidden; its
// position and style stay as they were.
void OverheadMapMarkers::RefreshAvatarMarker() {
    UIOverlayLayer* layer =
        mMapUi.GetLayer(OverheadMapUI::PlayerZone(), static_cast<int32_t>(MapLayer::kAvatar));
    if (mMapUi.mAvatarMarker == nullptr && layer != nullptr) {
        mMapUi.mAvatarMarker = std::make_unique<UIOverlayImage>(layer, false);
        mMapUi.mAvatarMarker->mStyle = mMapUi.mAvatarBlip;
        mMapUi.mAvatarMarker->mDropShadow = true;
        mMapUi.mAvatarMarker->mShadowOffset[0] = mMapUi.mAvatarMarker->mShadowOffset[1] = 2.0f;
        mMapUi.mAvatarMarker->FitToStyle();
        mMapUi.mAvatarMarker->SetScale(1.5f);
    }
    if (mMapUi.mAvatarMarker == nullptr) {
        return;
    }
    // Drop pod mode hides the avatar marker even though its position is still kept up to date
    // below.
    bool shown = (mMapUi.mModeFlags & OverheadMapUI::kModeDroppod) == 0 && layer != nullptr;
    if (layer != nullptr) {
        if (mMapUi.mAvatarMarker->GetParent() != layer) {
            mMapUi.mAvatarMarker->SetParent(layer);
        }
        const Vector3d position = GetPlayerMapPosition();
        mMapUi.mAvatarMarker->SetPosition(
            {static_cast<float>(position.x), static_cast<float>(position.y)});
        // A missing avatar counts as dead, so the fallback position is drawn with the dead blip at
        // scale 1.0.
        const bool alive =
            mMapUi.mPlayerAvatar != nullptr && mMapUi.mPlayerAvatar->GetHealth() > 0.0f;
        const UIImageStyle* style = alive ? mMapUi.mAvatarBlip : mMapUi.mDeadAvatarBlip;
        // The image is fitted again only when the style really changes, while the scale is set on
        // each refresh that has a layer.
        if (mMapUi.mAvatarMarker->mStyle != style) {
            mMapUi.mAvatarMarker->mStyle = style;
            mMapUi.mAvatarMarker->FitToStyle();
        }
        mMapUi.mAvatarMarker->SetScale(alive ? 1.5f : 1.0f);
    }
    mMapUi.mAvatarMarker->SetVisible(shown);
}

// Null until RefreshAvatarMarker has first found a layer; mMapUi keeps ownership.
UIOverlayImage* OverheadMapMarkers::GetAvatarMarker() const {
    return mMapUi.mAvatarMarker.get();
}

// Overlay objects and records go together, because the keys on the objects are positions in
// mRespawnMarkers. Clearing only the records would leave objects whose keys point at nothing or at
// a later marker.
void OverheadMapMarkers::ClearRespawnMarkers() {
    for (UIOverlayMap* map : mMapUi.mMapRootList) {
        UIOverlayLayer* respawn = map->FindSublayer(InternName(MapLayerName(MapLayer::kRespawn)));
        if (respawn == nullptr) {
            continue;
        }
        for (const char* name : {"respawn_normal", "respawn_mouse_over"}) {
            if (UIOverlayLayer* sub = respawn->FindSublayer(InternName(name))) {
                sub->DestroyChildren();
            }
        }
    }
    mMapUi.mRespawnMarkers.clear();
    mMapUi.mRespawnZones.clear();
}

// Adds one record and its overlay objects: an icon in one sublayer, hidden brackets and text in
// the other. An inactive zone adds nothing at all, but a zone whose sublayers are missing is still
// entered in the zone list at the end.
void OverheadMapMarkers::AddRespawnMarker(uint32_t zone, float x, float y, uint32_t kind,
                                          uint32_t time, uint32_t value) {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (kind != 10 && zones != nullptr && !zones->IsZoneActive(zone)) {
        return;
    }
    UIOverlayLayer* normal = mMapUi.GetRespawnSublayer(zone, 1);
    UIOverlayLayer* over = mMapUi.GetRespawnSublayer(zone, 0);
    if (normal != nullptr && over != nullptr) {
        mMapUi.mRespawnMarkers.push_back(
            std::make_unique<RespawnMarkerData>(RespawnMarkerData{kind, value, zone}));
        // Taken after the push, so keys start at 1: the first marker gets 1 and sits at index 0.
        // Key 0 therefore never names a marker.
        const auto key = static_cast<uint32_t>(mMapUi.mRespawnMarkers.size());
        const StringRef name = InternName("RespawnOverlayObject");
        const bool sanctuary = kind == 0 || kind == 10;
        // Half extents in world units (s) and pixels (p). Kind 0 gives 256 and 4, kinds 1 and 2
        // give 40 and 6, the rest 80 and 6. Kind 10 thus has an 80 and 6 icon but, through ts and
        // tp, a 256 and 4 text box.
        const float s = kind == 0 ? 256.0f : (kind == 1 || kind == 2) ? 40.0f : 80.0f;
        const float p = kind == 0 ? 4.0f : 6.0f;
        const float ts = sanctuary ? 256.0f : s;
        const float tp = sanctuary ? 4.0f : p;
        // Every object of one marker gets the same key and name, so whichever of them is hit leads
        // to the same record.
        auto dress = [&](UIOverlayImage* object) {
            object->mRoundHitArea = true;
            object->mDropShadow = true;
            object->SetPosition({x, y});
            object->mKey = key;
            object->mName = name;
        };
        auto* a = new UIOverlayImage(normal, true);  // owned by the sublayer
        a->mStyle = mMapUi.GetMapImage(FILE_LOCAL::kRespawnImage);
        a->SetScale(0.16666667f);
        a->SetColorBlink(0xFF00FFFFu, 240, 0xFF000000u, 240, 0, false);
        a->SetColor(FILE_LOCAL::kWhite, true);
        a->SetWorldExtent(-s, s, -s, s);
        a->SetPixelExtent(-p, p, -p, p);
        dress(a);
        // Kinds 1 and 2 carry a second image, parented to the icon so that it is part of the
        // icon's subtree and goes with it.
        if (kind == 1 || kind == 2) {
            auto* d = new UIOverlayImage(a, true);  // owned by the marker
            d->mStyle = mMapUi.GetMapImage(FILE_LOCAL::kRespawnAmsImage);
            d->SetColorBlink(0xFF00FFFFu, 240, 0xFF000000u, 240, 0, false);
            d->SetWorldExtent(-s, s, -s, s);
            d->SetPixelExtent(-p, p, -p, p);
            dress(d);
        }
        auto* b = new UIOverlayImage(over, true);  // owned by the sublayer
        b->SetVisible(false);
        b->mStyle = mMapUi.GetMapImage(FILE_LOCAL::kBracketsImage);
        b->SetWorldExtent(-s, s, -s, s);
        b->SetPixelExtent(-p, p, -p, p);
        dress(b);
        auto* c = new UIOverlayText(over, true);  // owned by the sublayer
        c->SetVisible(false);
        c->mTextStyle = mMapUi.GetTextStyle(MapTextSize::kMedium);
        // The waiting time in whole seconds, truncated.
        const auto seconds = static_cast<int32_t>(static_cast<float>(time) * 0.001f);
        std::u16string text;
        // A negative result means the format failed. Whatever it had written is dropped and the
        // bare number used; copying char by char into UTF-16 is enough because the digits are
        // ASCII.
        if (WideFormatAppend(text, OverheadMapUI::Localize("@OverheadMapRespawnTime"), seconds) <
            0) {
            text.clear();
            const std::string digits = std::to_string(seconds);
            text.assign(digits.begin(), digits.end());
        }
        c->mText = text;
        // The box is centred on the marker along the first axis but starts at it along the second.
        // For kind 1 that is -40 to 40 by 0 to 80 in world units, and -6 to 6 by 6 to 18 in pixels
        // with the extra offset of 6.
        c->SetWorldExtent(-ts, ts, -ts + ts, ts + ts);
        c->SetPixelExtent(-tp, tp, -tp + tp + 6.0f, tp + tp + 6.0f);
        dress(c);
    }
    // Zones are kept once each, in the order first added; zone 0 is never listed.
    if (zone != 0 && std::find(mMapUi.mRespawnZones.begin(), mMapUi.mRespawnZones.end(), zone) ==
                         mMapUi.mRespawnZones.end()) {
        mMapUi.mRespawnZones.push_back(zone);
    }
}

// Rebuilds from empty: clear first, then the empire's sanctuary marker, then hand zones to the
// respawn panes. Markers added earlier through AddRespawnMarker are lost and must be added again
// after this call.
void OverheadMapMarkers::RefreshRespawnMarkers() {
    ClearRespawnMarkers();
    int32_t empire = mMapUi.mPlayerAvatar != nullptr ? mMapUi.mPlayerAvatar->GetEmpire()
                                                     : mMapUi.mFallbackEmpire;
    if (empire < 0 || empire > 3) {
        empire = 3;
    }
    const FILE_LOCAL::SanctuaryMark& mark = FILE_LOCAL::kSanctuaryMarks[empire];
    AddRespawnMarker(static_cast<uint32_t>(GetSanctuaryZone(empire)), mark.x, mark.y, mark.kind, 0,
                     0);
    // Each pane takes the next zone with markers other than the player's.
    const uint32_t playerZone = OverheadMapUI::PlayerZone();
    // The index only moves forward across panes, so no two panes share a zone. Once the list runs
    // out, the remaining panes get zone 0 and a null map.
    size_t next = 0;
    for (const std::unique_ptr<OverheadMapRespawn>& window : mMapUi.mRespawnWindows) {
        while (next < mMapUi.mRespawnZones.size() &&
               (mMapUi.mRespawnZones[next] == 0 || mMapUi.mRespawnZones[next] == playerZone)) {
            ++next;
        }
        const uint32_t zone = next < mMapUi.mRespawnZones.size() ? mMapUi.mRespawnZones[next++] : 0;
        window->SetZone(zone, zone != 0 ? mMapUi.GetZoneMap(zone) : nullptr);
    }
}

// Undoes the 1-based key: key 1 reads index 0, while 0 or a key past the end gives null. The
// pointer survives further additions, since the vector holds owning pointers, but not
// ClearRespawnMarkers.
const OverheadMapUI::RespawnMarkerData* OverheadMapMarkers::FindRespawnMarkerData(
    uint32_t key) const {
    return key >= 1 && key <= mMapUi.mRespawnMarkers.size() ? mMapUi.mRespawnMarkers[key - 1].get()
                                                            : nullptr;
}

void OverheadMapMarkers::OnZoneEntered() {
    constexpr int32_t kTeleporterIcon = 50;
    constexpr uint32_t kTeleporterColour = 0xFF73F4FFu;
    constexpr float kTeleporterExtent = 5.0f;
    const uint32_t zone = OverheadMapUI::PlayerZone();
    UIOverlayLayer* layer = mMapUi.GetProximitySublayer(zone, 1);
    const UIImageStyle* icon = mMapUi.GetMapImage(kTeleporterIcon);
    // A layer that already has children was filled on an earlier visit, so entering the zone again
    // adds no duplicates. If the icon is missing nothing is built, and the next entry tries again.
    if (layer != nullptr && layer->GetChildCount() == 0 && icon != nullptr) {
        // The paths the zip-line drawing leaves out are the teleporters; each
        // record keeps the portal leaf of its start, which names the building
        // it stands in, and its height, which names the floor.
        ZipLineManager& paths = ZipLineManager::GetInstance();
        engine3d::Engine3d* engine = mMapUi.mContext.engine;
        for (int32_t index = 0; index < paths.GetPathCount(); ++index) {
            const ObjectPath* path = paths.GetPath(index);
            Vector3d start;
            // The start point is filled in by GetFirstPoint, so a path without one is skipped
            // before start is read.
            if (!paths.IsTeleporter(path) || path->GetFirstPoint(start) == nullptr) {
                continue;
            }
            auto* mark = new UIOverlayImage(layer, true);  // owned by the layer
            mark->mStyle = icon;
            mark->mDropShadow = true;
            mark->SetWorldExtent(-kTeleporterExtent, kTeleporterExtent, -kTeleporterExtent,
                                 kTeleporterExtent);
            mark->SetColor(kTeleporterColour, false);
            mark->SetPosition({start.x, start.y});
            OverheadMapUI::TeleporterRecord record;
            // Drops the low 10 bits of the location id, so 5123 becomes 5. The cast to unsigned
            // comes first to keep the shift from copying a sign bit. Without an engine the leaf is
            // 0.
            record.leaf =
                engine != nullptr ? static_cast<uint32_t>(engine->GetLocationId(start)) >> 10 : 0u;
            record.height = start.z;
            // The key ties the mark to its stored record, so leaf and height can be found from the
            // mark.
            mark->mKey = mMapUi.AddTeleporterRecord(record);
        }
    }
    if (mMapUi.mTacticalControls != nullptr &&
        mMapUi.IsLayerOptionOn(OverheadMapUI::kLayerTactical)) {
        mMapUi.CreateTacticalDisplay();
    }
}

// Works on the target's zone, which need not be the player's. The marker is made the first time a
// target is shown, then reused: hidden when the target is dropped and moved to another layer when
// the target's zone changes.
void OverheadMapMarkers::RefreshDropMarker() {
    // Both must hold: a target has been picked, and its zone still has the drop pod state. Losing
    // either one hides the marker.
    const bool shown =
        (mMapUi.mInputState & OverheadMapUI::kInputDropTarget) != 0 &&
        mMapUi.TestZoneState(mMapUi.mDropTargetZone, OverheadMapUI::kZoneStateDroppod);
    UIOverlayLayer* layer =
        mMapUi.GetLayer(mMapUi.mDropTargetZone, static_cast<int32_t>(MapLayer::kDroppod));
    if (shown && mMapUi.mDropMarker == nullptr && layer != nullptr) {
        mMapUi.mDropMarker = new UIOverlayImage(layer, false);  // owned by the layer
        mMapUi.mDropMarker->mStyle = mMapUi.GetMapImage(FILE_LOCAL::kDroppodImage);
        mMapUi.mDropMarker->mDropShadow = true;
        mMapUi.mDropMarker->SetScale(0.25f);
        mMapUi.mDropMarker->SetWorldExtent(-64.0f, 64.0f, -64.0f, 64.0f);
        mMapUi.mDropMarker->SetPixelExtent(-16.0f, 16.0f, -16.0f, 16.0f);
    }
    if (mMapUi.mDropMarker == nullptr) {
        return;
    }
    if (layer != nullptr && mMapUi.mDropMarker->GetParent() != layer) {
        mMapUi.mDropMarker->SetParent(layer);
    }
    // A marker left on its old layer because the new zone has none is hidden, though its position
    // is still updated.
    mMapUi.mDropMarker->SetVisible(shown && layer != nullptr);
    mMapUi.mDropMarker->SetPosition({mMapUi.mDropTarget[0], mMapUi.mDropTarget[1]});
}

// Sets the layer's visibility on every root map before the early return, so leaving strike mode
// turns the layer off everywhere. The marker itself is not touched in that case and relies on its
// layer being off.
void OverheadMapMarkers::RefreshStrikeMarker() {
    UIOverlayLayer* layer =
        mMapUi.GetLayer(OverheadMapUI::PlayerZone(), static_cast<int32_t>(MapLayer::kOrbital));
    // Only a commander who may call the strike (ability 3) sees its layer.
    const bool strike = mMapUi.IsContinentViewShown() &&
                        (mMapUi.mModeFlags & OverheadMapUI::kModeOrbitalStrike) != 0 &&
                        mMapUi.HasPlayerCommandAbility(3);
    for (UIOverlayMap* map : mMapUi.mMapRootList) {
        mMapUi.SetLayer(map, static_cast<int32_t>(MapLayer::kOrbital),
                        strike && mMapUi.IsLayerOptionOn(16));
    }
    if (!strike) {
        return;
    }
    const bool chosen = (mMapUi.mInputState & OverheadMapUI::kInputStrikeTarget) != 0;
    if (chosen && layer != nullptr && mMapUi.mStrikeMarker == nullptr) {
        mMapUi.mStrikeMarker = new UIOverlayImage(layer, false);  // owned by the layer
        mMapUi.mStrikeMarker->mStyle = mMapUi.GetMapImage(FILE_LOCAL::kDroppodImage);
        mMapUi.mStrikeMarker->mDropShadow = true;
        // The 3 is the number of keyframes and must match both arrays. Colour and scale have equal
        // key times, 1200 ms a round, so each colour keeps its own size.
        mMapUi.mStrikeMarker->SetColorFlash(FILE_LOCAL::kStrikeColours, 3, 0, false);
        mMapUi.mStrikeMarker->SetScaleFlash(FILE_LOCAL::kStrikeScales, 3, 0);
        mMapUi.mStrikeMarker->SetWorldExtent(-20.0f, 20.0f, -20.0f, 20.0f);
    }
    if (mMapUi.mStrikeMarker != nullptr) {
        if (layer != nullptr && mMapUi.mStrikeMarker->GetParent() != layer) {
            mMapUi.mStrikeMarker->SetParent(layer);
        }
        // In strike mode without a chosen target the layer may be on while the marker stays
        // hidden.
        mMapUi.mStrikeMarker->SetVisible(chosen && layer != nullptr);
        mMapUi.mStrikeMarker->SetPosition({mMapUi.mStrikeTarget[0], mMapUi.mStrikeTarget[1]});
    }
}

// A reference to the live list, not a copy: the next refresh or clear changes what the caller
// sees.
const std::vector<uint32_t>& OverheadMapMarkers::GetRespawnZones() const {
    return mMapUi.mRespawnZones;
}

// Null until RefreshDropMarker has first had a valid target and a layer for it; after that a
// hidden marker is still returned.
UIOverlayImage* OverheadMapMarkers::GetDropMarker() const {
    return mMapUi.mDropMarker;
}

// Null until a strike target has first been chosen with a layer present; a non-null result does
// not mean the marker is visible.
UIOverlayImage* OverheadMapMarkers::GetStrikeMarker() const {
    return mMapUi.mStrikeMarker;
}
