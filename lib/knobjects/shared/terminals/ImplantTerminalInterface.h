#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal where implants are fitted.
class ImplantTerminalInterface
    : public GameObjectKind<Terminal, ObjectClassId::ImplantTerminalInterface> {
public:
    using GameObjectKind::GameObjectKind;
};
