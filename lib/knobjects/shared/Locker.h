/*
 * Puts type id 44 on top of Terminal; a forward declaration is enough for the properties pointer
 * it passes.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A storage locker.
class Locker : public Terminal {
public:
    static constexpr uint32_t kTypeId = 44;

    Locker(TerminalProperties* properties, uint16_t guid);
    ~Locker() override;
    bool IsKindOf(uint32_t typeId) const override;
};
