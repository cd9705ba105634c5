// The avatar family's client classes: the soldier (the client avatar and its bot).  Each class
// registers here, e.g.
//   registry.Register(kClientClassId, &ClientObjectRegistry::ConstructInPlace<ClientX>);
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"

void RegisterAvatarObjects(ClientObjectRegistry& registry) {
    (void)registry;
}
