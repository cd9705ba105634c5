#pragma once
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

class UIText;

// The continent information beside the overhead map ("ContinentInfo"):
// the shown continent's name, each empire's share of its population (or of
// the whole world's in a global view), the player empire's incentives and
// the continent's status line.  Recomputed every frame while shown; the
// close button switches the map's option off.
class OverheadMapContinentInfo final : public OverheadMapSideWindow {
public:
    explicit OverheadMapContinentInfo(OverheadMapUI* map);
    ~OverheadMapContinentInfo() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Update(uint32_t now);

    // The shares of a population in whole percent: count x 100 / sum, a
    // sum of 0 counting as 1.
    static uint32_t Share(int32_t count, int32_t sum);

private:
    UIText* mTitle = nullptr;
    // AU, OL, ZU.
    UIText* mPopulation[3] = {nullptr, nullptr, nullptr};
    UIText* mLines[2] = {nullptr, nullptr};
};
