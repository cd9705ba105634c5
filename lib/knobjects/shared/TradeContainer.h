#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class GameObjectProperties;

// The container of a trade between soldiers.
class TradeContainer : public GameObject {
public:
    static constexpr uint32_t kTypeId = 74;

    TradeContainer(GameObjectProperties* properties, uint16_t guid);
    ~TradeContainer() override;
    bool IsKindOf(uint32_t typeId) const override;
};
