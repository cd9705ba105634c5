#pragma once
#include "knclient/objects/terminals/ClientTerminal.h"

// The vehicle terminal: its rows are the user's empire list (and the exempt
// items of other empires), locked where the building lacks the tech plant or
// the zure module a vehicle needs.
class ClientVehiclePurchaseTerminal : public ClientTerminal {
public:
    using ClientTerminal::ClientTerminal;
    ~ClientVehiclePurchaseTerminal() override;

    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;
    void MarkBuildingRequirements(Avatar* user, Rows& rows) override;

protected:
    Rows ownItems;
};

// The rearm terminal of vehicles: every purchasable row of the user's empire
// list, available and sorted by name, on its items page (3); its favourites
// page leaves the rows alone.  Ray traces pass through it.
class ClientRearmTerminal : public ClientTerminal {
public:
    static constexpr int32_t kItemsPage = 3;

    using ClientTerminal::ClientTerminal;
    ~ClientRearmTerminal() override;

    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;
    void SetSpherePack(E3DHandle pack) override;
    void SetSelectedPage(int32_t selected) override { page = selected; }
    int32_t GetSelectedPage() const override { return page; }

    int32_t page = kItemsPage;

protected:
    Rows ownItems;
};

// Sphere packs of terminals that stand inside other terminals or vehicles'
// paths leave the ray traces (the rearm, repair and recharge terminals).
void ExcludeFromRayTraces(engine3d::Engine3d* engine, engine3d::E3DHandle pack);
