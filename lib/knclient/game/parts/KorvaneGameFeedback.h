#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class ClientGameObject;

// Combat feedback to the player: emotes, the error sound, long messages, the
// imprint warning, hit feedback, vehicle hit reactions and the noises his audio
// amplifier hears.
class KorvaneGameFeedback {
public:
    explicit KorvaneGameFeedback(KorvaneGame& game) : mGame(game) {}
    KorvaneGameFeedback(const KorvaneGameFeedback&) = delete;
    KorvaneGameFeedback& operator=(const KorvaneGameFeedback&) = delete;

    // The HUD's direction marker of a hint always shows this magnitude.
    static constexpr float kHitHintMagnitude = 20.0f;
    static constexpr uint32_t kEmoteCount = 12;
    static constexpr uint32_t kCenterMessageMilliseconds = 2000;
    static constexpr uint32_t kImprintWarningMilliseconds = 5000;
    static constexpr int32_t kEventDamage = 18;
    // False (after the debug line) for an invalid emote id or no avatar.
    bool Emote(uint16_t guid, uint32_t emote);
    void PlayErrorFeedbackSound();
    // The hit feedback of the player's last hit: the empire of what was hit
    // and how strongly (a siphon draining an enemy gives 0.45).
    void SetHitFeedback(int32_t empire, float strength) {
        mHitFeedbackEmpire = empire;
        mHitFeedbackStrength = strength;
    }
    int32_t GetHitFeedbackEmpire() const { return mHitFeedbackEmpire; }
    float GetHitFeedbackStrength() const { return mHitFeedbackStrength; }
    // A noise the player heard through his audio amplifier: its source, how
    // far it was from him and whether it moved.  Showing it is the HUD's
    // business.
    struct NoiseReport {
        uint16_t guid = 0;
        float distance = 0.0f;
        bool moving = false;
    };
    // A client object makes a noise (a creature moving out of sight): heard
    // when the player's avatar is of another empire than the object and its
    // audio amplifier implant is active.  True when heard.
    bool ReportNoise(ClientGameObject* object, int32_t moving);
    const std::optional<NoiseReport>& GetLastNoiseReport() const { return mLastNoise; }
    uint32_t GetNoiseReportCount() const { return mNoiseReportCount; }
    // HUD angle units (16,384 a turn) of the direction from one point to the
    // other in the ground plane, rounded.
    static int32_t HudAngle(const Vector3d& from, const Vector3d& to);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void ImprintPlayer();
    // A vehicle of the player was hit: a random side, and the hit reaction
    // when a weapon hit it.
    void ReactToVehicleHit(GameObject& vehicle, float damage, bool byWeapon);
    // HUD message (faded in, held 3 s) and the same key as a chat line.
    void ShowLongMessage(const char* key);
    void ReturnFromDeconstruction(const char* key);
    int32_t mHitFeedbackEmpire = 3;
    float mHitFeedbackStrength = 0.0f;
    std::optional<NoiseReport> mLastNoise;
    uint32_t mNoiseReportCount = 0;
};
