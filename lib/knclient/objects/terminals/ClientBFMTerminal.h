#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knclient/objects/terminals/ClientTerminal.h"

// The battle-frame terminal: frames (page 0), pilot weapons (1) and gunner
// weapons (2) of the user's empire, with requirement locks from the
// building and, on the weapon pages, only what the frame's mounts take.
class ClientBFMTerminal : public ClientTerminal {
public:
    enum Page : int32_t { kChassis = 0, kPilotWeapons = 1, kGunnerWeapons = 2, kFavourites = 3 };

    using ClientTerminal::ClientTerminal;
    ~ClientBFMTerminal() override;

    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;
    void MarkBuildingRequirements(Avatar* user, Rows& rows) override;

    // Whether the terminal's frames offer the type to the local player.
    bool IsFrameAvailable(StringRef typeName) const;
    // The screens' name of it.
    bool OffersChassis(StringRef typeName) const { return IsFrameAvailable(typeName); }

    const Rows& GetChassisItems() const { return chassisItems; }
    void SetSelectedPage(int32_t selected) override { page = selected; }
    int32_t GetSelectedPage() const override { return page; }

    int32_t page = kChassis;

private:
    Rows* PageList();
    void AddForeignItems(Avatar* user, Rows& rows, StringRef orderType);
    // A weapon no mount of the user's frame takes loses bit 0; outside a
    // frame the list is emptied.
    void CheckMounts(Avatar* user, Rows& rows) const;

    Rows chassisItems;
    Rows pilotWeaponItems;
    Rows gunnerWeaponItems;
};
