/*
 * Turns an outfit benefit message into a HUD notice: the message key finds the outfit, and the
 * outfit's base gives the zone and building to name.
 */
#include "knclient/hud/social/HUDOutfitMessages.h"

#include <cstdint>
#include <string>

#include "knclient/hud/HUD.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knshare/social/Outfit.h"
#include "knshare/zones/ZoneTable.h"

void HUDOutfitMessages::HandleOutfitBenefit(const OutfitBenefitMessage& message) {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const auto outfitId = static_cast<int32_t>(message.GetKey());
    const Outfit* outfit = outfits != nullptr ? outfits->FindOutfit(outfitId) : nullptr;
    // Base zone 0 stands for no base, so there would be no place to name.
    if (outfit == nullptr || outfit->GetBaseZone() == 0) {
        return;
    }
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    if (hud == nullptr) {
        return;
    }
    const int32_t zone = outfit->GetBaseZone();
    const ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    // Without zone data the building name is empty, and the notice still goes out with the zone's
    // label key and the three values.
    const std::u16string building =
        zones != nullptr
            ? zones->GetBuildingName(static_cast<uint32_t>(zone), outfit->GetBaseBuilding())
            : std::u16string();
    hud->ShowOutfitBenefit(building, GetZoneLabelKey(zone), message.GetKey(), message.GetValue1(),
                           message.GetValue2(), message.GetValue3());
}
