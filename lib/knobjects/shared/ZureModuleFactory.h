/*
 * Declares the Terminal kind with type id 78; its constructor takes the general TerminalProperties
 * record and a guid.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// The terminal that makes zure modules.
class ZureModuleFactory : public Terminal {
public:
    static constexpr uint32_t kTypeId = 78;

    ZureModuleFactory(TerminalProperties* properties, uint16_t guid);
    ~ZureModuleFactory() override;
    bool IsKindOf(uint32_t typeId) const override;
};
