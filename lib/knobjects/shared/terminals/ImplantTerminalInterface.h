#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal where implants are fitted.
class ImplantTerminalInterface : public Terminal {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::ImplantTerminalInterface;

    ImplantTerminalInterface(TerminalProperties* properties, uint16_t guid);
    ~ImplantTerminalInterface() override;
    bool IsKindOf(uint32_t typeId) const override;
};
