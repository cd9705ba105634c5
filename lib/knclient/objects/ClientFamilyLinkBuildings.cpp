// The session's seam as the client buildings answer it.  An object without
// a client building keeps the seam's default.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/buildings/ClientBuilding.h"

std::string ClientFamilyLink::GetBuildingLabel(GameObject& building, int32_t zone) {
    const auto* client = As<const ClientBuilding>(ClientOf(building));
    if (client == nullptr || zone < 0) {
        return ClientObjectLink::GetBuildingLabel(building, zone);
    }
    return client->GetLabel(static_cast<uint32_t>(zone));
}
