/*
 * Holds the run-time state of a soldier: identity, flags, empire, armor and group membership, with
 * the rules for model names and for valid player names. Many setters share one pattern: they
 * compare with the stored value, store the new one and only then send a message, so observers read
 * the new state and an unchanged value stays silent. Construction derives empire, sex and suit
 * from the class name. PostCreate then adds the certification, implant and shortcut holders and
 * makes the avatar observe its own parent changes, which NotifyObjectChanged uses to match its
 * cloak to the vehicle it sits in.
 */
#include "knobjects/shared/avatar/Avatar.h"

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/LetterClass.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"

// --- free functions -----------------------------------------------------------------

bool GetAvatarModelName(int32_t empire, int32_t exosuitType, int32_t sex, std::string& out,
                        int32_t loadout) {
    // The model name is prefix, sex letter and suit: empire 0, exosuit 0 and sex 1 give "aumlite",
    // and empire 2, exosuit 4 and sex 2 give "zufsi". On failure out keeps its old content.
    static const char* const kPrefixes[3] = {"au", "ol", "zu"};
    if (empire < 0 || empire > 2) {
        return false;
    }
    std::string name = kPrefixes[empire];
    // Exosuit 2 has no sex letter, so sex is not checked for it. Empire 0 with loadout 3 gives
    // "auhev_antiaircraft"; a loadout outside 1 to 3 gives plain "auhev".
    if (exosuitType == 2) {
        name += "hev";
        if (loadout == 1) {
            name += "_antipersonnel";
        } else if (loadout == 2) {
            name += "_antivehicular";
        } else if (loadout == 3) {
            name += "_antiaircraft";
        }
        out = name;
        return true;
    }
    if (sex != 1 && sex != 2) {
        return false;
    }
    name += sex == 1 ? "m" : "f";
    switch (exosuitType) {
        case 0:
            name += "lite";
            break;
        case 1:
            name += "med";
            break;
        case 3:
            name += "sth";
            break;
        case 4:
            name += "si";
            break;
        default:
            return false;
    }
    out = name;
    return true;
}

// Uses the same numbering as SetSexByName: 0 none, 1 male, 2 female. Other values give null, so
// the caller must check before using the text.
const char* GetSexAbbreviation(int32_t sex) {
    static const char* const kLetters[3] = {"N", "M", "F"};
    return sex >= 0 && sex <= 2 ? kLetters[sex] : nullptr;
}

const char* GetSexName(int32_t sex) {
    static const char* const kNames[3] = {"NONE", "MALE", "FEMALE"};
    return sex >= 0 && sex <= 2 ? kNames[sex] : nullptr;
}

bool IsBattleRankAbove23(uint32_t rank) {
    return rank > 23;
}

namespace {
namespace FILE_LOCAL {

// Bopomofo and the CJK ideographs (the extensions and compatibility forms
// included), which the Unicode classification counts as letters.
bool IsCjk(char16_t c) {
    return (c >= 0x3100 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31BF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// Tests a name one UTF-16 unit at a time; at most 23 units pass. An empty name passes here, since
// the lower bound is kept by IsValidName.
bool IsAllowed(const std::u16string& name, int32_t mode, bool hyphen) {
    if (name.size() >= 24) {
        return false;
    }
    for (char16_t c : name) {
        // In mode 2 these two ranges pass at once; other characters still have to pass the letter,
        // digit or hyphen test below.
        if (mode == 2 && ((c >= 0x3100 && c <= 0x312F) || (c >= 0x4E00 && c <= 0x9FA5))) {
            continue;
        }
        // Only the Chinese mode takes CJK names: the letter test alone would
        // let them through in every language.
        if (mode != 2 && IsCjk(c)) {
            return false;
        }
        if (IsLetterOrDigit(c) || (hyphen && c == u'-')) {
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// Character names take no hyphen while outfit names do: "Red-1" fails here and passes
// IsValidOutfitName.
bool IsValidCharacterName(const std::u16string& name, int32_t mode) {
    return FILE_LOCAL::IsAllowed(name, mode, false);
}

bool IsValidOutfitName(const std::u16string& name, int32_t mode) {
    return FILE_LOCAL::IsAllowed(name, mode, true);
}

// Adds the lower bound, so a valid name has 2 to 23 units. The two functions it calls do not check
// for a name that is too short.
bool IsValidName(const std::u16string& name, int32_t mode, bool allowHyphen) {
    if (name.size() < 2) {
        return false;
    }
    return allowHyphen ? IsValidOutfitName(name, mode) : IsValidCharacterName(name, mode);
}

// --- construction ------------------------------------------------------------------------

Avatar::Avatar(AvatarProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mAvatarProperties(properties) {
    mEquipmentLockStamp = NowSeconds();
    char empire[3] = {};
    char sex[2] = {};
    char suit[7] = {};
    const char* className = GetClassName().c_str();
    // The widths leave room for the terminating zero in each buffer. "aumlite" splits into "au",
    // "m" and "lite"; a class name that does not yield all three parts sets none of them.
    if (className != nullptr && std::sscanf(className, "%2s%1s%6s", empire, sex, suit) == 3) {
        SetEmpireByName(empire);
        SetSexByName(sex);
        uint32_t type = ArmorTypeFromName(suit);
        // An unknown suit name leaves the exosuit as it was, though empire and sex have been
        // applied by then.
        if (type != static_cast<uint32_t>(kNoExosuit)) {
            SetExosuit(static_cast<int32_t>(type), 0);
        }
    }
}

Avatar::~Avatar() {
    // Stop observing the vehicle first, or it could later send its end to an avatar that is gone.
    if (mControlledVehicle != nullptr) {
        mControlledVehicle->RemoveObserver(this, GameObject_Destroyed);
        mControlledVehicle->RemoveObserver(this, GameObject_Deleting);
    }
    // Armor and inventory grid are destroyed through the manager, not with delete; the pointers
    // are cleared afterwards so that nothing later in the destruction reaches them.
    if (GameObjectManager* manager = GetManager()) {
        if (mArmor != nullptr) {
            manager->DestroyArmorRecord(mArmor);
        }
        if (mInventoryGrid != nullptr) {
            manager->DestroyInventoryGrid(mInventoryGrid);
        }
    }
    mArmor = nullptr;
    mInventoryGrid = nullptr;
    RemoveObserver(this, GameObject_ParentChanged);
}

// The holders made here do not exist while the constructor runs. They are made even when the base
// reports failure, and the base's result is what the caller gets.
bool Avatar::PostCreate() {
    bool ok = GameObject::PostCreate();
    mCertifications = std::make_unique<Certifications>();
    mImplants = std::make_unique<Implants>();
    mShortcuts = std::make_unique<ShortcutTable>();
    if (GameObjectManager* manager = GetManager()) {
        // Without this the avatar would not hear of its own move into a vehicle, and
        // NotifyObjectChanged could not adjust the cloak.
        manager->AddObjectObserver(this, this, GameObject_ParentChanged);
    }
    return ok;
}

// Looks the record up again by class name. Without a properties manager the record given to the
// constructor stays in use.
void Avatar::ResolveProperties() {
    if (PropertiesManager* properties = PropertiesManager::Instance()) {
        mAvatarProperties = properties->GetAvatarProperties(GetClassName());
    }
}

const char* Avatar::GetName() const {
    return GetClassName().c_str();
}

// --- flags ------------------------------------------------------------------------------------

bool Avatar::TestAvatarFlag(uint32_t bit) const {
    // A position out of range is logged and reads as not set, which keeps the shift below within
    // the width of the type.
    if (bit >= kAvatarFlagCount) {
        klog::Error("Avatar", "TestAvatarFlag", "bitset position %u out of range", bit);
        return false;
    }
    return ((mAvatarFlags >> bit) & 1u) != 0;
}

void Avatar::AssignAvatarFlag(uint32_t bit, bool on) {
    if (bit >= kAvatarFlagCount) {
        klog::Error("Avatar", "AssignAvatarFlag", "bitset position %u out of range", bit);
        return;
    }
    // The one being shifted must be 64 bits wide, as a 32-bit one could not reach positions from
    // 32 up.
    const uint64_t mask = uint64_t{1} << bit;
    mAvatarFlags = on ? (mAvatarFlags | mask) : (mAvatarFlags & ~mask);
}

// Sends the code only on a real change, after the bit is stored, so an observer that tests the
// flag sees its new state.
void Avatar::SetFlagWithCode(uint32_t bit, bool on, uint32_t code) {
    if (TestAvatarFlag(bit) == on) {
        return;
    }
    AssignAvatarFlag(bit, on);
    SendMessage(code);
}

// Only setting the flag is announced; clearing it is silent.
void Avatar::SetCorpseReleased(bool on) {
    if (TestAvatarFlag(kCorpseReleased) == on) {
        return;
    }
    AssignAvatarFlag(kCorpseReleased, on);
    if (on) {
        SendMessage(Avatar_CorpseReleased);
    }
}

void Avatar::SetStaminaExhausted(bool on) {
    SetFlagWithCode(kStaminaExhausted, on, Avatar_StaminaExhaustedChanged);
}
void Avatar::SetSpectator(bool on) {
    SetFlagWithCode(kSpectator, on, Avatar_SpectatorChanged);
}
void Avatar::SetChargingModule(bool on) {
    SetFlagWithCode(kChargingModule, on, Avatar_ChargingModuleChanged);
}
void Avatar::SetImprinting(bool on) {
    SetFlagWithCode(kImprinting, on, Avatar_ImprintingChanged);
}
void Avatar::SetAutorun(bool on) {
    SetFlagWithCode(kAutorun, on, Avatar_AutorunChanged);
}
void Avatar::SetFlag33(bool on) {
    SetFlagWithCode(kFlag33, on, Avatar_Flag33Changed);
}
void Avatar::SetAppearanceOption31(bool on) {
    SetFlagWithCode(kAppearanceOption31, on, Avatar_AppearanceOptionChanged);
}
void Avatar::SetAppearanceOption32(bool on) {
    SetFlagWithCode(kAppearanceOption32, on, Avatar_AppearanceOptionChanged);
}

void Avatar::SetImplantProbation(bool on) {
    if (TestAvatarFlag(kImplantProbation) == on) {
        return;
    }
    AssignAvatarFlag(kImplantProbation, on);
    // This change has its own message type, which carries the new state, so SetFlagWithCode does
    // not serve here.
    AvatarImplantProbationMessage message(this, on);
    Deliver(message);
}

void Avatar::SetAppearanceOption29(bool on) {
    if (TestAvatarFlag(kAppearanceOption29) == on) {
        return;
    }
    AssignAvatarFlag(kAppearanceOption29, on);
    // Options 29 and 30 exclude each other: turning one on turns the other off. Both bits are
    // settled before the single message goes out.
    if (on) {
        AssignAvatarFlag(kAppearanceOption30, false);
    }
    SendMessage(Avatar_AppearanceOptionChanged);
}

void Avatar::SetAppearanceOption30(bool on) {
    if (TestAvatarFlag(kAppearanceOption30) == on) {
        return;
    }
    AssignAvatarFlag(kAppearanceOption30, on);
    if (on) {
        AssignAvatarFlag(kAppearanceOption29, false);
    }
    SendMessage(Avatar_AppearanceOptionChanged);
}

// The stored bit counts only from battle rank 24 up; below that the option reads as off whatever
// the bit says.
bool Avatar::GetHeadgearOption() const {
    return GetBattleRank() >= 24 && TestAvatarFlag(kHeadgearOption);
}

void Avatar::SetHeadgearOption(bool on) {
    if (GetHeadgearOption() == on) {
        return;
    }
    AssignAvatarFlag(kHeadgearOption, on);
    SendMessage(Avatar_HeadgearOptionChanged);
}

void Avatar::SetAppearanceOptions(uint32_t bits) {
    // Bit 0 means no options: the other bits are then ignored, and a message goes out for each
    // option that is cleared.
    if ((bits & 1u) != 0) {
        if (GetHeadgearOption()) {
            AssignAvatarFlag(kHeadgearOption, false);
            SendMessage(Avatar_HeadgearOptionChanged);
        }
        for (uint32_t flag :
             {kAppearanceOption29, kAppearanceOption30, kAppearanceOption31, kAppearanceOption32}) {
            if (TestAvatarFlag(flag)) {
                AssignAvatarFlag(flag, false);
                SendMessage(Avatar_AppearanceOptionChanged);
            }
        }
        return;
    }
    if (!GetHeadgearOption()) {
        AssignAvatarFlag(kHeadgearOption, !TestAvatarFlag(kHeadgearOption));
        SendMessage(Avatar_HeadgearOptionChanged);
    }
    // The bits do not follow the option numbers: 16 stands for option 29, 2 for option 30, 4 for
    // option 31 and 8 for option 32.
    const bool bit4 = (bits & 16u) != 0;
    if (TestAvatarFlag(kAppearanceOption29) != bit4) {
        AssignAvatarFlag(kAppearanceOption29, bit4);
        if (bit4) {
            AssignAvatarFlag(kAppearanceOption30, false);
        }
        SendMessage(Avatar_AppearanceOptionChanged);
    }
    // Handled after option 29, so it wins when both are asked for: bits 18 (16 + 2) end with
    // option 30 on and option 29 off.
    const bool bit1 = (bits & 2u) != 0;
    if (TestAvatarFlag(kAppearanceOption30) != bit1) {
        AssignAvatarFlag(kAppearanceOption30, bit1);
        if (bit1) {
            AssignAvatarFlag(kAppearanceOption29, false);
        }
        SendMessage(Avatar_AppearanceOptionChanged);
    }
    SetAppearanceOption31((bits & 4u) != 0);
    SetAppearanceOption32((bits & 8u) != 0);
}

// --- overrides ----------------------------------------------------------------------------------

void Avatar::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    const uint32_t code = message->mCode;
    // The controlled vehicle is about to go, so the avatar lets go of it before the pointer
    // becomes stale.
    if (subject != nullptr && subject == mControlledVehicle &&
        (code == GameObject_Destroyed || code == GameObject_Deleting)) {
        SetControlledVehicle(nullptr);
    }
    if (subject == this && code == GameObject_ParentChanged) {
        // The cast gives null when the avatar has no parent or one that is not a vehicle, so
        // getting out does not change the cloak here.
        const auto* vehicle = dynamic_cast<const Vehicle*>(GetParent());
        if (vehicle != nullptr && CanCloak() && vehicle->UsesAvatarCloaking()) {
            // Acts only when the two cloak states differ: the avatar cloaks on entering a cloaked
            // vehicle and uncloaks on entering one that is not.
            if (vehicle->IsCloaked() && !IsCloaked()) {
                SetCloakFlag();
            } else if (!vehicle->IsCloaked() && IsCloaked()) {
                Uncloak();
            }
        }
    }
    GameObject::NotifyObjectChanged(message);
}

void Avatar::SetEmpire(int32_t empire) {
    // Compares with the base's empire, not with the overriding GetEmpire, which would return the
    // home empire instead.
    if (empire == GameObject::GetEmpire()) {
        return;
    }
    // The home empire first: observers of the change read GetEmpire, which
    // prefers it, and must see the new empire.
    if (empire != kNeutralEmpire) {
        mHomeEmpire = empire;
    }
    GameObject::SetEmpire(empire);
    // Neutral reaches only the base. The home empire keeps its last value, so GetEmpire goes on
    // returning that one and the armor needs no update.
    if (empire != kNeutralEmpire) {
        UpdateArmor();
    }
}

int32_t Avatar::GetEmpire() const {
    return mHomeEmpire != kNeutralEmpire ? mHomeEmpire : GameObject::GetEmpire();
}

const char* Avatar::GetFactionCode() const {
    static const char* const kCodes[3] = {"au", "ol", "zu"};
    const int32_t empire = GetEmpire();
    return empire >= 0 && empire <= 2 ? kCodes[empire] : nullptr;
}

void Avatar::SetHealth(float health) {
    // Only a loss of health is blocked. A spectator at 50 stays at 50 when set to 30, but goes to
    // 70 when set to 70.
    if (health < GetHealth() &&
        (IsDestroyed() || TestAvatarFlag(kIgnoreHealth14) || TestAvatarFlag(kIgnoreHealth16) ||
         TestAvatarFlag(kSpectator) || TestFlag(kFlagTeleporting))) {
        return;
    }
    GameObject::SetHealth(health);
}

bool Avatar::IsIntact() const {
    return !IsDestroyed() && !TestAvatarFlag(kChargingModule) && !TestAvatarFlag(kImprinting);
}

bool Avatar::CanAct() const {
    return !IsDestroyed() && !TestAvatarFlag(kAutorun) && !TestAvatarFlag(kSpectator) &&
           !TestFlag(kFlagTeleporting) && !TestFlag(kFlagDeconstructing);
}

void Avatar::SetDatabaseId(uint32_t id) {
    if (id == mDatabaseId) {
        return;
    }
    // The message is built while the member still holds the old id and delivered once the new one
    // is stored, so observers can tell the two apart.
    AvatarDatabaseIdChangedMessage message(this, mDatabaseId);
    mDatabaseId = id;
    Deliver(message);
}

// Without armor in question the answer is yes, even at full integrity; otherwise the armor must
// exist and be below its maximum.
bool Avatar::CanBeRepairedWithArmor(bool withArmor) const {
    if (!withArmor) {
        return true;
    }
    return NeedsRepair();
}

bool Avatar::NeedsRepair() const {
    return mArmor != nullptr && GetArmorIntegrity() < GetMaxArmorIntegrity();
}

int32_t Avatar::GetDamageType() const {
    return TestAvatarFlag(kDamageType4) ? 4 : GameObject::GetDamageType();
}

int32_t Avatar::GetRadarStealthLevel() const {
    // The autorun flag overrides the armor and gives level 1; an avatar without armor has level 2.
    if (TestAvatarFlag(kAutorun)) {
        return 1;
    }
    return mArmor != nullptr ? mArmor->GetArmorProperties()->radarStealthLevel : 2;
}

uint32_t Avatar::GetUseAction(GameObject* user) const {
    if (user == nullptr || TestFlag(kFlagBeingDestroyed) || TestFlag(kFlagDeconstructing)) {
        return 0;
    }
    // The flag withholds the action only from a living avatar; a destroyed one can still be used.
    if (!IsDestroyed() && TestAvatarFlag(kKeptVisible)) {
        return 0;
    }
    // If no game properties can be found the range stays 0, and only a user at the very same
    // position passes the test below.
    float range = 0.0f;
    if (PropertiesManager* properties = PropertiesManager::Instance()) {
        if (GameProperties* game = properties->GetGameProperties()) {
            range = game->playerInteractionRange;
        }
    }
    const Vector3d delta = GetPosition() - user->GetPosition();
    // Comparing squares saves the square root. With a range of 5, an offset of (3, 4, 0) gives 25,
    // which is not above 25 and is still in reach.
    const float squared = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
    if (squared > range * range) {
        return 0;
    }
    // Action 54 is given only for a destroyed avatar whose corpse has not been released.
    if (IsDestroyed()) {
        return TestAvatarFlag(kCorpseReleased) ? 53 : 54;
    }
    return 53;
}

// --- small setters ----------------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {
// Stores the value and tells whether it changed, so callers send a message only on true. Both
// arguments must have the same type, and floats are compared exactly.
template <typename T>
bool Replace(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

void Avatar::SetSquadId(int32_t id) {
    if (FILE_LOCAL::Replace(mSquadId, id))
        SendMessage(Avatar_SquadChanged);
}
void Avatar::SetSquadPosition(int32_t position) {
    if (FILE_LOCAL::Replace(mSquadPosition, position)) {
        SendMessage(Avatar_SquadPositionChanged);
    }
}
void Avatar::SetPlatoonId(int32_t id) {
    if (FILE_LOCAL::Replace(mPlatoonId, id))
        SendMessage(Avatar_PlatoonChanged);
}
void Avatar::SetPlatoonPosition(int32_t position) {
    if (FILE_LOCAL::Replace(mPlatoonPosition, position)) {
        SendMessage(Avatar_PlatoonPositionChanged);
    }
}
void Avatar::SetOutfitId(uint32_t id) {
    if (FILE_LOCAL::Replace(mOutfitId, id))
        SendMessage(Avatar_OutfitChanged);
}
void Avatar::SetOutfitName(const std::u16string& name) {
    if (FILE_LOCAL::Replace(mOutfitName, name))
        SendMessage(Avatar_OutfitNameChanged);
}
void Avatar::SetName(const std::u16string& name) {
    if (FILE_LOCAL::Replace(mName, name))
        SendMessage(Avatar_NameChanged);
}
void Avatar::SetAttribute41(int32_t value) {
    if (value == mAttribute41) {
        return;
    }
    // A negative value is stored as 0: -5 leaves 0.
    mAttribute41 = value < 0 ? 0 : value;
    SendMessage(Avatar_Attribute41Changed);
}
void Avatar::SetAttribute40(int32_t value) {
    if (FILE_LOCAL::Replace(mAttribute40, value)) {
        SendMessage(Avatar_Attribute40Changed);
    }
}
void Avatar::SetAttribute42(int32_t value) {
    if (FILE_LOCAL::Replace(mAttribute42, value)) {
        SendMessage(Avatar_Attribute42Changed);
    }
}
void Avatar::SetAppearance(int32_t value) {
    if (FILE_LOCAL::Replace(mAppearance, value)) {
        SendMessage(Avatar_AppearanceChanged);
    }
}
// The head is the low four bits of the appearance and the voice the next four. Head 3 turns 0x25
// into 0x23, and voice 4 then makes it 0x43. Higher bits are kept.
void Avatar::SetHead(int32_t head) {
    SetAppearance((mAppearance & ~0xF) | (head & 0xF));
}
void Avatar::SetVoice(int32_t voice) {
    SetAppearance((mAppearance & ~0xF0) | ((voice & 0xF) << 4));
}
void Avatar::SetSex(int32_t sex) {
    if (FILE_LOCAL::Replace(mSex, sex)) {
        SendMessage(Avatar_SexChanged);
        // The armor is updated after the new sex is stored and announced, as SetEmpire does for
        // the empire.
        UpdateArmor();
    }
}
void Avatar::SetStance(int32_t stance) {
    if (FILE_LOCAL::Replace(mStance, stance))
        SendMessage(Avatar_StanceChanged);
}
void Avatar::SetMaxStamina(float value) {
    if (FILE_LOCAL::Replace(mMaxStamina, value)) {
        SendMessage(Avatar_MaxStaminaChanged);
    }
}
void Avatar::SetCavernCaptures(uint32_t value) {
    if (FILE_LOCAL::Replace(mCavernCaptures, value)) {
        SendMessage(Avatar_CavernCapturesChanged);
    }
}
void Avatar::SetCavernKills(uint32_t value) {
    if (FILE_LOCAL::Replace(mCavernKills, value)) {
        SendMessage(Avatar_CavernKillsChanged);
    }
}

// Replaces an earlier silence instead of adding to it. At second 100, a silence of 30 ends at 130:
// IsSilenced is true at 129 and false at 130. Passing 0 ends it at once.
void Avatar::SetSilenced(uint32_t seconds) {
    mSilencedUntil = NowSeconds() + seconds;
}

bool Avatar::IsSilenced() const {
    return NowSeconds() < mSilencedUntil;
}

void Avatar::AddExtraName(StringRef name) {
    // Keeps each name once, in the order first added; the search is linear.
    for (StringRef present : mExtraNames) {
        if (present == name) {
            return;
        }
    }
    mExtraNames.push_back(name);
}

// Takes the full word or its letter, in either letter case. True means the text was understood,
// even if the sex did not change; null or unknown text changes nothing.
bool Avatar::SetSexByName(const char* text) {
    if (text == nullptr) {
        return false;
    }
    int32_t sex = -1;
    if (strcasecmp(text, "NONE") == 0 || strcasecmp(text, "N") == 0) {
        sex = 0;
    } else if (strcasecmp(text, "MALE") == 0 || strcasecmp(text, "M") == 0) {
        sex = 1;
    } else if (strcasecmp(text, "FEMALE") == 0 || strcasecmp(text, "F") == 0) {
        sex = 2;
    } else {
        return false;
    }
    SetSex(sex);
    return true;
}

// Wall clock seconds, used for the silence end and the equipment lock stamp. NowMilliseconds reads
// a different clock field, so values of the two must not be mixed.
uint32_t Avatar::NowSeconds() const {
    return GameClock::Get()->wallSeconds;
}

uint32_t Avatar::NowMilliseconds() const {
    return GameClock::Get()->now;
}
