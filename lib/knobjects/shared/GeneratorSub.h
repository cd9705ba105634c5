#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A part of a generator structure (battery or computer).
class GeneratorSub : public MapObject {
public:
    static constexpr uint32_t kTypeId = 34;

    GeneratorSub(GameObjectProperties* properties, uint16_t guid);
    ~GeneratorSub() override;
    bool IsKindOf(uint32_t typeId) const override;
};
