#include "knobjects/shared/TradeContainer.h"

#include "knobjects/shared/GameObjectProperties.h"

TradeContainer::TradeContainer(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

TradeContainer::~TradeContainer() = default;

bool TradeContainer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
