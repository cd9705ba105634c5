/*
 * Declares the Terminal kind with type id 83; its constructor takes a TerminalProperties record,
 * not one of its own.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal where vehicles are bought.
class VehiclePurchaseTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 83;

    VehiclePurchaseTerminal(TerminalProperties* properties, uint16_t guid);
    ~VehiclePurchaseTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
