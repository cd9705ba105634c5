#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"

class OverheadMapUI;
class UIButton;

// The map's view and zoom buttons ("MainToolbar"), repeated on each level
// page: continent, cluster and global view, centre on the player, the next
// waypoint, zoom in and out.  Each is enabled by what the map can do now.
class OverheadMapToolbarMain final : public OverheadMapToolbar {
public:
    enum Button : size_t {
        kContinentView,
        kClusterView,
        kGlobalView,
        kCenterView,
        kFindWaypoint,
        kZoomIn,
        kZoomOut,
        kButtonCount
    };
    static constexpr const char* kButtonNames[kButtonCount] = {
        "ContinentViewButton", "ClusterViewButton", "GlobalViewButton", "CenterViewButton",
        "FindWaypointButton",  "ZoomInButton",      "ZoomOutButton"};

    explicit OverheadMapToolbarMain(OverheadMapUI* map) : mMap(map) {}
    ~OverheadMapToolbarMain() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Refresh() override;
    void OnButtonPressed(UIWidget* button) override;

    OverheadMapUI* GetMap() const { return mMap; }
    UIButton* GetButton(int32_t level, size_t button) const;
    bool IsButtonEnabled(size_t button) const;

private:
    void ReleaseButtons();

    OverheadMapUI* mMap;
    std::array<std::array<UIButton*, kButtonCount>, kLevelCount> mButtons{};
};
