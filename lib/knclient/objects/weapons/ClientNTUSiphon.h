#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/objects/weapons/SiphonSound.h"

class NTUSiphon;

// The NTU siphon in a soldier's hands: each tool shot looks for a resource
// silo in front of the muzzle (or the warpgate the soldier stands in) to draw
// from or discharge into and asks the game to use the tool on it; the
// server's actions 41-43 set the shared siphoning bits, which turn the
// "siphon" and "discharge" effects and the looping sound on and off.
class ClientNTUSiphon : public ClientWeapon {
public:
    // State bits.
    static constexpr uint32_t kSiphonShown = 1u << 0;
    static constexpr uint32_t kDischargeShown = 1u << 1;
    static constexpr uint32_t kTargetHeld = 1u << 2;
    // The server's object actions.
    static constexpr uint32_t kActionSiphon = 41, kActionDischarge = 42, kActionStop = 43;
    static constexpr float kConeHalfAngle = 30.0f;
    static constexpr float kFadeIn = 0.2f, kFadeOut = 0.5f;
    // Feedback strength of a siphon draining an enemy.
    static constexpr float kHitFeedback = 0.45f;

    using ClientWeapon::ClientWeapon;
    ~ClientNTUSiphon() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool HandleAction(uint32_t code) override;
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    void UpdateVoicePositions(float elapsed, const Vector3d& listener) {
        UpdateStatusSounds(elapsed, listener);
    }
    bool FireSpecial() override;

    // The object a primary shot would use the tool on now (null: none).
    GameObject* FindTarget();
    uint32_t GetStateBits() const { return mStateBits; }
    const SiphonSound& GetSound() const { return mSound; }

private:
    NTUSiphon* GetSiphon() const;
    void ShowEffects();
    // The silo in front of the muzzle that the ammunition allows; null when
    // there is none or the holder stands behind it.
    GameObject* FindSilo(GameObject& holder, int32_t ammo, int32_t capacity);
    void DropTarget();

    uint32_t mStateBits = 0;
    SiphonSound mSound;
};
