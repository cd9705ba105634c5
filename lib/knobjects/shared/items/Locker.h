#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A storage locker: its owner's empire opens it, an enemy hacks it.
class Locker : public GameObjectKind<Terminal, ObjectClassId::Locker> {
public:
    using GameObjectKind::GameObjectKind;
    // Within the use radius: the locker prompt when hacked or of the user's
    // empire; nothing for a soldier holding a plain hacking kit; else the
    // not-captured prompt.  The base answer is not asked.
    uint32_t GetUseAction(GameObject* user) const override;
    bool IsDamageableSelf() const override { return false; }
};
