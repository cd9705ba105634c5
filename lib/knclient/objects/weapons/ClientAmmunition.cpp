#include "knclient/objects/weapons/ClientAmmunition.h"

ClientAmmunition::ClientAmmunition(GameObject* object, ClientGameObjectProperties* properties)
    : ClientInventoryObject(object, properties) {
    // Initialize starts the box with no mesh sequences.
    SetNoOwnMeshes();
}

ClientAmmunition::~ClientAmmunition() = default;

void ClientAmmunition::Render(const ClientRenderContext& context) {
    if ((mStateBits & kMeshesBuilt) == 0) {
        mStateBits |= kMeshesBuilt;
        // A mesh that cannot be made is logged by the base; the box lives on.
        (void)InitializeMeshSequence();
    }
    ClientInventoryObject::Render(context);
}
