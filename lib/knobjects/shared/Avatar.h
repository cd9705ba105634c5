#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class AvatarProperties;

// A soldier of the world, the player's own or another's.
class Avatar : public GameObject {
public:
    static constexpr uint32_t kTypeId = 7;

    Avatar(AvatarProperties* properties, uint16_t guid);
    ~Avatar() override;
    bool IsKindOf(uint32_t typeId) const override;
};
