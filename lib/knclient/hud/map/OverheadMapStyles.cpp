/*
 * Finds named image and text widgets on UI pages and keeps pointers to their styles, so that the
 * map can look a style up by index, type name, kind code or page and name. Each Load method takes
 * one page and does nothing for a null one; the getters read the tables filled that way. Loading
 * and lookup walk the same constant rows, which is what ties a name to the kind it is stored
 * under. The main image table needs both LoadMapStyles and LoadBlipStyles to be complete. The
 * styles are borrowed: ClearMapStyles drops pointers and deletes nothing.
 */
#include "core/FileLocal.h"

#include <string>

#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The image table by index; entries 0..48 come from "MiscImages" (38 from
// "RadarBlips"), 49 and 50 from "RadarBlips".  "WeatherRange" names two
// entries (37 and 39): both stay, filled from the one widget.
constexpr const char* kMapImageNames[OverheadMapUI::kMapImageCount] = {
    "Soi",
    "SoiTR",
    "SoiNC",
    "SoiVS",
    "Hack",
    "Generator",
    "GeneratorPain",
    "SpawnTubeState",
    "SpawnTube",
    "SpawnTubePain",
    "ShieldedVehicle",
    "AssaultVehicle",
    "Radar",
    "Repair",
    "Boomer",
    "HEMine",
    "MotionSensor",
    "MotionSensorRange",
    "Spitfire",
    "SpitfireRange",
    "Telepad",
    "spitfire_cloaked",
    "spitfire_aa",
    "jammer_mine",
    "portable_manned_turret",
    "deployable_shield_generator",
    "tank_traps",
    "sensor_shield",
    "Droppod",
    "CircleImage",
    "DiamondImage",
    "SquareImage",
    "TriangleImage",
    "Hotspot",
    "Respawn",
    "RespawnAms",
    "WeatherDirection",
    "WeatherRange",
    "SoldierBlip",
    "WeatherRange",
    "SelectionBrackets",
    "WarpLine",
    "WarpDots",
    "WarpgateSelection",
    "WarpgateSelectionEffect",
    "CaptureFlag",
    "BuildingClock",
    "BuildingFlag",
    "MonolithUnit",
    "ZiplineIcon",
    "TeleporterIcon",
};
// Position of "SoldierBlip" in kMapImageNames, counted from zero. LoadMapStyles skips this entry
// and LoadBlipStyles fills it, so the number has to follow if a name is inserted or removed before
// it.
constexpr int32_t kSoldierBlipEntry = 38;

// Ties a blip type to the widget that shows it. Types may share a widget: "fury", "quadassault"
// and "quadstealth" all end up with the style of "QuadBlip".
struct BlipRow {
    const char* type;
    const char* widget;
};
constexpr BlipRow kBlipRows[] = {
    {"ams", "AmsBlip"},
    {"ant", "AntBlip"},
    {"apc", "BulwarkBlip"},
    {"dropship", "AirliftBlip"},
    {"liberator", "LiberatorBlip"},
    {"lightgunship", "StrikerBlip"},
    {"lightning", "LightningBlip"},
    {"hoverrider", "HoverriderBlip"},
    {"mediumtransport", "HaulerBlip"},
    {"mosquito", "MosquitoBlip"},
    {"orbital_shuttle", "ShuttleBlip"},
    {"prowler", "ProwlerBlip"},
    {"quadassault", "QuadBlip"},
    {"quadstealth", "QuadBlip"},
    {"flakguard", "FlakguardBlip"},
    {"threemanheavybuggy", "BrawlerBlip"},
    {"two_man_assault_buggy", "SkirmisherBlip"},
    {"twomanheavybuggy", "WardenBlip"},
    {"twomanhoverbuggy", "SkimmerBlip"},
    {"vanguard", "VanguardBlip"},
    {"flail", "FlailBlip"},
    {"router", "RouterBlip"},
    {"switchblade", "SwitchbladeBlip"},
    {"lodestar", "LodestarBlip"},
    {"aurora", "HaulerBlip"},
    {"battlewagon", "HaulerBlip"},
    {"fury", "QuadBlip"},
    {"thunderer", "HaulerBlip"},
    {"vulture", "LiberatorBlip"},
    {"wasp", "MosquitoBlip"},
    {"apc_ol", "BulwarkBlip"},
    {"apc_au", "BulwarkBlip"},
    {"apc_zu", "BulwarkBlip"},
    {"phantasm", "PhantasmBlip"},
    {"airlift_gunship", "AirliftBlip"},
    {"aphelion", "AphelionBlip"},
    {"aphelion_flight", "AphelionBlip"},
    {"aphelion_gunner", "AphelionBlip"},
    {"colossus", "ColossusBlip"},
    {"colossus_flight", "ColossusBlip"},
    {"colossus_gunner", "ColossusBlip"},
    {"peregrine", "PeregrineBlip"},
    {"peregrine_flight", "PeregrineBlip"},
    {"peregrine_gunner", "PeregrineBlip"},
    {"advancedmedic", "AdvancedMedicBlip"},
    {"avatarrevive", "AvatarReviveBlip"},
    {"captureflag", "CaptureFlagBlip"},
    {"max", "MaxBlip"},
    {"missile", "MissileBlip"},
    {"motionsensor", "MotionSensorBlip"},
    {"soldier", "SoldierBlip"},
    {"zuremodule", "ZureModuleBlip"},
    {"router_telepad", "RouterTeleporterBlip"},
    {"monolithunit", "MonolithUnitBlip"},
    {"sensor_shield", "SensorShieldBlip"},
};

// Vehicle kind code -> blip type; kinds not listed draw the soldier blip.
struct VehicleRow {
    // Each kind stands in one row only, so the order of the rows does not matter to the search.
    // Several kinds may share a type, as 2, 32, 33 and 41 do with "apc".
    int32_t kind;
    // Has to be spelled exactly like a type in kBlipRows, because it is the key looked up in
    // mBlipsByType; a type unknown there gives a null image.
    const char* type;
};
constexpr VehicleRow kVehicleRows[] = {
    {0, "ams"},
    {1, "ant"},
    {2, "apc"},
    {32, "apc"},
    {33, "apc"},
    {41, "apc"},
    {4, "dropship"},
    {31, "dropship"},
    {5, "liberator"},
    {6, "lightgunship"},
    {7, "lightning"},
    {8, "hoverrider"},
    {10, "mediumtransport"},
    {11, "mosquito"},
    {13, "prowler"},
    {14, "quadassault"},
    {15, "quadstealth"},
    {16, "flakguard"},
    {18, "threemanheavybuggy"},
    {19, "two_man_assault_buggy"},
    {20, "twomanheavybuggy"},
    {21, "twomanhoverbuggy"},
    {22, "vanguard"},
    {24, "flail"},
    {25, "router"},
    {26, "switchblade"},
    {28, "aurora"},
    {29, "battlewagon"},
    {30, "fury"},
    {34, "lodestar"},
    {35, "phantasm"},
    {40, "thunderer"},
    {42, "vulture"},
    {44, "aphelion"},
    {45, "aphelion_flight"},
    {46, "aphelion_gunner"},
    {47, "colossus"},
    {48, "colossus_flight"},
    {49, "colossus_gunner"},
    {50, "peregrine"},
    {51, "peregrine_flight"},
    {52, "peregrine_gunner"},
};

// Building kinds and their base names: the floor plans' table, which also
// names the images of the "Buildings" and "ForceDomes" pages.
struct BuildingRow {
    // Key of the building, force dome and floor plan tables; no two rows have the same kind.
    int32_t kind;
    // Names may repeat: "warpgate" serves kinds 8 and 51, "geo_warpgate" kinds 49 and 52. Each
    // such kind gets its own table entry, pointing to the same style.
    const char* name;
};
constexpr BuildingRow kBuildingRows[] = {
    {1, "amp_station"},       {9, "bridge_start"},      {10, "bridge_mid"},
    {11, "bridge_end"},       {18, "bunker_gauntlet"},  {19, "bunker_lg"},
    {20, "bunker_sm"},        {2, "comm_station"},      {5, "comm_station_dsp"},
    {3, "cryo_facility"},     {15, "meeting_building"}, {6, "orbital_building"},
    {7, "orbital_station"},   {4, "tech_plant"},        {12, "tower_a"},
    {13, "tower_b"},          {14, "tower_c"},          {16, "vr_training"},
    {17, "vt_building"},      {21, "vt_dropship"},      {22, "vt_spawn"},
    {23, "vt_vehicle"},       {8, "warpgate"},          {24, "cavern_a_ceiling"},
    {25, "cavern_a_ground"},  {26, "cavern_b_ceiling"}, {27, "cavern_b_ground"},
    {28, "cavern_c_ceiling"}, {29, "cavern_c_ground"},  {30, "cavern_d_ceiling"},
    {31, "cavern_d_ground"},  {32, "cavern_e_ceiling"}, {33, "cavern_e_ground"},
    {34, "cavern_f_ceiling"}, {35, "cavern_f_ground"},  {36, "cavern_g_ceiling"},
    {37, "cavern_g_ground"},  {38, "cavern_h_ceiling"}, {39, "cavern_h_ground"},
    {40, "cavern_i_ceiling"}, {41, "cavern_i_ground"},  {42, "cavern_j_ceiling"},
    {43, "cavern_j_ground"},  {44, "cavern_z_ceiling"}, {45, "cavern_z_ground"},
    {46, "zure_core"},        {47, "zure_stasis"},      {48, "zure_vehicle"},
    {49, "geo_warpgate"},     {50, "redoubt"},          {51, "warpgate"},
    {52, "geo_warpgate"},     {53, "bfm_shed"},         {54, "repair_silo"},
};
// Upper bound of the numbered images tried for one building, so the highest suffix looked up is
// "_31".
constexpr int32_t kMaxFloorplans = 32;

// Returns null alike for a missing page, a missing widget and a widget without a style, so callers
// need only one check.
const UIImageStyle* ImageOf(UIPage* page, const std::string& name) {
    if (page == nullptr) {
        return nullptr;
    }
    // The lookup asks for the Image type, and the cast to UIImage rests on that.
    auto* image = static_cast<UIImage*>(page->GetObjectFromPathTyped(name, UITypeId::Image));
    return image != nullptr ? static_cast<const UIImageStyle*>(image->GetStyle()) : nullptr;
}

// Writes the entry only when a style was found. A page that lacks the widget therefore leaves an
// earlier style in place instead of blanking it.
void Fill(const UIImageStyle*& entry, UIPage* page, const char* name) {
    if (const UIImageStyle* style = ImageOf(page, name)) {
        entry = style;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// May run again with another page: what that page has replaces the entry, what it lacks stays as
// it was.
void OverheadMapUI::LoadMapStyles(UIPage* page) {
    if (page == nullptr) {
        return;
    }
    constexpr const char* kTexts[] = {"MapTextSmall", "MapTextMedium", "MapTextLarge"};
    // The loop runs over mTextStyles but indexes kTexts, so the array must not grow beyond the
    // three names. Their order, small to large, is the order in which GetTextStyle indexes.
    for (size_t i = 0; i < mTextStyles.size(); ++i) {
        auto* text = static_cast<UIText*>(page->GetObjectFromPathTyped(kTexts[i], UITypeId::Text));
        if (text != nullptr && text->GetFont() != nullptr) {
            mTextStyles[i] = text->GetFont();
        }
    }
    // Stops at 48 because entries 49 and 50 live on the page given to LoadBlipStyles. Entries 37
    // and 39 have the same name and so receive the same style here.
    for (int32_t i = 0; i <= 48; ++i) {
        if (i != FILE_LOCAL::kSoldierBlipEntry) {
            FILE_LOCAL::Fill(mMapImages[static_cast<size_t>(i)], page,
                             FILE_LOCAL::kMapImageNames[i]);
        }
    }
    // Every slot gets the same "ZureModule" style; GetImage answers from the first.
    for (const UIImageStyle*& entry : mZureModuleImages) {
        FILE_LOCAL::Fill(entry, page, "ZureModule");
    }
}

// Fills the single blips, the blips by type and the three entries of the main image table that
// LoadMapStyles leaves out: 38, 49 and 50.
void OverheadMapUI::LoadBlipStyles(UIPage* page) {
    if (page == nullptr) {
        return;
    }
    FILE_LOCAL::Fill(mAvatarBlip, page, "AvatarBlip");
    FILE_LOCAL::Fill(mDeadAvatarBlip, page, "DeadAvatarBlip");
    FILE_LOCAL::Fill(mSoldierBlip, page, "SoldierBlip");
    FILE_LOCAL::Fill(mSquadHomeBaseBlip, page, "SquadHomeBaseBlip");
    FILE_LOCAL::Fill(mSquadXPCenterBlip, page, "SquadXPCenterBlip");
    FILE_LOCAL::Fill(mSquadXPCenterBlip1, page, "SquadXPCenterBlip1");
    FILE_LOCAL::Fill(mSquadXPCenterBlip2, page, "SquadXPCenterBlip2");
    FILE_LOCAL::Fill(mMapImages[FILE_LOCAL::kSoldierBlipEntry], page, "SoldierBlip");
    for (size_t k = 0; k < mSquadBlips.size(); ++k) {
        // The widget digits start at 1 and wrap: slot 0 reads "SquadBlip1", slot 8 "SquadBlip9",
        // and a tenth slot, 9, would read "SquadBlip0".
        const std::string name = "SquadBlip" + std::to_string((k + 1) % 10);
        FILE_LOCAL::Fill(mSquadBlips[k], page, name.c_str());
    }
    for (const FILE_LOCAL::BlipRow& row : FILE_LOCAL::kBlipRows) {
        // A type whose widget is missing gets no new key, so FindBlipImage reports it as null
        // unless an earlier load stored it.
        if (const UIImageStyle* style = FILE_LOCAL::ImageOf(page, row.widget)) {
            mBlipsByType[row.type] = style;
        }
    }
    FILE_LOCAL::Fill(mMapImages[49], page, "ZiplineIcon");
    FILE_LOCAL::Fill(mMapImages[50], page, "TeleporterIcon");
}

// Collects for each building kind the images named base_0, base_1 and so on, in that order, so the
// position in the list equals the number in the name.
void OverheadMapUI::LoadFloorplans(UIPage* page) {
    if (page == nullptr) {
        return;
    }
    for (const FILE_LOCAL::BuildingRow& row : FILE_LOCAL::kBuildingRows) {
        std::string base = row.name;
        // The cavern kinds 26..43 share one set per cavern: two kinds a
        // letter, from cavern_b on.
        if (row.kind >= 26 && row.kind <= 43) {
            // Integer division pairs the kinds: 26 and 27 give 'b', 28 and 29 give 'c', and 43
            // gives (43 - 26) / 2 = 8, which is 'j'. Kinds 24, 25, 44 and 45 lie outside the range
            // and keep their full row names.
            base = std::string("cavern_") + static_cast<char>('b' + (row.kind - 26) / 2);
        }
        std::vector<const UIImageStyle*> plans;
        for (int32_t n = 0; n < FILE_LOCAL::kMaxFloorplans; ++n) {
            const UIImageStyle* style = FILE_LOCAL::ImageOf(page, base + "_" + std::to_string(n));
            // The first missing number ends the set. With _0, _1 and _3 on the page only two plans
            // are kept, so the numbering must have no gaps.
            if (style == nullptr) {
                break;
            }
            plans.push_back(style);
        }
        // Stored even when empty, and in place of any earlier list. Unlike the image tables, a
        // second load does not keep plans that the new page lacks.
        mFloorplans[row.kind] = std::move(plans);
    }
}

// One routine serves two pages with the same widget names; the flag only selects the table that is
// filled.
void OverheadMapUI::LoadBuildingImages(UIPage* page, bool forceDomes) {
    if (page == nullptr) {
        return;
    }
    std::map<int32_t, const UIImageStyle*>& table = forceDomes ? mForceDomeImages : mBuildingImages;
    for (const FILE_LOCAL::BuildingRow& row : FILE_LOCAL::kBuildingRows) {
        if (const UIImageStyle* style = FILE_LOCAL::ImageOf(page, row.name)) {
            table[row.kind] = style;
        }
    }
}

// After this, LoadMapStyles alone does not restore everything: entry 38 and the blips by type come
// back only with LoadBlipStyles.
void OverheadMapUI::ClearMapStyles() {
    mTextStyles.fill(nullptr);
    for (int32_t i = 0; i <= 48; ++i) {
        mMapImages[static_cast<size_t>(i)] = nullptr;
    }
    mZureModuleImages.fill(nullptr);
    mBlipsByType.clear();
    mBuildingImages.clear();
    mFloorplans.clear();
    mForceDomeImages.clear();
}

// Any index is accepted; one outside the table gives null, as does an entry that was never filled.
const UIImageStyle* OverheadMapUI::GetMapImage(int32_t index) const {
    return index >= 0 && index < kMapImageCount ? mMapImages[static_cast<size_t>(index)] : nullptr;
}

// Empires 0 to 2 map to entries 1 to 3 ("SoiTR", "SoiNC", "SoiVS"), and 3 maps to the plain "Soi"
// at entry 0. This fixes the first four places of kMapImageNames. Other values give null.
const UIImageStyle* OverheadMapUI::GetEmpireMapImage(int32_t empire) const {
    if (empire >= 0 && empire <= 2) {
        return mMapImages[static_cast<size_t>(empire + 1)];
    }
    return empire == 3 ? mMapImages[0] : nullptr;
}

const UIImageStyle* OverheadMapUI::FindBlipImage(std::string_view typeName) const {
    auto found = mBlipsByType.find(typeName);
    return found != mBlipsByType.end() ? found->second : nullptr;
}

// The soldier blip stands in only for a kind without a row. A listed kind whose blip was not
// loaded returns null: kind 7 needs "lightning" in mBlipsByType, while kind 3 has no row and gets
// mSoldierBlip.
const UIImageStyle* OverheadMapUI::GetVehicleBlipImage(int32_t kind) const {
    for (const FILE_LOCAL::VehicleRow& row : FILE_LOCAL::kVehicleRows) {
        if (row.kind == kind) {
            return FindBlipImage(row.type);
        }
    }
    return mSoldierBlip;
}

const UIImageStyle* OverheadMapUI::GetImage(MapImagePage page, std::string_view name) {
    if (page == MapImagePage::kMisc) {
        for (int32_t i = 0; i < kMapImageCount; ++i) {
            // An empty entry does not end the search, which matters for the doubled name:
            // "WeatherRange" answers from entry 37, or from 39 when 37 is empty.
            if (name == FILE_LOCAL::kMapImageNames[i] && mMapImages[static_cast<size_t>(i)]) {
                return mMapImages[static_cast<size_t>(i)];
            }
        }
        return name == "ZureModule" ? mZureModuleImages[0] : nullptr;
    }
    // Any page other than kMisc and kForceDomes is answered from the building images.
    const std::map<int32_t, const UIImageStyle*>& table =
        page == MapImagePage::kForceDomes ? mForceDomeImages : mBuildingImages;
    for (const FILE_LOCAL::BuildingRow& row : FILE_LOCAL::kBuildingRows) {
        if (name == row.name) {
            auto found = table.find(row.kind);
            // If the kind is not in the table the walk goes on, since a later row may have the
            // same name: "warpgate" tries kind 8 first and then 51.
            if (found != table.end()) {
                return found->second;
            }
        }
    }
    return nullptr;
}

// Returns a copy of the list, so the caller may keep it through a reload or a clear; the style
// pointers inside are still borrowed.
std::vector<const UIImageStyle*> OverheadMapUI::GetFloorplans(uint32_t buildingType) {
    auto found = mFloorplans.find(static_cast<int32_t>(buildingType));
    return found != mFloorplans.end() ? found->second : std::vector<const UIImageStyle*>();
}

const UITextStyle* OverheadMapUI::GetTextStyle(MapTextSize size) {
    // The conversion to an unsigned index lets one comparison reject every value outside the
    // array.
    const auto index = static_cast<size_t>(size);
    return index < mTextStyles.size() ? mTextStyles[index] : nullptr;
}
