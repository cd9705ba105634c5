#pragma once
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

class UIDataSource;
class UIListbox;

// The continents by population beside the overhead map ("PopulationList"):
// every active continent whose population the player's side can see, with
// its share of the world's players, most populated first.  Rebuilt at most
// every 2 s; the close button switches the map's option off.
class OverheadMapPopulationList final : public OverheadMapSideWindow {
public:
    static constexpr uint32_t kRebuildMilliseconds = 2000;

    explicit OverheadMapPopulationList(OverheadMapUI* map);
    ~OverheadMapPopulationList() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Update(uint32_t now);
    UIDataSource* GetRows() const { return mRows; }

private:
    UIListbox* mList = nullptr;
    UIDataSource* mRows = nullptr;
    uint32_t mLastRebuild = 0;
};
