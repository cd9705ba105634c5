#pragma once

// The notices of the squad-definition manager: a code with one 16-bit value
// (usually a squad definition id), or a code with a character id.  Neither
// has a subject.

#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

class SquadDefinitionMessage : public GameObjectMessage {
public:
    SquadDefinitionMessage(uint32_t code, uint16_t value)
        : GameObjectMessage(code, nullptr), mValue(value) {}
    uint16_t mValue;
};

class CharacterMessage : public GameObjectMessage {
public:
    CharacterMessage(uint32_t code, uint32_t characterId)
        : GameObjectMessage(code, nullptr), mCharacterId(characterId) {}
    uint32_t mCharacterId;
};
