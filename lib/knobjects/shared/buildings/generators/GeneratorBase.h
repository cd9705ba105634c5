#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The base of a generator structure.
class GeneratorBase : public GameObjectKind<MapObject, ObjectClassId::GeneratorBase> {
public:
    using GameObjectKind::GameObjectKind;
    // Events mean nothing to this part of the structure.
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
};
