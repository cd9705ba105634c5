// The group of overlay objects each building shows on the overhead map:
// which objects exist for which building type, on which layer, how they
// look, where they sit and how each refresh recomputes them.
#include <cmath>

#include <cstdio>
#include "core/FileLocal.h"

#include "core/text/Utf8.h"
#include "knclient/map/BuildingTypeGroups.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/map/ZoneDataHost.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "ui/styles/UIImageStyle.h"

namespace bt = buildingtypes;

namespace {
namespace FILE_LOCAL {

// Shared by the texts and the small icon marks, so they read as one label group. The seventh
// benefit icon is the exception and gets its own colour.
constexpr uint32_t kLabelColor = 0xFFFFDC00u;

// Takes the pointer by reference so that the member itself becomes null. The create functions test
// for null to decide what to build, so a stale pointer would both dangle and block a rebuild.
// Deleting null does nothing, so a second call on the same member is harmless.
template <typename T>
void DeleteOverlay(T*& object) {
    delete object;  // leaves its layer
    object = nullptr;
}

// Structures and the hack marker take their colour from here. Each value outside 0 to 2, negative
// ones included, falls to the default, so callers need no range check. The leading byte is 0xD0
// here, while FactionColor uses 0xFF.
uint32_t OwnerColor(int32_t owner) {
    switch (owner) {
        case 0:
            return 0xD0ED0000u;
        case 1:
            return 0xD00404FFu;
        case 2:
            return 0xD09400CBu;
        default:
            return 0xD0BFFF73u;
    }
}

// Used for the ring of a sanctuary warpgate that has no link. Its default differs from the one in
// OwnerColor, so the two tables can't stand in for each other.
uint32_t FactionColor(int32_t faction) {
    switch (faction) {
        case 0:
            return 0xFFFF3030u;
        case 1:
            return 0xFF3030FFu;
        case 2:
            return 0xFFFF00FFu;
        default:
            return 0xFF000000u;
    }
}

// A missing style counts as width 0, which collapses the extent to a point instead of reading
// through null.
float HalfWidth(const UIImageStyle* style) {
    return style != nullptr ? static_cast<float>(style->GetWidth()) * 0.5f : 0.0f;
}

float HalfHeight(const UIImageStyle* style) {
    return style != nullptr ? static_cast<float>(style->GetHeight()) * 0.5f : 0.0f;
}

// A yaw of exactly a quarter turn either way draws unrotated.
float StructureTurns(uint32_t type, int32_t yaw) {
    // The result is in quarter turns, with the sign reversed: a yaw of 8192 gives -0.5. Types 53
    // and 54 add a fixed offset after this reset, so at a yaw of 16384 they still give -0.125 and
    // 0.25.
    if (yaw == 16384 || yaw == -16384) {
        yaw = 0;
    }
    if (type == 53) {
        return static_cast<float>(-yaw - 2048) / 16384.0f;
    }
    if (type == 54) {
        return static_cast<float>(4096 - yaw) / 16384.0f;
    }
    return static_cast<float>(-yaw) / 16384.0f;
}

// Floor-plan placement (x, y, scale) by building type; (0, 0, 0.5) for any
// type not listed.
struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    // Table entries with only two numbers keep this default. Type 18 is the one entry that gives a
    // scale of its own.
    float scale = 0.5f;
};

// The offsets move the plan's world extent, not its position, so the plan stays anchored at the
// building. The list of types is not the same as in FloorplanThresholds: type 24 has a threshold
// but uses the default placement, while type 16 has a placement but no threshold.
Placement FloorplanPlacement(uint32_t t) {
    switch (t) {
        case 1:
            return {-15, -2};
        case 2:
            return {19, -1};
        case 3:
            return {4, -32};
        case 4:
            return {11, -78};
        case 5:
            return {67, 94};
        case 6:
            return {-2, -14};
        case 7:
            return {9, -15};
        case 12:
        case 13:
        case 14:
            return {16, -14};
        case 16:
            return {10, -5};
        case 17:
            return {21, 18};
        case 18:
            return {5, -5, 0.24096385f};
        case 19:
            return {15, -18};
        case 20:
            return {2, -5};
        case 26:
        case 27:
            return {14, 18.5f};
        case 28:
        case 29:
            return {51, 12};
        case 32:
        case 33:
            return {7, 20};
        case 40:
        case 41:
            return {0, 4};
        case 44:
            return {4, 1};
        case 46:
            return {-6, -22};
        case 47:
            return {0, 6};
        case 48:
            return {-62, -32};
        case 50:
            return {-3, 1};
        default:
            return {};
    }
}

// Height thresholds of the floor plans by type; 100 means no further level.
std::vector<float> FloorplanThresholds(uint32_t t) {
    // Entry i belongs to floor-plan image i, so the order must match that of the images and the
    // heights must rise. CreateStructure gives 100 to images past the end of the list, which lets
    // a type with one plan more than thresholds leave its top floor open.
    switch (t) {
        case 1:
            return {-9, -2, 3, 7};
        case 2:
            return {-11, -3, 2, 10};
        case 3:
            return {-12, -2, 6};
        case 4:
            return {-11.2f, -0.15f, 14};
        case 5:
            return {-12, -1.5f, 3, 9};
        case 6:
            return {10};
        case 7:
            return {21};
        case 12:
        case 14:
            return {-7, 7, 17};
        case 13:
            return {-7, 7, 17, 27};
        case 18:
            return {-4};
        case 24:
        case 25:
            return {3.5f};
        case 26:
        case 27:
            return {5};
        case 32:
        case 33:
            return {3.5f};
        case 34:
        case 35:
            return {4};
        case 36:
        case 37:
        case 38:
        case 39:
            return {1.5f};
        case 44:
            return {-7.5f, -1.5f};
        case 45:
            return {3.5f, 9.5f, 14.5f, 19.5f};
        case 46:
            return {4, 9, 14};
        case 47:
            return {16};
        case 48:
            return {11, 25};
        case 50:
            return {5};
        default:
            return {};
    }
}

// Passing null through lets callers create and test in one condition: with no layer the member
// stays null, and a later call can try again.
UIOverlayImage* NewImage(UIOverlayObject* parent, bool enabled) {
    return parent != nullptr ? new UIOverlayImage(parent, enabled) : nullptr;  // owned by parent
}

UIOverlayText* NewText(UIOverlayObject* parent) {
    return parent != nullptr ? new UIOverlayText(parent, true) : nullptr;  // owned by parent
}

// Scales each edge about the anchor point, so it has to run before an offset is added. Afterwards
// it would shrink the offset as well.
void ScalePixels(UIOverlayImage& image, float factor) {
    for (float& edge : image.mPixelExtent) {
        edge *= factor;
    }
}

// Without a string table the key itself is shown, so a label is never blank for that reason.
std::u16string Localized(const char* key) {
    StringTable* table = StringTable::PeekInstance();
    return table != nullptr ? std::u16string(table->Lookup(key)) : Utf8ToWide(key);
}

}  // namespace FILE_LOCAL
}  // namespace

// Gives null when there is no map, which NewImage passes on, so callers need no test of their own.
// Towers get a separate layer from other buildings under the same sublayer names.
UIOverlayObject* ClientBuildingInfo::BuildingSublayer(const char* name) const {
    MapLayerSource* map = MapLayerSource::Get();
    const MapLayer layer = bt::IsTower(GetBuildingType()) ? MapLayer::kTower : MapLayer::kBuilding;
    return map != nullptr ? map->GetSublayer(GetZone(), layer, name) : nullptr;
}

// The counterpart of BuildingSublayer for labels and status marks, with the same split for towers
// and the same null result.
UIOverlayObject* ClientBuildingInfo::TextSublayer(const char* name) const {
    MapLayerSource* map = MapLayerSource::Get();
    const MapLayer layer =
        bt::IsTower(GetBuildingType()) ? MapLayer::kTowerText : MapLayer::kBuildingText;
    return map != nullptr ? map->GetSublayer(GetZone(), layer, name) : nullptr;
}

// Text and style must be set before this call, because the fit measures them. The order is fit,
// scale, shift: with dx -26 and scale 0.4, a left edge fitted at -16 becomes -6.4 and then -32.4,
// before the label offset. Fitting anew on each call is what keeps repeated refreshes from adding
// up their offsets.
void ClientBuildingInfo::PlaceLabel(UIOverlayImage& image, float dx, float dy, float scale) const {
    image.SetPosition({GetPosition()[0], GetPosition()[1]});
    image.FitToStyle();
    FILE_LOCAL::ScalePixels(image, scale);
    const float x = dx + mLabelOffset[0];
    const float y = dy + mLabelOffset[1];
    image.mPixelExtent[UIOverlayImage::kLeft] += x;
    image.mPixelExtent[UIOverlayImage::kRight] += x;
    image.mPixelExtent[UIOverlayImage::kBottom] += y;
    image.mPixelExtent[UIOverlayImage::kTop] += y;
}

// --- creation ----------------------------------------------------------------------------

void ClientBuildingInfo::CreateGlobalMapOverlays() {
    MapLayerSource* map = MapLayerSource::Get();
    // Each block below also tests its own member, so a repeated call creates just what is missing.
    if (map == nullptr) {
        return;
    }
    const uint32_t type = GetBuildingType();
    const float x = GetPosition()[0];
    const float y = GetPosition()[1];
    // The ring is coloured at once by RefreshWarpgateRing, which does nothing if the layer was
    // missing and the ring is still null.
    if (bt::IsWarpgate(type) && mWarpgateRing == nullptr) {
        mWarpgateRing = FILE_LOCAL::NewImage(
            map->GetLayer(GetZone(),
                          type == 49 ? MapLayer::kGeowarp : MapLayer::kInterstellarBuilding),
            true);
        RefreshWarpgateRing();
    }
    // Type 15 is not in the range excluded here, though it is in the one CreateZoneOverlays uses
    // for bare types. Keep the two lists apart when adding a type.
    const bool hasSoi = !bt::IsWarpgate(type) && !bt::IsBridge(type) &&
                        !bt::IsCavernStructure(type) && !(type >= 16 && type <= 23) && type != 53 &&
                        type != 54;
    if (hasSoi && mSoiImage == nullptr) {
        if ((mSoiImage = FILE_LOCAL::NewImage(BuildingSublayer("building_soi"), true)) != nullptr) {
            mSoiImage->SetPosition({x, y});
            const float r = GetSoiRadius();
            mSoiImage->SetWorldExtent(-r, r, -r, r);
            // The order is that of owner values 0, 1 and 2, with the neutral picture last.
            // RefreshOwnerDisplay uses the owner as index into the cached styles, so it can swap
            // pictures without looking them up again.
            const char* names[4] = {"SoiTR", "SoiNC", "SoiVS", "Soi"};
            for (int i = 0; i < 4; ++i) {
                mSoiMaterials[i] = map->GetMiscImage(names[i]);
            }
        }
    }
    // A type 49 gate in a cavern zone gets no selection image; in other zones it does.
    const bool selectable =
        bt::IsWarpgate(type) && (type != 49 || !IsCavernZone(static_cast<int32_t>(GetZone())));
    if (selectable && mWarpgateSelectionImages.empty()) {
        UIOverlayObject* layer =
            map->GetSublayer(GetZone(), MapLayer::kWarpgate, "warpgate_selection");
        if (UIOverlayImage* main = FILE_LOCAL::NewImage(layer, true)) {
            main->mStyle = map->GetMiscImage("WarpgateSelection");
            main->mRoundHitArea = true;
            main->mName = InternName("WarpgateOverlayObject");
            // Packs the zone into the upper 16 bits and the guid into the lower 16: zone 4 with
            // guid 7 gives 0x00040007. The structure and dome images use the same packing, so a
            // change has to be made in all three places. The guid must fit 16 bits or it would run
            // into the zone.
            main->mKey = (uint32_t{GetZone()} << 16) | GetGuid();
            main->SetPosition({x, y});
            // An image holds two colour animations, told apart by the last argument. The ordinary
            // one alternates between two colours every 480, while the highlight below holds a
            // single one.
            main->SetColorBlink(0xFF00FFFFu, 480, 0xFFFFFFFFu, 480, 0, false);
            const UIOverlayFlashColor::Keyframe highlight[2] = {{0, 0xFFFFFFFFu},
                                                                {480, 0xFFFFFFFFu}};
            main->SetColorFlash(highlight, 2, 0, true);
            // The picture's size in pixels is taken as its size in world units, centred on the
            // building. The children reuse these half sizes and the scale so that they cover the
            // same area.
            const float hw = FILE_LOCAL::HalfWidth(main->mStyle);
            const float hh = FILE_LOCAL::HalfHeight(main->mStyle);
            main->SetWorldExtent(-hw, hw, -hh, hh);
            main->SetScale(type == 49 ? 1.0f : 2.0f);
            // The main image must go in first. DestroyAllOverlays walks the list backwards and
            // relies on this to delete the children before their parent.
            mWarpgateSelectionImages.emplace_back(main, 3);
            if (const UIImageStyle* brackets = map->GetMiscImage("SelectionBrackets")) {
                UIOverlayImage* child = FILE_LOCAL::NewImage(main, true);
                child->mStyle = brackets;
                child->mDropShadow = true;
                // Both keyframes are zero, alpha included, so the brackets stay unseen under the
                // ordinary animation and appear only with the highlight one.
                const UIOverlayFlashColor::Keyframe dark[2] = {{0, 0u}, {480, 0u}};
                child->SetColorFlash(dark, 2, 0, false);
                child->SetColorFlash(highlight, 2, 0, true);
                child->SetPosition({x, y});
                child->SetWorldExtent(-hw, hw, -hh, hh);
                child->SetScale(main->GetScale());
                mWarpgateSelectionImages.emplace_back(child, 3);
            }
            if (const UIImageStyle* effect = map->GetMiscImage("WarpgateSelectionEffect")) {
                UIOverlayImage* child = FILE_LOCAL::NewImage(main, true);
                child->mStyle = effect;
                child->SetSpin(0.16666667f);
                // Copies both animations so the effect changes colour along with the main image.
                // This has to come after the main image's animations are set, or there would be
                // nothing to copy.
                child->CopyColorFrom(main->GetColorFlash(false), false);
                child->CopyColorFrom(main->GetColorFlash(true), true);
                child->SetPosition({x, y});
                child->SetWorldExtent(-hw, hw, -hh, hh);
                child->SetScale(main->GetScale());
                mWarpgateSelectionImages.emplace_back(child, 3);
            }
        }
    }
    // The sphere of influence image has no style until RefreshOwnerDisplay picks one. Setting the
    // owner to the value it already has, with the flag raised, asks for that refresh although
    // nothing changed. The flag must drop again right after, so that later updates count as
    // ordinary ones.
    mForceRefresh = true;
    SetEmpire(GetEmpire());
    mForceRefresh = false;
}

void ClientBuildingInfo::CreateStructure() {
    // Used without a null test: CreateZoneOverlays has already returned if there is no map. Keep
    // that check ahead of each call to this function, CreateLabels and CreateStatusMarks.
    MapLayerSource* map = MapLayerSource::Get();
    const uint32_t type = GetBuildingType();
    const float x = GetPosition()[0];
    const float y = GetPosition()[1];
    // The same name finds the structure picture on the buildings page and the dome picture on the
    // force dome page.
    const char* base = bt::BuildingImageName(type);
    UIOverlayObject* layer = nullptr;
    // The special groups are tested first. Only what is left goes through BuildingSublayer, which
    // then separates towers from other buildings.
    if (bt::IsWarpgate(type)) {
        layer = map->GetSublayer(GetZone(), MapLayer::kWarpgate, "warpgate_structure");
    } else if (bt::IsGroundStructure(type)) {
        layer = map->GetSublayer(GetZone(), MapLayer::kCavernBuilding, "cavern_building_ground");
    } else if (bt::IsCeilingStructure(type)) {
        layer = map->GetSublayer(GetZone(), MapLayer::kCavernBuilding, "cavern_building_ceiling");
    } else {
        layer = BuildingSublayer("building_structure");
    }
    const UIImageStyle* style = map->GetImage(MapImagePage::kBuildings, base);
    const bool enabled = bt::IsWarpgate(type) || bt::IsCavernBuilding(type) || bt::IsFacility(type);
    // The style is tested before the image is made, so a type without a picture leaves no empty
    // object in the layer.
    if (style != nullptr && mStructureImage == nullptr &&
        (mStructureImage = FILE_LOCAL::NewImage(layer, enabled)) != nullptr) {
        UIOverlayImage& image = *mStructureImage;
        image.mStyle = style;
        // This colour lasts only for types 24 to 46 that are neither warpgate nor bridge, because
        // RefreshOwnerDisplay leaves those alone. It repaints the others by owner or zone faction.
        // Type 46 is tested ahead of the groups so that its own colour wins.
        uint32_t color = 0xD000FFFFu;
        if (type == 46) {
            color = 0xD0FF80FFu;
        } else if (bt::IsGroundStructure(type)) {
            color = 0xD000FF00u;
        } else if (bt::IsCeilingStructure(type)) {
            color = 0xD0FF8040u;
        }
        image.SetColor(color);
        image.SetPosition({x, y});
        const float hw = FILE_LOCAL::HalfWidth(style);
        const float hh = FILE_LOCAL::HalfHeight(style);
        // The picture of type 5 is not centred on the building's position. With a half width of
        // 100 its edges lie at -77 and 123. The dome below repeats this shift and the 1.1 scale,
        // and the two must stay equal for dome and building to line up.
        const float sx = type == 5 ? 23.0f : 0.0f;
        const float sy = type == 5 ? 44.0f : 0.0f;
        image.SetWorldExtent(-hw + sx, hw + sx, -hh + sy, hh + sy);
        // The single types come before the cavern group test, so 49 and 52 keep 0.75 whatever
        // group they belong to.
        float scale = 1.0f;
        if (type == 5 || type == 17 || type == 21 || type == 23) {
            scale = 1.1f;
        } else if (type == 8) {
            scale = 2.0f;
        } else if (type == 49 || type == 52) {
            scale = 0.75f;
        } else if (bt::IsCavernBuilding(type)) {
            scale = 0.5f;
        }
        image.SetScale(scale);
        image.mRoundHitArea = bt::IsWarpgate(type);
        image.SetRotation(FILE_LOCAL::StructureTurns(type, GetHeading()));
        image.mFollowMapTransform = true;
        image.mKey = (uint32_t{GetZone()} << 16) | GetGuid();
    }
    // Other buildings get a null style here, and the block below is then skipped without a test of
    // its own.
    const UIImageStyle* dome =
        IsCtfBuilding() ? map->GetImage(MapImagePage::kForceDomes, base) : nullptr;
    if (dome != nullptr && mForceDomeImage == nullptr &&
        (mForceDomeImage = FILE_LOCAL::NewImage(BuildingSublayer("building_force_dome"), true)) !=
            nullptr) {
        UIOverlayImage& image = *mForceDomeImage;
        image.mStyle = dome;
        image.SetColor(0xD000FFFFu);
        image.SetPosition({x, y});
        const float hw = FILE_LOCAL::HalfWidth(dome);
        const float hh = FILE_LOCAL::HalfHeight(dome);
        const float sx = type == 5 ? 23.0f : 0.0f;
        const float sy = type == 5 ? 44.0f : 0.0f;
        image.SetWorldExtent(-hw + sx, hw + sx, -hh + sy, hh + sy);
        image.SetScale(type == 5 ? 1.1f : 1.0f);
        image.SetRotation(static_cast<float>(-GetHeading()) / 16384.0f);
        image.mFollowMapTransform = true;
        image.mKey = (uint32_t{GetZone()} << 16) | GetGuid();
    }
    if (mLevelIcons.empty()) {
        UIOverlayObject* plans =
            map->GetSublayer(GetZone(), MapLayer::kProximity, "proximity_floorplan");
        const FILE_LOCAL::Placement place = FILE_LOCAL::FloorplanPlacement(type);
        const std::vector<float> thresholds = FILE_LOCAL::FloorplanThresholds(type);
        // With no layer the list stays empty and the loop doesn't run. Inside the loop the parent
        // is therefore never null, which is why the new image is used without a test.
        const std::vector<const UIImageStyle*> images =
            plans != nullptr ? map->GetFloorplans(type) : std::vector<const UIImageStyle*>();
        for (size_t i = 0; i < images.size(); ++i) {
            UIOverlayImage* image = FILE_LOCAL::NewImage(plans, true);
            image->mStyle = images[i];
            image->SetPosition({x, y});
            const float hw = FILE_LOCAL::HalfWidth(images[i]);
            const float hh = FILE_LOCAL::HalfHeight(images[i]);
            image->SetWorldExtent(-hw + place.x, hw + place.x, -hh + place.y, hh + place.y);
            image->SetScale(place.scale);
            image->SetRotation(static_cast<float>(-GetHeading()) / 16384.0f);
            image->mFollowMapTransform = true;
            // Plans start hidden, matching mLevelShown being false. UpdateLevelIcons shows the one
            // for the player's height.
            image->SetVisible(false);
            // Pairs each plan with its height limit. If type 6 has three plans, they get 10, 100
            // and 100, since its list holds a single threshold.
            mLevelIcons.emplace_back(image, i < thresholds.size() ? thresholds[i] : 100.0f);
        }
    }
}

void ClientBuildingInfo::CreateLabels() {
    MapLayerSource* map = MapLayerSource::Get();
    const uint32_t type = GetBuildingType();
    const bool big = bt::IsWarpgate(type) || bt::IsTower(type);
    // These buildings carry a single text with type and name joined, so mTypeText stays null.
    // RefreshNameLabel skips them, which makes the text set here the final one.
    if (bt::IsZureBuilding(type)) {
        if (mNameText == nullptr &&
            (mNameText = FILE_LOCAL::NewText(TextSublayer("building_name")))) {
            mNameText->SetColor(FILE_LOCAL::kLabelColor);
            mNameText->mTextStyle = map->GetTextStyle(MapTextSize::kMedium);
            std::u16string text;
            const char* zoneKey = GetZoneLabelKey(static_cast<int32_t>(GetZone()));
            // Type 46 shows the zone's label before the type name, or the type name alone if the
            // zone has no label key.
            if (type == 46) {
                text = zoneKey != nullptr ? FILE_LOCAL::Localized(zoneKey) + u" " + mTypeName
                                          : mTypeName;
            } else {
                text = mTypeName + u" " + mDisplayName;
            }
            mNameText->mText = text;
            PlaceLabel(*mNameText, 0.0f, type == 46 ? 17.0f : 2.0f);
        }
        return;
    }
    // The text style has to be set before RefreshNameLabel, because that call also fits and places
    // the label.
    if (mNameText == nullptr && (mNameText = FILE_LOCAL::NewText(TextSublayer("building_name")))) {
        mNameText->SetColor(FILE_LOCAL::kLabelColor);
        mNameText->mTextStyle = map->GetTextStyle(MapTextSize::kLarge);
        RefreshNameLabel();
    }
    if (mTypeText == nullptr && (mTypeText = FILE_LOCAL::NewText(TextSublayer("building_name")))) {
        mTypeText->SetColor(FILE_LOCAL::kLabelColor);
        mTypeText->mTextStyle = map->GetTextStyle(big ? MapTextSize::kLarge : MapTextSize::kMedium);
        mTypeText->mText = mTypeName;
        // Sits 15 pixels below the name for both sizes: 0 against 15 for warpgates and towers, 2
        // against 17 for the rest. Change these together with the offsets in RefreshNameLabel.
        PlaceLabel(*mTypeText, 0.0f, big ? 0.0f : 2.0f);
    }
}

void ClientBuildingInfo::CreateStatusMarks() {
    MapLayerSource* map = MapLayerSource::Get();
    const uint32_t type = GetBuildingType();
    // Returns null when the sublayer is missing, so each use below assigns and tests in one
    // condition. The style is set here because PlaceLabel needs it for the fit.
    const auto icon = [&](const char* sublayer, const char* style) {
        UIOverlayImage* image = FILE_LOCAL::NewImage(TextSublayer(sublayer), true);
        if (image != nullptr) {
            image->mStyle = map->GetMiscImage(style);
            image->SetColor(FILE_LOCAL::kLabelColor);
            image->mDropShadow = true;
        }
        return image;
    };
    if ((bt::HasStatusMarks(type) || type == 47 || type == 48 || type == 50) &&
        mHackMarker == nullptr && (mHackMarker = icon("building_density", "Hack"))) {
        PlaceLabel(*mHackMarker, -26.0f, -13.0f, 0.4f);
        // Sets the value it already has, while CreateZoneOverlays holds mForceRefresh raised, so
        // the new marker picks up its colour and visibility.
        SetHackEmpire(GetHackEmpire());
    }
    if (bt::HasStatusMarks(type)) {
        const UIImageStyle* clock =
            map->GetMiscImage(IsCapitol() ? "BuildingFlag" : "BuildingClock");
        // The markers are placed from the measured name label, so CreateLabels must have run
        // first; without a name there are none. The height test guards the division below.
        if (mNameText != nullptr && clock != nullptr && clock->GetHeight() != 0 &&
            mClockMarkers[0] == nullptr) {
            const float labelHeight = mNameText->mPixelExtent[UIOverlayImage::kTop] -
                                      mNameText->mPixelExtent[UIOverlayImage::kBottom];
            const float labelWidth = mNameText->mPixelExtent[UIOverlayImage::kRight] -
                                     mNameText->mPixelExtent[UIOverlayImage::kLeft];
            const float h = 0.8f * labelHeight;
            const float w =
                static_cast<float>(clock->GetWidth()) * h / static_cast<float>(clock->GetHeight());
            // Leaves 2 pixels between the label and each marker. For a label 100 wide and 20 high
            // and a square picture, h and w are 16, the centres lie at -60 and 60, and the inner
            // edges at -52 and 52. This is worked out once: RefreshNameLabel doesn't move the
            // markers if the name changes width later.
            const float xs[2] = {-labelWidth / 2 - (w / 2 + 2), labelWidth / 2 + w / 2 + 2};
            for (int i = 0; i < 2; ++i) {
                UIOverlayImage* image = FILE_LOCAL::NewImage(TextSublayer("building_name"), true);
                if (image == nullptr) {
                    break;
                }
                image->mStyle = clock;
                image->mDropShadow = true;
                image->SetColor(FILE_LOCAL::kLabelColor);
                image->SetPosition({GetPosition()[0], GetPosition()[1]});
                const float x = xs[i] + mLabelOffset[0];
                const float y = 17.0f + mLabelOffset[1];
                image->SetPixelExtent(x - w / 2, x + w / 2, y - h / 2, y + h / 2);
                mClockMarkers[i] = image;
            }
        }
        if (mGeneratorIcon == nullptr &&
            (mGeneratorIcon = icon("building_generator", "Generator"))) {
            PlaceLabel(*mGeneratorIcon, 23.0f, -13.0f, 0.5f);
            mGeneratorIcon->SetVisible(false);
            RefreshGeneratorIcon();
        }
        if (mResourceText == nullptr &&
            (mResourceText = FILE_LOCAL::NewText(TextSublayer("building_resource")))) {
            mResourceText->SetColor(FILE_LOCAL::kLabelColor);
            mResourceText->mTextStyle = map->GetTextStyle(MapTextSize::kMedium);
            RefreshResourceText(GetLevel());
        }
        // The first icon stands for the whole row: either all of them are made or, without the
        // sublayer, none. LayOutBenefitRow depends on this when it tests only the first and then
        // uses every one.
        if (mBenefitIcons[0] == nullptr) {
            // The position in this list is the bit number in the benefit mask, so the order can't
            // change alone. Entries 5 and 6 share a picture and belong to bits 0x20 and 0x40; the
            // colour below tells them apart.
            const char* styles[kBenefitIconCount] = {
                "ShieldedVehicle", "Repair",     "SpawnTube", "Radar",
                "AssaultVehicle",  "ZureModule", "ZureModule"};
            UIOverlayObject* row =
                map->GetSublayer(GetZone(), MapLayer::kBuildingText, "building_benefits");
            for (uint32_t j = 0; j < kBenefitIconCount && row != nullptr; ++j) {
                UIOverlayImage* image = FILE_LOCAL::NewImage(row, true);
                image->mStyle = map->GetMiscImage(styles[j]);
                image->mDropShadow = true;
                image->SetColor(j == 6 ? 0xFF00FF00u : FILE_LOCAL::kLabelColor);
                image->SetPosition({GetPosition()[0], GetPosition()[1]});
                image->SetVisible(false);
                mBenefitIcons[j] = image;
            }
            LayOutBenefitRow(GetBenefitMask());
        }
        if (mDensityText == nullptr &&
            (mDensityText = FILE_LOCAL::NewText(TextSublayer("building_name")))) {
            // Blinks between the label colour and fully clear. It stays hidden until
            // RefreshOwnerDisplay finds a text for the density level.
            mDensityText->SetColorBlink(FILE_LOCAL::kLabelColor, 250, 0x00000000u, 250, 0, false);
            mDensityText->mTextStyle = map->GetTextStyle(MapTextSize::kSmall);
            mDensityText->SetVisible(false);
        }
        if (mOutfitDecal == nullptr &&
            (mOutfitDecal = FILE_LOCAL::NewText(TextSublayer("building_outfit")))) {
            mOutfitDecal->SetVisible(false);
        }
        if (mOutfitNameText == nullptr &&
            (mOutfitNameText = FILE_LOCAL::NewText(TextSublayer("building_outfit")))) {
            mOutfitNameText->SetColor(FILE_LOCAL::kLabelColor);
            mOutfitNameText->mTextStyle = map->GetTextStyle(MapTextSize::kSmall);
            mOutfitNameText->SetVisible(false);
        }
    }
    // A different set from the one with status marks, so this stands outside that block. Towers
    // are named here in their own right.
    const bool spawns = bt::IsFacility(type) || bt::IsTower(type) || type == 47 || type == 50;
    if (spawns && mSpawnIcon == nullptr &&
        (mSpawnIcon = icon("building_spawn", "SpawnTubeState"))) {
        mSpawnIcon->SetVisible(false);
        RefreshSpawnIcon();
    }
}

void ClientBuildingInfo::CreateZoneOverlays() {
    if (MapLayerSource::Get() == nullptr) {
        return;
    }
    // Raised for the whole build and not just the last call, because CreateStatusMarks also sets a
    // value again to get a refresh.
    mForceRefresh = true;
    CreateStructure();
    const uint32_t type = GetBuildingType();
    // Bare types get their structure and no label or mark. Cavern structures go without labels but
    // still pass through CreateStatusMarks, where the type tests decide.
    const bool bare = bt::IsBridge(type) || (type >= 15 && type <= 23) || type == 53 || type == 54;
    if (!bare) {
        if (!bt::IsCavernStructure(type)) {
            CreateLabels();
        }
        CreateStatusMarks();
    }
    // Comes last so that the owner refresh finds all the new overlays and can colour, place and
    // show them.
    SetEmpire(GetEmpire());
    mForceRefresh = false;
}

// --- destruction -------------------------------------------------------------------------

void ClientBuildingInfo::DestroyZoneOverlays() {
    // Leaves the sphere of influence, the warpgate ring and the selection images, which
    // CreateGlobalMapOverlays made. The layers own these objects, so this has to run while the map
    // window's trees still exist.
    FILE_LOCAL::DeleteOverlay(mNameText);
    FILE_LOCAL::DeleteOverlay(mTypeText);
    FILE_LOCAL::DeleteOverlay(mResourceText);
    FILE_LOCAL::DeleteOverlay(mDensityText);
    FILE_LOCAL::DeleteOverlay(mOutfitNameText);
    FILE_LOCAL::DeleteOverlay(mOutfitDecal);
    FILE_LOCAL::DeleteOverlay(mStructureImage);
    FILE_LOCAL::DeleteOverlay(mForceDomeImage);
    FILE_LOCAL::DeleteOverlay(mHackMarker);
    FILE_LOCAL::DeleteOverlay(mGeneratorIcon);
    FILE_LOCAL::DeleteOverlay(mSpawnIcon);
    for (UIOverlayImage*& icon : mBenefitIcons) {
        FILE_LOCAL::DeleteOverlay(icon);
    }
    for (UIOverlayImage*& marker : mClockMarkers) {
        FILE_LOCAL::DeleteOverlay(marker);
    }
    // Bound by reference, so DeleteOverlay nulls the pointer in the list itself. The list must
    // then be emptied, because CreateStructure builds new plans only if it is empty.
    for (auto& [icon, threshold] : mLevelIcons) {
        FILE_LOCAL::DeleteOverlay(icon);
    }
    mLevelIcons.clear();
    // Back to the values of a new object, where 5 stands for no floor shown yet. An old index
    // would otherwise refer to a plan that is gone.
    mLevelShown = false;
    mLevelIndex = 5;
}

void ClientBuildingInfo::DestroyAllOverlays() {
    DestroyZoneOverlays();
    FILE_LOCAL::DeleteOverlay(mSoiImage);
    FILE_LOCAL::DeleteOverlay(mWarpgateRing);
    // Children before the image that holds them.
    for (auto it = mWarpgateSelectionImages.rbegin(); it != mWarpgateSelectionImages.rend(); ++it) {
        FILE_LOCAL::DeleteOverlay(it->first);
    }
    mWarpgateSelectionImages.clear();
}

// --- refreshes ---------------------------------------------------------------------------

void ClientBuildingInfo::RefreshOwnerDisplay() {
    const int32_t o = GetEmpire();
    const int32_t hk = GetHackEmpire();
    const uint32_t type = GetBuildingType();
    const int32_t me = mManager.GetPlayerEmpire();
    if (mSoiImage != nullptr) {
        // Towers use the neutral picture but still take their owner's colour: a tower of owner 1
        // shows style 3 with colour 1. The range test also keeps the index within the four styles.
        const bool neutral = o < 0 || o > 2 || bt::IsWarpgate(type) || bt::IsTower(type);
        mSoiImage->mStyle = mSoiMaterials[neutral ? 3 : o];
        const uint32_t colors[4] = {0xB0FF3030u, 0xB03030FFu, 0xB0FF00FFu, 0xB0BFFF73u};
        mSoiImage->SetColor(colors[o >= 0 && o <= 2 ? o : 3]);
    }
    if (mStructureImage != nullptr) {
        const auto zone = static_cast<int32_t>(GetZone());
        // Tested before the type range below, so a warpgate or bridge is coloured by owner
        // whatever its number.
        if (bt::IsWarpgate(type) || bt::IsBridge(type)) {
            mStructureImage->SetColor(FILE_LOCAL::OwnerColor(o));
        } else if (!(type >= 24 && type <= 46)) {
            // In sanctuary and virtual training zones the zone's faction sets the colour, whoever
            // is recorded as owner.
            const bool fixed = IsSanctuaryZone(zone) || IsVirtualTrainingZone(zone);
            mStructureImage->SetColor(FILE_LOCAL::OwnerColor(fixed ? GetZoneFaction(zone) : o));
        }
    }
    if (mForceDomeImage != nullptr) {
        const uint32_t colors[4] = {0xFFFFCCCCu, 0xFFCCCCFFu, 0xFFFFCCFFu, 0xFFF6FE73u};
        mForceDomeImage->SetColor(colors[o >= 0 && o <= 2 ? o : 3]);
    }
    if (mHackMarker != nullptr) {
        // Hidden when the hacking empire is also the owner. The colour is set even while hidden,
        // so the marker is right as soon as it shows.
        mHackMarker->SetVisible(IsHacked() && hk != o);
        mHackMarker->SetColor(FILE_LOCAL::OwnerColor(hk));
    }
    if (mDensityText != nullptr) {
        bool shown = false;
        // Only buildings of the player's own empire show this text. With 3 ruled out, the player's
        // empire is 0 to 2 here, and the index below is 4 to 6.
        if (me != 3 && o == me && me >= 0 && me <= 3) {
            char key[64];
            std::snprintf(key, sizeof(key), "@EnemyDensityLabel_%d",
                          GetDensity(static_cast<uint32_t>(me + 4)));
            StringTable* table = StringTable::PeekInstance();
            // A level shows a text only if the table has a string for it. Level 2 looks up
            // @EnemyDensityLabel_2, and a level without an entry hides the label.
            if (table != nullptr && table->HasString(key)) {
                mDensityText->mText = table->Lookup(key);
                PlaceLabel(*mDensityText, 0.0f, -24.0f);
                shown = true;
            }
        }
        mDensityText->SetVisible(shown);
    }
    const bool claimed = GetClaimId() != 0;
    if (mOutfitNameText != nullptr) {
        mOutfitNameText->SetVisible(claimed);
        if (claimed) {
            // Another player's text: shown as it is.
            mOutfitNameText->mReadTags = false;
            mOutfitNameText->mText = GetClaimantName();
            PlaceLabel(*mOutfitNameText, 0.0f, -36.0f);
        }
    }
    if (mOutfitDecal != nullptr) {
        mOutfitDecal->SetVisible(claimed);
        if (claimed && GetClaimTag() != 0) {
            mOutfitDecal->SetColor(0xFFFFFFFFu);
            mOutfitDecal->SetPosition({GetPosition()[0], GetPosition()[1]});
            const float x = mLabelOffset[0];
            // A square of 48 pixels below the outfit name, which sits at -36. Without a label
            // offset it reaches from -91 to -43.
            const float y = -67.0f + mLabelOffset[1];
            mOutfitDecal->SetPixelExtent(x - 24.0f, x + 24.0f, y - 24.0f, y + 24.0f);
        }
    }
    // Stands outside the null tests, so the links are refreshed even for a building that has no
    // overlays.
    mManager.RefreshBuildingLinks(*this, true);
}

void ClientBuildingInfo::RefreshNameLabel() {
    const uint32_t type = GetBuildingType();
    if (mNameText == nullptr || bt::IsCavernStructure(type) || bt::IsZureBuilding(type)) {
        return;
    }
    std::u16string text = mDisplayName;
    if (bt::IsWarpgate(type)) {
        const auto zone = static_cast<int32_t>(GetZone());
        const ZoneWarpgateLink* link = mManager.FindWarpgateLink(GetZone(), GetGuid());
        // A link with an inactive end counts as none.
        if (link != nullptr &&
            (!mManager.IsZoneActive(link->firstZone) || !mManager.IsZoneActive(link->secondZone))) {
            link = nullptr;
        }
        const bool sanctuary = IsSanctuaryZone(zone);
        const int32_t me = mManager.GetPlayerEmpire();
        // In a sanctuary, a gate that broadcasts for the zone's own faction counts for players of
        // each empire.
        const bool broadcasts =
            IsBroadcastFor(me) || (sanctuary && IsBroadcastFor(GetZoneFaction(zone)));
        // A sanctuary gate with a live link names its destination instead. Elsewhere a broadcast
        // gate gets the broadcast suffix, plus the inactive one if it has no link; in a sanctuary
        // without a link it gets the broadcast suffix alone. A gate that doesn't broadcast shows
        // the far zone, or inactive without a link.
        if (broadcasts && !(link != nullptr && sanctuary)) {
            text += FILE_LOCAL::Localized("@broadcast");
            if (link == nullptr && !sanctuary) {
                text += FILE_LOCAL::Localized("@Inactive");
            }
        } else if (link != nullptr) {
            // Zone and guid must both match for this gate to be the first end. Otherwise it is
            // taken as the second, and the far end is the first.
            const bool firstHere = link->firstZone == GetZone() && link->firstGuid == GetGuid();
            const uint32_t farZone = firstHere ? link->secondZone : link->firstZone;
            const uint32_t farGuid = firstHere ? link->secondGuid : link->firstGuid;
            const char* labelKey = GetZoneLabelKey(static_cast<int32_t>(farZone));
            text += labelKey != nullptr ? FILE_LOCAL::Localized(labelKey) : std::u16string();
            if (type == 49) {
                text += u" ";
                text += mManager.GetBuildingName(farZone, farGuid);
            }
        } else {
            text += FILE_LOCAL::Localized("@Inactive");
        }
    }
    mNameText->mText = text;
    const bool big = bt::IsWarpgate(type) || bt::IsTower(type);
    PlaceLabel(*mNameText, 0.0f, big ? 15.0f : 17.0f);
}

void ClientBuildingInfo::RefreshWarpgateRing() {
    if (mWarpgateRing == nullptr) {
        return;
    }
    const uint32_t type = GetBuildingType();
    const auto zone = static_cast<int32_t>(GetZone());
    UIOverlayImage& ring = *mWarpgateRing;
    ring.SetPosition({GetPosition()[0], GetPosition()[1]});
    ring.SetScale(1.0f);
    // The ring spans half the radius of the sphere of influence to each side.
    const float r = static_cast<float>(GetSoiRadius()) * 0.5f;
    ring.SetWorldExtent(-r, r, -r, r);
    float c = 3.0f;
    // The pixel size for type 49 depends on the zone: 1.5 in zones 23, 24 and 28, 0.5 in 25 to 27,
    // 3.5 in 29 to 32 and 4 elsewhere. Other types keep 3.
    if (type == 49) {
        c = zone == 23 || zone == 24 || zone == 28 ? 1.5f
            : zone >= 25 && zone <= 27             ? 0.5f
            : zone >= 29 && zone <= 32             ? 3.5f
                                                   : 4.0f;
    }
    ring.SetPixelExtent(-c, c, -c, c);
    MapLayerSource* map = MapLayerSource::Get();
    const auto image = [&](const char* name) {
        return map != nullptr ? map->GetMiscImage(name) : nullptr;
    };
    if (const ZoneWarpgateLink* link = mManager.FindWarpgateLink(GetZone(), GetGuid())) {
        ring.mStyle = image(type == 49 ? "TriangleImage" : "CircleImage");
        ring.SetColor(type == 49 ? ClientZoneDataManager::GetCavernLinkColor()
                                 : link->displayColor);
    } else if (IsSanctuaryZone(zone)) {
        ring.mStyle = image("CircleImage");
        ring.SetColor(FILE_LOCAL::FactionColor(GetZoneFaction(zone)));
    } else {
        // Only the picture is taken away. The ring object stays, so a later refresh can show it
        // again without creating it.
        ring.mStyle = nullptr;
    }
}

void ClientBuildingInfo::LayOutBenefitRow(uint32_t mask) {
    if (mBenefitIcons[0] == nullptr) {
        return;
    }
    const int32_t owner = GetEmpire();
    float total = 0.0f;
    int shownCount = 0;
    float widths[kBenefitIconCount] = {};
    for (uint32_t j = 0; j < kBenefitIconCount; ++j) {
        UIOverlayImage* icon = mBenefitIcons[j];
        // Owner 3 hides the whole row whatever the mask holds.
        const bool shown = owner != 3 && (mask & (1u << j)) != 0;
        icon->SetVisible(shown);
        if (!shown) {
            continue;
        }
        // Starts from fresh edges on each call, since the second pass adds offsets onto them.
        // Without this the row would drift and shrink with every refresh.
        icon->FitToStyle();
        const float scale = j == 3 ? 0.8f : (j == 5 || j == 6) ? 0.5f : 0.55f;
        const float w = (icon->mPixelExtent[UIOverlayImage::kRight] -
                         icon->mPixelExtent[UIOverlayImage::kLeft]) *
                        scale;
        const float h = (icon->mPixelExtent[UIOverlayImage::kTop] -
                         icon->mPixelExtent[UIOverlayImage::kBottom]) *
                        scale;
        // The left edge goes to 0 for now. The row's start is known only once all widths are
        // summed, so the second loop moves each icon into place.
        icon->SetPixelExtent(0.0f, w, -h / 2, h / 2);
        widths[j] = w;
        total += w;
        ++shownCount;
    }
    if (shownCount > 1) {
        total += 5.0f * static_cast<float>(shownCount - 1);
    }
    // Centres the row, starting on a whole pixel. Widths of 20 and 16 plus one gap of 5 make 41,
    // so x starts at -20: the first icon spans -20 to 0 and the second 5 to 21.
    float x = -std::floor(total / 2.0f);
    for (uint32_t j = 0; j < kBenefitIconCount; ++j) {
        UIOverlayImage* icon = mBenefitIcons[j];
        // Reads back what the first loop decided. A hidden icon takes no width and no gap.
        if (!icon->IsVisible()) {
            continue;
        }
        const float dx = x + mLabelOffset[0];
        const float dy = 35.0f + mLabelOffset[1];
        icon->mPixelExtent[UIOverlayImage::kLeft] += dx;
        icon->mPixelExtent[UIOverlayImage::kRight] += dx;
        icon->mPixelExtent[UIOverlayImage::kBottom] += dy;
        icon->mPixelExtent[UIOverlayImage::kTop] += dy;
        x += widths[j] + 5.0f;
    }
}

void ClientBuildingInfo::RefreshGeneratorIcon() {
    if (mGeneratorIcon == nullptr) {
        return;
    }
    MapLayerSource* map = MapLayerSource::Get();
    // State 2 wins over the pain flag and always shows. In other states the pain picture is set
    // and the flag alone decides whether it is seen. The icon is not placed again here, so it
    // keeps the extent fitted at creation.
    if (GetStateCode() == 2) {
        mGeneratorIcon->mStyle = map != nullptr ? map->GetMiscImage("Generator") : nullptr;
        mGeneratorIcon->SetVisible(true);
    } else {
        mGeneratorIcon->mStyle = map != nullptr ? map->GetMiscImage("GeneratorPain") : nullptr;
        mGeneratorIcon->SetVisible(IsGeneratorPain());
    }
}

void ClientBuildingInfo::RefreshSpawnIcon() {
    if (mSpawnIcon == nullptr) {
        return;
    }
    MapLayerSource* map = MapLayerSource::Get();
    // Tubes that are down win over the pain flag, in the same way as for the generator icon.
    if (mSpawnTubesDown) {
        mSpawnIcon->mStyle = map != nullptr ? map->GetMiscImage("SpawnTubeState") : nullptr;
        mSpawnIcon->SetVisible(true);
    } else {
        mSpawnIcon->mStyle = map != nullptr ? map->GetMiscImage("SpawnTubePain") : nullptr;
        mSpawnIcon->SetVisible(IsSpawnTubePain());
    }
    const bool tower = bt::IsTower(GetBuildingType());
    // Placed after the style is chosen, because the fit follows the current picture. Towers have
    // it centred. Other buildings have it at the right end of the row at -13, after the hack
    // marker at -26, the resource text at 0 and the generator at 23.
    PlaceLabel(*mSpawnIcon, tower ? 0.0f : 40.0f, tower ? -15.0f : -13.0f, 0.5f);
}

void ClientBuildingInfo::RefreshResourceText(int32_t level) {
    if (mResourceText == nullptr) {
        return;
    }
    char text[32];
    // One level is ten percent, so level 7 reads 70%. The level must not be negative: the cast
    // would wrap, and -1 would print as 4294967286%. Even the longest result fits the buffer.
    std::snprintf(text, sizeof(text), "%u%%", static_cast<uint32_t>(level) * 10u);
    mResourceText->mText = Utf8ToWide(text);
    PlaceLabel(*mResourceText, 0.0f, -13.0f);
}
