// The session's terminal rows, answered by the terminal client objects.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knobjects/shared/registry/GameObject.h"

float ClientFamilyLink::GetHackSeconds(GameObject& terminal) {
    auto* capture = dynamic_cast<ClientCaptureTerminal*>(ClientOf(terminal));
    return capture != nullptr ? capture->GetHackSeconds() : 0.0f;
}

bool ClientFamilyLink::SetMeshState(GameObject& terminal, int32_t state) {
    auto* client = dynamic_cast<ClientTerminal*>(ClientOf(terminal));
    return client != nullptr && client->SetMeshState(state);
}

void ClientFamilyLink::SetProximityUse(GameObject& terminal, uint8_t state) {
    if (auto* client = dynamic_cast<ClientTerminal*>(ClientOf(terminal))) {
        client->SetInUse(state != 0);
    }
}
