#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Settings;
class UICheckbox;
class UIDataSource;
class UIDropdownbox;
class UIPage;
class UISliderbar;
class UIWidget;
namespace engine3d {
class Engine3dGlobals;
}

// The widgets of the options window's video page and the conversions
// between them and the options: the sub-tabs, the display and detail
// controls of the general sub-page and the texture classes and engine
// options of the advanced one.  A widget the markup lacks stays null.
struct VideoUIVideoPage {
    static constexpr int32_t kTextureClasses = 13;
    static constexpr int32_t kDetailWidgets = 12;
    static constexpr int32_t kLabels = 5;
    static constexpr int32_t kCustomPreset = 4;

    // Check boxes bound to one option bit each, with their setter.
    enum class Switch : int32_t {
        kShadows,
        kLod,
        kDetailWeb,
        kDecals,
        kWeather,
        kSky,
        kWarpgate,
        kTextureType,
        kSync,
        kTriple,
        kAlternateVehicles,
        kShorelines,
        kCount
    };

    // Looks every widget up below the page and lists those the window
    // handles in handled.
    void Bind(UIPage* page, std::vector<UIWidget*>& handled);
    void Clear() { *this = VideoUIVideoPage(); }

    void ShowSubPage(bool advanced);
    void Refresh(const Settings& settings, const engine3d::Engine3dGlobals* engine);
    // Writes the widgets to the options in their order, except the
    // resolution, which the window applies itself.
    void Apply(Settings& settings, engine3d::Engine3dGlobals* engine, bool frontEnd);
    // Fills the resolution data source from the display modes: the first
    // run of rising widths only.
    void BuildResolutions(const std::vector<std::pair<int32_t, int32_t>>& modes);
    // Selects the resolution row of that size (none when absent).
    void SelectResolution(int32_t width, int32_t height);
    // The selected row's size (1024 x 768 for what it lacks); none without
    // a selected row.
    std::optional<std::pair<int32_t, int32_t>> SelectedResolution() const;
    void SetAllTextureClasses(bool on);
    bool AllTextureClassesOn() const;
    bool IsTextureClass(const UIWidget* widget) const;
    int32_t SwitchIndex(const UIWidget* widget) const;

    // The conversions of the tables.
    static int32_t BrightnessToSlider(float brightness);
    static float SliderToBrightness(int32_t value);
    static int32_t ContrastToSlider(float contrast);
    static float SliderToContrast(int32_t value);
    static int32_t YonToSlider(int32_t yon);
    static int32_t SliderToYon(int32_t value);
    static int32_t AdaptiveLodRow(float fps);
    // -1 for a row past the table.
    static int32_t AdaptiveLodFps(int32_t row);
    static int32_t CullAnimsRow(const engine3d::Engine3dGlobals& engine);
    static void ApplyCullAnims(engine3d::Engine3dGlobals& engine, int32_t row);

    UIPage* page = nullptr;
    UICheckbox* generalTab = nullptr;
    UICheckbox* advancedTab = nullptr;
    UIWidget* tabBorder = nullptr;
    int32_t tabBorderRight = 0;
    UIWidget* warningText = nullptr;
    UIPage* general = nullptr;
    UIPage* advanced = nullptr;
    UIWidget* gammaNotice = nullptr;
    UISliderbar* brightness = nullptr;
    UISliderbar* contrast = nullptr;
    UIDropdownbox* quality = nullptr;
    UIDropdownbox* adaptiveLod = nullptr;
    UIDropdownbox* resolution = nullptr;
    UIDropdownbox* colorDepth = nullptr;
    UIDropdownbox* particle = nullptr;
    UIDropdownbox* textureQuality = nullptr;
    UIDropdownbox* flora = nullptr;
    UICheckbox* fullScreen = nullptr;
    UISliderbar* yon = nullptr;
    std::array<UICheckbox*, static_cast<size_t>(Switch::kCount)> switches{};
    std::array<UIWidget*, kLabels> labels{};
    std::array<UICheckbox*, kTextureClasses> textureClasses{};
    UICheckbox* textureAll = nullptr;
    UIDropdownbox* texturePreload = nullptr;
    UIDropdownbox* reservedMemory = nullptr;
    UIDropdownbox* cullAnims = nullptr;
    UIDataSource* resolutions = nullptr;
};
