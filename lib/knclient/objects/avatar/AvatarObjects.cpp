// The avatar family's client classes: the soldier (the client avatar and,
// until it has its own class, the bot).
#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/avatar/ClientAvatar.h"

void RegisterAvatarObjects(ClientObjectRegistry& registry) {
    for (ClientClassId id : {ClientClassId::Avatar, ClientClassId::AvatarBot}) {
        registry.Register(static_cast<int32_t>(id),
                          &ClientObjectRegistry::ConstructInPlace<ClientAvatar>);
    }
}
