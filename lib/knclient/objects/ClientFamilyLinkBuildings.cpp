// The session's seam as the client buildings answer it.  An object without
// a client building keeps the seam's default.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/buildings/ClientBuilding.h"

void ClientFamilyLink::SetDeployedCounts(GameObject& building,
                                         const std::map<uint32_t, uint32_t>& counts) {
    if (auto* client = dynamic_cast<ClientBuilding*>(ClientOf(building))) {
        client->SetDeployedCounts(counts);
    }
}
