#pragma once
#include "knclient/properties/ClientInventoryObjectProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/items/ApplicatorProperties.h"
#include "knobjects/shared/weapons/AmmunitionProperties.h"

// Item records that only join a client base with a shared record: a key
// goes to the shared part first (its result unused), then to the client
// base, whose result counts.

class ClientAmmunitionProperties : public ClientInventoryObjectProperties,
                                   public virtual AmmunitionProperties {
public:
    ClientAmmunitionProperties();
    ~ClientAmmunitionProperties() override;
    bool SetProperty(StringRef key, const char* text) override;
};

class ClientApplicatorProperties : public ClientWeaponProperties,
                                   public virtual ApplicatorProperties {
public:
    ClientApplicatorProperties();
    ~ClientApplicatorProperties() override;
    bool SetProperty(StringRef key, const char* text) override;
};
