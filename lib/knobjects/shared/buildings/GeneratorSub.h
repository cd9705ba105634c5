#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A part of a generator structure (battery or computer).
class GeneratorSub : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::GeneratorSub;

    GeneratorSub(GameObjectProperties* properties, uint16_t guid);
    ~GeneratorSub() override;
    bool IsKindOf(uint32_t typeId) const override;
    // Events mean nothing to this part of the structure.
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
};
