// The soldier's controls as the session hands them on: the keys of the
// active key maps, the mouse under mouse look and a controller's axes,
// each reaching the shot he guides, the vehicle he drives or his own look.
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

bool AvatarArms::SteerGuidedShot(float yaw, float pitch) {
    GameObject* guided = mSoldier.mGameObject->GetGuidedObject();
    auto* shot = As<ClientProjectile>(mSoldier.Of(guided));
    const Projectile* projectile = shot != nullptr ? shot->GetProjectile() : nullptr;
    if (projectile == nullptr) {
        return false;
    }
    // A unit of steering held for a second turns the shot at its type's
    // full rate; more is held to that rate.
    const ProjectileProperties* record = projectile->GetProjectileProperties();
    shot->SetSteeringRates(record->playerGuidedTurnRateYaw, record->playerGuidedTurnRatePitch);
    shot->AddSteering(yaw, pitch);
    return true;
}

bool ClientAvatar::ProcessKeyMap(KeyMapManager& keys) {
    // His pass ends early in a seat; the vehicle reads the keys of its
    // driver.
    const bool changed = mControls.HandleKeyInput(keys);
    if (auto* vehicle = As<ClientVehicle>(GetContainerObject())) {
        vehicle->UpdateSeatWeaponFire(KeyMapDriveKeys(keys), *this);
    }
    return changed;
}

bool ClientAvatar::SteerSeatByMouse(int32_t dx, int32_t dy) {
    // Steering a guided shot turns the shot and nothing else: sideways
    // movement is its yaw (leftwards positive), forwards its pitch.
    if (mArms.SteerGuidedShot(static_cast<float>(-dx), static_cast<float>(dy))) {
        return true;
    }
    auto* client = As<ClientVehicle>(GetContainerObject());
    auto* aircraft = As<ClientFlightVehicle>(client);
    auto* hover = As<ClientHoverVehicle>(client);
    const Vehicle* vehicle = client != nullptr ? client->GetVehicle() : nullptr;
    if ((aircraft == nullptr && hover == nullptr) || vehicle == nullptr ||
        !vehicle->IsChildInDriverSeat(mGameObject)) {
        // He looks with it on foot and in every seat that steers nothing by
        // it (a gunner aims his seat's gun with his view).  The session's
        // sideways movement counts leftwards; his look takes the device's
        // own, rightwards.  The driver of a wheeled vehicle may steer it by
        // the mouse as well (his option).
        if (client != nullptr && aircraft == nullptr && hover == nullptr) {
            (void)client->HandleAxisInputFromOccupant(static_cast<float>(dx), *this);
        }
        mControls.HandleAxisInput(-dx, static_cast<float>(dy));
        return true;
    }
    ClientFlightVehicle::MouseSettings mouse;
    const SessionFace* game = Session();
    if (const Settings* options = game != nullptr ? game->GetOptions() : nullptr) {
        mouse.sensitivity = options->GetCurrent().mouseSensitivity;
        mouse.steeringSensitivity = options->GetCurrent().steeringSensitivity;
    }
    if (hover != nullptr) {
        // The hover vehicle turns by the mouse's sideways movement alone.
        hover->HandleMouseSteer(
            static_cast<float>(dx),
            mouse.sensitivity != 0.0f ? mouse.steeringSensitivity / mouse.sensitivity : 0.0f);
    } else {
        aircraft->HandleAxisInput(dx, dy, mouse);
    }
    // The vehicle had the movement first; the pilot's own view takes it as
    // well, inside his seat's look limits.
    mControls.HandleAxisInput(-dx, static_cast<float>(dy));
    return true;
}

bool ClientAvatar::SteerSeatByJoystick(const JoystickReading& reading) {
    // A guided shot takes the guided-missile axes and nothing else moves.
    if (mGameObject->GetGuidedObject() != nullptr) {
        float yaw = 0.0f, pitch = 0.0f;
        (void)reading.GetFunctionValue(JoystickReading::kModeGuidedMissile,
                                       JoystickReading::kFunctionYaw, yaw);
        (void)reading.GetFunctionValue(JoystickReading::kModeGuidedMissile,
                                       JoystickReading::kFunctionPitch, pitch);
        return mArms.SteerGuidedShot(-yaw, pitch);
    }
    auto* vehicle = As<ClientVehicle>(GetContainerObject());
    return vehicle != nullptr && vehicle->HandleJoystickInputFromOccupant(reading, *this);
}
