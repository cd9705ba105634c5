#pragma once
#include "knclient/objects/weapons/ClientWeapon.h"

// A heavy weapon shows exactly what a client weapon shows; it has a class of
// its own so that the client classes follow the shared ones.
class ClientHeavyWeapon : public ClientWeapon {
public:
    using ClientWeapon::ClientWeapon;
};
