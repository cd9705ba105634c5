#pragma once
#include "knclient/hud/windows/HUDEscapeLinks.h"

// The escape menu's view of the running training mission: whether it has
// blocked recall.
class EscapeMissionLink final : public EscapeMissionLookup {
public:
    bool IsRecallBlocked() const override;
};
