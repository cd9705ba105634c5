/*
 * Runs the map's planet page and the rules for which zones may be picked, and handles the side
 * windows and double clicks on structures and equipment. Binding fills one record per planet from
 * the page's stars, then attaches panes and connector lines; hover, click and status refreshes
 * afterwards work through those records. A status refresh reads the zone data manager, stores
 * per-zone bits and updates the planet's widgets, and the pick checks later read those bits.
 * Clearing the page unhooks the callbacks and drops the records, so it has to run while the bound
 * widgets still exist.
 */
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <string>

#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"
#include "knclient/hud/mappanes/OverheadMapEmpireBenefitsList.h"
#include "knclient/hud/mappanes/OverheadMapFacilityInfo.h"
#include "knclient/hud/mappanes/OverheadMapPopulationList.h"
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"
#include "knclient/hud/mappanes/OverheadMapToolbar.h"
#include "knclient/hud/views/HUDDeployableDeconstruct.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Opacity of a planet's image and pane while it is neither selected nor hovered; either state
// raises it to 1.
constexpr float kPlanetDimOpacity = 0.55f;
// Yellow, used for an empire value outside 0 to 2, which includes 3, the value for no holder.
constexpr uint32_t kDefaultColor = 0xFFFFFF00u;

// Takes 0xAARRGGBB, so 0xFFFF3030 is opaque with red 255 and green and blue 48.
UIColor Argb(uint32_t argb) {
    UIColor colour;
    colour.SetFromARGB(argb);
    return colour;
}

// Accepts a null parent, so lookups can be chained and the result tested once at the end. The cast
// is unchecked: the path must name a widget, and callers that need a narrower type convert the
// result themselves.
UIWidget* Child(UIWidget* under, const char* name) {
    return under != nullptr ? static_cast<UIWidget*>(under->GetObjectFromPath(name)) : nullptr;
}

// Copies byte for byte without decoding, which suits the ASCII keys and digits passed here; a
// multi-byte character would come out as several. Null gives an empty string.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        // Going through unsigned char stops sign extension: where char is signed, byte 0xE9 would
        // otherwise become 0xFFE9 instead of 0x00E9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

// The planet id of an element: its own "PlanetId", else its parent's (a
// click lands on the star's image as often as on the star).
int32_t PlanetIdOf(UIWidget* widget, bool& isStar) {
    // Looks at the widget itself and at most two ancestors. When none has the property the result
    // is 0 and isStar keeps the caller's value, so callers set it beforehand.
    for (int depth = 0; widget != nullptr && depth < 3; ++depth) {
        int32_t id = 0;
        if (widget->GetPropertyInteger("PlanetId", id)) {
            isStar = widget->HasProperty("isStar");
            return id;
        }
        widget = As<UIWidget>(widget->GetParent());
    }
    return 0;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t OverheadMapUI::PlanetIdOfWidget(UIWidget* widget, bool& isStar) {
    return FILE_LOCAL::PlanetIdOf(widget, isStar);
}

// --- zone states --------------------------------------------------------------------

void OverheadMapUI::SetZoneState(uint32_t zone, int32_t bit, bool on) {
    // Only bits 0 to 3 exist; others are ignored here and read as false in TestZoneState.
    if (bit < 0 || bit >= 4) {
        return;
    }
    auto found = mZoneStates.find(zone);
    if (found == mZoneStates.end()) {
        // Clearing a bit of a zone with no entry changes nothing, so no empty entry is added.
        // Absent and all bits clear mean the same to TestZoneState.
        if (!on) {
            return;
        }
        found = mZoneStates.emplace(zone, 0).first;
    }
    // Bit 2 gives mask 4: setting it turns flags 1 into 5, clearing it turns 5 back into 1, and
    // the other bits stay as they were.
    const auto mask = static_cast<uint8_t>(1u << bit);
    found->second = on ? static_cast<uint8_t>(found->second | mask)
                       : static_cast<uint8_t>(found->second & ~mask);
}

bool OverheadMapUI::TestZoneState(uint32_t zone, int32_t bit) const {
    if (bit < 0 || bit >= 4) {
        return false;
    }
    const auto found = mZoneStates.find(zone);
    return found != mZoneStates.end() && (found->second & (1u << bit)) != 0;
}

// Decides whether a single click may choose the zone. Drop pod mode is tested first and wins if
// the warpgate flag is set too. With neither flag, a nonzero zone is enough, even while a respawn
// flag is set; that is where it differs from IsSelectable.
bool OverheadMapUI::IsPickable(uint32_t zone) const {
    if ((mModeFlags & kModeDroppod) != 0) {
        return TestZoneState(zone, kZoneStateDroppod);
    }
    if ((mModeFlags & kModeWarpgate) == 0) {
        return zone != 0;
    }
    return TestZoneState(zone, kZoneStateOpen) && TestZoneState(zone, kZoneStateWarpgate);
}

// Decides whether a double click may open the zone. The drop pod and warpgate rules match
// IsPickable, but without those modes the respawn flags block opening, so the player can still
// pick a planet but not leave the page through it.
bool OverheadMapUI::IsSelectable(uint32_t zone) const {
    if ((mModeFlags & kModeDroppod) != 0) {
        return TestZoneState(zone, kZoneStateDroppod);
    }
    if ((mModeFlags & kModeWarpgate) != 0) {
        return TestZoneState(zone, kZoneStateOpen) && TestZoneState(zone, kZoneStateWarpgate);
    }
    return (mModeFlags & (kModeRespawnSelect | kModeRespawnWait)) == 0;
}

// --- continent status ------------------------------------------------------------------

int32_t OverheadMapUI::GetPlayerEmpire() const {
    // The avatar's own empire wins; the stored fallback serves while there is no avatar.
    if (mPlayerAvatar != nullptr) {
        return mPlayerAvatar->GetEmpire();
    }
    return mFallbackEmpire;
}

// Gathers what the status line depends on, so that ComposeZoneStatusText can work without touching
// the manager. If the manager is absent or has no status for the zone, known stays false and
// callers must not rely on the other fields.
OverheadMapUI::ZoneStatusFacts OverheadMapUI::ReadZoneStatusFacts(uint32_t zone,
                                                                  int32_t empire) const {
    ZoneStatusFacts facts;
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    int32_t holding = 3;
    if (zones == nullptr ||
        !zones->GetZonePopulationStatus(zone, empire, holding, facts.active, facts.full,
                                        facts.empireFull, facts.room)) {
        return facts;
    }
    facts.known = true;
    // Two separate lock readings: the first closes the zone for everyone, the second counts only
    // when the player's empire is 3.
    facts.locked = zones->GetZoneLock(zone);
    facts.lockFlag = zones->GetZoneLockFlag(zone);
    const auto signedZone = static_cast<int32_t>(zone);
    // True for a sanctuary other than the home of the player's own empire. It goes by
    // GetPlayerEmpire, not by the empire argument, which only selects the population figures.
    facts.enemySanctuary =
        IsSanctuaryZone(signedZone) && GetSanctuaryZone(GetPlayerEmpire()) != signedZone;
    return facts;
}

// Turns the facts into text plus two flags: closed for a zone that can't be entered, show for
// whether the star displays the line. Unknown facts give the default result.
OverheadMapUI::ZoneStatusText OverheadMapUI::ComposeZoneStatusText(const ZoneStatusFacts& facts,
                                                                   int32_t playerEmpire) {
    ZoneStatusText status;
    if (!facts.known) {
        return status;
    }
    const char* key = nullptr;
    // The first matching reason wins, so a zone that is both locked and full reads as locked. The
    // order runs from lock through inactivity and the overall cap to the empire's own cap.
    if (facts.locked || (playerEmpire == 3 && facts.lockFlag)) {
        key = "@OverheadMapLocked";
    } else if (!facts.active) {
        key = "@OverheadMapInactive";
    } else if (facts.full) {
        key = "@OverheadMapPopulationCap";
    } else if (facts.empireFull) {
        key = "@OverheadMapPopulationEmpireCap";
    }
    if (key != nullptr) {
        status.closed = true;
        // The text is filled in even when show is false, because BuildPlanetaryInfo uses the text
        // without looking at show.
        status.show = !facts.enemySanctuary;
        // The key itself: the text widget resolves it when drawn.
        status.text = FILE_LOCAL::Widen(key);
        return status;
    }
    static constexpr const char* kAvailable[] = {"@OverheadMapPopulationAvailableTR",
                                                 "@OverheadMapPopulationAvailableNC",
                                                 "@OverheadMapPopulationAvailableVS"};
    // The range check also guards the index into kAvailable, which has entries for empires 0 to 2
    // only. The result here is neither closed nor shown and has no text.
    if (facts.enemySanctuary || playerEmpire < 0 || playerEmpire > 2) {
        return status;
    }
    // Room is capped at 100 with a plus sign: 250 is passed as 100 and '+', while 40 is passed as
    // 40 and the character 0. Exactly 100 gets no plus.
    const int32_t room = facts.room > 100 ? 100 : facts.room;
    const char16_t plus = facts.room > 100 ? u'+' : u'\0';
    status.text = StringTable::GetInstance().Format(kAvailable[playerEmpire], room, plus);
    // The character 0 stands for "no plus": it is left out rather than
    // ending the text there, so the words after it still show.
    const size_t nul = status.text.find(u'\0');
    if (nul != std::u16string::npos) {
        status.text.erase(nul, 1);
    }
    status.show = true;
    return status;
}

OverheadMapUI::ZoneStatusText OverheadMapUI::GetZoneStatusText(uint32_t zone,
                                                               int32_t empire) const {
    return ComposeZoneStatusText(ReadZoneStatusFacts(zone, empire), GetPlayerEmpire());
}

void OverheadMapUI::RefreshAllZoneStatus() {
    for (int32_t zone : GetZoneNumberList()) {
        RefreshZoneStatus(static_cast<uint32_t>(zone));
    }
}

// Recomputes the zone's drop pod and open bits, then updates its planet's widgets, empire images
// and cavern entry. The warpgate bit is left alone here.
void OverheadMapUI::RefreshZoneStatus(uint32_t zone) {
    // Both bits are cleared before the early returns, so a hidden page or unknown zone leaves them
    // off. In drop pod and warpgate modes the zone then can't be chosen until a refresh succeeds
    // with the page visible.
    SetZoneState(zone, kZoneStateDroppod, false);
    SetZoneState(zone, kZoneStateOpen, false);
    if (mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    const int32_t empire = GetPlayerEmpire();
    const ZoneStatusFacts facts = ReadZoneStatusFacts(zone, empire);
    if (!facts.known) {
        return;
    }
    // Not tested for null, because known facts already prove that the manager exists.
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const auto signedZone = static_cast<int32_t>(zone);
    // The facts don't carry the holding empire, so the status is queried again for it. The value 3
    // means that no empire holds the zone.
    int32_t holding = 3;
    bool active = false;
    bool full = false;
    bool empireFull = false;
    int32_t room = 0;
    (void)zones->GetZonePopulationStatus(zone, empire, holding, active, full, empireFull, room);
    // A zone held by another empire is barred to drop pods but can still be open. With player
    // empire 0 and holder 1, the drop pod bit stays off while the open bit follows lock and
    // activity alone. Empire 3 is exempt from this test.
    const bool lockedByOther = holding != 3 && holding != empire && empire != 3;
    // The same lock rule as in ComposeZoneStatusText; change both together, or the text and the
    // pick rules will disagree.
    const bool locked = facts.locked || (empire == 3 && facts.lockFlag);
    SetZoneState(zone, kZoneStateDroppod,
                 !locked && facts.active && !lockedByOther && !IsCavernZone(signedZone));
    SetZoneState(zone, kZoneStateOpen, !locked && facts.active);
    const ZoneStatusText status = ComposeZoneStatusText(facts, empire);

    // The planet of the zone's map data: its lock colour and status line.
    const auto planet = mPlanets.find(static_cast<uint32_t>(GetZoneMapDataId(signedZone)));
    if (planet != mPlanets.end()) {
        // A sanctuary's locks take its own faction's colour and are shown whoever holds it.
        // Elsewhere the lock takes the holder's colour and is hidden while the holder is 3.
        const bool sanctuary = IsSanctuaryZone(signedZone);
        if (auto* lock = FILE_LOCAL::Child(planet->second.star, "EmpireLock")) {
            lock->SetColor(
                FILE_LOCAL::Argb(GetEmpireColor(sanctuary ? GetZoneFaction(signedZone) : holding)));
            lock->SetVisible(sanctuary || holding != 3);
        }
        if (UIWidget* lock = planet->second.paneLock) {
            lock->SetColor(FILE_LOCAL::Argb(
                GetEmpireLockColor(sanctuary ? GetZoneFaction(signedZone) : holding)));
            lock->SetVisible(sanctuary || holding != 3);
        }
        if (auto* text = As<UIText>(FILE_LOCAL::Child(planet->second.star, "StatusText"))) {
            text->SetText(status.text);
            text->SetVisible(status.show);
        }
        if (auto* closed = FILE_LOCAL::Child(planet->second.star, "ClosedImage")) {
            closed->SetVisible(status.closed && !facts.enemySanctuary);
        }
    }
    RefreshZoneEmpireImage(zone);
    if (IsCavernZone(signedZone)) {
        RefreshCavernEntry(zone);
    }
    // Comes after the bits are set, since the check reads them. A zone that has just become unfit
    // for the current mode is left at once.
    if (zone == mSelectedZone) {
        LeaveZoneIfUnfit(zone);
    }
}

// Sends the player back from a zone that the current mode no longer allows. The respawn flags are
// tested first and keep the zone in view whatever its bits say; with no special mode the zone is
// kept too.
void OverheadMapUI::LeaveZoneIfUnfit(uint32_t zone) {
    bool stays = true;
    if ((mModeFlags & (kModeRespawnSelect | kModeRespawnWait)) != 0) {
        stays = true;
    } else if ((mModeFlags & kModeDroppod) != 0) {
        stays = TestZoneState(zone, kZoneStateDroppod);
    } else if ((mModeFlags & kModeWarpgate) != 0) {
        stays = TestZoneState(zone, kZoneStateOpen) && TestZoneState(zone, kZoneStateWarpgate);
    }
    if (stays) {
        return;
    }
    const int32_t mapId = GetZoneMapDataId(static_cast<int32_t>(zone));
    ShowZoneMap(0);
    SetShownContinent(0);
    // A map shared by several zones goes back to the cluster view, another one to the planet page.
    // The tests on the shown view avoid switching to a view that is already up.
    if (mapId != 0 && IsSharedMapDataId(mapId)) {
        SetShownCluster(static_cast<uint32_t>(mapId));
        if (!IsClusterViewShown()) {
            SetClusterView(true);
        }
    } else if (!IsInterstellarViewShown()) {
        SetInterstellarView(true);
    }
}

// Makes a map id the shown one. The shown zone is set only if exactly one zone uses that map; with
// none or several it is 0, as no single zone can be meant. The selected zone is dropped in either
// case.
void OverheadMapUI::SetShownCluster(uint32_t mapId) {
    mShownMapId = mapId;
    std::vector<int32_t> zones;
    GetZonesByMapDataId(static_cast<int32_t>(mapId), zones);
    mShownZone = zones.size() == 1 ? static_cast<uint32_t>(zones.front()) : 0;
    mSelectedZone = 0;
}

// --- colours ----------------------------------------------------------------------------

uint32_t OverheadMapUI::GetEmpireColor(int32_t empire) {
    switch (empire) {
        case 0:
            return 0xFFFF3030u;
        case 1:
            return 0xFF3030FFu;
        case 2:
            return 0xFFFF00FFu;
        default:
            return FILE_LOCAL::kDefaultColor;
    }
}

// Differs from GetEmpireColor only for 3, where an unheld lock turns dark grey instead of yellow.
uint32_t OverheadMapUI::GetEmpireLockColor(int32_t empire) {
    return empire == 3 ? 0xFF434343u : GetEmpireColor(empire);
}

// --- the interstellar page ---------------------------------------------------------------

const char* OverheadMapUI::GetPlanetModelName(int32_t planetId) {
    static constexpr const char* kContinents[] = {
        "planet_z_a", "planet_z_b", "planet_z_c", "planet_z_d", "planet_z_e",
        "planet_z_f", "planet_z_g", "planet_z_h", "planet_z_i", "planet_z_j"};
    static constexpr const char* kHomes[] = {"planet_home_a", "planet_home_b", "planet_home_c"};
    static constexpr const char* kCaverns[] = {"planet_c_a", "planet_c_b", "planet_c_c",
                                               "planet_c_d", "planet_c_e", "planet_c_f"};
    if (planetId >= 1 && planetId <= 10) {
        return kContinents[planetId - 1];
    }
    if (planetId >= 11 && planetId <= 13) {
        return kHomes[planetId - 11];
    }
    if (planetId >= 23 && planetId <= 28) {
        return kCaverns[planetId - 23];
    }
    return nullptr;
}

void OverheadMapUI::BindInterstellarPage() {
    // Drops the earlier binding first, so callbacks and connector lines don't pile up when the
    // page is bound again.
    ClearInterstellarPage();
    if (mInterstellarMap == nullptr) {
        return;
    }
    mPlanetNames = As<UIPage>(FILE_LOCAL::Child(mInterstellarMap, "PlanetNames"));
    mTypeOutText = As<UIText>(FILE_LOCAL::Child(mPlanetNames, "InfoText"));
    auto* stars = As<UIPage>(FILE_LOCAL::Child(mInterstellarMap, "Stars"));
    if (stars == nullptr) {
        return;
    }
    UIObjectList children;
    stars->GetChildren(children);
    for (UIBaseObject* child : children) {
        auto* star = As<UIWidget>(child);
        int32_t id = 0;
        // Children without a positive PlanetId are no planets. Keeping 0 out of the records lets
        // mHoveredPlanet and mShownMapId use 0 for none.
        if (star == nullptr || !star->GetPropertyInteger("PlanetId", id) || id <= 0) {
            continue;
        }
        PlanetRecord& record = mPlanets[static_cast<uint32_t>(id)];
        record = PlanetRecord();
        record.star = star;
        star->AddCallback(this);
        if (const char* model = GetPlanetModelName(id)) {
            record.model = model;
        }
        // The planet's mesh, drawn by the page's model view of the star.
        if (auto* view = dynamic_cast<UIGameObjectView*>(FILE_LOCAL::Child(star, "3DStar"))) {
            record.view = view;
            view->SetMeshName(record.model);
        }
        record.border = FILE_LOCAL::Child(star, "Border");
        if (record.border != nullptr) {
            record.border->SetOpacity(1.0f);
            record.border->SetVisible(false);
        }
        if (UIWidget* bwg = FILE_LOCAL::Child(star, "BWG")) {
            bwg->SetVisible(false);
        }
        record.image = FILE_LOCAL::Child(star, "Image");
        record.glow = FILE_LOCAL::Child(star, "Glow");
        record.name = As<UIText>(FILE_LOCAL::Child(star, "Name"));
        // Sets the unselected look on the star's parts. The pane and lines don't exist in the
        // record yet, so BindMapPanes gives them their own starting look.
        SetPlanetState(static_cast<uint32_t>(id), false, false);
    }
    // Panes are matched to records made from the stars, so the loop above must have finished; a
    // pane whose id has no star is skipped.
    BindMapPanes();
    BuildContinentLinks();
}

// Attaches each map pane to its planet's record and collects the zone maps and images inside it.
// Connectors for planets that aren't caverns are made here; a cavern gets its own once it has a
// slot.
void OverheadMapUI::BindMapPanes() {
    auto* panes = As<UIPage>(FILE_LOCAL::Child(mInterstellarMap, "MapPanes"));
    if (panes == nullptr) {
        return;
    }
    for (int slot = 0; slot < 4; ++slot) {
        const std::string name = "CavernMarker" + std::to_string(slot);
        // Each slot pairs a marker widget with the zone using it, 0 meaning free. A missing marker
        // leaves a null widget, and RefreshCavernEntry passes over such a slot.
        mCavernMarkers[slot] = {FILE_LOCAL::Child(panes, name.c_str()), 0};
    }
    UIObjectList children;
    panes->GetChildren(children);
    for (UIBaseObject* child : children) {
        auto* pane = As<UIWidget>(child);
        int32_t id = 0;
        if (pane == nullptr || !pane->GetPropertyInteger("PlanetId", id) || id <= 0) {
            continue;
        }
        const auto found = mPlanets.find(static_cast<uint32_t>(id));
        if (found == mPlanets.end()) {
            continue;
        }
        PlanetRecord& record = found->second;
        record.pane = pane;
        pane->SetOpacity(FILE_LOCAL::kPlanetDimOpacity);
        pane->AddCallback(this);
        record.background = FILE_LOCAL::Child(pane, "Background");
        record.mapPage = FILE_LOCAL::Child(pane, "MapPage");
        UIObjectList mapChildren;
        if (record.mapPage != nullptr) {
            record.mapPage->GetChildren(mapChildren);
        }
        for (UIBaseObject* item : mapChildren) {
            auto* widget = As<UIWidget>(item);
            int32_t zone = 0;
            if (widget == nullptr || !widget->GetPropertyInteger("ContinentId", zone) ||
                zone <= 0) {
                continue;
            }
            // One pane can hold several zones, so maps and images are stored by zone number rather
            // than by planet id.
            const auto number = static_cast<uint32_t>(zone);
            if (auto* view = dynamic_cast<UIOverheadMap*>(widget)) {
                view->SetMap(GetZoneMap(number));
                record.maps[number] = view;
            } else if (As<UIImage>(widget) != nullptr) {
                widget->SetVisible(false);
                widget->SetOpacity(0.8f);
                record.continentImages[number] = widget;
            }
        }
        record.timeUntilOnline = As<UIText>(FILE_LOCAL::Child(record.mapPage, "TimeUntilOnline"));
        record.dominionIcon = FILE_LOCAL::Child(record.mapPage, "DominionIcon");
        record.paneLock = FILE_LOCAL::Child(record.mapPage, "EmpireLock");
        record.cavern = pane->HasProperty("isCavern");
        if (!record.cavern) {
            bool flag = false;
            record.leftSide = pane->GetPropertyBoolean("leftside", flag) && flag;
            flag = false;
            record.sanctuary = pane->GetPropertyBoolean("isSanctuary", flag) && flag;
            // Index 0 holds the upper line (side 1) and index 1 the lower (side 0).
            // RefreshCavernEntry uses the same pairing.
            record.connectors[0] = CreatePlanetConnector(1, record.selected, record);
            record.connectors[1] = CreatePlanetConnector(0, record.selected, record);
        }
    }
    // Caverns that are open already take their slots.
    for (const auto& [id, record] : mPlanets) {
        if (!record.cavern) {
            continue;
        }
        std::vector<int32_t> zones;
        GetZonesByMapDataId(static_cast<int32_t>(id), zones);
        for (int32_t zone : zones) {
            RefreshCavernEntry(static_cast<uint32_t>(zone));
        }
    }
}

// Builds one hidden line from star to pane and adds it to the Connections widget. Returns null if
// the star, pane or widget is missing, if the widget has no area, or if the line can't be added.
// The end points are fixed at creation, so the pane must already be in its final place.
UIPolyLine* OverheadMapUI::CreatePlanetConnector(int32_t side, bool selected,
                                                 PlanetRecord& record) {
    UIWidget* connections = FILE_LOCAL::Child(mInterstellarMap, "Connections");
    if (connections == nullptr || record.star == nullptr || record.pane == nullptr) {
        return nullptr;
    }
    const UIPoint size = connections->GetSize();
    // The points below are divided by this size, so a zero extent would give unusable coordinates.
    if (size.x <= 0 || size.y <= 0) {
        return nullptr;
    }
    const UIPoint origin = connections->GetWorldLocation();
    const UIPoint starAt = record.star->GetWorldLocation();
    const UIPoint starSize = record.star->GetSize();
    const UIPoint paneAt = record.pane->GetWorldLocation();
    const UIPoint paneSize = record.pane->GetSize();
    // The pane sits beside the star ("leftside": to its left).  The line
    // starts 20 pixels from the star's centre towards the pane, 33 above
    // it (side 1) or 20 below (side 0), and ends on the pane's facing edge
    // at its top or bottom corner, one pixel inside the pane.
    const float centreX = static_cast<float>(starAt.x) + static_cast<float>(starSize.x) * 0.5f;
    const float centreY = static_cast<float>(starAt.y) + static_cast<float>(starSize.y) * 0.5f;
    const float toward = record.leftSide ? -1.0f : 1.0f;
    const UIFloatPoint from(centreX + toward * 20.0f, centreY + (side == 1 ? -33.0f : 20.0f));
    const float edge = record.leftSide ? static_cast<float>(paneAt.x + paneSize.x) - 1.0f
                                       : static_cast<float>(paneAt.x) + 1.0f;
    const UIFloatPoint to(edge, side == 1 ? static_cast<float>(paneAt.y) + 1.0f
                                          : static_cast<float>(paneAt.y + paneSize.y) - 1.0f);
    // This reference ends with the method. The raw pointer handed back relies on the parent
    // keeping the line as its child, which is why a failed AddChild returns null.
    UIRef<UIPolyLine> line = MakeUIRef<UIPolyLine>();
    line->SetStyle(const_cast<UIImageStyle*>(GetMiscImage("WarpLine")));
    line->SetLocation(UIPoint(0, 0));
    line->SetSize(size);
    (void)line->SetProperty("PackLocation", u"left,top");
    (void)line->SetProperty("PackSize", u"1,1");
    UIColor colour = FILE_LOCAL::Argb(selected ? kPlanetHoverColor : kPlanetTextColor);
    // Starts fully transparent. SetPlanetState later recolours the line but carries over its
    // current alpha.
    colour.a = 0;
    line->SetColor(colour);
    line->SetOpacity(0.6f);
    // The line overlays the page, so it takes no input and leaves clicks to the stars and panes.
    line->SetEnabled(false);
    line->SetGetsInput(false);
    line->SetThickness(selected ? 12.0f : 8.0f);
    const auto w = static_cast<float>(size.x);
    const auto h = static_cast<float>(size.y);
    // Points are fractions of the Connections widget. With its origin at (100, 50), size 800 by
    // 600 and a star centred on (332, 232), the upper line to a pane on the right starts at (352,
    // 199), stored as about (0.315, 0.248).
    line->AddPoint(UIFloatPoint((from.x - static_cast<float>(origin.x)) / w,
                                (from.y - static_cast<float>(origin.y)) / h));
    line->AddPoint(UIFloatPoint((to.x - static_cast<float>(origin.x)) / w,
                                (to.y - static_cast<float>(origin.y)) / h));
    line->SetVisible(false);
    if (!connections->AddChild(line.Get())) {
        return nullptr;
    }
    return line.Get();
}

// Stops each animation before removing its line, so nothing keeps animating a line that may be
// gone. Looping by reference nulls the record's own pointers, which is how RefreshCavernEntry
// knows to create new lines.
void OverheadMapUI::DestroyPlanetConnectors(PlanetRecord& record) {
    for (UIPolyLine*& line : record.connectors) {
        if (line == nullptr) {
            continue;
        }
        StopLineAnimation(line);
        if (auto* parent = line->GetParent()) {
            (void)parent->RemoveChild(line);
        }
        line = nullptr;
    }
}

// Shows the holder's small emblem on the cluster's icon and on the planet's pane, or hides both
// when no empire holds the zone. A sanctuary gets no emblem on its pane.
void OverheadMapUI::RefreshZoneEmpireImage(uint32_t zone) {
    static constexpr const char* kMiniStyles[] = {"/Frontend.MiniTR", "/Frontend.MiniNC",
                                                  "/Frontend.MiniVS"};
    int32_t empire = 3;
    if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
        if (const ZoneDataRecord* record = zones->FindZone(zone)) {
            empire = record->holdingEmpire;
        }
    }
    UIImageStyle* style = nullptr;
    if (empire >= 0 && empire < 3 && mPage != nullptr) {
        style = static_cast<UIImageStyle*>(
            mPage->GetObjectFromPathTyped(kMiniStyles[empire], UITypeId::ImageStyle));
    }
    const auto show = [style](UIWidget* widget) {
        auto* image = As<UIImage>(widget);
        if (image == nullptr) {
            return;
        }
        if (style != nullptr) {
            image->SetStyle(style);
        }
        // A style that couldn't be found hides the image too, so it never shows an emblem left
        // from an earlier holder.
        image->SetVisible(style != nullptr);
    };
    const auto icon = mCluster.dominionIcons.find(zone);
    if (icon != mCluster.dominionIcons.end()) {
        show(icon->second);
    }
    const auto signedZone = static_cast<int32_t>(zone);
    const auto planet = mPlanets.find(static_cast<uint32_t>(GetZoneMapDataId(signedZone)));
    if (planet != mPlanets.end() && !IsSanctuaryZone(signedZone)) {
        show(planet->second.dominionIcon);
    }
}

void OverheadMapUI::RefreshCaverns() {
    for (int32_t zone : GetZoneNumberList()) {
        if (IsCavernZone(zone)) {
            RefreshCavernEntry(static_cast<uint32_t>(zone));
        }
    }
}

void OverheadMapUI::RefreshAllZoneEmpireImages() {
    for (int32_t zone : GetZoneNumberList()) {
        RefreshZoneEmpireImage(static_cast<uint32_t>(zone));
    }
}

// Shows or hides a cavern's pane as the cavern opens and closes, and manages the four marker
// slots. Safe to repeat: a cavern that already has a slot keeps it, and only missing lines are
// made.
void OverheadMapUI::RefreshCavernEntry(uint32_t zone) {
    const auto found =
        mPlanets.find(static_cast<uint32_t>(GetZoneMapDataId(static_cast<int32_t>(zone))));
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (found == mPlanets.end() || zones == nullptr) {
        return;
    }
    PlanetRecord& record = found->second;
    // A cavern whose closing timer is running still counts as open, so its pane stays up with the
    // countdown.
    const bool closing = zones->IsZoneClosedWithTimer(zone);
    if (zones->IsZoneActive(zone) || closing) {
        bool slotted = false;
        // Checks all slots before taking one; otherwise a cavern in slot 2 would also claim slot 0
        // once that became free.
        for (const auto& slot : mCavernMarkers) {
            slotted = slotted || slot.second == zone;
        }
        for (auto& slot : mCavernMarkers) {
            if (slotted || slot.second != 0 || slot.first == nullptr) {
                continue;
            }
            slot.second = zone;
            slotted = true;
            // The pane moves to the marker before the lines are created, since they are measured
            // from the pane's position.
            if (record.pane != nullptr) {
                record.pane->SetLocation(slot.first->GetLocation());
            }
            if (record.connectors[0] == nullptr) {
                record.connectors[0] = CreatePlanetConnector(1, record.selected, record);
            }
            if (record.connectors[1] == nullptr) {
                record.connectors[1] = CreatePlanetConnector(0, record.selected, record);
            }
        }
        if (record.pane != nullptr) {
            record.pane->SetVisible(true);
        }
        if (record.timeUntilOnline != nullptr) {
            // The timer runs in milliseconds; the text shows whole seconds.
            const uint32_t left = closing ? zones->GetZoneTimerRemaining(zone) / 1000 : 0;
            std::u16string text;
            if (left >= 1) {
                char16_t duration[32] = {};
                (void)FormatDuration(duration, left, true);
                text = KorvaneUI::FormatText(Localize("@CavernLifespanRemaining"),
                                             std::vector<std::u16string>{duration});
            }
            record.timeUntilOnline->SetText(text);
            record.timeUntilOnline->SetVisible(closing);
        }
        return;
    }
    if (record.pane != nullptr && record.pane->IsVisible()) {
        record.pane->SetVisible(false);
        record.pane->SetOpacity(FILE_LOCAL::kPlanetDimOpacity);
    }
    // The lines end at this slot's position, so they go with the slot. The next opening may use
    // another marker and then draws new ones.
    DestroyPlanetConnectors(record);
    for (auto& slot : mCavernMarkers) {
        if (slot.second == zone) {
            slot.second = 0;
        }
    }
}

// Undoes the binding: removes links, callbacks, zone maps and connectors, then the records. It
// goes through the stored widget pointers, so call it before those widgets are destroyed.
void OverheadMapUI::ClearInterstellarPage() {
    DestroyGlobalLinks(true, false);
    for (auto& [id, record] : mPlanets) {
        if (record.star != nullptr) {
            record.star->RemoveCallback(this);
        }
        if (record.pane != nullptr) {
            record.pane->RemoveCallback(this);
        }
        for (auto& [zone, view] : record.maps) {
            view->SetMap(nullptr);
        }
        DestroyPlanetConnectors(record);
    }
    // Only after the loop, as the records are the way to reach the widgets that need unhooking.
    mPlanets.clear();
    for (auto& slot : mCavernMarkers) {
        slot = {nullptr, 0};
    }
    if (mTypeOutText != nullptr) {
        // Blanks the text while the pointer is still set; it is nulled below.
        mTypeOutText->SetText(std::u16string());
    }
    mTypeOutString.clear();
    mTypeOutIndex = 0;
    mPlanetNames = nullptr;
    mHoveredPlanet = 0;
    mTypeOutText = nullptr;
}

// Points into mPlanets, so don't keep the result past ClearInterstellarPage. Unknown ids, 0 among
// them, give null.
const OverheadMapUI::PlanetRecord* OverheadMapUI::FindPlanet(uint32_t planetId) const {
    const auto found = mPlanets.find(planetId);
    return found != mPlanets.end() ? &found->second : nullptr;
}

// Stores both flags and applies them to whichever parts the record has. Callers that change one
// flag must pass the other's current value, as HoverPlanet does with selected.
void OverheadMapUI::SetPlanetState(uint32_t planetId, bool selected, bool hovered) {
    const auto found = mPlanets.find(planetId);
    if (found == mPlanets.end()) {
        return;
    }
    PlanetRecord& record = found->second;
    record.selected = selected;
    record.hovered = hovered;
    const UIColor colour = FILE_LOCAL::Argb(hovered ? kPlanetHoverColor : kPlanetTextColor);
    if (record.name != nullptr) {
        record.name->SetTextColor(colour);
    }
    if (record.image != nullptr) {
        record.image->SetOpacity(selected || hovered ? 1.0f : FILE_LOCAL::kPlanetDimOpacity);
    }
    if (record.glow != nullptr) {
        record.glow->SetColor(colour);
        record.glow->SetVisible(selected);
    }
    if (record.border != nullptr) {
        record.border->SetVisible(hovered);
    }
    if (record.pane != nullptr) {
        record.pane->SetOpacity(selected || hovered ? 1.0f : FILE_LOCAL::kPlanetDimOpacity);
    }
    // The lines to the pane: shown while the planet is chosen (a home
    // planet's only while hovered too), growing out from the star.
    for (UIPolyLine* line : record.connectors) {
        if (line == nullptr) {
            continue;
        }
        UIColor lineColour = colour;
        lineColour.a = line->GetColor().a;
        line->SetColor(lineColour);
        line->SetThickness(hovered ? 12.0f : 8.0f);
        // A chosen sanctuary that isn't hovered shows no lines; other chosen planets keep theirs
        // after the mouse leaves.
        const bool shown = selected && (hovered || !record.sanctuary);
        if (!shown) {
            StopLineAnimation(line);
            // Only a change from hidden to visible starts the growth, so hovering a chosen planet
            // recolours and thickens its lines without replaying it.
            line->SetVisible(false);
        } else if (!line->IsVisible()) {
            line->SetVisible(true);
            AnimateLine(line, false);
        }
    }
}

// Moves the hover from one planet to another without touching the selection. Returning early for
// the same planet matters because this runs on mouse moves.
void OverheadMapUI::HoverPlanet(uint32_t planetId) {
    if (planetId == mHoveredPlanet) {
        return;
    }
    if (const PlanetRecord* previous = FindPlanet(mHoveredPlanet)) {
        SetPlanetState(mHoveredPlanet, previous->selected, false);
    }
    if (const PlanetRecord* next = FindPlanet(planetId)) {
        SetPlanetState(planetId, next->selected, true);
    }
    // An id without a record is stored as 0, so the next move compares against a planet that
    // really exists.
    mHoveredPlanet = FindPlanet(planetId) != nullptr ? planetId : 0;
}

// Builds the text typed out for a chosen planet. A shared map id is expanded to its zones; any
// other id is taken as the zone number itself. Facilities are summed over all the zones, while
// name, category, status and holder come from the first.
std::u16string OverheadMapUI::BuildPlanetaryInfo(uint32_t zoneOrMapId) const {
    const auto id = static_cast<int32_t>(zoneOrMapId);
    const bool cluster = IsSharedMapDataId(id);
    std::vector<int32_t> zones;
    if (cluster) {
        GetZonesByMapDataId(id, zones);
    } else {
        zones.push_back(id);
    }
    const int32_t first = zones.empty() ? id : zones.front();
    int32_t facilities = 0;
    if (ClientZoneDataManager* data = ClientZoneDataManager::Instance()) {
        for (int32_t zone : zones) {
            facilities += data->CountCapturableFacilities(static_cast<uint32_t>(zone));
        }
    }
    const char* code = GetZoneCode(first);
    const std::u16string category =
        Localize(("@Category" + std::string(code != nullptr ? code : "")).c_str());
    const char* landmass = IsSanctuaryZone(first) ? "@LandmassSanctuary"
                           : IsCavernZone(first)  ? "@LandmassCavern"
                           : cluster              ? "@LandmassCluster"
                                                  : "@LandmassContinent";
    ZoneStatusText zoneStatus = GetZoneStatusText(static_cast<uint32_t>(first), GetPlayerEmpire());
    std::u16string status = std::move(zoneStatus.text);
    // Closed zones return an unresolved key starting with '@', which must be localized before it
    // goes into the text. The line about free room arrives already formatted and is used as it is.
    if (status.find(u'@') == 0) {
        const std::string key(status.begin(), status.end());
        status = Localize(key.c_str());
    }
    const char* label = GetZoneLabelKey(first);
    std::u16string info = KorvaneUI::FormatText(
        Localize("@PlanetaryInfo"),
        {label != nullptr ? Localize(label) : std::u16string(), category, Localize(landmass),
         FILE_LOCAL::Widen(std::to_string(facilities).c_str()), status});
    int32_t holder = 3;
    if (ClientZoneDataManager* data = ClientZoneDataManager::Instance()) {
        if (const ZoneDataRecord* record = data->FindZone(static_cast<uint32_t>(first))) {
            holder = record->holdingEmpire;
        }
    }
    // The holder's line is added only for a real empire; 3 adds nothing.
    if (holder >= 0 && holder < 3) {
        info += KorvaneUI::FormatText(Localize("@PlanetaryInfo2"),
                                      std::vector<std::u16string>{Localize(EmpireNameKey(holder))});
    }
    return info;
}

// Handles the mouse on the planet page; true means the message was used. Moves update the hover
// and return false, so they remain available to others.
bool OverheadMapUI::HandleInterstellarMessage(UIWidget* widget, const UIMessage& message) {
    if (!IsInterstellarViewShown() || widget == nullptr) {
        return false;
    }
    bool isStar = false;
    const int32_t id = FILE_LOCAL::PlanetIdOf(widget, isStar);
    if (message.kind == UIMessage::MouseMove) {
        // Moving onto something that is no planet passes 0, which ends the current hover.
        HoverPlanet(id > 0 && FindPlanet(static_cast<uint32_t>(id)) != nullptr
                        ? static_cast<uint32_t>(id)
                        : 0);
        return false;
    }
    if (id <= 0 || FindPlanet(static_cast<uint32_t>(id)) == nullptr) {
        return false;
    }
    const auto planet = static_cast<uint32_t>(id);
    if (message.kind == UIMessage::LeftDoubleClick) {
        if (!IsSelectable(planet)) {
            return false;
        }
        // A shared map leads to the cluster view. Otherwise the planet id is also the zone number,
        // so that zone's map opens directly.
        if (IsSharedMapDataId(id)) {
            SetShownCluster(planet);
            SetClusterView(true);
        } else {
            ShowZoneMap(planet);
            SetShownContinent(planet);
            SetInterstellarView(false);
        }
        return true;
    }
    if (message.kind != UIMessage::LeftButtonUp || !IsPickable(planet)) {
        return false;
    }
    // Clicking the shown planet again counts as handled but doesn't restart the typed text or the
    // lines.
    if (planet != mShownMapId) {
        if (mShownMapId != 0) {
            // The old planet is reset first, because SetShownCluster overwrites mShownMapId, the
            // only note of which one it was. Comparing with mHoveredPlanet keeps the hover look
            // correct on both planets.
            SetPlanetState(mShownMapId, false, mHoveredPlanet == mShownMapId);
            ShowPlanetLinks(mShownMapId, false);
        }
        StartTypeOut(BuildPlanetaryInfo(planet));
        SetShownCluster(planet);
        SetPlanetState(planet, true, mHoveredPlanet == planet);
        ShowPlanetLinks(planet, true);
    }
    return true;
}

// --- side windows ---------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {

// A side window's option and visibility together; nothing without the
// window.  The toggle toolbar shows the new state.
template <typename Window>
void ShowSideWindow(OverheadMapUI& map, Window* window, int32_t option, bool on, uint32_t now) {
    if (window == nullptr) {
        return;
    }
    if (on) {
        map.ShowLayerOption(option);
    } else {
        map.HideLayerOption(option);
    }
    (void)window->SetVisible(on);
    // Updates at once, so the window doesn't open with old contents. The toolbar refresh comes
    // last, after option and window have changed.
    if (on) {
        window->Update(now);
    }
    if (OverheadMapToolbar* toggles = map.GetToggleToolbar()) {
        toggles->Refresh();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void OverheadMapUI::ShowContinentInfo(bool on) {
    FILE_LOCAL::ShowSideWindow(*this, mContinentInfo, kOptionContinentInfo, on, mLastUpdate);
}

void OverheadMapUI::ShowPopulationList(bool on) {
    FILE_LOCAL::ShowSideWindow(*this, mPopulationList, kOptionPopulationList, on, mLastUpdate);
}

void OverheadMapUI::ShowEmpireBenefits(bool on) {
    FILE_LOCAL::ShowSideWindow(*this, mEmpireBenefits, kOptionEmpireBenefits, on, mLastUpdate);
}

// Opens the facility window for a structure double-clicked in the continent view. Returns true
// once a structure is hit, even if it is of a kind that opens nothing.
bool OverheadMapUI::HandleFacilityDoubleClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftDoubleClick || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView) || !IsContinentViewShown() ||
        mFacilityInfo == nullptr) {
        return false;
    }
    UIOverlayLayer* layer = GetBuildingSublayer(mSelectedZone, 1, false);
    const UIManager* manager = UIManager::Find();
    if (layer == nullptr || manager == nullptr) {
        return false;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    UIOverlayObject* picked =
        layer->PickAt({static_cast<float>(at.x), static_cast<float>(at.y)}, true, nullptr);
    if (picked == nullptr) {
        return false;
    }
    // Structures carry (zone << 16) | guid of their building record.
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    // For zone 4 and guid 25 the key is 262169: shifting right by 16 gives back 4 and the low 16
    // bits give 25.
    const ZoneBuildingInfo* facility =
        zones != nullptr ? zones->FindBuildingInfo(picked->mKey >> 16, picked->mKey & 0xFFFF)
                         : nullptr;
    // Only building types 1 to 5 open the window.
    if (facility != nullptr && facility->GetBuildingType() >= 1 &&
        facility->GetBuildingType() <= 5) {
        mFacilityInfo->Show(facility);
        (void)mFacilityInfo->SetVisible(true);
    }
    return true;
}

// Finds the equipment under the mouse and opens its window. Layers are tried in index order and
// the first usable hit ends the search, whether or not a window opens for it.
bool OverheadMapUI::HandleEquipmentDoubleClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftDoubleClick || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    const UIManager* manager = UIManager::Find();
    if (manager == nullptr) {
        return false;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    const UIFloatPoint point{static_cast<float>(at.x), static_cast<float>(at.y)};
    const uint32_t zone = IsContinentViewShown() ? mSelectedZone : 0;
    for (int32_t index = 0; index < kIconLayerCount; ++index) {
        // These two layers are skipped so that a hit on them can't hide equipment in a later
        // layer.
        UIOverlayLayer* layer = GetEquipmentSublayer(zone, index);
        if (layer == nullptr || layer->mName == InternName("equipment_motion_detector_range") ||
            layer->mName == InternName("equipment_spitfire_range")) {
            continue;
        }
        UIOverlayObject* picked = layer->PickAt(point, true, nullptr);
        // The low 16 bits hold the object id; 0 there means no object, and the search goes on.
        if (picked == nullptr || (picked->mKey & 0xFFFF) == 0) {
            continue;
        }
        // A key with high bits set marks the player's own equipment: 65541 is own object 5, while
        // plain 5 is object 5 of someone else.
        const bool own = picked->mKey > 0xFFFF;
        const auto id = static_cast<uint16_t>(picked->mKey & 0xFFFF);
        // A shield generator's window opens for others' objects too and is told which case
        // applies. Other equipment opens the deconstruct window only if it is the player's own.
        if (layer->mName == InternName(OverheadMapShieldGeneratorInfo::kRecordName)) {
            if (mShieldGeneratorInfo != nullptr) {
                mShieldGeneratorInfo->Open(id, own);
            }
        } else if (own && mDeconstruct != nullptr) {
            mDeconstruct->Show(layer->mName.c_str(), picked->mKey);
        }
        return true;
    }
    return false;
}

// Passes the attribute on to the shield generator window, the one receiver here; without that
// window the value is dropped.
void OverheadMapUI::OnUnknownObjectAttribute(uint16_t objectId, uint32_t attribute,
                                             uint32_t value) {
    if (mShieldGeneratorInfo != nullptr) {
        mShieldGeneratorInfo->OnAttribute(objectId, attribute, value);
    }
}
