/*
 * Declares the soldier object of the world: a GameObject whose equipment, carried ball and
 * backpack contents are children in numbered slots, and whose yes/no states are bits of one 64-bit
 * word. Things enter and leave through the child methods, while the held, guided and controlled
 * objects are tracked on top of that by plain pointers. Experience, awards, timers, favourites and
 * implants are kept per avatar and pass through the paired stream methods or their own setters.
 * Weapon operations, the squad check and the known-event check are process-wide hooks, so
 * installing one affects all avatars at once.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/ShortcutTable.h"
#include "knobjects/shared/registry/GameObject.h"

// Forward declarations are enough here because the header uses these types only through pointers,
// references and smart pointers. Inline code that looks inside one of them would need its full
// definition included.
class Armor;
class AvatarProperties;
class Certifications;
class GameObjectProperties;
class Implants;
class ItemProperties;
struct PurchaseRequirement;
class InventoryObject;

// The model name of an exosuit record ("aumlite", "olfsi", "zuhev_antiaircraft");
// false for a neutral empire, a missing sex (other than for a MAX) or an
// unknown suit type.
bool GetAvatarModelName(int32_t empire, int32_t exosuitType, int32_t sex, std::string& out,
                        int32_t loadout);
// "N", "M", "F" / "NONE", "MALE", "FEMALE"; null for other values.
const char* GetSexAbbreviation(int32_t sex);
const char* GetSexName(int32_t sex);
bool IsBattleRankAbove23(uint32_t rank);
// The holster and equip times (seconds) of an inventory object for the
// first-person view; 0 for null.
float GetInventoryObjectHolsterTime(const InventoryObject* item);
float GetInventoryObjectEquipTime(const InventoryObject* item);

// The weapon operations an avatar drives on the weapons it holds and
// carries: by default the Weapon's own (StopFiring, SelectFireModeInGroup,
// GetAmmoCount, GetReloadTime, ValidateForOwner and the cone-of-fire values).
// Each entry may be null (the call is then skipped and a query answers its
// neutral value).
struct AvatarWeaponOps {
    // The cone-of-fire values of the weapon's current fire mode.
    struct ConeValues {
        // All values start at zero, so a ConeValues that no hook has filled describes a cone
        // without width or penalties.
        float maximum = 0.0f;
        float standing = 0.0f;  // the default cone
        float crouched = 0.0f;
        // This is a time per unit, not a speed, so a larger value recovers more slowly: at 400,
        // closing the cone by 0.5 takes 400 * 0.5 = 200 milliseconds. UpdateConeOfFire receives
        // its frame length in seconds, so the two units have to be brought together, and zero
        // cannot serve as a divisor.
        float recovery = 0.0f;  // milliseconds per unit of cone
        float turnPenalty = 0.0f;
        float turnPenaltyMax = 0.0f;
        float current = 0.0f;
    };
    // The entries are plain function pointers, so a lambda with captures cannot be installed. The
    // weapon arrives as a GameObject, and an implementation that needs the weapon's own interface
    // has to convert it itself.
    void (*stopFiring)(GameObject* weapon) = nullptr;
    void (*selectFireModeInGroup)(GameObject* weapon, bool anchored, bool capacitor) = nullptr;
    // Rounds of the current fire mode; -1 for infinite ammunition.
    int32_t (*getAmmoCount)(GameObject* weapon) = nullptr;
    float (*getReloadTime)(GameObject* weapon) = nullptr;
    void (*validateForOwner)(GameObject* weapon, int32_t value) = nullptr;
    // Fills a caller's ConeValues instead of returning one, which leaves the return value free to
    // report the outcome. Only the cone itself can be written back, through setConeOfFire; the
    // other six values are read-only from here.
    bool (*getConeValues)(GameObject* weapon, ConeValues& out) = nullptr;
    void (*setConeOfFire)(GameObject* weapon, float cone) = nullptr;
};

// Name rules of the character and outfit screens.  A character is accepted
// when it is a letter or digit (IsLetterOrDigit: the Unicode classification
// of each 16-bit unit, the same as the outfit names' and whatever the process
// locale), or in mode 2 a Chinese character (0x3100..0x312F,
// 0x4E00..0x9FA5).
bool IsValidCharacterName(const std::u16string& name, int32_t mode);
bool IsValidOutfitName(const std::u16string& name, int32_t mode);
bool IsValidName(const std::u16string& name, int32_t mode, bool allowHyphen);

// A soldier of the world, the player's own or another's.
class Avatar : public GameObjectKind<GameObject, ObjectClassId::Avatar>,
               public TimedEventCallbackInterface {
public:
    // One more than the highest flag position, 33. A new flag at 34 or above is refused until this
    // count is raised too, and the 64-bit word behind the flags sets the ceiling at 64.
    static constexpr uint32_t kAvatarFlagCount = 34;
    // All slots share one numbering: 2 and 3 are the back holsters, 4 is the knife, the grid
    // begins at 6 and the carried ball sits at 252.
    static constexpr uint32_t kKnifeSlot = 4;
    static constexpr uint32_t kGridFirstSlot = 6;
    // Lies above the grid's numbers. Starting at slot 6, a grid can have at most 246 slots (6 to
    // 251) before it would collide with the ball.
    static constexpr uint32_t kBallSlot = 252;
    // Marks an avatar without an exosuit and is the starting value of mExosuitType. Since the
    // marker is 5, a test against 0 or a negative number does not detect the missing suit.
    static constexpr int32_t kNoExosuit = 5;

    // The values are bit positions, not masks: kMoving is 8 and stands for the mask 0x100.
    // Combining two names with | therefore gives a different flag: kAnchored | kMoving is 3 | 8 =
    // 11, which is kNoJumping. Positions 10, 18, 20, 21 and 22 have no name here.
    enum AvatarFlag : uint32_t {
        kCapacitorEngaged = 0,
        kImplantProbation = 1,
        // The three anchoring phases have a bit each instead of one shared state value, so moving
        // from one phase to the next means clearing the old bit as well as setting the new one.
        kAnchoring = 2,
        kAnchored = 3,
        kLeavingAnchored = 4,
        kJumpThrust = 5,
        kCrouched = 6,
        kWalking = 7,
        kMoving = 8,
        kCorpseReleased = 9,
        kNoJumping = 11,
        kKeptVisible = 12,
        kAutorun = 13,
        // The number in this name is the bit's own position, as it is for kIgnoreHealth16, the
        // numbered appearance options and kFlag33. Moving such a flag would make its name
        // misleading.
        kIgnoreHealth14 = 14,
        kStaminaExhausted = 15,
        kIgnoreHealth16 = 16,
        kSpectator = 17,
        kAdvancedMedical = 19,
        kChargingModule = 23,
        kZipLineFlag = 24,
        // Here the number is not the position: the bit is 25, and the 4 belongs to the name alone.
        kDamageType4 = 25,
        kImprinted = 26,
        kImprinting = 27,
        kHeadgearOption = 28,
        kAppearanceOption29 = 29,
        kAppearanceOption30 = 30,
        kAppearanceOption31 = 31,
        kAppearanceOption32 = 32,
        kFlag33 = 33,
    };

    // The name is UTF-16 text while the description is a byte string, so the two go through
    // different string encodings when streamed.
    struct InventoryFavorite {
        std::u16string name;
        std::string description;
        int32_t value1 = 0;
        int32_t value2 = 0;
    };
    struct VehicleFavorite {
        std::u16string name;
        std::string description;
    };
    struct BfmFavorite {
        std::u16string name;
        std::string description;
        // The key that HasBfmFavoriteOfType searches by; the other two kinds of favourite have no
        // such field.
        StringRef frameType;
    };
    // A new timer starts out expired, so one that was never set does not depend on its end value
    // of 0 being read as a time.
    struct UplinkTimer {
        uint32_t end = 0;
        bool expired = true;
    };
    using SearchCriteria = std::array<uint8_t, 6>;

    Avatar(AvatarProperties* properties, uint16_t guid);
    // Must be defined where Certifications and Implants are complete types, because destroying the
    // smart pointers that hold them needs their full definitions. Defaulting it in this header
    // would not compile for files that see only the forward declarations.
    ~Avatar() override;

    // --- flags -----------------------------------------------------------------
    // Positions of 34 or more are refused (logged) and read as clear.
    bool TestAvatarFlag(uint32_t bit) const;
    void AssignAvatarFlag(uint32_t bit, bool on);

    // --- overrides of the object ------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;
    void ResolveProperties() override;
    void SetEmpire(int32_t empire) override;
    int32_t GetEmpire() const override;
    const char* GetFactionCode() const override;
    void SetHealth(float health) override;
    bool IsIntact() const override;
    bool CanAct() const override;
    // The base object's three stale hooks are mapped to jumping: the question asks CanJump,
    // forcing calls Jump and clearing calls Land. A change to any of those three methods therefore
    // also reaches callers that know the avatar only as a GameObject.
    bool CanForceStale() const override { return CanJump(); }
    void ForceStale() override { Jump(); }
    void ClearForcedStale() override { Land(); }
    // Null until a grid has been set up, since the member starts as null; callers have to test the
    // result before using it.
    InventoryGrid* GetInventoryGrid() const override { return mInventoryGrid; }
    void SetDatabaseId(uint32_t id) override;
    uint32_t GetDatabaseId() const override { return mDatabaseId; }
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
    uint32_t GetSlotIndexByName(StringRef name) const override;
    bool CanAddChild(GameObject* child, uint32_t slot) const override;
    void AddChild(GameObject* child, uint32_t slot) override;
    void ChangeChildSlotIndex(GameObject* child, uint32_t slot) override;
    void RemoveChild(GameObject* child) override;
    void RemoveAllChildren() override;
    uint32_t GetSlotCount() const override;
    bool IsValidSlot(uint32_t slot) const override;
    void ToggleCloak() override;
    bool CanCloak() const override;
    float GetMovementAcceleration() const override;
    bool IsDamageable() const override { return true; }
    bool HasProjectileImpact() const override { return true; }
    bool HasProjectileStick() const override { return false; }
    bool CanBeRepairedWithArmor(bool withArmor) const override;
    // The comparison is strict, so 100 of 100 is not hurt, and neither is health above the
    // maximum. Armour plays no part here; NeedsRepair is a separate question.
    bool IsHurt() const override { return GetMaxHealth() > GetHealth(); }
    bool NeedsRepair() const override;
    int32_t GetDamageType() const override;
    int32_t GetRadarStealthLevel() const override;
    uint32_t GetUseAction(GameObject* user) const override;
    // Rests entirely on GetCarriedBall, so the avatar counts as carrying something exactly when
    // that method finds an object.
    bool HasCarriedBall() const override { return GetCarriedBall() != nullptr; }
    int32_t GetCarriedBallType() const override;
    int32_t GetCarriedModuleType() const override;
    // A module is carried as a kind of ball, and the type value 3 is what tells it apart. Code
    // that changes the numbering of ball types has to keep 3 for modules or change this test as
    // well.
    bool IsCarryingModule() const override { return GetCarriedBallType() == 3; }
    // State travels in two parts, one before the children and one after them, each with its own
    // reader. Reader and writer must handle the same fields in the same order and agree on
    // detailed, or every later field is read from the wrong bits. Only the reading side is told
    // hasParent.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;
    void WriteStateAfterChildren(BitStream& stream, bool detailed) override;
    void ReadStateAfterChildren(BitStream& stream, bool detailed, bool hasParent) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override;

    // --- identity and looks ------------------------------------------------------
    AvatarProperties* GetAvatarProperties() const { return mAvatarProperties; }
    const std::u16string& GetNameText() const { return mName; }
    void SetName(const std::u16string& name);
    const std::u16string& GetOutfitName() const { return mOutfitName; }
    void SetOutfitName(const std::u16string& name);
    int32_t GetSex() const { return mSex; }
    void SetSex(int32_t sex);
    bool SetSexByName(const char* text);
    int32_t GetAppearance() const { return mAppearance; }
    void SetAppearance(int32_t value);
    void SetHead(int32_t head);
    void SetVoice(int32_t voice);
    int32_t GetHomeEmpire() const { return mHomeEmpire; }
    int32_t GetStreamMode() const { return mStreamMode; }
    float GetStateFraction() const { return mStateFraction; }
    const std::vector<StringRef>& GetExtraNames() const { return mExtraNames; }
    void AddExtraName(StringRef name);

    // --- membership and small values -----------------------------------------------
    void SetSquadId(int32_t id);
    int32_t GetSquadId() const { return mSquadId; }
    void SetSquadPosition(int32_t position);
    int32_t GetSquadPosition() const { return mSquadPosition; }
    void SetPlatoonId(int32_t id);
    int32_t GetPlatoonId() const { return mPlatoonId; }
    void SetPlatoonPosition(int32_t position);
    int32_t GetPlatoonPosition() const { return mPlatoonPosition; }
    void SetOutfitId(uint32_t id);
    uint32_t GetOutfitId() const { return mOutfitId; }
    void SetAttribute40(int32_t value);
    int32_t GetAttribute40() const { return mAttribute40; }
    void SetAttribute41(int32_t value);
    int32_t GetAttribute41() const { return mAttribute41; }
    void SetAttribute42(int32_t value);
    int32_t GetAttribute42() const { return mAttribute42; }
    void SetStance(int32_t stance);
    int32_t GetStance() const { return mStance; }
    void SetMaxStamina(float value);
    float GetMaxStamina() const { return mMaxStamina; }
    float GetStamina() const { return mStamina; }
    void SetCavernCaptures(uint32_t value);
    uint32_t GetCavernCaptures() const { return mCavernCaptures; }
    void SetCavernKills(uint32_t value);
    uint32_t GetCavernKills() const { return mCavernKills; }
    // Stores the value as given, without a range check or a notification. The starting value of
    // 1.0 leaves a speed unchanged when it is multiplied in.
    void SetSpeedMultiplier(float value) { mSpeedMultiplier = value; }
    float GetSpeedMultiplier() const { return mSpeedMultiplier; }
    // The chat's speed command names the multiplier the speed factor.
    void SetSpeedFactor(float value) { SetSpeedMultiplier(value); }
    // Takes a moment on the wall clock, not a duration: a countdown of 90 seconds begun at second
    // 1000 is passed as 1090.
    void SetCountdownEnd(uint32_t wallSeconds) { mCountdownEnd = wallSeconds; }
    uint32_t GetCountdownEnd() const { return mCountdownEnd; }
    void SetSilenced(uint32_t seconds);
    // A const method cannot reset mSilencedUntil, so the end of a silence is not something this
    // query can record; the old end time stays stored.
    bool IsSilenced() const;
    float GetArmorBonus() const { return mArmorBonus; }

    // --- flag setters -------------------------------------------------------------
    void SetCorpseReleased(bool on);
    void SetStaminaExhausted(bool on);
    void SetSpectator(bool on);
    void SetChargingModule(bool on);
    void SetImprinting(bool on);
    void SetAutorun(bool on);
    void SetImplantProbation(bool on);
    void SetAppearanceOption29(bool on);
    void SetAppearanceOption30(bool on);
    void SetAppearanceOption31(bool on);
    void SetAppearanceOption32(bool on);
    void SetHeadgearOption(bool on);
    // The only appearance option with a getter of its own; the others are read through
    // TestAvatarFlag with their enum position.
    bool GetHeadgearOption() const;
    void SetFlag33(bool on);
    // The argument has 32 bits, but kAppearanceOption32 is bit 32 of the flag word. The flag word
    // therefore cannot be passed here unshifted, as its top option would be cut off.
    void SetAppearanceOptions(uint32_t bits);

    // --- exosuit, armour and equipment ---------------------------------------------
    void SetExosuit(int32_t type, int32_t loadout);
    int32_t GetExosuitType() const { return mExosuitType; }
    int32_t GetArmorType() const;
    int32_t GetWeaponLoadoutId() const;
    // May be null: the member starts that way, so callers need a test before they use the armour.
    Armor* GetArmor() const { return mArmor; }
    void UpdateArmor();
    void InitInventoryGrid();
    void SetArmorIntegrity(float value, bool force);
    float GetArmorIntegrity() const;
    float GetMaxArmorIntegrity() const;
    void SetMaxArmorIntegrity(float value);
    bool HasHolster(uint32_t slot) const;
    // Slots 2 and 3 are the two back holsters, and a suit that offers only one of them answers
    // false.
    bool HasBothBackHolsters() const { return HasHolster(2) && HasHolster(3); }
    GameObject* GetSlotObject(uint32_t slot) const;
    StringRef GetKnifeTypeName() const;
    bool HasTwoHolsterBackItem() const;
    // Quantities of the other children of the object's class that are not
    // being destroyed, from slot 0 (with the holsters) or the backpack's
    // first slot up to its last; 0 without a backpack grid.
    int32_t CountItemsOfType(const GameObject* object, bool includeHolsters) const;
    // A neutral avatar (or one of no empire) is refused unless privileged
    // and skipping the empire test.
    bool IsItemAllowedForEmpire(const ItemProperties* item, bool skipWhenPrivileged) const;
    bool IsItemAllowedForEmpire(const GameObject* item, bool skipWhenPrivileged) const;
    GameObject* GetHeldObject() const { return mHeldObject; }
    GameObject* GetPreviousHeldObject() const { return mPreviousHeldObject; }
    void SetHeldObject(GameObject* object);
    // Returns nothing, so a caller that needs to know whether the object was taken has to compare
    // GetHeldObject afterwards.
    void SetHeldObjectIfAllowed(GameObject* object);
    // The text parameter carries the explanation separately from the yes/no result. CanBeRecalled,
    // CanBeRematrixed and CanActivateImplant follow the same pattern.
    bool CheckHeldObjectUse(std::string& reason) const;
    bool IsHeldWeaponEmpty() const;
    bool GetActiveWeapons(std::vector<GameObject*>& out) const;
    float GetReloadTime(GameObject* weapon) const;
    float GetReloadSpeed() const { return mReloadSpeed; }
    void SetReloadSpeed(float value) { mReloadSpeed = value; }
    void BeginAutoHolster();
    void EndAutoHolster();
    void SetGuidedObject(GameObject* object);
    // Clearing is the same operation as setting null, so SetGuidedObject must keep accepting null
    // as an ordinary argument and do its clean-up on that path.
    void ClearGuidedObject() { SetGuidedObject(nullptr); }
    void NotifyAdvancedAceHeld();
    void NotifyUsedObject(GameObject* object);
    GameObject* GetCarriedBall() const;
    GameObject* GetCarriedModule() const;
    // The object the carried ball came from (its home building).
    GameObject* GetCarriedBallHome() const;
    // The carried module's streamed state flag 4; false without a module.
    bool IsCarriedModuleFlagSet() const;
    // Goes straight to AddChild with the ball slot and makes no CanAddChild test of its own.
    // Callers that need that answer have to ask for it first.
    void PickUpBall(GameObject* ball) { AddChild(ball, kBallSlot); }
    GameObject* GetControlledVehicle() const { return mControlledVehicle; }
    void SetControlledVehicle(GameObject* vehicle);
    bool IsInOrbitalShuttle() const;
    bool CanReceiveSquadOrder() const;
    bool CanBeRecalled(std::string& reason) const;
    bool CanBeRematrixed(std::string& reason) const;

    // --- progression ---------------------------------------------------------------
    uint32_t GetBattleExperience() const { return mBattleExperience; }
    uint32_t GetCommandExperience() const { return mCommandExperience; }
    // Only experience has a member; there is none for the rank. A rank is worked out from
    // experience on request, so setting a rank has to be expressed as a change of experience.
    void SetBattleExperience(uint32_t value);
    void SetCommandExperience(uint32_t value);
    uint32_t GetBattleRank() const;
    uint32_t GetCommandRank() const;
    void SetBattleRank(uint32_t rank);
    void SetCommandRank(uint32_t rank);
    float GetBattleRankProgress() const;
    float GetCommandRankProgress() const;
    // Static because it depends on nothing but the rank passed in, so it can also be asked about a
    // rank that no avatar has reached.
    static int32_t GetCertificationAllowance(uint32_t battleRank);
    int32_t GetAvailableCertificationPoints() const;
    int32_t GetCertificationPoints() const { return mCertificationPoints; }
    Certifications* GetCertifications() const { return mCertifications.get(); }
    bool HasCertification(int32_t number, bool implied) const;
    bool HasCertificationByName(StringRef name, bool implied) const;
    bool HasAllCertifications(const CertificationSet& set) const;
    // Whether the avatar meets one of the numbered requirement entries of
    // the type (all its certifications and awards).  When every entry fails
    // only on awards, *awardsOnly is set true (false otherwise).
    bool CanUseObject(const ItemProperties* properties, bool* awardsOnly = nullptr) const;
    // The same rule over a requirement list (a type's or a fire mode's).
    bool MeetsRequirements(const std::vector<PurchaseRequirement>& entries,
                           bool* awardsOnly = nullptr) const;
    // Passing a bare nullptr as the first argument is ambiguous between this overload and the one
    // for ItemProperties, so a null needs a typed pointer. On awardsOnly: if one entry fails on an
    // award and another on a certification, the result is false, because every entry has to fail
    // on awards alone.
    bool CanUseObject(const GameObject* object, bool* awardsOnly = nullptr) const;
    // Hands the value to every weapon in the holsters and the backpack.
    void ValidateWeapons(int32_t value);
    bool AddCertification(StringRef name);
    bool RemoveCertification(StringRef name);
    bool SetCertificationCooldown(uint32_t seconds);
    // Derived from the remaining time at each call, so no separate flag has to be cleared when the
    // cooldown ends.
    bool HasCertificationCooldown() const { return GetCertificationCooldown() > 0; }
    uint32_t GetCertificationCooldown() const;
    int32_t GetHackingLevel() const;
    void AddAward(int32_t id);
    void RemoveAward(int32_t id);
    bool HasAward(int32_t id) const { return mAwards.count(id) != 0; }
    const std::set<int32_t>& GetAwards() const { return mAwards; }
    // There are four places, 0 to 3, each starting at -1 for no award. The displayed awards are
    // stored apart from the set of awards held, which is what HasAward consults.
    void SetDisplayedAward(uint32_t place, int32_t award);
    int32_t GetDisplayedAward(uint32_t place) const;
    void AddCompletedMission(StringRef name);
    bool HasCompletedMission(StringRef name) const { return mCompletedMissions.count(name) != 0; }
    // Removing a name that is not in the set does nothing, so callers need not test for it first.
    void RemoveCompletedMission(StringRef name) { mCompletedMissions.erase(name); }
    void ClearCompletedMissions() { mCompletedMissions.clear(); }
    void SetGriefPoints(float value);
    float GetGriefPoints() const { return mGriefPoints; }
    // Static because the thresholds are shared and only the points vary. Since they are remembered
    // once read, ResetGriefLevels has to be called after the game properties change, or the old
    // thresholds stay in force.
    static int32_t GetGriefLevel(float points);
    // Forgets the grief thresholds read from the game properties.
    static void ResetGriefLevels();
    void SetEquipmentLockTime(float seconds);
    // Returns the stored length without looking at the clock or at mEquipmentLockStamp, so it is
    // not the time left.
    float GetEquipmentLockTime() const { return mEquipmentLockTime; }
    float GetGriefTimeRemaining() const;
    // The end is an absolute wall-clock second, so a 300-second timer started at 5000 is passed as
    // 5300.
    void SetPurchaseTimer(StringRef name, uint32_t endWallSeconds);
    uint32_t GetPurchaseTimer(StringRef name) const;
    // Empties the purchase timers only. Use timers live in a map of their own, so one under the
    // same name stays in place.
    void ClearPurchaseTimers() { mPurchaseTimers.clear(); }
    void SetUseTimer(StringRef name, uint32_t endWallSeconds);
    uint32_t GetUseTimer(StringRef name) const;
    // Unlike the purchase and use timers, this takes a length in milliseconds, so a minute and a
    // half is 90000. There are six timers, which makes 0 to 5 the kinds that have one.
    void SetUplinkTimer(int32_t kind, uint32_t milliseconds);
    // Not const, and neither is IsUplinkReady, so code holding a const Avatar can ask CanUseUplink
    // but neither of these two.
    uint32_t GetUplinkTimeRemaining(int32_t kind);
    bool IsUplinkReady(int32_t kind);
    bool CanUseUplink(int32_t kind) const;
    // Whether a squad or platoon of the id is registered (the registry lives
    // above the object model); without a check an id other than 0 counts.
    using SquadCheck = bool (*)(int32_t id, bool platoon);
    // One check serves all avatars and replacing it changes the answer for each of them. Without
    // one, id 7 counts as registered even if no such squad exists, and only 0 does not.
    static void SetSquadCheck(SquadCheck check);
    uint32_t GetBfmImprintCaptureRequirement() const;
    bool NeedsCavernCaptures() const;
    bool NeedsCavernKills() const;

    // --- preferences -----------------------------------------------------------------
    ShortcutTable* GetShortcuts() const { return mShortcuts.get(); }
    // Returns a reference, not a copy. A caller that wants to compare old and new after changing a
    // shortcut should copy the value first.
    const Shortcut& GetShortcut(uint32_t place) const;
    const Shortcut& GetShortcutAt(uint32_t position) const;
    const Shortcut& GetSpecialShortcut() const;
    void SetShortcutAt(const Shortcut& shortcut, uint32_t position);
    void SetShortcut(const Shortcut& shortcut, uint32_t place);
    void SetSpecialShortcut(const Shortcut& shortcut);
    void SetShortcutRecord(const Shortcut& shortcut);
    void SetShortcutBank(uint32_t bank);
    uint32_t GetShortcutBank() const;
    // The step is signed but the bank number is not: stepping back from bank 0 in unsigned
    // arithmetic gives 4294967295, so the wrap has to be handled before the result is used as a
    // bank.
    void CycleShortcutBank(int32_t step);
    // Ten entries are kept, so valid indexes run from 0 to 9. Vehicle and BFM favourites have five
    // each, 0 to 4, and an index that fits here may not fit there.
    bool SetInventoryFavorite(uint32_t index, const std::u16string& name,
                              const std::string& description, int32_t value1, int32_t value2);
    bool GetInventoryFavorite(uint32_t index, std::u16string& name, std::string& description) const;
    bool GetInventoryFavoriteValues(uint32_t index, int32_t& value1, int32_t& value2) const;
    bool HasInventoryFavorites() const;
    bool SetVehicleFavorite(uint32_t index, const std::u16string& name,
                            const std::string& description);
    bool GetVehicleFavorite(uint32_t index, std::u16string& name, std::string& description) const;
    bool HasVehicleFavorites() const;
    bool SetBfmFavorite(uint32_t index, const std::u16string& name, const std::string& description,
                        StringRef frameType);
    bool GetBfmFavorite(uint32_t index, std::u16string& name, std::string& description) const;
    bool GetBfmFavoriteType(uint32_t index, StringRef& frameType) const;
    bool HasBfmFavorites() const;
    bool HasBfmFavoriteOfType(StringRef frameType) const;
    bool HasFirstTimeEvent(StringRef name) const { return mFirstTimeEvents.count(name) != 0; }
    void AddFirstTimeEvent(StringRef name);
    void AddFirstTimeEventNotify(StringRef name, int32_t value);
    void ClearFirstTimeEvents() { mFirstTimeEvents.clear(); }
    const std::set<StringRef>& GetFirstTimeEvents() const { return mFirstTimeEvents; }
    // The registry of known experience events that first-time events are
    // checked against (the knowledge lives above the object model); without
    // one every name is unknown.
    using EventNameCheck = bool (*)(StringRef name);
    static void SetKnownEventCheck(EventNameCheck check);
    // The checks above, a process-wide service (made by the first Set…) that
    // a test may swap with ScopedService.
    struct RegistryChecks {
        EventNameCheck knownEvent = nullptr;
        SquadCheck squad = nullptr;
    };
    void SetSearchState(int32_t state, bool force);
    int32_t GetSearchState() const { return mSearchState; }
    void SetSearchCriteria(const SearchCriteria& criteria);
    const SearchCriteria& GetSearchCriteria() const { return mSearchCriteria; }

    // --- movement, stance and aim ------------------------------------------------------
    float GetWalkSpeed() const;
    float GetWalkBackwardSpeed() const;
    float GetRunSpeed() const;
    float GetRunBackwardSpeed() const;
    float GetCrouchSpeed() const;
    float GetCrouchBackwardSpeed() const;
    float GetStrafeWalkSpeed() const;
    float GetStrafeRunSpeed() const;
    float GetStrafeCrouchSpeed() const;
    float GetWalkMeshSpeed() const;
    float GetWalkBackwardMeshSpeed() const;
    float GetRunMeshSpeed() const;
    float GetRunBackwardMeshSpeed() const;
    float GetCrouchMeshSpeed() const;
    float GetCrouchBackwardMeshSpeed() const;
    float GetStrafeWalkMeshSpeed() const;
    float GetStrafeRunMeshSpeed() const;
    float GetStrafeCrouchMeshSpeed() const;
    float GetMinTurnRate() const;
    float GetMaxTurnRate() const;
    float GetJumpSpeed() const;
    int32_t GetMaxSlope() const;
    float GetAirControl() const;
    float GetCertNeutralizationMinutes() const;
    // Turning and damage gathered for the held weapon's cone of fire; the
    // next UpdateConeOfFire with armour worn consumes them.
    void AddTurnAmount(float amount) { mTurnAmount += amount; }
    // The sum keeps its sign: 0.2 followed by 0.3 reads 0.5, while 0.3 followed by -0.3 cancels to
    // 0. A caller that wants turns in both directions to count has to add magnitudes.
    float GetTurnAmount() const { return mTurnAmount; }
    float GetDamageTaken() const { return mDamageTaken; }
    // While no armour is worn the gathered turning and damage stay stored, so they still count in
    // the first update after armour is put on.
    void UpdateConeOfFire(float frameSeconds);
    bool CanRun() const;
    bool CanCrouch() const;
    void RaiseActionFlag();
    void ClearActionFlag();
    bool CanAnchor() const;
    void BeginAnchoring();
    void SetAnchored(bool on);
    void BeginUnanchoring();
    void SetCapacitor(float value);
    float GetCapacitor() const { return mCapacitor; }
    // Engagement is the flag kCapacitorEngaged, held apart from the level in mCapacitor, so a
    // charged capacitor is not necessarily an engaged one.
    void SetCapacitorEngaged(bool on);
    bool HasJumpThrust() const;
    void SetStamina(float value);
    bool CanJump() const;
    void Jump();
    void Land();
    void BeginJumpThrust();
    void EndJumpThrust();
    void SetZipLinePath(int32_t path, bool flag);
    int32_t GetZipLinePath() const { return mZipLinePath; }
    int32_t GetPreviousZipLinePath() const { return mPreviousZipLinePath; }
    void SetViewOrientation(int32_t a, int32_t b, int32_t c);
    void ClearViewOrientation();
    const std::array<int32_t, 3>& GetViewOrientation() const { return mViewOrientation; }
    bool CanUseZipLine() const;

    // --- implants --------------------------------------------------------------------------
    Implants* GetImplants() const { return mImplants.get(); }
    uint32_t GetMaxImplants() const { return mMaxImplants; }
    bool SetMaxImplants(uint32_t n);
    bool SetImplant(uint32_t slot, int32_t type);
    bool RemoveImplant(uint32_t slot);
    bool SetImplantEnabled(uint32_t slot, bool on);
    bool CanActivateImplant(uint32_t slot, std::string& reason) const;
    // Returns nothing, unlike DeactivateImplant, so the way to learn beforehand whether and why
    // activation is refused is CanActivateImplant.
    void ActivateImplant(uint32_t slot);
    bool DeactivateImplant(uint32_t slot, bool immediate);
    // The result says whether an implant was found and slot says where. Treat slot as meaningful
    // only when the result is true; this holds for the other Find methods too.
    bool FindImplant(int32_t type, uint32_t& slot) const;
    bool FindEnabledImplant(int32_t type, uint32_t& slot) const;
    bool FindActiveImplant(int32_t type, uint32_t& slot) const;
    bool FindUsableImplant(int32_t type, uint32_t& slot) const;
    bool FindWeaponBlockingImplant(uint32_t& slot) const;
    bool IsActivatingWeaponBlockingImplant() const;
    bool IsActiveWeaponBlockingImplant() const;
    bool IsDeactivatingWeaponBlockingImplant() const;
    void RefreshImplantProperties();

    // --- weapons ---------------------------------------------------------------------------
    static void SetWeaponOps(const AvatarWeaponOps& ops);
    // Hands out the one table that all avatars share. An entry may be null, so code that calls
    // through it directly has to test the pointer first.
    static const AvatarWeaponOps& GetWeaponOps();

    // --- stream encodings ----------------------------------------------------------------
    // A length of at most 127 is one byte 0x80 | n, a longer one two bytes
    // (high, low); then the next byte boundary and the characters.
    static void WriteWideString(BitStream& stream, const std::u16string& text);
    // Worked lengths: 5 is written as 0x85, 127 as 0xFF, and 300 (0x012C) as 0x01 then 0x2C. A
    // reader tells the forms apart by the top bit of the first byte, so the two-byte form holds at
    // most 32767 (0x7F, 0xFF); from 32768 on, the high byte would look like a one-byte length.
    static void WriteNarrowString(BitStream& stream, const std::string& text);
    // False (and empty) when fewer bytes remain than the length names.
    static bool ReadNarrowString(BitStream& stream, std::string& text);

private:
    enum class SurgeDirection { kForward, kBackward, kStrafe };
    static uint32_t ImplantSlotsForRank(uint32_t rank);
    float ApplySurge(float value, SurgeDirection direction, bool eventOnly) const;
    bool HasWeaponBlockingImplantIn(int32_t state) const;
    void SelectHeldFireModeGroup(bool capacitor);
    void StopFiringIfWeapon(GameObject* object);
    bool IsInGrid(uint32_t slot) const;
    bool IsPrivilegedOrTraining() const;
    void RecomputeCertificationPoints();
    void SendImplantState(uint32_t slot, int32_t state);
    void SetFlagWithCode(uint32_t bit, bool on, uint32_t code);
    void ReleaseHeld(GameObject* object, bool recordPrevious);
    bool CanBeMovedBySquad(std::string& reason, bool rematrix) const;
    void ReadDetailedState(BitStream& stream);
    void WriteDetailedState(BitStream& stream);
    void WriteImplantEntries(BitStream& stream) const;
    void ReadImplantEntries(BitStream& stream);
    void WritePlainState(BitStream& stream);
    void ReadPlainState(BitStream& stream, bool hasParent);
    static void WriteTruncated(BitStream& stream, float value);
    // Seconds and milliseconds come from separate methods with the same return type, so the
    // compiler will not catch a mix-up: two minutes are 120 here and 120000 in the other. A 32-bit
    // millisecond count also wraps after about 49.7 days.
    uint32_t NowSeconds() const;
    uint32_t NowMilliseconds() const;

    // Needs 64 bits because the positions go up to 33. A mask has to be built from a 64-bit one,
    // as shifting a plain int by 32 or 33 is undefined where int has 32 bits.
    uint64_t mAvatarFlags = 0;
    AvatarProperties* mAvatarProperties = nullptr;
    Armor* mArmor = nullptr;
    float mCapacitor = 0.0f;
    float mStateFraction = 1.0f;
    InventoryGrid* mInventoryGrid = nullptr;
    int32_t mExosuitType = kNoExosuit;
    int32_t mWeaponLoadoutId = 0;
    std::u16string mName;
    int32_t mSex = 0;
    int32_t mAppearance = 0;
    int32_t mStreamMode = 1;
    uint32_t mBattleExperience = 0;
    uint32_t mCommandExperience = 0;
    int32_t mSquadId = 0;
    int32_t mSquadPosition = 0;
    int32_t mPlatoonId = 0;
    // Starts at -1, whereas mSquadPosition starts at 0, so only here can the starting state be
    // told from position 0.
    int32_t mPlatoonPosition = -1;
    uint32_t mOutfitId = 0;
    std::u16string mOutfitName;
    int32_t mAttribute41 = 0;
    int32_t mAttribute40 = 0;
    int32_t mAttribute42 = 0;
    // A new avatar starts full, at 100 of 100. Exhaustion is remembered separately in
    // kStaminaExhausted, so the level alone does not tell whether the avatar counts as exhausted.
    float mStamina = 100.0f;
    float mMaxStamina = 100.0f;
    float mReloadSpeed = 1.0f;
    GameObject* mControlledVehicle = nullptr;
    float mTurnAmount = 0.0f;
    float mDamageTaken = 0.0f;
    uint32_t mNextJumpTime = 0;
    uint32_t mDatabaseId = 0;
    // These pointers do not own their objects. They have to be reset before a held object is
    // destroyed, or GetHeldObject and GetPreviousHeldObject would hand out a dangling pointer.
    GameObject* mHeldObject = nullptr;
    GameObject* mPreviousHeldObject = nullptr;
    std::array<int32_t, 3> mViewOrientation{0, 0, 0};
    // Owned by the avatar and released with it, so a pointer obtained from GetCertifications must
    // not outlive the avatar. The same goes for the implants and the shortcut table.
    std::unique_ptr<Certifications> mCertifications;
    std::unique_ptr<Implants> mImplants;
    uint32_t mMaxImplants = 0;
    std::set<int32_t> mAwards;
    std::array<int32_t, 4> mDisplayedAwards{-1, -1, -1, -1};
    std::unique_ptr<ShortcutTable> mShortcuts;
    std::array<InventoryFavorite, 10> mInventoryFavorites{};
    std::array<VehicleFavorite, 5> mVehicleFavorites{};
    std::array<BfmFavorite, 5> mBfmFavorites{};
    // The figure a new avatar holds until it is first written; GetCertificationPoints returns it
    // as stored.
    int32_t mCertificationPoints = 7;
    float mGriefPoints = 0.0f;
    float mEquipmentLockTime = 0.0f;
    uint32_t mEquipmentLockStamp = 0;
    uint32_t mSilencedUntil = 0;
    std::map<StringRef, uint32_t> mPurchaseTimers;
    std::array<UplinkTimer, 6> mUplinkTimers{};
    std::map<StringRef, uint32_t> mUseTimers;
    uint32_t mCountdownEnd = 0;
    SearchCriteria mSearchCriteria{};
    std::set<StringRef> mFirstTimeEvents;
    std::set<StringRef> mCompletedMissions;
    int32_t mSearchState = 0;
    int32_t mStance = 3;
    float mSpeedMultiplier = 1.0f;
    // Both paths start at -1, so 0 must not be taken to mean that there is no path.
    int32_t mZipLinePath = -1;
    int32_t mPreviousZipLinePath = -1;
    uint32_t mCavernCaptures = 0;
    uint32_t mCavernKills = 0;
    std::vector<StringRef> mExtraNames;
    float mArmorBonus = 0.0f;
    // Kept apart from the empire that GetEmpire reports, so the two can differ. It starts neutral,
    // and the class offers a getter but no setter for it.
    int32_t mHomeEmpire = kNeutralEmpire;
};
