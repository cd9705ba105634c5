#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The effect object of an electromagnetic blast.
class EMPBlast : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::EMPBlast;

    EMPBlast(GameObjectProperties* properties, uint16_t guid);
    ~EMPBlast() override;
    bool IsKindOf(uint32_t typeId) const override;
};
