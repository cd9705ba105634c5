#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "knclient/objects/terminals/ClientTerminal.h"

class AncientWeaponRechargeTerminal;
class SoundEmitter;
class TimedEvent;

// Terminals that work on whoever stands near them, without a screen.  The
// server says when one starts or stops being used; the shared terminal
// stores the flag and announces code 250, which the client object answers
// with its "active" key, a start or stop sound and a loop while in use.
class ClientProximityTerminal : public ClientTerminal {
public:
    static constexpr float kActiveFadeIn = 0.5f;
    static constexpr float kActiveFadeOut = 0.1f;

    ClientProximityTerminal(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientProximityTerminal() override;

    // Stores the flag in the shared terminal (code 250 follows a change).
    void SetInUse(bool inUse) override;
    bool IsInUse() const;
    bool Update(float dt) override;
    SoundEmitter* GetLoopSound() const { return loopSound.get(); }

protected:
    void FadeActive(bool in);
    // The type's "active" loop bound to a new emitter; false (and no
    // emitter) when the entry names no sample or the emitter does not know
    // it.
    bool MakeLoopSound();
    void DropLoopSound();
    // Where the loop follows the terminal: its centre, or its position.
    virtual Vector3d LoopPosition() const;

    std::unique_ptr<SoundEmitter> loopSound;
};

// Heals soldiers near it.
class ClientMedicalTerminal : public ClientProximityTerminal {
public:
    using ClientProximityTerminal::ClientProximityTerminal;
    ~ClientMedicalTerminal() override;
    // A terminal a zure module switches on is not used by hand.
    bool IsUsable() const override;
    void Notify(GameObjectMessage* message) override;
};

// Recharges ancient weapons; it plays its sounds even without a map mesh
// state.
class ClientAncientWeaponRechargeTerminal : public ClientProximityTerminal {
public:
    using ClientProximityTerminal::ClientProximityTerminal;
    ~ClientAncientWeaponRechargeTerminal() override;
    // Whether it recharges that weapon (its record and, in a facility, the
    // facility's modules decide).
    bool CanRecharge(GameObject& weapon) override;
    void Notify(GameObjectMessage* message) override;
    void SetSpherePack(E3DHandle pack) override;

protected:
    Vector3d LoopPosition() const override;
};

// Repairs vehicles and armour: it expands while anyone uses it (counted, so
// two users need two stops) and fades its "active" key in a second after
// expanding, unless the use ends first.  It makes the rearm, battle-frame
// and recharge terminals its record asks for as local companions, which
// follow it where it stands and turns; a use of its recharge companion
// counts as a use of the repair terminal.
class ClientRepairTerminal : public ClientProximityTerminal {
public:
    enum UseBit : uint8_t { kLoopAllowed = 1u << 0, kExpanded = 1u << 1 };
    static constexpr int32_t kFadeInEvent = 6;
    static constexpr uint32_t kFadeInDelayMs = 1000;

    using ClientProximityTerminal::ClientProximityTerminal;
    ~ClientRepairTerminal() override;
    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void SetSpherePack(E3DHandle pack) override;
    bool Update(float dt) override;
    void OnPositionChanged() override;
    void OnOrientationChanged() override;

    // The type names of the companions the record asks for (empty: none).
    std::string RearmCompanionType() const;
    std::string RechargeCompanionType() const;

    int32_t GetInUseCount() const { return inUseCount; }
    uint8_t GetUseState() const { return useState; }
    bool HasPendingFadeIn() const { return pendingFadeIn != nullptr; }

private:
    // Makes a companion under a new local guid, placed and turned as the
    // repair terminal; null (its guid given back) when the type is missing.
    GameObject* CreateCompanion(const std::string& typeName);
    void CreateCompanions();
    // On activation the companions become the terminal's children.
    void AdoptCompanions();
    void OnUseChanged(int32_t change);
    AncientWeaponRechargeTerminal* RechargeCompanion() const;

    uint8_t useState = 0;
    TimedEvent* pendingFadeIn = nullptr;
    int32_t inUseCount = 0;
};
