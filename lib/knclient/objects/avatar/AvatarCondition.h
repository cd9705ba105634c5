#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/avatar/PendingVehicleWatch.h"
#include "knclient/objects/weapons/EffectHolder.h"

class Avatar;
class Vehicle;
class VehicleEquipmentMountZone;
class VehicleMountZone;
class ClientVehicle;
class ClientArmorProperties;
class ClientAvatarProperties;
class ClientInventoryObject;
class ClientWeapon;
class CloakHandler;
class CRandom;
class SoundSystem;
class Projectile;
class Weapon;
class JoystickReading;
class KeyMapManager;
class KorvaneComm;
struct SoundEntry;
struct StaticModelRecord;

class ClientAvatar;

// The soldier's condition: his implants and the vision through them, module
// charging and imprinting, the shared soldier's notices (health, hacking,
// jets, grenades, anchoring, rank), his air under water, the death's colour
// fade and the first-time help he is shown.
class AvatarCondition {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarCondition(ClientAvatar& soldier);
    ~AvatarCondition();
    AvatarCondition(const AvatarCondition&) = delete;
    AvatarCondition& operator=(const AvatarCondition&) = delete;

    struct ExperienceEventRecord {
        StringRef message = StringRef::NullName();
        StringRef sound = StringRef::NullName();
        StringRef description = StringRef::NullName();
        StringRef checklistDescription = StringRef::NullName();
        int32_t repeat = 0;
        int32_t decay = 60;
        bool active = false;
    };
    // The death's colour fade: {red, green, blue, start ms, last ms}.
    struct DeathFade {
        float red = 0.02f;
        float green = 0.72f;
        float blue = 0.1f;
        uint32_t start = 0;
        uint32_t last = 0;
    };
    // The worn armour's client record; null without one.
    const ClientArmorProperties* GetArmorRecord() const;
    Vector3d GetNameFloatPosition() const;
    [[nodiscard]] bool IsBusy() const;
    void SetBusyUntil(uint32_t ms);
    static int32_t GetBattleRankBand(uint32_t battleRank);
    bool IsCloakedOrHidden() const;
    CloakHandler* GetCloakHandler() const;
    // The server's report: the reserve becomes the worn armour's full breath
    // times the fraction, draining or refilling, and the window follows.
    void StartOxygenMeter(float fraction, bool draining);
    // One step of the reserve (see OxygenMeter); `show` false hides the window.
    void UpdateOxygen(float step, float lifespan, float recovery, bool show);
    // The frame's step for the local player on foot.
    void UpdateOxygenFrame(float dt);
    float GetOxygen() const;
    void ReadExperienceEvent(StringRef name, ExperienceEventRecord& record) const;
    void RaiseObjectExperienceEvent(GameObject& object, bool flag);
    [[nodiscard]] bool IsNewExperienceEvent(StringRef name) const;
    [[nodiscard]] bool HasShownExperienceEvent(StringRef name) const {
        return mShownExperienceEvents.count(name) != 0;
    }
    void MarkExperienceEventShown(StringRef name);
    // Module charging (attribute 73): the glide onto a factory within 15,
    // the progress bar and the charge animations.
    void SetModuleCharging(bool on);
    // Imprinting (actions 7 and 8): as charging, with its own flag and label.
    void SetImprinting(bool on);
    // The glide's end and length; false without one.
    bool GetWarp(Vector3d& end, uint32_t& durationMs) const;
    // The time stamp of attribute 114 (game-clock ms).
    uint32_t GetAttributeTimeStamp() const;
    bool IsImplantActive(int32_t type) const;
    void SetImplantActive(int32_t type, bool on);
    void OnImplantActivated(int32_t type);
    // The zoom implant's end returns the zoom to 1.0 and asks again.
    void OnImplantDeactivated(int32_t type);
    void OnImplantEnabled(int32_t type);
    // The player's view through the shadowsight implant: the session's
    // vision light ("ballgun" in a ball-gun seat) and the object's vision
    // flag, by which cloaked soldiers show.  Only the player's own soldier
    // looks through it.
    void EnterImplantVision();
    void LeaveImplantVision();
    bool IsInImplantVision() const;
    // How far the vision reaches: the implant's range past the fog's end,
    // set on entering it while the fog has a distance; 0 before.
    float GetVisionDistance() const { return mVisionDistance; }
    // The camera switched between first and third person (code 2): the
    // vision holds only through his own eyes, and a rider's own line effect
    // shows only from outside.
    void OnCameraModeChanged();
    // The surge implant warns the player while the game's surge event runs.
    void OnSurgeEvent(int32_t type);
    // The localized-name key an implant type's chat lines take as argument.
    static std::string ImplantNameKey(int32_t type);
    // The shared soldier's grenade state: a cooked grenade raises the arms;
    // the player's own states 1 and 2 go to the server.
    void OnGrenadeStateChanged(int32_t state);
    // The heavy suit's anchor flag changed: the body's physics is made
    // afresh, and none while he stands in a friendly spawn tube.
    void OnAnchoredChanged();
    // No settling after a charge runs (the state timed event 19 ends).
    bool IsChargeSettled() const;
    // A Black Ops soldier in a suit the Black Ops may wear.
    bool IsPrivilegedArmorFlagged() const;
    // A key's raw text in the soldier type's client record; false when the
    // record has no such key.
    bool FindPropertiesEntry(StringRef name, std::string& value) const;
    // The first-person effect of the carried ball or module; the null name
    // when nothing is carried.
    StringRef GetCarriedItemFirstPersonName() const;
    const DeathFade* GetDeathFade() const;
    void StartDeathFade();
    // The death fade's step (every frame of the player's behaviour): each
    // colour moves over 6 s toward its end (red and green -0.2, blue 0.615).
    void UpdateDeathFade();
    // The game session's respawn: the fade ends and the colours are neutral.
    void ResetDeathFade();
    void ResetColorGrading();
    // The screen's colour is the player's: his avatar's fade writes it.
    bool OwnsScreenColour() const;
    const std::array<float, 3>& GetColorGrading() const;
    void OnHealthChanged(float previous);
    void OnHackingStateChanged(bool on);
    void OnJetsChanged(bool on);
    void OnImplantStateMessage(int32_t type, int32_t state);
    void OnImplantEnabledMessage(int32_t slot, bool enabled);
    void OnMaxImplantsMessage(uint32_t maximum);
    // A risen rank of the player: music cue 3 and the rank's help.
    void OnRankRose(const char* prefix, uint32_t rank);
    // Charging steps (ClientAvatarAttributes.cpp).
    void ShowChargeProgress(bool on, const char* label);
    void BeginChargePresentation(const char* label);
    void FinishChargePresentation();
    void EndChargePresentation();
    // The timed events 8 to 19 that end a state; false for other types.
    bool OnStateTimedEvent(int32_t type);
    void ShowHelp(const ExperienceEventRecord& record, GameObject& object, bool flag);
    bool MayShowHelp() const;

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    float mVisionDistance = 0.0f;
    std::set<StringRef> mShownExperienceEvents;
};
