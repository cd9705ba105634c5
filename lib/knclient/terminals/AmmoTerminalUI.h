#pragma once
#include "knclient/terminals/TerminalListScreen.h"

// The shield generator's screen: one list of what the generator offers,
// bought and sold under list index 2, with no favourites.  It closes when
// the player walks out of the generator's use radius.
class AmmoTerminalUI : public TerminalListScreen {
public:
    static constexpr uint32_t kListIndex = 2;

    AmmoTerminalUI(const ClientContext& context, GameObject* terminal);
    static ListScreenLayout Layout();

    void FillItemGrid() override;

protected:
    uint32_t TransactionListIndex() const override { return kListIndex; }
    void BuyOffline() override;
};

// Both screens' local purchase: the item made with a full stack and put
// where the avatar's inventory grid has room, else destroyed again.
void BuyIntoInventory(const std::string& itemName);
