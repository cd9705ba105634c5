#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The base of a generator structure.
class GeneratorBase : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::GeneratorBase;

    GeneratorBase(GameObjectProperties* properties, uint16_t guid);
    ~GeneratorBase() override;
    bool IsKindOf(uint32_t typeId) const override;
    // Events mean nothing to this part of the structure.
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
};
