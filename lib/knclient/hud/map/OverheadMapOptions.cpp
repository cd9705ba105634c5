/*
 * Keeps the map's layer options in two bit sets, one for ordinary use and one for the respawn
 * modes, loads and saves both, and runs the tactical overlay. Methods without a set argument act
 * on the set in force, which OptionSetInForce picks from the mode flags at each call, while the
 * others are told which set to use. Showing or hiding a layer refreshes the window when a bit
 * changes; the assigning methods that LoadSettings uses change the bits and nothing else. The
 * tactical overlay needs both its layer bit and a display object, and ShowTacticalOverlay brings
 * the two into line.
 */
#include "core/FileLocal.h"

#include <cstdio>

#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/hud/map/OverheadMapTacticalDisplay.h"
#include "knclient/hud/map/OverheadMapTacticalOverlayControls.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapToolbar.h"
#include "knshare/zones/TacticsCell.h"

namespace {
namespace FILE_LOCAL {

// One row ties a layer's bit number to its name in the settings file.
struct OptionKey {
    int32_t option;
    const char* key;
};
// The keys in the order they are read and written; options without a key
// (1, 2, 7, 8, 9, 11, 16, and in the respawn set also 10, 17, 23, 24, 25)
// never reach the file.
constexpr OptionKey kLoadKeys[] = {
    {3, "v_bldg_resources"},
    {4, "v_soi"},
    {5, "v_bldg_warnings"},
    {12, "v_equipment"},
    {14, "v_hotspots"},
    {18, "v_squad"},
    {19, "v_text"},
    {20, "v_waypoints"},
    {0, "v_battleplans"},
    {15, "v_grid"},
    {21, "v_weather"},
    {10, "v_cont_info"},
    {17, "v_pop_list"},
    {23, "v_empire_ben"},
    {24, "v_squad_home_base"},
    {25, "v_squad_exp_waypts"},
    {6, "v_ceiling"},
    {13, "v_ground"},
    {22, "v_ziplines"},
    {26, "v_tactics"},
};
// The vr_ prefix keeps these apart from the ordinary keys, since both sets are stored in the same
// section.
constexpr OptionKey kRespawnLoadKeys[] = {
    {3, "vr_bldg_resources"}, {4, "vr_soi"},       {5, "vr_bldg_warnings"}, {12, "vr_equipment"},
    {14, "vr_hotspots"},      {18, "vr_squad"},    {19, "vr_text"},         {20, "vr_waypoints"},
    {0, "vr_battleplans"},    {15, "vr_grid"},     {21, "vr_weather"},      {6, "vr_ceiling"},
    {13, "vr_ground"},        {22, "vr_ziplines"}, {26, "vr_tactics"},
};
// Saving writes weather before grid.
constexpr OptionKey kSaveKeys[] = {
    {3, "v_bldg_resources"},
    {4, "v_soi"},
    {5, "v_bldg_warnings"},
    {12, "v_equipment"},
    {14, "v_hotspots"},
    {18, "v_squad"},
    {19, "v_text"},
    {20, "v_waypoints"},
    {0, "v_battleplans"},
    {21, "v_weather"},
    {15, "v_grid"},
    {10, "v_cont_info"},
    {17, "v_pop_list"},
    {23, "v_empire_ben"},
    {24, "v_squad_home_base"},
    {25, "v_squad_exp_waypts"},
    {6, "v_ceiling"},
    {13, "v_ground"},
    {22, "v_ziplines"},
    {26, "v_tactics"},
};
// A layer added to a load table needs a row here or in kSaveKeys as well, with the same key, or
// its value would be read but not written back.
constexpr OptionKey kRespawnSaveKeys[] = {
    {3, "vr_bldg_resources"}, {4, "vr_soi"},       {5, "vr_bldg_warnings"}, {12, "vr_equipment"},
    {14, "vr_hotspots"},      {18, "vr_squad"},    {19, "vr_text"},         {20, "vr_waypoints"},
    {0, "vr_battleplans"},    {21, "vr_weather"},  {15, "vr_grid"},         {6, "vr_ceiling"},
    {13, "vr_ground"},        {22, "vr_ziplines"}, {26, "vr_tactics"},
};

// A layer number past the sets' 27 bits comes from a caller's mistake; it is
// refused here rather than shifting past the set's width.
bool InRange(int32_t option) {
    // With 27 layers, 26 passes and 27 is refused with a warning. Every shift by a layer number
    // relies on this check, because shifting by a negative number or by 32 or more is undefined.
    if (option >= 0 && option < OverheadMapUI::kOptionCount) {
        return true;
    }
    klog::Warning("OverheadMapUI", "Layer", "Refused the layer %d (0 to %d)", option,
                  OverheadMapUI::kOptionCount - 1);
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

// Returns a reference, so callers change the chosen set in place. It must not be held across a
// mode change, after which the other set may be in force.
uint32_t& OverheadMapUI::OptionSetInForce() {
    return (mModeFlags & (kModeRespawnSelect | kModeRespawnWait)) != 0 ? mRespawnOptions : mOptions;
}

const uint32_t& OverheadMapUI::OptionSetInForce() const {
    return (mModeFlags & (kModeRespawnSelect | kModeRespawnWait)) != 0 ? mRespawnOptions : mOptions;
}

bool OverheadMapOptions::IsLayerOptionOn(int32_t option) const {
    // InRange has to stay on the left: && then skips the shift for a refused number. Layer 4, for
    // example, tests the mask 0x10.
    return FILE_LOCAL::InRange(option) && (mMapUi.OptionSetInForce() & (1u << option)) != 0;
}

bool OverheadMapOptions::IsLayerOptionSetIn(int32_t option, bool respawnSet) const {
    const uint32_t set = respawnSet ? mMapUi.mRespawnOptions : mMapUi.mOptions;
    return FILE_LOCAL::InRange(option) && (set & (1u << option)) != 0;
}

// A layer that is already on causes neither a refresh nor a SetPersistent call. During a respawn
// mode the bit goes into the respawn set, so the ordinary set is unchanged once the mode ends.
void OverheadMapOptions::ShowLayerOption(int32_t option) {
    if (!FILE_LOCAL::InRange(option) || IsLayerOptionOn(option)) {
        return;
    }
    mMapUi.OptionSetInForce() |= 1u << option;
    mMapUi.RefreshLayers();
    mMapUi.SetPersistent(true);
}

void OverheadMapOptions::HideLayerOption(int32_t option) {
    if (!FILE_LOCAL::InRange(option) || !IsLayerOptionOn(option)) {
        return;
    }
    mMapUi.OptionSetInForce() &= ~(1u << option);
    mMapUi.RefreshLayers();
    mMapUi.SetPersistent(true);
}

void OverheadMapOptions::SetGridLayer(bool on) {
    if (on) {
        ShowLayerOption(kLayerGrid);
    } else {
        HideLayerOption(kLayerGrid);
    }
}

// An out-of-range number reads as off and goes on to ShowLayerOption, which refuses it again: two
// warnings, no change.
void OverheadMapOptions::ToggleLayerOption(int32_t option) {
    if (IsLayerOptionOn(option)) {
        HideLayerOption(option);
    } else {
        ShowLayerOption(option);
    }
}

bool OverheadMapOptions::IsTacticalOverlayShown() const {
    return IsLayerOptionOn(kLayerTactical);
}

void OverheadMapOptions::ShowTacticalOverlay(bool on) {
    // Both the bit and the object must already match before the call can be skipped. After
    // LoadSettings turns on layer 26, the bit may be set with no display yet; asking for the
    // overlay then still creates one.
    if (on == IsTacticalOverlayShown() && on == (mMapUi.mTacticalDisplay != nullptr)) {
        return;
    }
    if (on) {
        ShowLayerOption(kLayerTactical);
        CreateTacticalDisplay();
    } else {
        HideLayerOption(kLayerTactical);
        mMapUi.mTacticalDisplay.reset();
    }
    mMapUi.ShowTacticalControls(on);
    if (OverheadMapToolbar* toggles = mMapUi.GetToggleToolbar()) {
        toggles->Refresh();
    }
}

void OverheadMapUI::ShowTacticalControls(bool on) {
    if (mTacticalControls == nullptr) {
        return;
    }
    // The data flag is worked out only on showing, before the controls become visible. No cell
    // list and an empty one both count as no data.
    if (on) {
        TacticsVector* cells = OverheadMapTacticalDisplay::SessionCells();
        mTacticalControls->SetHasData(cells != nullptr && cells->GetCount() != 0);
    }
    (void)mTacticalControls->SetVisible(on);
}

void OverheadMapOptions::CreateTacticalDisplay() {
    // Destroys the old display before the new one is built; the assignment alone would construct
    // the new one while the old still existed.
    mMapUi.mTacticalDisplay.reset();
    mMapUi.mTacticalDisplay =
        std::make_unique<OverheadMapTacticalDisplay>(&mMapUi, OverheadMapUI::PlayerZone());
    mMapUi.mTacticalDisplay->Reset();
}

void OverheadMapOptions::ForwardTacticalDisplay(bool all) {
    if (mMapUi.mTacticalDisplay != nullptr) {
        mMapUi.mTacticalDisplay->RedrawCells(all);
    }
}

void OverheadMapOptions::AssignLayerOptionIn(int32_t option, bool on, bool respawnSet) {
    if (!FILE_LOCAL::InRange(option)) {
        return;
    }
    uint32_t& set = respawnSet ? mMapUi.mRespawnOptions : mMapUi.mOptions;
    // Only the bit changes here. Callers that want the change on screen must refresh the layers
    // themselves.
    set = on ? (set | (1u << option)) : (set & ~(1u << option));
}

void OverheadMapOptions::SetLayerOptionIn(int32_t option, bool respawnSet) {
    AssignLayerOptionIn(option, true, respawnSet);
}

void OverheadMapOptions::ClearLayerOptionIn(int32_t option, bool respawnSet) {
    AssignLayerOptionIn(option, false, respawnSet);
}

// Each current value is passed as the fallback, so a missing key leaves its setting alone. The
// layers are not refreshed and no tactical display is created here.
bool OverheadMapOptions::LoadSettings(const char* section, const IniFile& file) {
    char key[32];
    for (int32_t e = 0; e < 3; ++e) {
        // The longest name, such as tactical_show_empire2, takes 22 bytes with its terminator and
        // fits the buffer.
        std::snprintf(key, sizeof(key), "tactical_show_empire%d", e);
        OverheadMapUI::gTacticalShowEmpire[e] =
            file.ReadBool(section, key, OverheadMapUI::gTacticalShowEmpire[e]);
    }
    OverheadMapUI::gTacticalShowDetection =
        file.ReadBool(section, "tactical_show_detection", OverheadMapUI::gTacticalShowDetection);
    OverheadMapUI::gTacticalInfluenceGain =
        file.ReadInt(section, "tactical_influence_gain", OverheadMapUI::gTacticalInfluenceGain);
    OverheadMapUI::gTacticalDetectionOpacity = file.ReadInt(
        section, "tactical_detection_opacity", OverheadMapUI::gTacticalDetectionOpacity);
    for (const FILE_LOCAL::OptionKey& row : FILE_LOCAL::kLoadKeys) {
        AssignLayerOptionIn(row.option,
                            file.ReadBool(section, row.key, IsLayerOptionSetIn(row.option, false)),
                            false);
    }
    // The true argument must match in both the read and the assignment, or one set's values would
    // become the other's fallbacks.
    for (const FILE_LOCAL::OptionKey& row : FILE_LOCAL::kRespawnLoadKeys) {
        AssignLayerOptionIn(row.option,
                            file.ReadBool(section, row.key, IsLayerOptionSetIn(row.option, true)),
                            true);
    }
    // Comes after all the reads so that the controls pick up the loaded values.
    if (mMapUi.mTacticalControls != nullptr) {
        mMapUi.mTacticalControls->SyncControls();
    }
    return true;
}

// Writes both sets whatever mode the map is in. The results of the single writes are dropped, so
// the returned true does not tell whether they succeeded.
bool OverheadMapOptions::SaveSettings(const char* section, const IniFile& file) {
    char key[32];
    for (int32_t e = 0; e < 3; ++e) {
        std::snprintf(key, sizeof(key), "tactical_show_empire%d", e);
        (void)file.WriteBool(section, key, OverheadMapUI::gTacticalShowEmpire[e]);
    }
    (void)file.WriteBool(section, "tactical_show_detection", OverheadMapUI::gTacticalShowDetection);
    (void)file.WriteInt(section, "tactical_influence_gain", OverheadMapUI::gTacticalInfluenceGain);
    (void)file.WriteInt(section, "tactical_detection_opacity",
                        OverheadMapUI::gTacticalDetectionOpacity);
    for (const FILE_LOCAL::OptionKey& row : FILE_LOCAL::kSaveKeys) {
        (void)file.WriteBool(section, row.key, IsLayerOptionSetIn(row.option, false));
    }
    for (const FILE_LOCAL::OptionKey& row : FILE_LOCAL::kRespawnSaveKeys) {
        (void)file.WriteBool(section, row.key, IsLayerOptionSetIn(row.option, true));
    }
    return true;
}

bool OverheadMapOptions::IsLayerOn(int32_t layer) const {
    return IsLayerOptionOn(layer);
}

void OverheadMapOptions::ShowLayer(int32_t layer) {
    ShowLayerOption(layer);
}

void OverheadMapOptions::HideLayer(int32_t layer) {
    HideLayerOption(layer);
}

// Passing true for first picks the respawn set, false the ordinary one. The layer can only be
// turned on here, and nothing is refreshed.
void OverheadMapOptions::SetLayerInSet(int32_t layer, bool first) {
    SetLayerOptionIn(layer, first);
}

// Goes by the layer bit alone: with the bit on but no display object, the toggle turns the overlay
// off.
void OverheadMapOptions::ToggleTacticalDisplay() {
    ShowTacticalOverlay(!IsTacticalOverlayShown());
}

// Null while there is no display. The pointer must not be kept, since hiding the overlay or
// creating a new display destroys the object.
OverheadMapTacticalDisplay* OverheadMapOptions::GetTacticalDisplay() const {
    return mMapUi.mTacticalDisplay.get();
}

// Here too, true for first means the respawn set.
bool OverheadMapOptions::IsLayerOnInSet(int32_t layer, bool first) const {
    return IsLayerOptionSetIn(layer, first);
}

// May be null, as the checks in LoadSettings and ShowTacticalControls allow for.
OverheadMapTacticalOverlayControls* OverheadMapOptions::GetTacticalOverlayControls() const {
    return mMapUi.mTacticalControls;
}
