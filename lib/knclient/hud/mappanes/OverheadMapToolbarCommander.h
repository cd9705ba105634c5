#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"

class OverheadMapUI;
class UICheckbox;

// The commander's tools on the overhead map ("CommanderToolbar", its
// "Continent" page only): the enemy and friendly command markers, and the
// squad's waypoints and experience waypoints, each usable only while the
// map grants it; and the squad selection's rubber band.  The waypoint modes
// and the squad selection exclude each other.
class OverheadMapToolbarCommander final : public OverheadMapToolbar {
public:
    enum Control : size_t {
        kEnemy,
        kFriendly,
        kAddWaypoint,
        kExpWaypoint,
        kSquadSelect,
        kControlCount
    };
    static constexpr const char* kControlNames[kControlCount] = {
        "EnemyToggle", "FriendlyToggle", "AddWaypointToggle", "ExpWaypointToggle",
        "SquadSelectToggle"};
    // The command layers' options: enemy 8, friendly 9.
    static constexpr int32_t kOptionEnemy = 8;
    static constexpr int32_t kOptionFriendly = 9;
    static constexpr int32_t kLevel = 2;

    explicit OverheadMapToolbarCommander(OverheadMapUI* map) : mMap(map) {}
    ~OverheadMapToolbarCommander() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Refresh() override;
    // The commander's tools live on the continent page whatever the view.
    void SetViewLevel(int32_t level) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;

    UICheckbox* GetControl(size_t control) const {
        return control < kControlCount ? mControls[control] : nullptr;
    }

private:
    void ReleaseControls();
    // The control's box unchecked (no press is sent).
    void Uncheck(size_t control);

    OverheadMapUI* mMap;
    std::array<UICheckbox*, kControlCount> mControls{};
};
