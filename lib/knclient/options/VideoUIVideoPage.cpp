/*
 * Links the widgets of the video page with the stored options and the engine's globals. Bind looks
 * the widgets up by name and has to run first, because the other non-static methods work on the
 * pointers it leaves, which may be null. Refresh carries values from Settings and the engine to
 * the widgets, and Apply carries the widgets' state back through the setters of Settings. Both
 * lean on the tables at the top, whose row order ties a widget to its option, and on conversions
 * between option values and slider positions or dropdown rows.
 */
#include "knclient/options/VideoUIVideoPage.h"

#include <cstdio>
#include <optional>

#include "core/text/TextConversion.h"
#include "game_engine/Engine3dGlobals.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UISliderbar.h"

namespace {

using Switch = VideoUIVideoPage::Switch;

// One check box: its markup name, the sub-page it is looked up in and the position of its bit in
// the option bits, which Refresh reads. Apply writes through setters instead, and the literal 3,
// 5, 6 and 11 it passes to SetRestartBit have to match the rows here.
struct SwitchRow {
    const char* name;
    bool advanced;
    int32_t bit;
};
// In the order of Switch.
constexpr SwitchRow kSwitches[] = {
    {"VideoShadowCheck", false, kBitShadows},
    {"VideoLODCheck", false, kBitMeshDetail},
    {"VideoDetailWebCheck", false, 4},
    {"VideoDecalCheck", false, 7},
    {"VideoWeatherCheck", false, 8},
    {"VideoSkyCheck", false, 9},
    {"VideoWarpgateCheck", false, 10},
    {"VideoTextureTypeCheck", true, 3},
    {"VideoSyncCheck", true, 5},
    {"VideoTripleCheck", true, 6},
    {"VideoAlternateVehiclesCheck", true, 11},
    {"VideoShorelines", true, kBitShorelines},
};
// Checks the number of rows only. Two swapped rows still compile, but Apply would then store each
// box through the other's setter.
static_assert(sizeof(kSwitches) / sizeof(kSwitches[0]) == static_cast<size_t>(Switch::kCount));

// A name's position is its class number: Refresh adds it to kBitFirstFullRes and Apply hands it to
// SetFullResFlag, so "TextureObject" is 2 in both. With the size fixed, a name left out would
// leave a null at the end.
constexpr const char* kTextureClassNames[VideoUIVideoPage::kTextureClasses] = {
    "TextureWeapon",   "TextureVehicle",          "TextureObject", "TextureSoldier",
    "TextureBuilding", "TextureBuildingLightmap", "TextureFlora",  "TextureRock",
    "TextureEffect",   "TextureSample",           "TextureLoose",  "TextureBridge",
    "TextureMap"};
constexpr const char* kVideoLabelNames[VideoUIVideoPage::kLabels] = {
    "VideoYonText", "VideoColorText", "VideoParticleText", "VideoTextureQualityText",
    "VideoFloraText"};

// Target frame rates of the "AdaptiveLOD" rows, and the highest value each
// row shows (the last row shows everything above).
constexpr int32_t kLodFps[] = {0, 30, 45, 60, 75, 80, 85, 100, 120};
// One entry shorter than kLodFps, because the last row has no upper limit.
constexpr int32_t kLodShownUpTo[] = {15, 30, 45, 60, 75, 80, 85, 100};

struct CullRow {
    int32_t count;
    float distance;
    float time;
};
// Rows 1 to 3 of the cull dropdown. Row 0 means off and has no entry here, hence the row - 1 in
// ApplyCullAnims. The distances are squares, so 3600 stands for 60 units.
constexpr CullRow kCullRows[] = {{16, 3600.0f, 0.1f}, {8, 1600.0f, 0.15f}, {4, 400.0f, 0.2f}};

template <class T>
T* Find(UIPage* parent, const char* name) {
    return keymapui::Find<T>(parent, name);
}

// For widgets that need no more than the calls of UIWidget itself, such as moving, hiding or
// fading.
UIWidget* FindAny(UIPage* parent, const char* name) {
    return static_cast<UIWidget*>(keymapui::FindTyped(parent, name, UITypeId::Widget));
}

// Null is allowed, so Refresh can pass whole lists of widgets without testing each one.
void DimVideoWidget(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
        widget->SetOpacity(on ? 1.0f : 0.5f);
    }
}

void Select(UIDropdownbox* box, int32_t row) {
    if (box != nullptr) {
        box->SetSelectedItemIndex(row);
    }
}

// The fallback stands in for a missing box only. A box that is there passes on whatever row it
// reports.
int32_t DropdownRowOr(const UIDropdownbox* box, int32_t fallback) {
    return box != nullptr ? box->GetSelectedItemIndex() : fallback;
}

// The text is both the row name given in BuildResolutions and the key SelectResolution searches
// by, for example "1024 x 768", so the two must share this format. Two 32-bit numbers of at most
// 11 characters, the 3 characters between them and the end mark take 26 bytes, so the buffer never
// cuts the text.
std::string ResolutionName(int32_t width, int32_t height) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d x %d", width, height);
    return text;
}

}  // namespace

void VideoUIVideoPage::Bind(UIPage* videoPage, std::vector<UIWidget*>& handled) {
    // Drops the pointers of an earlier page first, so that binding a null page leaves everything
    // null and handled untouched.
    Clear();
    page = videoPage;
    if (page == nullptr) {
        return;
    }
    generalTab = Find<UICheckbox>(page, "GeneralTab");
    advancedTab = Find<UICheckbox>(page, "AdvancedTab");
    tabBorder = FindAny(page, "TabBorderTop2");
    warningText = FindAny(page, "WarningText");
    general = Find<UIPage>(page, "GeneralVideo");
    advanced = Find<UIPage>(page, "AdvancedVideo");
    gammaNotice = FindAny(general, "VideoGammaNotice");
    brightness = Find<UISliderbar>(general, "VideoGammaBrightness");
    contrast = Find<UISliderbar>(general, "VideoGammaContrast");
    quality = Find<UIDropdownbox>(general, "VideoQuality");
    adaptiveLod = Find<UIDropdownbox>(general, "AdaptiveLOD");
    resolution = Find<UIDropdownbox>(general, "VideoResolution");
    colorDepth = Find<UIDropdownbox>(general, "VideoColor");
    particle = Find<UIDropdownbox>(general, "VideoParticle");
    textureQuality = Find<UIDropdownbox>(general, "VideoTextureQuality");
    flora = Find<UIDropdownbox>(general, "VideoFlora");
    fullScreen = Find<UICheckbox>(general, "FullScreen");
    yon = Find<UISliderbar>(general, "VideoYon");
    for (size_t i = 0; i < switches.size(); ++i) {
        // The slot number equals the Switch value, and the row decides which sub-page is searched.
        switches[i] =
            Find<UICheckbox>(kSwitches[i].advanced ? advanced : general, kSwitches[i].name);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i] = FindAny(general, kVideoLabelNames[i]);
    }
    for (size_t i = 0; i < textureClasses.size(); ++i) {
        textureClasses[i] = Find<UICheckbox>(advanced, kTextureClassNames[i]);
    }
    textureAll = Find<UICheckbox>(advanced, "TextureAll");
    texturePreload = Find<UIDropdownbox>(advanced, "VideoTexturePreload");
    reservedMemory = Find<UIDropdownbox>(advanced, "VideoReservedTextureMemory");
    cullAnims = Find<UIDropdownbox>(advanced, "VideoCullAnims");
    // The source found by path comes first. The dropdown's own source serves when that one is
    // absent, and a dropdown without a source is given the one found. If there is neither,
    // resolutions stays null and BuildResolutions does nothing.
    if (resolution != nullptr) {
        resolutions = static_cast<UIDataSource*>(page->GetObjectFromPathTyped(
            "/Datasources.VideoResolutionDataSource", UITypeId::DataSource));
        if (resolutions == nullptr) {
            resolutions = resolution->GetDataSource();
        } else if (resolution->GetDataSource() == nullptr) {
            resolution->SetDataSource(resolutions);
        }
    }
    if (tabBorder != nullptr) {
        // Kept from the markup's layout, since ShowSubPage changes both the position and the width
        // of the border.
        tabBorderRight = tabBorder->GetLocation().x + tabBorder->GetWidth();
    }
    // Adds to handled without clearing it. Sub-pages, labels, notices and the border are left out.
    // The list type is spelled out because the pointers are of different classes, from which the
    // loop could not deduce one.
    for (UIWidget* widget : std::initializer_list<UIWidget*>{
             generalTab, advancedTab, brightness, contrast, quality, adaptiveLod, resolution,
             colorDepth, particle, textureQuality, flora, fullScreen, yon, textureAll,
             texturePreload, reservedMemory, cullAnims}) {
        if (widget != nullptr) {
            handled.push_back(widget);
        }
    }
    for (UIWidget* widget : switches) {
        if (widget != nullptr) {
            handled.push_back(widget);
        }
    }
    for (UIWidget* widget : textureClasses) {
        if (widget != nullptr) {
            handled.push_back(widget);
        }
    }
}

void VideoUIVideoPage::ShowSubPage(bool showAdvanced) {
    UICheckbox* pressed = showAdvanced ? advancedTab : generalTab;
    // Both tabs are set on each call, so exactly one ends up checked whatever state a click left
    // them in.
    if (generalTab != nullptr) {
        generalTab->SetChecked(!showAdvanced);
    }
    if (advancedTab != nullptr) {
        advancedTab->SetChecked(showAdvanced);
    }
    // The pressed tab goes to the front of the page's children (drawn last,
    // over the border line), the other to the back.
    UICheckbox* other = showAdvanced ? generalTab : advancedTab;
    if (page != nullptr && pressed != nullptr && other != nullptr) {
        (void)page->MoveChild(pressed, UIBaseObject::kMoveToFront);
        (void)page->MoveChild(other, UIBaseObject::kMoveToBack);
    }
    // The border line runs from the pressed tab's right end to where it
    // ended in the markup.
    if (tabBorder != nullptr && pressed != nullptr) {
        // With a right end of 500 and a pressed tab at 100 that is 80 wide, the border starts at
        // 180 and is 320 wide.
        const int32_t x = pressed->GetLocation().x + pressed->GetWidth();
        tabBorder->SetLocation(UIPoint(x, tabBorder->GetLocation().y));
        tabBorder->SetWidth(tabBorderRight - x);
    }
    if (general != nullptr) {
        general->SetVisible(!showAdvanced);
    }
    if (advanced != nullptr) {
        advanced->SetVisible(showAdvanced);
    }
}

int32_t VideoUIVideoPage::BrightnessToSlider(float value) {
    // Slider steps are thousandths above 0.25, so a brightness of 1.0 becomes 750, and
    // SliderToBrightness turns 750 back into 1.0. The added 0.5 makes the truncating cast round to
    // the nearest step, which holds for values from 0.25 up.
    return static_cast<int32_t>((value - 0.25f) * 1000.0f + 0.5f);
}

float VideoUIVideoPage::SliderToBrightness(int32_t value) {
    return static_cast<float>(value) * 0.001f + 0.25f;
}

int32_t VideoUIVideoPage::ContrastToSlider(float value) {
    // Thousandths again, but without an offset: 1.0 becomes 1000.
    return static_cast<int32_t>(value * 1000.0f + 0.5f);
}

float VideoUIVideoPage::SliderToContrast(int32_t value) {
    return static_cast<float>(value) * 0.001f;
}

int32_t VideoUIVideoPage::YonToSlider(int32_t value) {
    // Spreads the range 200 to 1024 over slider positions 0 to 1000: 1024 - 200 is 824, and 824 *
    // 1.2135923 is about 1000. The factor is the inverse of the 0.824 in SliderToYon, so the two
    // have to change together.
    return static_cast<int32_t>(static_cast<double>(value - 200) * 1.2135923 + 0.5);
}

int32_t VideoUIVideoPage::SliderToYon(int32_t value) {
    // The 200.5 joins the offset of 200 and the 0.5 for rounding. A slider step is less than one
    // unit, so neighbours can give the same value: positions 2 and 3 both give 202.
    return static_cast<int32_t>(static_cast<double>(value) * 0.824 + 200.5);
}

int32_t VideoUIVideoPage::AdaptiveLodRow(float fps) {
    int32_t row = 0;
    // Takes the first row whose limit is not below the rate: 60 gives row 3, 20 gives row 1, and
    // 110 passes all eight limits and gives row 8. A rate between two targets therefore shows as a
    // nearby row, not as an exact value.
    for (const int32_t upTo : kLodShownUpTo) {
        if (fps <= static_cast<float>(upTo)) {
            return row;
        }
        ++row;
    }
    return row;
}

int32_t VideoUIVideoPage::AdaptiveLodFps(int32_t row) {
    constexpr int32_t kRows = static_cast<int32_t>(sizeof(kLodFps) / sizeof(kLodFps[0]));
    return row >= 0 && row < kRows ? kLodFps[row] : -1;
}

int32_t VideoUIVideoPage::CullAnimsRow(const engine3d::Engine3dGlobals& engine) {
    // The flag decides before the distance, which may still hold the value of an earlier choice,
    // as ApplyCullAnims clears only the flag.
    if (!engine.IsFlagSet(engine3d::e3dflag::kAnimCullDefault)) {
        return 0;
    }
    // The distance is kept squared: 49, 29 and 20 units.
    return engine.animCullDistance > 2401.0f ? 1 : (engine.animCullDistance > 841.0f ? 2 : 3);
}

void VideoUIVideoPage::ApplyCullAnims(engine3d::Engine3dGlobals& engine, int32_t row) {
    // Row 0 and rows outside the table, such as -1, switch the culling off and leave count,
    // distance and time as they were. Row 2 sets 8, 1600 and 0.15, which CullAnimsRow reads back
    // as row 2, because 1600 lies between 841 and 2401.
    if (row <= 0 || row > 3) {
        engine.ClearFlags(engine3d::e3dflag::kAnimCullDefault);
        return;
    }
    const CullRow& cull = kCullRows[row - 1];
    engine.SetFlags(engine3d::e3dflag::kAnimCullDefault);
    engine.animCullCount = cull.count;
    engine.animCullDistance = cull.distance;
    engine.animCullTime = cull.time;
}

void VideoUIVideoPage::BuildResolutions(const std::vector<std::pair<int32_t, int32_t>>& modes) {
    if (resolutions == nullptr) {
        return;
    }
    // Old rows go first, so that calling this again does not list sizes twice.
    resolutions->Clear();
    int32_t previousWidth = 0;
    int32_t index = 0;
    for (const auto& [width, height] : modes) {
        // The device lists each colour format's run of sizes in turn: the
        // first run is the list.
        if (width < previousWidth) {
            // Widths 800, 1024, 1280, 800 give three rows. Equal widths stay in the run, so sizes
            // that differ only in height are all listed.
            break;
        }
        previousWidth = width;
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetName(ResolutionName(width, height));
        (void)row->SetProperty("width", ToWideString(std::to_string(width)));
        (void)row->SetProperty("height", ToWideString(std::to_string(height)));
        (void)row->SetProperty("index", ToWideString(std::to_string(index++)));
        (void)resolutions->AddChild(row.Get());
    }
}

void VideoUIVideoPage::SelectResolution(int32_t width, int32_t height) {
    if (resolution == nullptr) {
        return;
    }
    // A size the device does not list selects no row, so that the next
    // write of the page keeps it rather than switching to the first row.
    int32_t found = -1;
    // Rows are compared by name, and the position among the source's children is taken as the
    // dropdown row. Without a data source the selection is cleared.
    if (resolutions != nullptr) {
        const std::string name = ResolutionName(width, height);
        UIObjectList rows;
        resolutions->GetChildren(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->GetName() == name) {
                found = static_cast<int32_t>(i);
                break;
            }
        }
    }
    resolution->SetSelectedItemIndex(found);
}

std::optional<std::pair<int32_t, int32_t>> VideoUIVideoPage::SelectedResolution() const {
    std::pair<int32_t, int32_t> size{1024, 768};
    const UIData* row = resolution != nullptr ? resolution->GetSelectedItem() : nullptr;
    if (row == nullptr) {
        return std::nullopt;
    }
    {
        // Each side falls back by itself, so a row with only a width of 1280 gives 1280 x 768.
        // Writing the default again makes the result independent of what a failed read left in the
        // variable.
        if (!row->GetPropertyLong("width", size.first)) {
            size.first = 1024;
        }
        if (!row->GetPropertyLong("height", size.second)) {
            size.second = 768;
        }
    }
    return size;
}

void VideoUIVideoPage::SetAllTextureClasses(bool on) {
    // Leaves textureAll alone; Refresh derives that box from the classes.
    for (UICheckbox* box : textureClasses) {
        if (box != nullptr) {
            box->SetChecked(on);
        }
    }
}

bool VideoUIVideoPage::AllTextureClassesOn() const {
    for (const UICheckbox* box : textureClasses) {
        // A class whose box is missing counts as off, so the "all" box cannot show checked on a
        // page that lacks one.
        if (box == nullptr || !box->IsChecked()) {
            return false;
        }
    }
    return true;
}

bool VideoUIVideoPage::IsTextureClass(const UIWidget* widget) const {
    for (const UICheckbox* box : textureClasses) {
        // The null test keeps a null widget from matching an empty slot.
        if (box != nullptr && box == widget) {
            return true;
        }
    }
    return false;
}

int32_t VideoUIVideoPage::SwitchIndex(const UIWidget* widget) const {
    for (size_t i = 0; i < switches.size(); ++i) {
        // The result can be cast to Switch and also indexes kSwitches, as all three share one
        // order. As above, a null widget matches nothing.
        if (switches[i] != nullptr && switches[i] == widget) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void VideoUIVideoPage::Refresh(const Settings& settings, const engine3d::Engine3dGlobals* engine) {
    const OptionValues& v = settings.GetCurrent();
    const bool windowed = v.bits.test(kBitWindowed);
    if (gammaNotice != nullptr) {
        gammaNotice->SetVisible(windowed);
    }
    // The display's gamma only applies to the full screen.
    for (UISliderbar* slider : {brightness, contrast}) {
        if (slider != nullptr) {
            slider->SetActivated(!windowed);
            DimVideoWidget(slider, !windowed);
        }
    }
    if (brightness != nullptr) {
        brightness->SetValue(BrightnessToSlider(v.gammaBrightness), false);
    }
    if (contrast != nullptr) {
        contrast->SetValue(ContrastToSlider(v.gammaContrast), false);
    }
    Select(quality, v.videoPreset);
    // Only the custom preset opens the single detail controls and the advanced tab. Under another
    // preset they still show their values, but faded and disabled.
    const bool custom = v.videoPreset == kCustomPreset;
    if (advancedTab != nullptr) {
        advancedTab->SetEnabled(custom);
        advancedTab->SetOpacity(custom ? 1.0f : 0.25f);
    }
    // Switches 0 to 6 are the ones on the general sub-page. The advanced ones are not dimmed here,
    // since their sub-page lies behind the tab disabled above.
    for (UIWidget* widget : std::initializer_list<UIWidget*>{
             colorDepth, particle, textureQuality, switches[0], switches[1], flora, switches[2],
             switches[3], switches[4], switches[5], switches[6], yon}) {
        DimVideoWidget(widget, custom);
    }
    for (UIWidget* label : labels) {
        if (label != nullptr) {
            label->SetOpacity(custom ? 1.0f : 0.5f);
        }
    }
    // These two values live in the engine's globals, not in Settings. Without an engine the
    // dropdowns keep the row they show.
    if (engine != nullptr) {
        Select(adaptiveLod, AdaptiveLodRow(engine->adaptiveLodFps));
        Select(cullAnims, CullAnimsRow(*engine));
    }
    SelectResolution(v.width, v.height);
    Select(colorDepth, v.colorDepthIndex);
    Select(particle, v.effectsQuality);
    Select(textureQuality, v.textureQuality);
    Select(flora, v.detailFlora);
    Select(texturePreload, v.prefetch);
    for (size_t i = 0; i < switches.size(); ++i) {
        if (switches[i] != nullptr) {
            switches[i]->SetChecked(v.bits.test(static_cast<size_t>(kSwitches[i].bit)));
        }
    }
    if (fullScreen != nullptr) {
        fullScreen->SetChecked(!windowed);
    }
    if (yon != nullptr) {
        yon->SetValue(YonToSlider(v.maxYon), false);
    }
    for (size_t i = 0; i < textureClasses.size(); ++i) {
        if (textureClasses[i] != nullptr) {
            // The thirteen class bits lie side by side, so class 2 is read from kBitFirstFullRes +
            // 2.
            textureClasses[i]->SetChecked(v.bits.test(static_cast<size_t>(kBitFirstFullRes) + i));
        }
    }
    // Has to follow the loop above, because the answer is read from the boxes and not from the
    // options.
    if (textureAll != nullptr) {
        textureAll->SetChecked(AllTextureClassesOn());
    }
    if (reservedMemory != nullptr && reservedMemory->GetDataSource() != nullptr) {
        UIObjectList rows;
        reservedMemory->GetDataSource()->GetChildren(rows);
        // A stored size that matches no row selects the first one. Of several equal rows the first
        // wins.
        int32_t found = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            int32_t value = 0;
            if (rows[i]->GetPropertyLong("value", value) && value == v.fullResBuffer) {
                found = static_cast<int32_t>(i);
                break;
            }
        }
        reservedMemory->SetSelectedItemIndex(found);
    }
    if (warningText != nullptr) {
        warningText->SetVisible((settings.GetFlags() & Settings::kVideoChanged) != 0);
    }
}

void VideoUIVideoPage::Apply(Settings& settings, engine3d::Engine3dGlobals* engine, bool frontEnd) {
    // Read before SetFullScreen runs at the end, so it is the mode in force when the call began.
    // In a window the gamma sliders are inactive and their values are not stored.
    const bool windowed = settings.GetCurrent().bits.test(kBitWindowed);
    if (!windowed) {
        if (brightness != nullptr) {
            settings.SetBrightness(SliderToBrightness(brightness->GetValue()));
        }
        if (contrast != nullptr) {
            settings.SetContrast(SliderToContrast(contrast->GetValue()));
        }
    }
    // Goes the other way from the lines below: the dropdown is set to the stored preset, and its
    // own row is not read here.
    Select(quality, settings.GetCurrent().videoPreset);
    // From here on a widget the markup lacks leaves its option unchanged.
    if (colorDepth != nullptr) {
        settings.SetColorDepthIndex(DropdownRowOr(colorDepth, 0));
    }
    if (particle != nullptr) {
        settings.SetEffectsQuality(DropdownRowOr(particle, 0));
    }
    if (textureQuality != nullptr) {
        settings.SetTextureQuality(DropdownRowOr(textureQuality, 0));
    }
    // Gives null for a box that was not found, which makes the if around each use skip the setter.
    const auto box = [this](Switch which) { return switches[static_cast<size_t>(which)]; };
    if (UICheckbox* b = box(Switch::kShadows)) {
        settings.SetShadows(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kLod)) {
        settings.SetMeshDetail(b->IsChecked());
    }
    if (flora != nullptr) {
        settings.SetDetailFlora(DropdownRowOr(flora, 0));
    }
    if (texturePreload != nullptr) {
        settings.SetPrefetch(DropdownRowOr(texturePreload, 4));
    }
    if (reservedMemory != nullptr) {
        // 64 is used both when no row is selected and when the selected row has no readable
        // "value".
        int32_t megabytes = 64;
        const UIData* row = reservedMemory->GetSelectedItem();
        if (row == nullptr || !row->GetPropertyLong("value", megabytes)) {
            megabytes = 64;
        }
        settings.SetReservedTextureMemory(megabytes);
    }
    if (UICheckbox* b = box(Switch::kTextureType)) {
        settings.SetRestartBit(3, b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kDetailWeb)) {
        settings.SetDetailWeb(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kSync)) {
        settings.SetRestartBit(5, b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kTriple)) {
        settings.SetRestartBit(6, b->IsChecked());
    }
    // Goes straight to the engine and its options file, so it needs an engine besides the
    // dropdown.
    if (cullAnims != nullptr && engine != nullptr) {
        ApplyCullAnims(*engine, DropdownRowOr(cullAnims, 0));
        (void)engine->WriteOptionsFile();
    }
    if (UICheckbox* b = box(Switch::kShorelines)) {
        settings.SetShorelines(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kAlternateVehicles)) {
        settings.SetRestartBit(11, b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kDecals)) {
        settings.SetDecals(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kWeather)) {
        settings.SetParticleEffects(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kSky)) {
        settings.SetCloudEffects(b->IsChecked());
    }
    if (UICheckbox* b = box(Switch::kWarpgate)) {
        settings.SetWarpgateEffect(b->IsChecked());
    }
    if (yon != nullptr) {
        settings.SetMaxYon(SliderToYon(yon->GetValue()));
    }
    for (size_t i = 0; i < textureClasses.size(); ++i) {
        if (textureClasses[i] != nullptr) {
            // The index is the class number, matching the bit offset Refresh uses.
            settings.SetFullResFlag(static_cast<int32_t>(i), textureClasses[i]->IsChecked());
        }
    }
    if (fullScreen != nullptr) {
        settings.SetFullScreen(fullScreen->IsChecked(), true, frontEnd);
    }
    // Tested after the setters above, so that the warning reflects the flags as this call leaves
    // them.
    if (warningText != nullptr) {
        warningText->SetVisible((settings.GetFlags() & Settings::kVideoChanged) != 0);
    }
}
