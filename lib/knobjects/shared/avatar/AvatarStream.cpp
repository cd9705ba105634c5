// The avatar's part of the object state stream and its tail.
#include <cmath>
#include <cstring>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {
namespace FILE_LOCAL {
// Longest timer, event or mission name kept on reading; longer ones are cut to this many
// characters.
constexpr uint32_t kMaxStoredName = 127;
// Width of the type number that opens a carried object's entry, which limits it to 0..2047.
constexpr int kTypeNumberBits = 11;
}  // namespace FILE_LOCAL
}  // namespace

// --- field encodings ------------------------------------------------------------------------

void Avatar::WriteWideString(BitStream& stream, const std::u16string& text) {
    stream.WriteWideString(text);
}

void Avatar::WriteNarrowString(BitStream& stream, const std::string& text) {
    stream.WriteNarrowString(text);
}

bool Avatar::ReadNarrowString(BitStream& stream, std::string& text) {
    return stream.ReadNarrowString(text);
}

// Sends the whole part of a value in 16 bits: 99.7 arrives as 99. Values from 65536 up wrap, so
// 70000 arrives as 4464. Infinities and NaN become 0, because converting them to an integer is
// undefined, and the signed step in between gives negative values a defined conversion to
// unsigned.
void Avatar::WriteTruncated(BitStream& stream, float value) {
    const int64_t whole = std::isfinite(value) ? static_cast<int64_t>(value) : 0;
    stream.WriteUInt32(static_cast<uint32_t>(whole) & 0xFFFFu, 16);
}

// --- writing
// --------------------------------------------------------------------------------------

void Avatar::WriteStateToStream(BitStream& stream, bool detailed) {
    // The fields carry no tags, so their order, widths and conditions must mirror
    // ReadStateFromStream exactly. One bit too many or too few shifts everything read after it.
    GameObject::WriteStateToStream(stream, detailed);
    WriteWideString(stream, mName);
    stream.WriteUInt32(static_cast<uint32_t>(GetArmorType()), 3);
    stream.WriteUInt32(static_cast<uint32_t>(GetWeaponLoadoutId()), 2);
    stream.WriteUInt32(static_cast<uint32_t>(mSex), 2);
    stream.WriteUInt32(static_cast<uint32_t>(mAppearance), 8);
    stream.WriteUInt32(static_cast<uint32_t>(mStreamMode), 3);
    stream.WriteUInt32(mDatabaseId, 32);
    stream.WriteUInt32(static_cast<uint32_t>(mSquadId), 16);
    stream.WriteUInt32(static_cast<uint32_t>(mSquadPosition), 16);
    stream.WriteUInt32(static_cast<uint32_t>(mPlatoonId), 16);
    stream.WriteUInt32(static_cast<uint32_t>(mPlatoonPosition), 16);
    stream.WriteUInt32(mOutfitId, 32);
    WriteWideString(stream, mOutfitName);
    stream.WriteUInt32(static_cast<uint32_t>(mAttribute42), 8);
    stream.WriteUInt32(IsTraining() ? 1 : 0, 1);
    // The extra bit exists only for a destroyed avatar. The reader makes the same test at this
    // point, so its destroyed state must already agree by then.
    if (IsDestroyed()) {
        stream.WriteUInt32(TestAvatarFlag(kCorpseReleased) ? 1 : 0, 1);
    }
    stream.WriteUInt32(TestAvatarFlag(kCapacitorEngaged) ? 1 : 0, 1);
    // Both flags share one bit, so an avatar still in the middle of anchoring arrives as anchored.
    stream.WriteUInt32(TestAvatarFlag(kAnchored) || TestAvatarFlag(kAnchoring) ? 1 : 0, 1);
    stream.WriteUInt32(TestAvatarFlag(kKeptVisible) ? 1 : 0, 1);
    // Dropping the low seven bits leaves steps of 128: an angle of 8200 is sent as 64 and comes
    // back as 8192. Element 0 is not sent; the reader sets it to 0.
    stream.WriteUInt32(static_cast<uint32_t>(mViewOrientation[1] >> 7), 8);
    stream.WriteUInt32(static_cast<uint32_t>(mViewOrientation[2] >> 7), 8);
    stream.WriteUInt32(static_cast<uint32_t>(mSearchState), 2);
    stream.WriteUInt32(static_cast<uint32_t>(mStance), 2);
    stream.WriteUInt32(IsCloaked() ? 1 : 0, 1);
    stream.WriteUInt32(TestAvatarFlag(kAdvancedMedical) ? 1 : 0, 1);
    stream.WriteUInt32(TestFlag(kFlagTeleporting) ? 1 : 0, 1);
    stream.WriteUInt32(TestAvatarFlag(kChargingModule) ? 1 : 0, 1);
    stream.WriteUInt32(TestAvatarFlag(kImprinting) ? 1 : 0, 1);
    // A path of -1 means none and costs a single bit. Real paths are sent one higher, so path 0
    // travels as 1, and the reader subtracts the one again.
    stream.WriteUInt32(mZipLinePath != -1 ? 1 : 0, 1);
    if (mZipLinePath != -1) {
        stream.WriteUInt32(static_cast<uint32_t>(mZipLinePath + 1), 32);
        stream.WriteUInt32(TestAvatarFlag(kZipLineFlag) ? 1 : 0, 1);
    }
    // No count is written and the reader takes exactly four entries, so the size of this array is
    // part of the format.
    for (int32_t award : mDisplayedAwards) {
        stream.WriteUInt32(static_cast<uint32_t>(award), 32);
    }
    if (detailed) {
        WriteDetailedState(stream);
    } else {
        WritePlainState(stream);
    }
    // This block must follow the detailed or plain part, because the reader learns the battle rank
    // there and needs it to know whether these five bits exist. Option 30 goes last, after 32; the
    // reader uses the same order.
    if (GetBattleRank() >= 24) {
        stream.WriteUInt32(GetHeadgearOption() ? 1 : 0, 1);
        stream.WriteUInt32(TestAvatarFlag(kAppearanceOption29) ? 1 : 0, 1);
        stream.WriteUInt32(TestAvatarFlag(kAppearanceOption31) ? 1 : 0, 1);
        stream.WriteUInt32(TestAvatarFlag(kAppearanceOption32) ? 1 : 0, 1);
        stream.WriteUInt32(TestAvatarFlag(kAppearanceOption30) ? 1 : 0, 1);
    }
}

// Writes one entry per slot without a count, so the reader must have the same mMaxImplants when it
// gets here. An entry is 255 for an empty slot, or else the type followed by either an on/off bit
// or a progress byte.
void Avatar::WriteImplantEntries(BitStream& stream) const {
    for (uint32_t slot = 0; slot < mMaxImplants; ++slot) {
        const int32_t type = mImplants != nullptr ? mImplants->GetImplantType(slot) : -1;
        if (type < 0) {
            stream.WriteUInt32(255, 8);
            continue;
        }
        stream.WriteUInt32(static_cast<uint32_t>(type), 8);
        const int32_t state = mImplants->GetState(slot);
        stream.WriteUInt32(state > 0 ? 1 : 0, 1);
        if (state > 0) {
            // An implant that is still activating is reported as on, and the reader takes it
            // straight to active.
            const bool on = state == Implants::kStateActivating || state == Implants::kStateActive;
            stream.WriteUInt32(on ? 1 : 0, 1);
        } else {
            const int64_t delay = mImplants->GetInitDelay(slot);
            // Integer percentage of the delay with five units taken off: a delay of 60 gives 5500
            // / 60 = 91. A delay of 0 is sent as 0, which also avoids dividing by zero.
            // ReadImplantEntries consumes this byte without using it.
            const int64_t percent = delay != 0 ? (delay - 5) * 100 / delay : 0;
            stream.WriteUInt32(static_cast<uint32_t>(percent), 8);
        }
    }
}

// Writes the full private state, the counterpart of ReadDetailedState. End times go out as seconds
// left and the reader adds its own clock, so the two clocks need not agree.
void Avatar::WriteDetailedState(BitStream& stream) {
    const uint32_t now = NowSeconds();
    stream.WriteUInt32(mBattleExperience, 32);
    stream.WriteUInt32(mCommandExperience, 32);
    stream.WriteRawFloat(mGriefPoints);
    stream.WriteRawFloat(GetGriefTimeRemaining());
    // The comparison comes before the subtraction because the values are unsigned: an end time
    // already past would otherwise wrap to a huge remainder.
    stream.WriteUInt32(mSilencedUntil > now ? mSilencedUntil - now : 0, 32);
    WriteTruncated(stream, GetMaxHealth());
    WriteTruncated(stream, GetHealth());
    // Only the presence of a bonus is sent; the reader takes its size from its own game
    // properties.
    stream.WriteUInt32(mArmorBonus > 0.0f ? 1 : 0, 1);
    WriteTruncated(stream, GetArmorIntegrity());
    stream.WriteRawFloat(mStateFraction);
    WriteTruncated(stream, mMaxStamina);
    WriteTruncated(stream, mStamina);
    // The float is present only when the worn armour has a capacitor. The reader can make the same
    // test because the armour type was sent, and put on, near the start of the state.
    if (mArmor != nullptr && mArmor->HasCapacitor()) {
        stream.WriteRawFloat(mCapacitor);
    }
    // Identifier 0 stands for no vehicle.
    stream.WriteUInt32(mControlledVehicle != nullptr ? mControlledVehicle->GetGuid() : 0, 16);
    stream.WriteUInt32(static_cast<uint32_t>(mAttribute40), 3);
    stream.WriteUInt32(static_cast<uint32_t>(mAttribute41), 32);
    // Each byte takes up 16 bits in the stream; the reader keeps the low eight.
    for (uint8_t byte : mSearchCriteria) {
        stream.WriteUInt32(byte, 16);
    }
    // The held numbers are gathered first because their count has to precede them. Walking from 0
    // upwards also makes the order ascending.
    std::vector<int32_t> numbers;
    if (mCertifications != nullptr) {
        const CertificationSet& held = mCertifications->GetSet();
        for (int32_t n = 0; n < kCertificationCount; ++n) {
            if (held.test(static_cast<size_t>(n))) {
                numbers.push_back(n);
            }
        }
    }
    stream.WriteUInt32(static_cast<uint32_t>(numbers.size()), 8);
    for (int32_t n : numbers) {
        stream.WriteUInt32(static_cast<uint32_t>(n), 8);
    }
    const uint32_t cooldown = GetCertificationCooldown();
    stream.WriteUInt32(cooldown > 0 ? 1 : 0, 1);
    if (cooldown > 0) {
        stream.WriteUInt32(cooldown, 32);
    }
    WriteImplantEntries(stream);
    // Purchase timers come first, then use timers, which the reader tells apart by pass number
    // alone. Ended timers are left out, so the running ones are collected before the count is
    // written. Just the low 16 bits of the seconds left are sent.
    for (const auto* timers : {&mPurchaseTimers, &mUseTimers}) {
        std::vector<std::pair<StringRef, uint32_t>> running;
        for (const auto& [name, end] : *timers) {
            if (end > now) {
                running.emplace_back(name, end - now);
            }
        }
        stream.WriteUInt32(static_cast<uint32_t>(running.size()), 8);
        for (const auto& [name, left] : running) {
            WriteNarrowString(stream, name.c_str() != nullptr ? name.c_str() : "");
            stream.WriteUInt32(left & 0xFFFFu, 16);
        }
    }
    // First-time events come before completed missions; as with the timers, position is all that
    // distinguishes the two lists.
    for (const auto* names : {&mFirstTimeEvents, &mCompletedMissions}) {
        stream.WriteUInt32(static_cast<uint32_t>(names->size()), 32);
        for (StringRef name : *names) {
            WriteNarrowString(stream, name.c_str() != nullptr ? name.c_str() : "");
        }
    }
    stream.WriteUInt32(mCountdownEnd > now ? mCountdownEnd - now : 0, 32);
    for (int32_t kind = 0; kind < 4; ++kind) {
        stream.WriteUInt32(GetUplinkTimeRemaining(kind), 32);
    }
    // The flag goes ahead of the cavern counts because it decides whether they follow; an
    // imprinted avatar sends neither.
    const bool imprinted = TestAvatarFlag(kImprinted);
    stream.WriteUInt32(imprinted ? 1 : 0, 1);
    if (!imprinted) {
        stream.WriteUInt32(mCavernCaptures, 5);
        stream.WriteUInt32(mCavernKills, 8);
    }
    stream.WriteUInt32(static_cast<uint32_t>(mAwards.size()), 16);
    for (int32_t award : mAwards) {
        stream.WriteUInt32(static_cast<uint32_t>(award), 32);
    }
    stream.WriteUInt32(static_cast<uint32_t>(mExtraNames.size()), 16);
    for (StringRef name : mExtraNames) {
        WriteNarrowString(stream, name.c_str() != nullptr ? name.c_str() : "");
    }
    stream.WriteUInt32(TestAvatarFlag(kFlag33) ? 1 : 0, 1);
}

// Writes the short form: health and armour as fractions of their maxima, ranks in place of
// experience, and the types of the active implants.
void Avatar::WritePlainState(BitStream& stream) {
    // A parented avatar sends no health or armour. ReadPlainState decides by its hasParent
    // argument, which must therefore match the parent seen here.
    if (GetParent() == nullptr) {
        float health = GetMaxHealth() > 0.0f ? GetHealth() / GetMaxHealth() : 0.0f;
        // Lifts a very small positive health to about 3/255. Without this, a fraction of 0.003
        // would give 0.765 and be cut to 0, making a living avatar look as if it had no health.
        if (health > 1e-7f && health < 0.011764706f) {
            health = 0.011764706f;
        }
        health = std::min(std::max(health, 0.0f), 1.0f);
        // The conversion truncates: a half gives 127.5 and is sent as 127. The clamp before it
        // keeps the result within the byte.
        stream.WriteUInt32(static_cast<uint32_t>(health * 255.0f), 8);
        float armor = 0.0f;
        const float max = GetMaxArmorIntegrity();
        if (mArmor != nullptr && max > 0.0f) {
            armor = std::min(std::max(GetArmorIntegrity() / max, 0.0f), 1.0f);
        }
        stream.WriteUInt32(static_cast<uint32_t>(armor * 255.0f), 8);
    }
    stream.WriteUInt32(GetBattleRank(), 6);
    stream.WriteUInt32(GetCommandRank(), 3);
    std::vector<int32_t> active;
    // Slot numbers are not sent, just the types of implants that are fully active; one still
    // activating is left out here, unlike in the detailed form. The count has two bits and each
    // type four.
    for (uint32_t slot = 0; mImplants != nullptr && slot < Implants::kSlotCount; ++slot) {
        if (mImplants->GetState(slot) == Implants::kStateActive) {
            active.push_back(mImplants->GetImplantType(slot));
        }
    }
    stream.WriteUInt32(static_cast<uint32_t>(active.size()), 2);
    for (int32_t type : active) {
        stream.WriteUInt32(static_cast<uint32_t>(type), 4);
    }
}

// Written once the children are in the stream, since the held object is named by its slot and the
// reader has to find it there.
void Avatar::WriteStateAfterChildren(BitStream& stream, bool detailed) {
    // Slot value 7 is reserved for empty hands, so the held object's slot has to be 0..6 to be
    // recognised.
    stream.WriteUInt32(mHeldObject != nullptr ? mHeldObject->GetSlotIndex() & 7u : 7u, 3);
    GameObject* ball = GetCarriedBall();
    stream.WriteUInt32(ball != nullptr ? 1 : 0, 1);
    if (ball != nullptr) {
        ball->WriteToStream(stream, detailed);
    }
}

// --- reading
// ---------------------------------------------------------------------------------------------

void Avatar::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    // Consumes the fields in the order WriteStateToStream produced them. Most go through setters,
    // so the effects of a change happen while the stream is still being read, and later fields
    // rely on state set by earlier ones.
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    std::u16string text;
    stream.ReadWideString(text);
    SetName(text);
    const int32_t type = static_cast<int32_t>(stream.ReadUInt32(3));
    const int32_t loadout = static_cast<int32_t>(stream.ReadUInt32(2));
    // The exosuit has to be in place before the detailed part, which tests mArmor and its
    // capacitor to decide what to read and apply.
    SetExosuit(type, loadout);
    SetSex(static_cast<int32_t>(stream.ReadUInt32(2)));
    SetAppearance(static_cast<int32_t>(stream.ReadUInt32(8)));
    const int32_t mode = static_cast<int32_t>(stream.ReadUInt32(3));
    if (mode != mStreamMode) {
        mStreamMode = mode;
        SendMessage(Avatar_StreamModeChanged);
    }
    SetDatabaseId(stream.ReadUInt32(32));
    SetSquadId(static_cast<int32_t>(stream.ReadUInt32(16)));
    SetSquadPosition(static_cast<int32_t>(stream.ReadUInt32(16)));
    SetPlatoonId(static_cast<int32_t>(stream.ReadUInt32(16)));
    SetPlatoonPosition(static_cast<int32_t>(stream.ReadUInt32(16)));
    SetOutfitId(stream.ReadUInt32(32));
    stream.ReadWideString(text);
    SetOutfitName(text);
    SetAttribute42(static_cast<int32_t>(stream.ReadUInt32(8)));
    SetTraining(stream.ReadUInt32(1) != 0);
    if (IsDestroyed()) {
        SetCorpseReleased(stream.ReadUInt32(1) != 0);
    }
    SetCapacitorEngaged(stream.ReadUInt32(1) != 0);
    SetAnchored(stream.ReadUInt32(1) != 0);
    const bool keptVisible = stream.ReadUInt32(1) != 0;
    // The message goes out on a change in either direction, but only switching on uncloaks. The
    // cloak bit comes later in the stream, so this call cannot undo it.
    if (keptVisible != TestAvatarFlag(kKeptVisible)) {
        AssignAvatarFlag(kKeptVisible, keptVisible);
        if (keptVisible) {
            Uncloak();
        }
        SendMessage(Avatar_KeptVisibleChanged);
    }
    // Shifting back restores the scale, with the seven dropped bits as zeros: 64 becomes 8192.
    const int32_t pitch = static_cast<int32_t>(stream.ReadUInt32(8)) << 7;
    const int32_t yaw = static_cast<int32_t>(stream.ReadUInt32(8)) << 7;
    SetViewOrientation(0, pitch, yaw);
    SetSearchState(static_cast<int32_t>(stream.ReadUInt32(2)), false);
    SetStance(static_cast<int32_t>(stream.ReadUInt32(2)));
    if (stream.ReadUInt32(1) != 0) {
        SetCloakFlag();
    }
    AssignAvatarFlag(kAdvancedMedical, stream.ReadUInt32(1) != 0);
    SetTeleporting(stream.ReadUInt32(1) != 0);
    SetChargingModule(stream.ReadUInt32(1) != 0);
    SetImprinting(stream.ReadUInt32(1) != 0);
    // Cleared first so that a flag from an earlier state does not linger when the stream names no
    // path.
    AssignAvatarFlag(kZipLineFlag, false);
    if (stream.ReadUInt32(1) != 0) {
        const int32_t path = static_cast<int32_t>(stream.ReadUInt32(32)) - 1;
        const bool flag = stream.ReadUInt32(1) != 0;
        SetZipLinePath(path, flag);
    } else {
        SetZipLinePath(-1, false);
    }
    for (uint32_t place = 0; place < 4; ++place) {
        SetDisplayedAward(place, static_cast<int32_t>(stream.ReadUInt32(32)));
    }
    if (detailed) {
        ReadDetailedState(stream);
    } else {
        ReadPlainState(stream, hasParent);
    }
    // The rank tested here follows from the experience that either branch above has just set, so
    // this cannot move ahead of them.
    if (GetBattleRank() >= 24) {
        SetHeadgearOption(stream.ReadUInt32(1) != 0);
        SetAppearanceOption29(stream.ReadUInt32(1) != 0);
        SetAppearanceOption31(stream.ReadUInt32(1) != 0);
        SetAppearanceOption32(stream.ReadUInt32(1) != 0);
        SetAppearanceOption30(stream.ReadUInt32(1) != 0);
    }
}

// Brings each slot to the streamed type and state. Every bit of an entry is consumed before any
// early continue, even when mImplants is null, since the next entry starts right behind it.
void Avatar::ReadImplantEntries(BitStream& stream) {
    for (uint32_t slot = 0; slot < mMaxImplants; ++slot) {
        const uint32_t type = stream.ReadUInt32(8);
        // An empty entry has no further bits, and the slot is left as it is.
        if (type == 255) {
            continue;
        }
        // The change message is delivered only when SetImplant reports success.
        if (mImplants != nullptr && mImplants->SetImplant(slot, static_cast<int32_t>(type))) {
            AvatarImplantChangedMessage message(this, static_cast<int32_t>(slot),
                                                static_cast<int32_t>(type), -1);
            Deliver(message);
        }
        // A clear bit means the progress byte follows; it is read just to move past it.
        if (stream.ReadUInt32(1) == 0) {
            stream.ReadUInt32(8);
            continue;
        }
        const bool active = stream.ReadUInt32(1) != 0;
        // Also catches a slot that did not take the streamed type, whose state must not be driven
        // by another implant's bits.
        if (mImplants == nullptr || mImplants->GetImplantType(slot) != static_cast<int32_t>(type)) {
            continue;
        }
        // The writer sent a positive state, so the local one is raised before any activation is
        // attempted.
        if (mImplants->GetState(slot) <= 0) {
            mImplants->SetEnabled(slot, true);
        }
        if (active) {
            if (mImplants->GetState(slot) != Implants::kStateActive) {
                // Beginning and finishing back to back skips the wait between them, because the
                // activation already took place on the sending side. The state message below is
                // sent even if the implant was active before.
                mImplants->BeginActivation(slot);
                mImplants->FinishActivation(slot);
            }
            SendImplantState(slot, Implants::kStateActive);
        } else if (mImplants->GetState(slot) == Implants::kStateActive) {
            mImplants->BeginDeactivation(slot);
            mImplants->FinishDeactivation(slot);
            SendImplantState(slot, Implants::kStateReady);
        }
    }
}

// Reads what WriteDetailedState wrote. The clock is sampled once, so all the remaining times in
// one state are turned into end times from the same moment.
void Avatar::ReadDetailedState(BitStream& stream) {
    const uint32_t now = NowSeconds();
    SetBattleExperience(stream.ReadUInt32(32));
    SetCommandExperience(stream.ReadUInt32(32));
    SetGriefPoints(stream.ReadRawFloat());
    SetEquipmentLockTime(stream.ReadRawFloat());
    mSilencedUntil = now + stream.ReadUInt32(32);
    SetMaxHealth(static_cast<float>(stream.ReadUInt32(16)));
    SetHealth(static_cast<float>(stream.ReadUInt32(16)));
    // The bit is read before the armour test, so the stream stays in step when no armour is worn.
    // A bonus without game properties to take it from counts as 0.
    const bool bonus = stream.ReadUInt32(1) != 0;
    if (mArmor != nullptr) {
        float value = 0.0f;
        if (bonus) {
            PropertiesManager* properties = PropertiesManager::Instance();
            GameProperties* game =
                properties != nullptr ? properties->GetGameProperties() : nullptr;
            value = game != nullptr ? game->armorBonusPctAvatars : 0.0f;
        }
        mArmorBonus = value;
        mArmor->SetBonus(value, false);
    }
    // Read in any case, but applied only for a non-spectator with armour whose integrity really
    // differs, which spares SetArmorIntegrity calls that would change nothing.
    const float integrity = static_cast<float>(stream.ReadUInt32(16));
    if (!TestAvatarFlag(kSpectator) && mArmor != nullptr &&
        std::abs(integrity - mArmor->GetIntegrity()) > 1e-7f) {
        SetArmorIntegrity(integrity, true);
    }
    mStateFraction = std::min(std::max(stream.ReadRawFloat(), 0.0f), 1.0f);
    // NaN passes through the clamp above, because every comparison with it is false and std::max
    // and std::min then return their first argument. It needs this test of its own.
    if (std::isnan(mStateFraction)) {
        mStateFraction = 0.0f;
    }
    SetMaxStamina(static_cast<float>(stream.ReadUInt32(16)));
    SetStamina(static_cast<float>(stream.ReadUInt32(16)));
    if (mArmor != nullptr && mArmor->HasCapacitor()) {
        SetCapacitor(stream.ReadRawFloat());
    }
    const uint16_t vehicleGuid = static_cast<uint16_t>(stream.ReadUInt32(16));
    // The identifier may belong to no object, or to one that is not a vehicle; in both cases the
    // controlled vehicle stays unchanged.
    if (vehicleGuid != 0 && GetManager() != nullptr) {
        GameObject* vehicle = GetManager()->GetObject(vehicleGuid);
        if (vehicle != nullptr && vehicle->IsKindOf(ObjectClassId::Vehicle)) {
            SetControlledVehicle(vehicle);
        }
    }
    SetAttribute40(static_cast<int32_t>(stream.ReadUInt32(3)));
    SetAttribute41(static_cast<int32_t>(stream.ReadUInt32(32)));
    SearchCriteria criteria{};
    for (uint8_t& byte : criteria) {
        byte = static_cast<uint8_t>(stream.ReadUInt32(16) & 0xFFu);
    }
    SetSearchCriteria(criteria);
    const uint32_t certificationCount = stream.ReadUInt32(8);
    for (uint32_t i = 0; i < certificationCount; ++i) {
        // The stream holds table numbers while AddCertification takes names, hence the lookup.
        AddCertification(GetCertificationName(static_cast<int32_t>(stream.ReadUInt32(8))));
    }
    if (stream.ReadUInt32(1) != 0) {
        SetCertificationCooldown(stream.ReadUInt32(32));
    }
    ReadImplantEntries(stream);
    // Pass 0 fills the purchase timers and pass 1 the use timers, in the order they were written.
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t count = stream.ReadUInt32(8);
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            ReadNarrowString(stream, name);
            // The cut happens after the whole string has been read, so it shortens what is stored
            // without disturbing the position in the stream.
            if (name.size() > FILE_LOCAL::kMaxStoredName) {
                name.resize(FILE_LOCAL::kMaxStoredName);
            }
            const uint32_t seconds = stream.ReadUInt32(16);
            if (pass == 0) {
                SetPurchaseTimer(InternName(name.c_str()), now + seconds);
            } else {
                SetUseTimer(InternName(name.c_str()), now + seconds);
            }
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t count = stream.ReadUInt32(32);
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            ReadNarrowString(stream, name);
            if (name.size() > FILE_LOCAL::kMaxStoredName) {
                name.resize(FILE_LOCAL::kMaxStoredName);
            }
            if (pass == 0) {
                AddFirstTimeEvent(InternName(name.c_str()));
            } else {
                AddCompletedMission(InternName(name.c_str()));
            }
        }
    }
    // A remainder of 0 gives an end equal to now, which the writer's "greater than now" test
    // treats as run out.
    mCountdownEnd = now + stream.ReadUInt32(32);
    for (int32_t kind = 0; kind < 4; ++kind) {
        SetUplinkTimer(kind, stream.ReadUInt32(32));
    }
    AssignAvatarFlag(kImprinted, stream.ReadUInt32(1) != 0);
    // The flag assigned just above decides whether the two counts are in the stream, so it must be
    // set first.
    if (!TestAvatarFlag(kImprinted)) {
        SetCavernCaptures(stream.ReadUInt32(5));
        SetCavernKills(stream.ReadUInt32(8));
    }
    const uint32_t awardCount = stream.ReadUInt32(16);
    for (uint32_t i = 0; i < awardCount; ++i) {
        AddAward(static_cast<int32_t>(stream.ReadUInt32(32)));
    }
    const uint32_t extraCount = stream.ReadUInt32(16);
    for (uint32_t i = 0; i < extraCount; ++i) {
        std::string name;
        ReadNarrowString(stream, name);
        AddExtraName(InternName(name.c_str()));
    }
    SetFlag33(stream.ReadUInt32(1) != 0);
}

// Rebuilds approximate values from the short form. Health and armour are scaled by this side's own
// maxima: byte 127 with a maximum of 100 gives about 49.8.
void Avatar::ReadPlainState(BitStream& stream, bool hasParent) {
    if (!hasParent) {
        const float health = static_cast<float>(stream.ReadUInt32(8));
        SetHealth(GetMaxHealth() * health / 255.0f);
        const float armor = static_cast<float>(stream.ReadUInt32(8));
        SetArmorIntegrity(GetMaxArmorIntegrity() * armor / 255.0f, false);
    }
    // Only the rank was sent, so experience is set to the figure the rank table gives for it. This
    // also supplies the battle rank that the caller tests against 24.
    SetBattleExperience(GetBattleRankExperience(stream.ReadUInt32(6)));
    SetCommandExperience(GetCommandRankExperience(stream.ReadUInt32(3)));
    const uint32_t count = stream.ReadUInt32(2);
    for (uint32_t i = 0; i < count; ++i) {
        // The stream does not say which slot an implant is in, so the message carries 0 there.
        // These entries are announced by message alone; mImplants is not touched.
        AvatarImplantStateChangedMessage message(
            this, 0, static_cast<int32_t>(stream.ReadUInt32(4)), Implants::kStateActive);
        Deliver(message);
    }
}

void Avatar::ReadStateAfterChildren(BitStream& stream, bool detailed, bool hasParent) {
    (void)hasParent;
    const uint32_t held = stream.ReadUInt32(3);
    // Besides the reserved 7, a slot outside this object's range is ignored, and so is one that is
    // empty or holds something other than an inventory object.
    if (held != 7 && held < GameObject::GetSlotCount()) {
        GameObject* child = GetSlotObject(held);
        if (child != nullptr && child->IsKindOf(ObjectClassId::InventoryObject)) {
            SetHeldObject(child);
        }
    }
    if (stream.ReadUInt32(1) == 0) {
        return;
    }
    // The type number, identifier and slot open the carried object's entry. They are read here
    // because the object must be created from them before it can read the rest itself.
    const uint32_t typeNumber = stream.ReadUInt32(FILE_LOCAL::kTypeNumberBits);
    const uint16_t guid = static_cast<uint16_t>(stream.ReadUInt32(16));
    const uint32_t slot = ReadSlotIndex(stream);
    PropertiesManager* properties = PropertiesManager::Instance();
    StringRef typeName;
    if (properties == nullptr || !properties->FindTypeName(typeNumber, typeName) ||
        GetManager() == nullptr) {
        return;
    }
    GameObjectManager* manager = GetManager();
    GameObject* ball = manager->CreateGameObject(typeName, guid, 0);
    if (ball == nullptr) {
        return;
    }
    // An object that does not end up carried goes again at once: nothing the
    // tail made may keep an identifier without a place in the tree.
    if (!ball->IsKindOf(ObjectClassId::Ball)) {
        manager->DestroyGameObject(ball, true);
        return;
    }
    bool read = false;
    // ReadFromStream may throw. The new object has no parent yet, so it is destroyed here before
    // the exception travels on.
    try {
        read = ball->ReadFromStream(stream, detailed, true);
    } catch (...) {
        manager->DestroyGameObject(ball, true);
        throw;
    }
    if (read) {
        // Attached only after a complete read, so a half-read object never takes the slot.
        AddChild(ball, slot);
        return;
    }
    klog::Error("Avatar", "ReadPropertiesFooterFromStream",
                "Object %d of type %s, error in child's ReadFromStream",
                static_cast<int>(GetGuid()),
                GetClassName().c_str() != nullptr ? GetClassName().c_str() : "");
    manager->DestroyGameObject(ball, true);
}
