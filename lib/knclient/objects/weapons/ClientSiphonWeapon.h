#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/objects/weapons/SiphonSound.h"

// What the siphons in a soldier's hands share: the looping sound that follows
// the shared siphon's trigger and working state, the state bits with the held
// target, and the stop request sent when the target is lost.
class ClientSiphonWeapon : public ClientWeapon {
public:
    // The server's object actions: start drawing, stop.
    static constexpr uint32_t kActionSiphon = 41, kActionStop = 43;
    static constexpr float kFadeIn = 0.2f, kFadeOut = 0.5f;
    // Feedback strength of a siphon draining an enemy.
    static constexpr float kHitFeedback = 0.45f;

    using ClientWeapon::ClientWeapon;
    ~ClientSiphonWeapon() override;

    [[nodiscard]] bool Initialize() override;
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    void UpdateVoicePositions(float elapsed, const Vector3d& listener) {
        UpdateStatusSounds(elapsed, listener);
    }

    uint32_t GetStateBits() const { return mStateBits; }
    const SiphonSound& GetSound() const { return mSound; }

protected:
    // The shared siphon's trigger and whether it works on something; false
    // when the shared object is no siphon of this kind.
    virtual bool GetSiphonState(bool& firing, bool& working) const = 0;
    // The sound takes the player's owner flags while the player holds it.
    void TakeSoundOwner();
    // Tells the world server that the tool works on nothing any more.
    void SendStop();

    uint32_t mStateBits = 0;
    SiphonSound mSound;
};
