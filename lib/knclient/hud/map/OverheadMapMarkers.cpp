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
    uint32_t kind;
};
constexpr SanctuaryMark kSanctuaryMarks[4] = {
    {4000.0f, 4000.0f, 0}, {3500.0f, 5000.0f, 0}, {4300.0f, 3700.0f, 0}, {512.0f, 512.0f, 10}};

// The strike marker cycles yellow, orange, red while it shrinks 1.0 to 0.5,
// 400 ms a key.
constexpr UIOverlayFlashColor::Keyframe kStrikeColours[] = {
    {400, 0xFFFFFF00u}, {400, 0xFFFF7F00u}, {400, 0xFFFF0000u}};
constexpr UIOverlayFlashScale::Keyframe kStrikeScales[] = {{400, 1.0f}, {400, 0.75f}, {400, 0.5f}};

float Wrap(float value, float extent) {
    return extent > 0.0f ? std::fmod(value, extent) : value;
}

}  // namespace FILE_LOCAL
}  // namespace

Vector3d OverheadMapUI::GetPlayerMapPosition() const {
    Vector3d position = mPlayerAvatar != nullptr ? mPlayerAvatar->GetPosition() : mFallbackPosition;
    const UIOverlayMap* map = mMapView != nullptr ? mMapView->GetMap() : nullptr;
    if (map != nullptr && map->wrap) {
        position.x = FILE_LOCAL::Wrap(static_cast<float>(position.x), map->GetMapWidth());
        position.y = FILE_LOCAL::Wrap(static_cast<float>(position.y), map->GetMapHeight());
    }
    return position;
}

void OverheadMapUI::RefreshAvatarMarker() {
    UIOverlayLayer* layer = GetLayer(PlayerZone(), static_cast<int32_t>(MapLayer::kAvatar));
    if (mAvatarMarker == nullptr && layer != nullptr) {
        mAvatarMarker = std::make_unique<UIOverlayImage>(layer, false);
        mAvatarMarker->mStyle = mAvatarBlip;
        mAvatarMarker->mDropShadow = true;
        mAvatarMarker->mShadowOffset[0] = mAvatarMarker->mShadowOffset[1] = 2.0f;
        mAvatarMarker->FitToStyle();
        mAvatarMarker->SetScale(1.5f);
    }
    if (mAvatarMarker == nullptr) {
        return;
    }
    bool shown = (mModeFlags & kModeDroppod) == 0 && layer != nullptr;
    if (layer != nullptr) {
        if (mAvatarMarker->GetParent() != layer) {
            mAvatarMarker->SetParent(layer);
        }
        const Vector3d position = GetPlayerMapPosition();
        mAvatarMarker->SetPosition(
            {static_cast<float>(position.x), static_cast<float>(position.y)});
        const bool alive = mPlayerAvatar != nullptr && mPlayerAvatar->GetHealth() > 0.0f;
        const UIImageStyle* style = alive ? mAvatarBlip : mDeadAvatarBlip;
        if (mAvatarMarker->mStyle != style) {
            mAvatarMarker->mStyle = style;
            mAvatarMarker->FitToStyle();
        }
        mAvatarMarker->SetScale(alive ? 1.5f : 1.0f);
    }
    mAvatarMarker->SetVisible(shown);
}

UIOverlayImage* OverheadMapUI::GetAvatarMarker() const {
    return mAvatarMarker.get();
}

void OverheadMapUI::ClearRespawnMarkers() {
    for (UIOverlayMap* map : mMapRootList) {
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
    mRespawnMarkers.clear();
    mRespawnZones.clear();
}

void OverheadMapUI::AddRespawnMarker(uint32_t zone, float x, float y, uint32_t kind, uint32_t time,
                                     uint32_t value) {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (kind != 10 && zones != nullptr && !zones->IsZoneActive(zone)) {
        return;
    }
    UIOverlayLayer* normal = GetRespawnSublayer(zone, 1);
    UIOverlayLayer* over = GetRespawnSublayer(zone, 0);
    if (normal != nullptr && over != nullptr) {
        mRespawnMarkers.push_back(
            std::make_unique<RespawnMarkerData>(RespawnMarkerData{kind, value, zone}));
        const auto key = static_cast<uint32_t>(mRespawnMarkers.size());
        const StringRef name = InternName("RespawnOverlayObject");
        const bool sanctuary = kind == 0 || kind == 10;
        const float s = kind == 0 ? 256.0f : (kind == 1 || kind == 2) ? 40.0f : 80.0f;
        const float p = kind == 0 ? 4.0f : 6.0f;
        const float ts = sanctuary ? 256.0f : s;
        const float tp = sanctuary ? 4.0f : p;
        auto dress = [&](UIOverlayImage* object) {
            object->mRoundHitArea = true;
            object->mDropShadow = true;
            object->SetPosition({x, y});
            object->mKey = key;
            object->mName = name;
        };
        auto* a = new UIOverlayImage(normal, true);  // owned by the sublayer
        a->mStyle = GetMapImage(FILE_LOCAL::kRespawnImage);
        a->SetScale(0.16666667f);
        a->SetColorBlink(0xFF00FFFFu, 240, 0xFF000000u, 240, 0, false);
        a->SetColor(FILE_LOCAL::kWhite, true);
        a->SetWorldExtent(-s, s, -s, s);
        a->SetPixelExtent(-p, p, -p, p);
        dress(a);
        if (kind == 1 || kind == 2) {
            auto* d = new UIOverlayImage(a, true);  // owned by the marker
            d->mStyle = GetMapImage(FILE_LOCAL::kRespawnAmsImage);
            d->SetColorBlink(0xFF00FFFFu, 240, 0xFF000000u, 240, 0, false);
            d->SetWorldExtent(-s, s, -s, s);
            d->SetPixelExtent(-p, p, -p, p);
            dress(d);
        }
        auto* b = new UIOverlayImage(over, true);  // owned by the sublayer
        b->SetVisible(false);
        b->mStyle = GetMapImage(FILE_LOCAL::kBracketsImage);
        b->SetWorldExtent(-s, s, -s, s);
        b->SetPixelExtent(-p, p, -p, p);
        dress(b);
        auto* c = new UIOverlayText(over, true);  // owned by the sublayer
        c->SetVisible(false);
        c->mTextStyle = GetTextStyle(MapTextSize::kMedium);
        // The waiting time in whole seconds, truncated.
        const auto seconds = static_cast<int32_t>(static_cast<float>(time) * 0.001f);
        std::u16string text;
        if (WideFormatAppend(text, Localize("@OverheadMapRespawnTime"), seconds) < 0) {
            text.clear();
            const std::string digits = std::to_string(seconds);
            text.assign(digits.begin(), digits.end());
        }
        c->mText = text;
        c->SetWorldExtent(-ts, ts, -ts + ts, ts + ts);
        c->SetPixelExtent(-tp, tp, -tp + tp + 6.0f, tp + tp + 6.0f);
        dress(c);
    }
    if (zone != 0 &&
        std::find(mRespawnZones.begin(), mRespawnZones.end(), zone) == mRespawnZones.end()) {
        mRespawnZones.push_back(zone);
    }
}

void OverheadMapUI::RefreshRespawnMarkers() {
    ClearRespawnMarkers();
    int32_t empire = mPlayerAvatar != nullptr ? mPlayerAvatar->GetEmpire() : mFallbackEmpire;
    if (empire < 0 || empire > 3) {
        empire = 3;
    }
    const FILE_LOCAL::SanctuaryMark& mark = FILE_LOCAL::kSanctuaryMarks[empire];
    AddRespawnMarker(static_cast<uint32_t>(GetSanctuaryZone(empire)), mark.x, mark.y, mark.kind, 0,
                     0);
    // Each pane takes the next zone with markers other than the player's.
    const uint32_t playerZone = PlayerZone();
    size_t next = 0;
    for (const std::unique_ptr<OverheadMapRespawn>& window : mRespawnWindows) {
        while (next < mRespawnZones.size() &&
               (mRespawnZones[next] == 0 || mRespawnZones[next] == playerZone)) {
            ++next;
        }
        const uint32_t zone = next < mRespawnZones.size() ? mRespawnZones[next++] : 0;
        window->SetZone(zone, zone != 0 ? GetZoneMap(zone) : nullptr);
    }
}

const OverheadMapUI::RespawnMarkerData* OverheadMapUI::FindRespawnMarkerData(uint32_t key) const {
    return key >= 1 && key <= mRespawnMarkers.size() ? mRespawnMarkers[key - 1].get() : nullptr;
}

void OverheadMapUI::OnZoneEntered() {
    constexpr int32_t kTeleporterIcon = 50;
    constexpr uint32_t kTeleporterColour = 0xFF73F4FFu;
    constexpr float kTeleporterExtent = 5.0f;
    const uint32_t zone = PlayerZone();
    UIOverlayLayer* layer = GetProximitySublayer(zone, 1);
    const UIImageStyle* icon = GetMapImage(kTeleporterIcon);
    if (layer != nullptr && layer->GetChildCount() == 0 && icon != nullptr) {
        // The paths the zip-line drawing leaves out are the teleporters; each
        // record keeps the portal leaf of its start, which names the building
        // it stands in, and its height, which names the floor.
        ZipLineManager& paths = ZipLineManager::GetInstance();
        engine3d::Engine3d* engine = mContext.engine;
        for (int32_t index = 0; index < paths.GetPathCount(); ++index) {
            const ObjectPath* path = paths.GetPath(index);
            Vector3d start;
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
            TeleporterRecord record;
            record.leaf =
                engine != nullptr ? static_cast<uint32_t>(engine->GetLocationId(start)) >> 10 : 0u;
            record.height = start.z;
            mark->mKey = AddTeleporterRecord(record);
        }
    }
    if (mTacticalControls != nullptr && IsLayerOptionOn(kLayerTactical)) {
        CreateTacticalDisplay();
    }
}

void OverheadMapUI::RefreshDropMarker() {
    const bool shown =
        (mInputState & kInputDropTarget) != 0 && TestZoneState(mDropTargetZone, kZoneStateDroppod);
    UIOverlayLayer* layer = GetLayer(mDropTargetZone, static_cast<int32_t>(MapLayer::kDroppod));
    if (shown && mDropMarker == nullptr && layer != nullptr) {
        mDropMarker = new UIOverlayImage(layer, false);  // owned by the layer
        mDropMarker->mStyle = GetMapImage(FILE_LOCAL::kDroppodImage);
        mDropMarker->mDropShadow = true;
        mDropMarker->SetScale(0.25f);
        mDropMarker->SetWorldExtent(-64.0f, 64.0f, -64.0f, 64.0f);
        mDropMarker->SetPixelExtent(-16.0f, 16.0f, -16.0f, 16.0f);
    }
    if (mDropMarker == nullptr) {
        return;
    }
    if (layer != nullptr && mDropMarker->GetParent() != layer) {
        mDropMarker->SetParent(layer);
    }
    mDropMarker->SetVisible(shown && layer != nullptr);
    mDropMarker->SetPosition({mDropTarget[0], mDropTarget[1]});
}

void OverheadMapUI::RefreshStrikeMarker() {
    UIOverlayLayer* layer = GetLayer(PlayerZone(), static_cast<int32_t>(MapLayer::kOrbital));
    // Only a commander who may call the strike (ability 3) sees its layer.
    const bool strike = IsContinentViewShown() && (mModeFlags & kModeOrbitalStrike) != 0 &&
                        HasPlayerCommandAbility(3);
    for (UIOverlayMap* map : mMapRootList) {
        SetLayer(map, static_cast<int32_t>(MapLayer::kOrbital), strike && IsLayerOptionOn(16));
    }
    if (!strike) {
        return;
    }
    const bool chosen = (mInputState & kInputStrikeTarget) != 0;
    if (chosen && layer != nullptr && mStrikeMarker == nullptr) {
        mStrikeMarker = new UIOverlayImage(layer, false);  // owned by the layer
        mStrikeMarker->mStyle = GetMapImage(FILE_LOCAL::kDroppodImage);
        mStrikeMarker->mDropShadow = true;
        mStrikeMarker->SetColorFlash(FILE_LOCAL::kStrikeColours, 3, 0, false);
        mStrikeMarker->SetScaleFlash(FILE_LOCAL::kStrikeScales, 3, 0);
        mStrikeMarker->SetWorldExtent(-20.0f, 20.0f, -20.0f, 20.0f);
    }
    if (mStrikeMarker != nullptr) {
        if (layer != nullptr && mStrikeMarker->GetParent() != layer) {
            mStrikeMarker->SetParent(layer);
        }
        mStrikeMarker->SetVisible(chosen && layer != nullptr);
        mStrikeMarker->SetPosition({mStrikeTarget[0], mStrikeTarget[1]});
    }
}
