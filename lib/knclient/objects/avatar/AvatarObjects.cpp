// The avatar family's client classes: the soldier and the bot.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/ClientAvatarBot.h"

// Tells the registry how to construct the soldier and the bot, pairing each class id with the
// ConstructInPlace instance of its client class; the id and the type in a pair must match.
void RegisterAvatarObjects(ClientObjectRegistry& registry) {
    registry.Register(static_cast<int32_t>(ClientClassId::Avatar),
                      &ClientObjectRegistry::ConstructInPlace<ClientAvatar>);
    registry.Register(static_cast<int32_t>(ClientClassId::AvatarBot),
                      &ClientObjectRegistry::ConstructInPlace<ClientAvatarBot>);
}
