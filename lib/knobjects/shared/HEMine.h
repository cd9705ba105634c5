/*
 * Declares a GameObject subclass with class id 39 that is constructed from a mine record and a
 * 16-bit guid.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class HEMineProperties;

// A placed explosive mine.
class HEMine : public GameObject {
public:
    static constexpr uint32_t kTypeId = 39;

    HEMine(HEMineProperties* properties, uint16_t guid);
    ~HEMine() override;
    bool IsKindOf(uint32_t typeId) const override;
};
