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

// The soldier's look: his head and the pieces hung on his body (award
// ribbons, rank armour, hat, shades, earpiece), his outfit decal, the model
// rebuilt when the suit changes, the heavy suit's shield and capacitor
// effect, and the effects addressed by a small key (the ball's, the surge's).
class AvatarLooks {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarLooks(ClientAvatar& soldier);
    ~AvatarLooks();
    AvatarLooks(const AvatarLooks&) = delete;
    AvatarLooks& operator=(const AvatarLooks&) = delete;

    // Effects addressed by a small key: 0 the carried ball's, 1 and 2 the
    // surge's.  A start replaces the key's running effect; the null name
    // starts nothing.  Hide and show answer false for a key without entry.
    struct KeyedEffect {
        explicit KeyedEffect(engine3d::Engine3d* engine) : effect(engine) {}
        EffectHolder effect;
        StringRef name = StringRef::NullName();
        bool hidden = false;
    };
    // Appearance (ClientAvatarAppearance.cpp).
    struct AttachedMesh {
        int32_t kind = 0;
        E3DHandle sequence;
    };
    // The OL heavy suit's shield: its mesh, the alpha last set, the time
    // since a hit flashed it, and the event that ends its fade-out.
    struct ShieldMesh {
        E3DHandle sequence;
        int32_t alpha = 0;
        float timer = 0.0f;
        TimedEvent* event = nullptr;
    };
    // The interned head model name (empire 0 AU, 1 OL, 2 ZU; exosuit 0 lite,
    // 1 medium, 2 heavy, 3 stealth, 4 standard issue; sex 1 male, 2 female).
    static StringRef AvatarHeadModelName(int32_t empire, int32_t exosuit, int32_t sex, int32_t head,
                                         bool standard, bool hat);
    // After the body mesh is (re)built: the foot bones, the head and every
    // attached piece, then the body animation.
    void ResolveBones();
    // Subscribes once to the server's setting changes (code 11).
    void ObserveServerSettings();
    // The piece of a kind, made once (reused while present) and hung from the
    // body's bone by its own; null without a body or when the model is missing.
    E3DHandle AttachMesh(int32_t kind, StringRef name, StringRef bodyBone, StringRef pieceBone);
    void RemoveAttachment(int32_t kind);
    E3DHandle GetAttachment(int32_t kind) const;
    E3DHandle GetHeadMesh() const;
    // The head model map's key: head number (0..7), 8 for a male, the
    // exosuit key times 16, the empire times 128.
    static int32_t HeadModelKey(int32_t head, int32_t sex, int32_t exosuitKey, int32_t empire);
    // The head model of a key; the null name where the map has none (head
    // numbers 5 to 7 among them).
    static StringRef HeadModelName(int32_t key);
    void InitializeHeadMeshSequence();
    void RefreshHeadMaterials();
    // The head's swap packages for a battle rank, the rank's own first and
    // then each lower one down to "swap00": the first the head has is used.
    static std::vector<std::string> RankSwapPackages(uint32_t battleRank);
    // A ribbon colour's material "award_clr_<1023 - value>" and its cell
    // (column, row) in the awards texture; false for a hidden ribbon (a
    // value outside 0..1023).
    static bool RibbonCell(int32_t value, std::string& material, int32_t& column, int32_t& row);
    void RefreshCommandRankArmor();
    void RefreshAwardMesh();
    void RefreshHat();
    void RefreshHatLogo();
    void RefreshHeadGear();
    void RefreshOutfitDecal();
    StringRef GetDecalMaterial() const;
    void SetDecalMaterial(StringRef material);
    // The shared avatar is a coffin (its corpse was released).
    bool IsCoffin() const;
    // Standard issue, or a bare head outside the heavy and stealth suits.
    bool WearsHeadGear() const;
    // The front-end's character view shows the avatar opaque; the opacity
    // hold keeps whatever alpha it has.
    bool IsCharacterView() const { return mCharacterView; }
    void SetCharacterView(bool on) { mCharacterView = on; }
    bool IsOpacityHeld() const { return mOpacityHeld; }
    void SetOpacityHeld(bool on) { mOpacityHeld = on; }
    // The implant became ready again.
    void OnImplantEvent(int32_t type);
    void RemoveKeyedEffect(int32_t key);
    const KeyedEffect* GetKeyedEffect(int32_t key) const;
    // Whether the body is drawn in detail, so that small things about it
    // (shots, flinches, footprints, wakes) are worth showing.  The engine
    // answers the level of detail in percent of full detail (100): a body
    // drawn above 1 percent counts, as for every other object.  Without a
    // body or an engine the soldier counts as detailed.
    bool IsBodyDetailed() const;
    // The effect of the carried ball or module; the null name when none is
    // carried.
    StringRef GetCarrierEffectName() const;
    // The ball carried changed: its effect starts while a ball that is no
    // module is carried, else it goes.
    void UpdateBallCarrierEffect();
    // A coffin's package shows "idle"; otherwise the worn armour's effect
    // keys, the carried module, the burn keys and the helmet's keys.
    void RefreshArmorEffects();
    // The suit changed (its notice): head, body, pieces and effect packages
    // anew, the armour's loops and effects, cloak, breath, collision shape
    // and key maps.
    void OnModelChanged();
    // The corpse is released (its notice): the held weapon is no longer
    // watched, the pieces go, the carried items are destroyed, and the
    // soldier is rebuilt as his coffin.
    void OnCorpseReleased();
    uint32_t GetBurnMask() const;
    int32_t ChooseFlinch(int32_t random) const;
    // The OL heavy suit's shield mesh, hung invisible at the feet; any other
    // suit, a coffin or no body has none.
    void RefreshShieldMesh();
    // The AU suit's capacitor effect (armour flag 11), else the shield
    // faded up to 50 over 4 s.
    void StartCapacitorAbility();
    // The effect ends; the shield fades out over 1 s and stops being drawn
    // at timed event 11.
    void StopCapacitorAbility();
    // The effect follows the feet; a hit shield falls from 200 back to 50
    // within a second.
    void UpdateCapacitorAbility(float dt);
    // The shared ability flag changed (its notice): bits 65 and 64, the
    // armour's sounds and the ability's look.
    void OnCapacitorEngagedChanged();
    // A hit on a soldier whose ability is on: the shield flashes; true when
    // the hit is the shield's (no grunt, no flinch).
    bool FlashShieldOnHit();
    uint32_t GetDamageEffectFlags() const;
    void OnShieldDropped();
    E3DHandle GetShieldMesh() const;
    int32_t GetShieldAlpha() const { return mBackpackMesh != nullptr ? mBackpackMesh->alpha : 0; }
    E3DHandle GetCapacitorEffect() const { return mCapacitorEffect; }
    bool IsBareHead() const;
    bool IsBlackOps() const;
    void ResetAndAttachHead();
    void ApplyAwardRibbons(E3DHandle awardMesh);
    void QueueMeshRelease(E3DHandle sequence, E3DHandle package = E3DHandle());
    void ReleaseAppearance();
    // Every attachment (award, rank pieces, hat, shades, earpiece) let go.
    void ReleaseAttachedMeshes();
    // The suit changed: head, body and pieces anew.
    void RebuildModel();
    void ApplyHeadAlpha();
    // Every keyed effect shown or hidden with the soldier (a cloaked
    // soldier's stay hidden).
    void ShowKeyedEffects(bool on);
    void ReleaseCapacitorAbility();

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    bool mCharacterView = false;
    bool mOpacityHeld = false;
    std::unique_ptr<ShieldMesh> mBackpackMesh;
    E3DHandle mCapacitorEffect;
    E3DHandle mHeadEffects;
};
