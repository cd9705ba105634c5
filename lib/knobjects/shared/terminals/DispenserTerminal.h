#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal that hands out one item.
class DispenserTerminal : public GameObjectKind<Terminal, ObjectClassId::DispenserTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    // 0 for a mounted user or one out of reach; the base answer when it
    // refuses, else 26.
    uint32_t GetUseAction(GameObject* user) const override;
    // The first item of the record's sale list in name order; empty when the
    // list is empty.
    StringRef GetItemName() const;
};
