// Warp requests: the warpgate the player stands at and the requests for a
// destination that go upstream.
#include "knclient/game/parts/KorvaneGameWarp.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// The caller names the gate, so the nearby one plays no part here; destination and value both go
// out as 0.
bool KorvaneGameWarp::RequestWarp(GameObject* warpgate) {
    if (warpgate == nullptr) {
        return false;
    }
    SendWarpgateRequest(warpgate->GetGuid(), 0, 0);
    return true;
}

void KorvaneGameWarp::SetNearbyWarpgate(GameObject* warpgate) {
    // Guid 0 is stored when there is no gate, but the flag, not the guid, tells whether one is
    // set.
    mHasNearbyWarpgate = warpgate != nullptr;
    mNearbyWarpgateGuid = warpgate != nullptr ? warpgate->GetGuid() : 0;
}

GameObject* KorvaneGameWarp::GetNearbyWarpgate() const {
    // The guid is looked up afresh on each call, so no pointer to a deleted gate is kept;
    // RequestWarpTo turns a null result into false.
    return mHasNearbyWarpgate ? mGame.FindObjectByGuid(mNearbyWarpgateGuid) : nullptr;
}

bool KorvaneGameWarp::RequestWarpTo(uint16_t destination, uint32_t value) {
    GameObject* warpgate = GetNearbyWarpgate();
    if (warpgate == nullptr) {
        return false;
    }
    SendWarpgateRequest(warpgate->GetGuid(), destination, value);
    return true;
}

void KorvaneGameWarp::SendWarpgateRequest(uint16_t warpgate, uint16_t destination, uint32_t value) {
    // The use message goes out before the request and only when the player object is an avatar;
    // the request is built either way.
    if (IsOfClass(mGame.GetPlayerObject(), ObjectClassId::Avatar)) {
        mGame.GetPlayerObject()->SendMessage(Avatar_UsedObject);
    }
    WarpgateRequest request(static_cast<uint16_t>(mGame.GetZone()), warpgate, destination, value);
    if (mGame.GetGameHost() != nullptr) {
        mGame.GetGameHost()->SendUpstream(request);
    }
}
