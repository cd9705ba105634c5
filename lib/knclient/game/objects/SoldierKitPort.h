#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

class GameObject;
class Projectile;
class Weapon;

// What the session asks of a soldier's client object about his weapons and
// how he is seen and heard: reloads, guided and melee shots, his seat's
// weapon, emotes, sounds and his skin.  The client avatar answers for
// itself; an object that is no soldier answers these defaults.
class SoldierKitPort {
public:
    virtual ~SoldierKitPort() = default;

    // --- weapons ----------------------------------------------------------------------
    // He asks to reload his held weapon as the reload key does (the world
    // fills the magazine and answers); false when he may not.
    virtual bool RequestReload() { return false; }
    // The weapons of his seat that are short reload as the reload key in a
    // seat does, unless his last weapon action is still pending.
    virtual void ReloadSeatWeapons() {}
    // The first weapon of his vehicle seat that is armed (the weapon's own
    // state bit 3); null when he sits in no seat or the seat has none.
    virtual Weapon* GetSeatWeapon() { return nullptr; }
    // The held and mounted weapons of his that can lock on.
    virtual void GetLockCapableWeapons(std::vector<Weapon*>& out) { (void)out; }
    // Each weapon he carries works out again whether it locks on.
    virtual void RefreshWeaponTargeting() {}
    // He swings a melee weapon (bit 4 of his client flag byte); his
    // projectiles are marked as melee strikes.
    virtual bool IsMeleeStriking() { return false; }
    // He steers the shot he fired: he follows the projectile's end and the
    // client weapon marks the guided shot.
    virtual void StartGuidedShot(Projectile& projectile, Weapon& weapon) {
        (void)projectile, (void)weapon;
    }

    // --- how he is seen and heard -------------------------------------------------
    // He plays the emote's action animation; the first-person view too when
    // he is the player.
    virtual void PlayEmote(uint32_t emote, bool player) { (void)emote, (void)player; }
    // His pain sound (a hit he felt), an item's drop sound and its own sound.
    virtual void PlayPainSound() {}
    virtual void PlayItemDropSound(GameObject& item) { (void)item; }
    virtual void PlayItemSound(GameObject& item) { (void)item; }
    virtual void RaiseExperienceEvent(const std::string& event) { (void)event; }
    // Heard speaking (an emote, a chat or voice line) until the game-clock
    // ms; 0 clears it.  The name tags blink while it lies ahead.
    virtual void SetTalkTime(uint32_t until) { (void)until; }
    virtual uint32_t GetTalkTime() { return 0; }
    // The effect he shows above his head (the ball carrier's); the null
    // name when he shows none.
    virtual StringRef GetHeadEffectName() { return StringRef::NullName(); }
    // His cloaked display: hidden again (true) or shown.
    virtual void SetCloakDisplay(bool hidden) { (void)hidden; }
    // His skin variant, and whether his model lacks one.
    virtual int32_t GetSkinVariant() { return 0; }
    virtual bool IsSkinVariantMissing(int32_t variant) { return (void)variant, false; }
};
