// The special lights of night vision, the ball gun and teleportation: each
// replaces the engine's light setup and switches off the display layers
// that would wash it out, and gives both back when it ends.
#include <vector>
#include "core/FileLocal.h"

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/parts/KorvaneGameLights.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

// State word bits; night vision and the ball gun share the first.
constexpr uint32_t kNightVision = ClientSettings::kStateSpecialView;
constexpr uint32_t kTeleport = ClientSettings::kStateTeleportView;
constexpr uint32_t kBallGun = ClientSettings::kStateBallGunView;
constexpr uint32_t kAnyLight = kNightVision | kTeleport | kBallGun;
// Display word bits a special light turns off.
constexpr uint32_t kDisplayLit = ClientSettings::kDisplayDayCycleLight;
constexpr uint32_t kDisplaySkyBit = ClientSettings::kDisplaySky;
// The user option that lets special lights hide the sky as well.
constexpr uint32_t kOptionHideSky = 0x200;
// Client flags: a cloaked object marked hidden, and the player's ball-gun light.
constexpr uint32_t kClientFlagCloakHidden = 0x10;
constexpr uint32_t kClientFlagBallGun = 0x100;

bool StateHas(uint32_t bits) {
    return (ClientSettings::Get().stateFlags & bits) != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGameLights::SwitchToSpecialLight(const char* name, uint32_t stateBits) {
    ClientSettings& settings = ClientSettings::Get();
    if (mGame.GetWorldHost() != nullptr) {
        // Night vision may begin during the teleport light: the setup to go
        // back to is still the one before the first special light.
        if (!FILE_LOCAL::StateHas(FILE_LOCAL::kAnyLight)) {
            mSavedLight = mGame.GetWorldHost()->GetLightSetup();
        }
        mGame.GetWorldHost()->SetLightSetup(name);
    }
    uint32_t display = FILE_LOCAL::kDisplayLit;
    if (mGame.GetOptions() != nullptr &&
        (mGame.GetOptions()->GetFlags() & FILE_LOCAL::kOptionHideSky) != 0) {
        display |= FILE_LOCAL::kDisplaySkyBit;
    }
    settings.displayFlags &= ~display;
    settings.stateFlags |= stateBits;
}

void KorvaneGameLights::RestoreSavedLight() {
    ClientSettings& settings = ClientSettings::Get();
    settings.displayFlags |= FILE_LOCAL::kDisplayLit;
    if (mGame.GetOptions() != nullptr &&
        (mGame.GetOptions()->GetFlags() & FILE_LOCAL::kOptionHideSky) != 0) {
        settings.displayFlags |= FILE_LOCAL::kDisplaySkyBit;
    }
    if (mGame.GetWorldHost() != nullptr) {
        mGame.GetWorldHost()->SetLightSetup(
            FILE_LOCAL::StateHas(FILE_LOCAL::kTeleport) ? "teleportation" : mSavedLight);
    }
}

void KorvaneGameLights::BeginNightVision() {
    if (!FILE_LOCAL::StateHas(FILE_LOCAL::kNightVision)) {
        SwitchToSpecialLight("shadowsight_vision", FILE_LOCAL::kNightVision);
    }
}

void KorvaneGameLights::EndNightVision() {
    if (!FILE_LOCAL::StateHas(FILE_LOCAL::kNightVision)) {
        return;
    }
    ClientSettings::Get().stateFlags &= ~FILE_LOCAL::kNightVision;
    RestoreSavedLight();
    RehideCloakedObjects();
}

void KorvaneGameLights::RehideCloakedObjects() {
    if (mGame.GetPlayerObject() == nullptr || mGame.GetObjectManager() == nullptr ||
        mGame.GetClientObjects() == nullptr) {
        return;
    }
    // Night vision showed the cloaked objects near the player; those the
    // client had hidden go back into hiding.
    std::vector<GameObject*> near;
    mGame.FindObjectsInRadius(mGame.GetPlayerObject()->GetPosition(),
                              mGame.GetClientObjects()->Scene().GetNearRadius(), near);
    for (GameObject* object : near) {
        if (object->IsCloaked() && mGame.GetClientObjects()->ObjectOf(*object).TestClientFlags(
                                       FILE_LOCAL::kClientFlagCloakHidden)) {
            mGame.GetClientObjects()->SoldierKitOf(*object).SetCloakDisplay(true);
        }
    }
}

void KorvaneGameLights::BeginBallGunLight() {
    if (!FILE_LOCAL::StateHas(FILE_LOCAL::kNightVision | FILE_LOCAL::kBallGun)) {
        SwitchToSpecialLight("ballgun", FILE_LOCAL::kNightVision | FILE_LOCAL::kBallGun);
    }
}

void KorvaneGameLights::EndBallGunLight() {
    const uint32_t both = FILE_LOCAL::kNightVision | FILE_LOCAL::kBallGun;
    if ((ClientSettings::Get().stateFlags & both) != both) {
        return;
    }
    EndNightVision();
    ClientSettings::Get().stateFlags &= ~FILE_LOCAL::kBallGun;
    if (mGame.GetPlayerObject() != nullptr && mGame.GetClientObjects() != nullptr) {
        mGame.GetClientObjects()
            ->ObjectOf(*mGame.GetPlayerObject())
            .SetClientFlags(FILE_LOCAL::kClientFlagBallGun, false);
    }
}

void KorvaneGameLights::BeginTeleportLight() {
    if (!FILE_LOCAL::StateHas(FILE_LOCAL::kTeleport | FILE_LOCAL::kNightVision)) {
        SwitchToSpecialLight("teleportation", FILE_LOCAL::kTeleport);
    }
}

void KorvaneGameLights::EndTeleportLight() {
    if (!FILE_LOCAL::StateHas(FILE_LOCAL::kTeleport) ||
        FILE_LOCAL::StateHas(FILE_LOCAL::kNightVision)) {
        return;
    }
    ClientSettings::Get().stateFlags &= ~FILE_LOCAL::kTeleport;
    RestoreSavedLight();
}
