#pragma once

#include "knclient/game/links/SessionOutfits.h"

// The session's outfit messages with the one the HUD shows: an outfit
// benefit names the base building and zone of the outfit it concerns, and
// the HUD of the running UI module tells the player (HUD::ShowOutfitBenefit).
class HUDOutfitMessages final : public SessionOutfitMessages {
public:
    explicit HUDOutfitMessages(SessionFace& game) : SessionOutfitMessages(game) {}

    // Nothing for an outfit the manager does not hold or one without a base.
    void HandleOutfitBenefit(const OutfitBenefitMessage& message) override;
};
