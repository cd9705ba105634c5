#pragma once
#include "knclient/objects/items/ClientInventoryObject.h"

// The ammunition box: an inventory object whose meshes are built when it is
// first drawn, so boxes that are only ever carried never load them.
class ClientAmmunition : public ClientInventoryObject {
public:
    ClientAmmunition(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientAmmunition() override;

    void Render(const ClientRenderContext& context) override;
};
