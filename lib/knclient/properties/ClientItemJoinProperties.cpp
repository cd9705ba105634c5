/*
 * Feeds a key to both parents in turn through qualified calls, which keep either call from coming
 * back into the override; as the shared part's result is dropped, the value returned speaks for
 * the client base alone.
 */
#include "knclient/properties/ClientItemJoinProperties.h"

ClientAmmunitionProperties::ClientAmmunitionProperties() = default;
ClientAmmunitionProperties::~ClientAmmunitionProperties() = default;

bool ClientAmmunitionProperties::SetProperty(StringRef key, const char* text) {
    (void)AmmunitionProperties::SetProperty(key, text);
    return ClientInventoryObjectProperties::SetProperty(key, text);
}

ClientApplicatorProperties::ClientApplicatorProperties() = default;
ClientApplicatorProperties::~ClientApplicatorProperties() = default;

bool ClientApplicatorProperties::SetProperty(StringRef key, const char* text) {
    (void)ApplicatorProperties::SetProperty(key, text);
    return ClientWeaponProperties::SetProperty(key, text);
}
