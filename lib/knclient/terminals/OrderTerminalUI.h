#pragma once
#include <string>

#include "knclient/terminals/TerminalListScreen.h"

// The equipment terminal's screen: weapons, armour, equipment and vehicle
// ammunition over one item grid, and ten inventory favourites.  The
// armour tab buys by the row's purchase number; the client refuses a
// purchase only for missing certifications, awards or command rank.
class OrderTerminalUI : public TerminalListScreen {
public:
    enum Tab : int32_t {
        kWeapons = 0,
        kArmor = 1,
        kEquipment = 2,
        kVehicleAmmo = 3,
        kFavorites = 4
    };
    // Terminal error codes of the purchase check.
    static constexpr int32_t kErrorCertification = 6;
    static constexpr int32_t kErrorItemNotAvailable = 13;
    static constexpr int32_t kErrorCommandExperience = 47;
    static constexpr int32_t kErrorAwardRequired = 52;
    static constexpr int32_t kHeavyExosuit = 2;

    OrderTerminalUI(const ClientContext& context, GameObject* terminal);
    static ListScreenLayout Layout();

    int32_t CheckPurchase() override;

protected:
    int32_t ChooseTab() override;
    uint32_t PurchaseValue() const override;
    bool IsEntryAvailable(const TerminalItem& entry, UIData& row) override;
    void UpdateBuyButton() override;
    void BuyOffline() override;
    bool IsFavoriteLoadable(UIData& row) const override;
    void OnSecond() override;
    // A filled favourite is available in the armour the avatar wears, or
    // in one the terminal sells it that is under no purchase delay.
    void RefreshFavorites() override;
    // The delays of the favourites' armour; true when one ran out.
    bool RefreshFavoriteTimers() override;

private:
    // The armour row names the suit the avatar wears.
    bool IsWornArmor(const UIData& row) const;
    void RefreshPurchaseTimers();
    // The model name of the suit the avatar wears; empty when it has none.
    std::string WornModelName() const;
};
