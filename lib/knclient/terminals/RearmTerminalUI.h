#pragma once
#include "knclient/terminals/TerminalListScreen.h"

// The rearm terminal's screen: vehicle ammunition and five vehicle
// favourites.  Its rows carry no delays; its icons scale to 25 high.
class RearmTerminalUI : public TerminalListScreen {
public:
    enum Tab : int32_t { kVehicleAmmo = 3, kFavorites = 4 };
    static constexpr int32_t kErrorCommandExperience = 47;

    RearmTerminalUI(const ClientContext& context, GameObject* terminal);
    static ListScreenLayout Layout();

    int32_t CheckPurchase() override;

protected:
    int32_t ChooseTab() override;
    void BuyOffline() override;
};
