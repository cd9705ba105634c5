/*
 * Declares a terminal with type id 66 whose constructor insists on a ShieldGeneratorProperties
 * record; a plain TerminalProperties pointer does not compile.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class ShieldGeneratorProperties;

// The shield generator of a base.
class ShieldGenerator : public Terminal {
public:
    static constexpr uint32_t kTypeId = 66;

    ShieldGenerator(ShieldGeneratorProperties* properties, uint16_t guid);
    ~ShieldGenerator() override;
    bool IsKindOf(uint32_t typeId) const override;
};
