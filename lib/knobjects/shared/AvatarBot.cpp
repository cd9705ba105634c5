/*
 * Builds bots on Avatar, so a type test for a plain avatar also accepts a bot.
 */
#include "knobjects/shared/AvatarBot.h"

#include "knobjects/shared/AvatarProperties.h"

AvatarBot::AvatarBot(AvatarProperties* properties, uint16_t guid) : Avatar(properties, guid) {}

AvatarBot::~AvatarBot() = default;

bool AvatarBot::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Avatar::IsKindOf(typeId);
}
