#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal where certifications are learnt.
class CertificationTerminal
    : public GameObjectKind<Terminal, ObjectClassId::CertificationTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    // Within the use radius the base answer, where 0 becomes the info prompt.
    uint32_t GetUseAction(GameObject* user) const override;
};
