#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/objects/weapons/SiphonSound.h"

class ArmorSiphon;

// The armor siphon in a soldier's hands: each tool shot checks that nothing
// stands between the muzzle and the weapon's target and asks the game to use
// the tool on it; the server's actions turn the shared siphoning bit, and
// with it the "siphon" effect and the looping sound, on and off.
class ClientArmorSiphon : public ClientWeapon {
public:
    // State bits.
    static constexpr uint32_t kTargetHeld = 1u << 0;
    static constexpr uint32_t kActionSiphon = 41, kActionStop = 43;
    // What the trace to the target stops at.
    static constexpr uint32_t kTraceFlags = 0x110006;

    using ClientWeapon::ClientWeapon;
    ~ClientArmorSiphon() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool HandleAction(uint32_t code) override;
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    void UpdateVoicePositions(float elapsed, const Vector3d& listener) {
        UpdateStatusSounds(elapsed, listener);
    }
    bool FireSpecial() override;

    uint32_t GetStateBits() const { return mStateBits; }
    const SiphonSound& GetSound() const { return mSound; }

private:
    ArmorSiphon* GetSiphon() const;
    // The target when the muzzle sees it unobstructed.
    GameObject* VisibleTarget();

    uint32_t mStateBits = 0;
    SiphonSound mSound;
};
