#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/StringRef.h"
#include "core/TimedEvent.h"

// What the first-person view asks of the engine for its two models (the
// arms and the held weapon): animations, tint and passes.  Until the engine's
// mesh sequences land, the start-up program gives the engine front and tests
// a recorder.
class FirstPersonModels {
public:
    enum Model { kArms = 0, kWeapon = 1 };
    virtual ~FirstPersonModels() = default;

    virtual bool HasModel(Model model) = 0;
    virtual bool HasAnimation(Model model, StringRef name) = 0;
    // Seconds; 0 when the model lacks the animation.
    virtual float GetAnimationLength(Model model, StringRef name) = 0;
    // False when the model lacks the animation.
    virtual bool PlayAnimation(Model model, StringRef name, float rate, bool loop) = 0;
    virtual void StopAnimations(Model model) = 0;
    virtual void SetAlpha(Model model, uint8_t alpha) = 0;
    virtual void SetFirstPassState(Model model, int32_t state) = 0;
    virtual void SetTextureFactor(Model model, uint32_t factor) = 0;
    virtual void SetSecondPassMaterial(Model model, StringRef name) = 0;
    // Skins and materials; a model without them ignores the calls.
    virtual void SetSkinVisible(Model model, StringRef skin, bool visible) {
        (void)model, (void)skin, (void)visible;
    }
    virtual void SetSkin(Model model, StringRef skin) { (void)model, (void)skin; }
    virtual void SetSwapPackage(Model model, StringRef name) { (void)model, (void)name; }
    // Drops every material override of the model.
    virtual void RemoveMaterials(Model model) { (void)model; }
    virtual void SwapMaterial(Model model, StringRef from, StringRef to) {
        (void)model, (void)from, (void)to;
    }
    // Triggers the named effect of the weapon's effect package.
    virtual void TriggerEffect(StringRef name) { (void)name; }
};

// The player's arms and held weapon in first-person view: which animation
// plays (by the priorities of one table), emotes, reloads, fire-mode changes
// and the tint for cloaking and training zones.
class Properties;

class KorvaneFirstPerson : public TimedEventCallbackInterface {
public:
    static constexpr int32_t kEntryCount = 63;
    static constexpr int32_t kNoEntry = 63;
    enum Entry : int32_t {
        kLockingDown = 0,
        kChangeFireMode1 = 1,
        kEquip = 4,
        kFire1 = 5,
        kFire4 = 8,
        kFire1End = 9,
        kFire1Idle = 10,
        kFire1Start = 11,
        kFire3Start = 17,
        kHolster = 18,
        kHolsterChamberOpen = 19,
        kFire2Idle = 13,
        kIdle = 20,
        kIdleChamberOpen = 21,
        kJog = 22,
        kRun = 27,
        kRunChamberOpen = 28,
        kFlipSwitch = 23,
        kReload = 24,
        kHoldEnd = 30,
        kHoldIdle = 31,
        kLockingUp = 33,
        kUse = 34,
        kDeploy = 36,
        kFirstEmote = 37,
        kLastEmote = 62,
    };
    // The refresh timer set when an entry ends, so the next frame refreshes.
    static constexpr float kRefreshNow = 47.0f;
    static constexpr float kRefreshSeconds = 0.2f;
    static constexpr uint32_t kTrainingTextureFactor = 0x80FFFFFF;

    struct TableEntry {
        StringRef name;
        int32_t priority = 0;
    };

    KorvaneFirstPerson(FirstPersonModels& models, TimedEventManager* timedEvents);
    ~KorvaneFirstPerson() override;
    KorvaneFirstPerson(const KorvaneFirstPerson&) = delete;
    KorvaneFirstPerson& operator=(const KorvaneFirstPerson&) = delete;

    // Plays the table entry (time: seconds it should take, 0 for its own
    // length; rate flag: fire entries take the time as their rate); false
    // when refused or not played.
    bool PlayAnimation(int32_t entry, float time, bool rateFlag);
    // Emote ids 0..22; the empire picks the salute (0 AU, 1 OL, 2 ZU).
    bool PlayEmote(int32_t id, int32_t empire);
    // A reload in the fire mode (at most 2 counts): the highest of
    // "reload".."reload3" up to that mode that the model has.
    bool Reload(int32_t fireMode, float time);
    // The held weapon's fire mode changed; heavy weapons play nothing.
    void OnFireModeChanged(bool flipsSwitch, bool heavyWeapon);
    void SetHeavyArms(bool on) { mHeavyArms = on; }
    void SetBareHands(bool on) { mBareHands = on; }

    // What the fire animation of a shot depends on.
    struct FireShot {
        bool dualBarrel = false;
        bool melee = false;
        int32_t barrel = 0;
        int32_t fireMode = 0;
        // The fire mode's fire index (1 to 3 pick "fire2".."fire4").
        int32_t fireIndex = 0;
        uint32_t shotCount = 0;
        // Melee swings play at the weapon's own rate (0: the entry's length).
        float meleeRate = 0.0f;
        // A fire loop shows effects instead of a fire animation; a charge
        // weapon shows nothing here (its charge has its own effects).
        bool fireLoop = false;
        bool charge = false;
        // The heavy dual cycler flashes both barrels at once.
        bool dualCycler = false;
        // Weapons that cycle their muzzle flashes through three effects.
        bool cyclesEffects = false;
    };
    // The fire entry (5 to 8) of a shot.
    int32_t ChooseFireEntry(const FireShot& shot) const;
    // Plays the shot's fire entry and keeps the shot for a later replay.
    bool FireAnimation(const FireShot& shot);
    // A delayed or charged shot fires: its fire animation plays again.
    bool ReplayFire();

    // The tint of one frame: the cloaked arms' alpha and the training
    // zone's passes.
    void ApplyTint(bool cloaked, int32_t opacity, bool trainingZone);
    // The arms' alpha for the avatar's opacity (0..255) while cloaked.
    static uint8_t CloakedArmsAlpha(int32_t opacity);

    // --- idle and skins ---------------------------------------------------------
    // What the idle choice reads of the held weapon.
    struct IdleState {
        bool fireLoop = false;
        int32_t fireMode = 0;
        bool specialHold = false;
        // A thrown hand grenade, and whether rounds remain to throw.
        bool grenadeThrown = false;
        bool ammoLeft = false;
    };
    void SetRunning(bool on) { mRunning = on; }
    void SetJogging(bool on) { mJogging = on; }
    void SetChamberOpen(bool on) { mChamberOpen = on; }
    // The next idle refresh runs even while an entry plays.
    void RequestIdleRefresh() { mRefreshIdleNow = true; }
    // The idle entry the arms should show now.
    int32_t ChooseIdleEntry(const IdleState& state) const;
    // Plays the idle entry unless an entry of its own plays (or waits for
    // its end); false when skipped or not played.
    bool RefreshIdle(const IdleState& state);
    // The drawing step's clock: every 0.2 s the idle is refreshed.
    void AdvanceRefreshTimer(float seconds, const IdleState& state);

    // What the arms are dressed in.
    struct ArmSkins {
        int32_t empire = 3;
        // 0 lite, 1 med, 2 heavy, 3 stealth, 4 defence.
        uint32_t armorType = 0;
        bool blackOps = false;
        int32_t skinVariant = 0;
        // Whether the avatar lacks a skin variant; null: none lacks.
        std::function<bool(int32_t)> variantMissing;
    };
    // The arm skin of the empire and armour shown (the other eleven hidden)
    // and the first-person skin of the best variant; heavy arms take the
    // empire's swap package instead.  Neutral avatars keep their skins.
    void ApplySkins(const ArmSkins& skins);
    // The weapon model's materials as its record lists them: every override
    // removed, then each "gen<code>skin<n>" pair swaps one material.
    void ApplyWeaponSkins(const Properties& weapon, int32_t empire);

    int32_t GetCurrentEntry() const { return mCurrent; }
    int32_t GetCurrentPriority() const { return mPriority; }
    int32_t GetPendingCount() const { return mPending; }
    float GetRefreshTimer() const { return mRefreshTimer; }
    const TableEntry& GetEntry(int32_t entry) const { return mTable[static_cast<size_t>(entry)]; }

    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "TimedEventCallbackInterface"; }

private:
    void DropCurrent();
    void CancelPending();
    bool PlayOn(int32_t entry, float rate, bool loop);
    void Schedule(int32_t entry, float time);

    FirstPersonModels& mModels;
    TimedEventManager* mTimedEvents;
    std::array<TableEntry, kEntryCount> mTable{};
    int32_t mCurrent = kNoEntry;
    int32_t mPriority = 0;
    int32_t mPending = 0;
    TimedEvent* mPendingEvent = nullptr;
    float mRefreshTimer = 5.0f;
    bool mHeavyArms = false;
    bool mBareHands = false;
    int32_t mLastAlpha = -1;
    int32_t mLastFirstPass = -1;
    std::optional<FireShot> mLastShot;
    uint32_t mEffectCycle = 0;
    void TriggerFireEffects(const FireShot& shot);
    bool mRunning = false;
    bool mJogging = false;
    bool mChamberOpen = false;
    bool mRefreshIdleNow = false;
};
