/*
 * Adds class id 17 to what Terminal answers to; the record is used by pointer alone, so a forward
 * declaration suffices.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// The resource silo of a base.
class BuildingResourceSilo : public Terminal {
public:
    static constexpr uint32_t kTypeId = 17;

    BuildingResourceSilo(TerminalProperties* properties, uint16_t guid);
    ~BuildingResourceSilo() override;
    bool IsKindOf(uint32_t typeId) const override;
};
