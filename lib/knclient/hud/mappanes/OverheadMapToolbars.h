#pragma once
#include <cstdint>
#include <string>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"
#include "knclient/hud/mappanes/OverheadMapToolbarBattleplan.h"
#include "knclient/hud/mappanes/OverheadMapToolbarCommander.h"
#include "knclient/hud/mappanes/OverheadMapToolbarFlash.h"
#include "knclient/hud/mappanes/OverheadMapToolbarMain.h"
#include "knclient/hud/mappanes/OverheadMapToolbarToggle.h"

class OverheadMapUI;
class UIDataSource;
class UIListbox;

// A map tool window whose pages have nothing to bring up to date: it knows
// its map window and shows the page of the current view level.
class OverheadMapToolbarOf : public OverheadMapToolbar {
public:
    explicit OverheadMapToolbarOf(OverheadMapUI* map) : mMap(map) {}
    void Refresh() override {}
    OverheadMapUI* GetMap() const { return mMap; }

private:
    OverheadMapUI* mMap;
};

// The facilities that outfits have claimed, longest-held first, on every
// continent that is no cavern; a double click on a row centres the map on
// that facility.  Rebuilt each time the window is shown.
class OverheadMapToolbarClaimedFacilities final : public OverheadMapToolbarOf {
public:
    using OverheadMapToolbarOf::OverheadMapToolbarOf;
    ~OverheadMapToolbarClaimedFacilities() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    bool SetVisible(bool show) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void Rebuild();
    UIDataSource* GetRows() const { return mRows; }
    UIListbox* GetList() const { return mList; }
    // "%02d:%02d:%02d" of days, hours and minutes.
    static std::string FormatClaimDuration(uint32_t milliseconds);

private:
    UIListbox* mList = nullptr;
    UIDataSource* mRows = nullptr;
};

// The legend pages by view level, like a toolbar; a level without its own
// page shows the first.
class OverheadMapLegend final : public OverheadMapToolbarOf {
public:
    using OverheadMapToolbarOf::OverheadMapToolbarOf;
    void SetViewLevel(int32_t level) override;
};
