// The session's terminal rows, answered by the terminal client objects.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/Terminal.h"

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

int32_t ClientFamilyLink::TestProximityTerminal(GameObject& terminal, GameObject& object) {
    // The terminal's own refusal test: 0 when it serves the object now.
    const auto* shared = dynamic_cast<const Terminal*>(&terminal);
    return shared != nullptr ? static_cast<int32_t>(shared->CheckUser(&object)) : -1;
}
