#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A part of a generator structure (battery or computer).
class GeneratorSub : public GameObjectKind<MapObject, ObjectClassId::GeneratorSub> {
public:
    using GameObjectKind::GameObjectKind;
    // Events mean nothing to this part of the structure.
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
};
