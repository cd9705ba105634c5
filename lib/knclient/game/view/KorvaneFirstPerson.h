#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/animation/AnimationSystem.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class ClientObjectHost;
class GameObject;
class GameObjectManager;
class Weapon;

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

    // Builds the arms (and the weapon model) for the weapon; null builds the
    // bare arms.  The engine answers whether heavy exo-suit arms were made.
    virtual bool BuildModels(Weapon* weapon, bool heavyArmor) {
        (void)weapon;
        return heavyArmor && weapon != nullptr;
    }
    // A package effect fades in or out over the seconds.
    virtual void FadeEffect(StringRef name, bool in, float seconds) {
        (void)name, (void)in, (void)seconds;
    }
    // The view's own effects: the charge-up glow, the beam (or laser dot)
    // and the avatar's head effect.
    enum Effect { kChargeEffect = 0, kBeamEffect = 1, kHeadEffect = 2, kActiveEffect = 3 };
    // Creates the effect from the package's name (the head effect from the
    // avatar's); the beam's owner and collision flags select what it hits.
    virtual void CreateEffect(Effect effect, StringRef name, uint16_t owner, uint32_t collision) {
        (void)effect, (void)name, (void)owner, (void)collision;
    }
    // Releases the effect, fading over the seconds; nothing without one.
    virtual void ReleaseEffect(Effect effect, float fade) { (void)effect, (void)fade; }
    virtual bool HasEffect(Effect effect) {
        (void)effect;
        return false;
    }
    virtual void ShowEffect(Effect effect, bool shown) { (void)effect, (void)shown; }
    // Where the beam ends (the laser dot), or where the head effect sits.
    virtual void PlaceEffect(Effect effect, const Vector3d& point,
                             const std::array<int32_t, 3>& angles) {
        (void)effect, (void)point, (void)angles;
    }
    // The chainblade's tread scrolls at the speed.
    virtual void SetScrollSpeed(float speed) { (void)speed; }
    // The arms model at the pose (the weapon follows), turning about the
    // pivot offset.
    virtual void PlaceArms(const Vector3d& position, const std::array<int32_t, 3>& angles,
                           const Vector3d& pivot) {
        (void)position, (void)angles, (void)pivot;
    }
    // Both models take the light at the camera (outdoors the weather's).
    virtual void LightAt(const Vector3d& camera) { (void)camera; }
    virtual void Draw(Model model, float seconds, const Vector3d& camera) {
        (void)model, (void)seconds, (void)camera;
    }
    // The animation stands at the seconds (a cycling part's pose).
    virtual void SetAnimationFrame(Model model, StringRef name, float seconds) {
        (void)model, (void)name, (void)seconds;
    }
    // Animations advance without drawing (the view is hidden).
    virtual void AdvanceAnimations(Model model, float seconds) { (void)model, (void)seconds; }
    // Frees both models with their animation systems; the next build makes
    // them again.
    virtual void ReleaseModels() {}
    // Frees what tells whether the camera is outdoors (made again on the
    // next light query).
    virtual void ReleasePortal() {}

    // --- animation events and the muzzle ------------------------------------------
    // The events of the bound animations go to the sink (null: nowhere), by
    // the view's slot numbers: the weapon's fire starts as 11, 14 and 17,
    // the arms' holster, switch flip and fire end as 20, 23 and 30.
    virtual void SetAnimationSink(engine3d::E3D_AnimationCallback* sink) { (void)sink; }
    // Where the weapon model's muzzle bone is in the world; false without a
    // weapon model.
    virtual bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) {
        (void)position, (void)angles;
        return false;
    }
};

// What the view reads of the held weapon and its holder: the client
// weapon's first-person properties and the avatar's times for it.
struct FirstPersonWeapon {
    // A fire loop shows effects while the trigger is held; a charge weapon
    // fades its fire effect in while charging; a charge-up weapon glows.
    bool fireLoop = false;
    bool charge = false;
    bool chargeUp = false;
    bool flipsSwitch = false;
    // Heavy weapons (type 38) play no fire-mode change.
    bool heavyWeapon = false;
    // A laze weapon (type 43) and its current laze point.
    bool laze = false;
    bool hasLazePoint = false;
    Vector3d lazePoint;
    // The fire mode draws a beam; a projectile type that travels inside
    // shields leaves the shield zones (bit 26) out of its collision flags.
    bool beam = false;
    bool beamTravelsInsideShields = false;
    // The fire mode's shot waits for its charge delay (the fire animation
    // then plays when it fires).
    bool delaysShot = false;
    bool chainblade = false;
    // What the fire animation of a shot depends on.
    bool dualBarrel = false;
    // A second barrel whose state asks for it reloads one mode higher.
    bool secondBarrelReload = false;
    bool melee = false;
    bool dualCycler = false;
    bool cyclesEffects = false;
    int32_t barrel = 0;
    int32_t fireIndex = 0;
    uint32_t shotCount = 0;
    float meleeRate = 0.0f;
    // Seconds: the avatar's reload, equip, holster and lock-down times and
    // the "active" effect's fade.
    float reloadTime = 0.0f;
    float equipTime = 0.0f;
    float holsterTime = 0.0f;
    float lockDownTime = 0.0f;
    float fadeTime = 0.0f;
    // The weapon's first-person placement, and how far above the usual eye
    // the avatar looks (0 for most).
    float extraEyeHeight = 0.0f;
    Vector3d modelOffset;
    std::array<int32_t, 3> rotationOffset{0, 0, 0};
    // Effects shown while the weapon is held.
    std::vector<StringRef> effects;
    // The listed effects stay out when a fire loop ends.
    bool keepsListedEffects = false;
    // A cycling part (a selector drum): its animation holds one pose per
    // fire mode, each the length apart; null: none.
    StringRef cycleAnimation;
    float cycleLength = 0.0f;
};

// The player's arms and held weapon in first-person view: which animation
// plays (by the priorities of one table), emotes, reloads, fire-mode changes
// and the tint for cloaking and training zones.
class Properties;

class KorvaneFirstPerson : public GameObjectObserver,
                           public engine3d::E3D_AnimationCallback,
                           public TimedEventCallbackInterface {
public:
    static constexpr int32_t kEntryCount = 63;
    static constexpr int32_t kNoEntry = 63;
    // The timed event that shows a nano dispenser's ammunition type.
    static constexpr int32_t kShowAmmunition = 63;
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
        kHoldStart = 32,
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

    // --- the player's avatar and weapon -----------------------------------------
    // Starts observing code 0 (the player's avatar changed) on every object.
    void Initialize(GameObjectManager* objects, ClientObjectHost* clientObjects);
    // What the view asks of the client weapon (null: nothing).
    void SetClientObjects(ClientObjectHost* clientObjects) { mClientObjects = clientObjects; }
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // Models for the weapon (bare arms without one), its skins, "equip" and
    // its effects.
    void SelectWeapon(Weapon* weapon);
    // Bare arms, the animation reset, the idle refreshed.
    void Rebuild();
    GameObject* GetAvatar() const { return mAvatar; }
    Weapon* GetWeapon() const { return mWeapon; }
    // The model that carries the package effects and the muzzle: the arms
    // for bare hands or heavy arms (no weapon model then), else the weapon.
    FirstPersonModels::Model GetActiveModel() const;
    // Frees the models, their animations and the view's effects; the timed
    // events of their animations go with them.
    void ReleaseModels();
    // The models and the portal membership: nothing of the engine is kept.
    void ReleaseAll();
    // Code 197: the fire loop's start and end, the charge effects.
    void OnFiringChanged();
    // The beam's collision flags: the empires other than the player's
    // (bits 23, 24, 25 for empires 0, 1, 2, bit 29 for 3) and the shield
    // zones (bit 26) unless the projectile travels inside shields.
    static uint32_t BeamCollisionFlags(int32_t playerEmpire, bool travelsInsideShields);
    // Animation events of the bound slots (the fire starts, the switch).
    void AnimationDone(int slot) override { (void)slot; }
    void AnimationEvent(int slot, float time) override;
    // The held weapon model's muzzle bone pose; false without a weapon model.
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& rotation) {
        return mModels.GetMuzzlePose(position, rotation);
    }

    // --- drawing ------------------------------------------------------------------
    // One frame in first person: idle refresh, effects, laser dot, light,
    // the pose at the eye, tint, and both models drawn.
    void Render(const Vector3d& camera, const Vector3d& eye, const std::array<int32_t, 3>& angles,
                float seconds);
    // The camera left first person: effects hidden, animations advanced.
    void Hide(float seconds);
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kHeavyArmsBack = 0.2f;
    bool IsDrawn() const { return mDrawn; }
    bool IsFireLoopRunning() const { return mFireLoopRunning; }
    bool IsChargeRunning() const { return mChargeRunning; }
    bool IsRebuildPending() const { return mRebuildPending; }
    // The avatar's special hold state 0 (start), 1 (hold), 2 (end) or 3
    // (over) changed.
    void OnHoldStateChanged(int32_t state);
    bool IsSpecialHold() const { return mSpecialHold; }
    // A hand grenade left the hand: the next one comes up with "equip",
    // whose end clears the flag.
    bool IsGrenadeThrown() const { return mGrenadeThrown; }
    // Where the cycling part's animation stands: it turns from the pose of
    // one fire mode to the next over the length after the change.
    static float CycleFrame(int32_t fromMode, int32_t toMode, float length, float clock);

    int32_t GetCurrentEntry() const { return mCurrent; }
    int32_t GetCurrentPriority() const { return mPriority; }
    int32_t GetPendingCount() const { return mPending; }
    float GetRefreshTimer() const { return mRefreshTimer; }
    const TableEntry& GetEntry(int32_t entry) const { return mTable[static_cast<size_t>(entry)]; }

    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "TimedEventCallbackInterface"; }

private:
    void Watch(GameObject* object, bool avatar, bool on);
    // Lets go of the avatar, the weapon and the code-wide notices.
    void StopWatching();
    void CancelHoldEvent();
    // The weapon package's effect of the name, while the view is drawn.
    void TriggerDrawnEffect(StringRef name);
    // The weapon's listed first-person effects fade in or out.
    void FadeListedEffects(bool in);
    void ScrollChainblade();
    // The avatar's special hold moves on (its own notice follows).
    void SetAvatarHoldState(int32_t state);
    void SetAvatar(GameObject* avatar);
    void SetWeapon(Weapon* weapon);
    // Lets go of the weapon and then the avatar (its notices too).
    void DropAvatar();
    // The held weapon's models again, or the bare arms without one.
    void RefreshModels();
    // The held weapon's description; false (and a default one) without it.
    bool Describe(FirstPersonWeapon& out) const;
    IdleState CurrentIdleState() const;
    void OnAvatarNotice(GameObjectMessage& message);
    void OnWeaponNotice(GameObjectMessage& message);
    void OnHeldObjectChanged();
    // The arm skins of the watched avatar's empire and armour.
    void ApplyAvatarSkins();
    void OnFireEnded();

    GameObjectManager* mObjects = nullptr;
    ClientObjectHost* mClientObjects = nullptr;
    GameObject* mAvatar = nullptr;
    Weapon* mWeapon = nullptr;
    bool mDrawn = true;
    bool mCloaked = false;
    bool mFireLoopRunning = false;
    bool mChargeRunning = false;
    bool mRebuildPending = false;
    bool mSpecialHold = false;
    bool mGrenadeThrown = false;
    // The cycling part's modes and the seconds since the change (negative:
    // at rest).
    int32_t mCycleFrom = 0;
    int32_t mCycleTo = 0;
    float mCycleClock = -1.0f;
    // The avatar's head effect changed (shown, or released for none).
    void OnHeadEffectChanged();
    // The special hold's own event (the hold begins after the start).
    TimedEvent* mHoldEvent = nullptr;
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
