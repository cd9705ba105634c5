#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"

class OverheadMapUI;
class UICheckbox;

// The map's layer and side-window switches ("ToggleToolbar"): one check box
// per row of its table on each level page, checked from the map's options
// in force, enabled by the row's rule, and switching the option (or the
// side window) when the player uses it.
class OverheadMapToolbarToggle final : public OverheadMapToolbar {
public:
    // What enables a row's check box.
    enum class Rule : uint8_t {
        kAlways,
        kContinentView,
        kNotInterstellar,
        kViewingCavern,
        kBuildingResources,
        kEquipment,
        kBattleplans,
        kTactics,
        kWindow,
        // The toolbar never changes the box's enabled state.
        kUntouched
    };
    // What a row does: an option bit, or the map operation of the row.
    enum class Action : uint8_t {
        kOption,
        kTactical,
        kContinentInfo,
        kPopulationList,
        kEmpireBenefits,
        kBattleplans,
        kSquadHomeBase
    };
    struct Row {
        const char* name;
        int32_t option;
        Rule rule;
        Action action;
    };
    static constexpr size_t kRowCount = 19;
    static const std::array<Row, kRowCount>& Rows();

    explicit OverheadMapToolbarToggle(OverheadMapUI* map) : mMap(map) {}
    ~OverheadMapToolbarToggle() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Refresh() override;
    void OnCheckboxSet(UIWidget* checkbox) override { OnToggle(checkbox, true); }
    void OnCheckboxUnset(UIWidget* checkbox) override { OnToggle(checkbox, false); }
    void OnToggle(UIWidget* checkbox, bool checked);

    OverheadMapUI* GetMap() const { return mMap; }
    // Null where the level page lacks the row's check box.
    UICheckbox* GetControl(int32_t level, size_t row) const;
    bool IsRowEnabled(const Row& row) const;
    bool IsRowChecked(const Row& row) const;

private:
    // The side window a row stands for exists (rows without one: true).
    bool HasRowWindow(const Row& row) const;
    void ReleaseControls();

    OverheadMapUI* mMap;
    std::array<std::array<UICheckbox*, kRowCount>, kLevelCount> mControls{};
    // Set while Refresh writes the boxes, so their notices change nothing.
    bool mGuard = false;
};
