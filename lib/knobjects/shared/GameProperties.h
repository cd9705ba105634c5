#pragma once
#include "knobjects/shared/Properties.h"

// The property record of the game-wide entry.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class GameProperties : public Properties {
public:
    GameProperties() = default;
    ~GameProperties() override = default;
};
