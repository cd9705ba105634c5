// The avatar's block of the object state stream against bit layouts written
// out field by field, in both directions, and the objects its tail makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "support/ObjectTestFixture.h"

namespace avatarstream_test {

// The expected layout, one field after another, with the field encodings of
// the avatar's block.
class Layout {
public:
    // Returns the layout itself so that the fields can be chained in stream order. The width
    // counts as much as the value: one field a bit too wide shifts everything after it.
    Layout& Bits(uint32_t value, int width) {
        stream.WriteUInt32(value, width);
        return *this;
    }
    Layout& Flag(bool on) { return Bits(on ? 1u : 0u, 1); }
    // Length prefix: one byte 0x80 | n up to 127, else two bytes; then the
    // next byte boundary.
    Layout& Length(size_t n) {
        if (n <= 127) {
            // The high bit marks the one-byte form: a text of 3 units gives 0x83, an empty one
            // 0x80.
            Bits(0x80u | static_cast<uint32_t>(n), 8);
        } else {
            // Up to 0x7FFF units the first byte has its high bit clear, which tells this form from
            // the short one: 128 becomes 0x00 0x80 and 300 becomes 0x01 0x2C.
            Bits(static_cast<uint32_t>(n >> 8), 8).Bits(static_cast<uint32_t>(n & 0xFF), 8);
        }
        // The prefix may start at any bit; the padding comes after it, so the text itself starts
        // on a whole byte. An empty text pads as well, which moves the field behind it.
        stream.AlignWrite();
        return *this;
    }
    Layout& Wide(const std::u16string& text) {
        // The length counts 16-bit units, not bytes: u"Vex" is 0x83, the padding and then 48 bits.
        Length(text.size());
        for (char16_t c : text) {
            Bits(c, 16);
        }
        return *this;
    }
    Layout& Narrow(const std::string& text) {
        Length(text.size());
        for (char c : text) {
            // Going through uint8_t keeps a negative char from being sign-extended into the upper
            // bits of the 32-bit value.
            Bits(static_cast<uint8_t>(c), 8);
        }
        return *this;
    }
    Layout& Float(float value) {
        // Copies the bit pattern of the float. A plain conversion to uint32_t would yield the
        // number 600 for 600.0f instead of its 32-bit representation.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Bits(bits, 32);
    }

    std::vector<uint8_t> Bytes() const {
        return {stream.GetData(), stream.GetData() + stream.GetBytesWritten()};
    }

    // Open to the tests because GameObject writes its base part straight into it before the
    // avatar's fields are appended, and because the target avatar is later read from its data.
    BitStream stream{4096};
};

std::vector<uint8_t> BytesOf(const BitStream& stream) {
    return {stream.GetData(), stream.GetData() + stream.GetBytesWritten()};
}

// The first bit at which the two streams differ (-1: none), to name the field
// a failure is about.
int FirstDifferentBit(const BitStream& a, const BitStream& b) {
    // Only the common part can be compared bit by bit; a longer stream is dealt with after the
    // loop.
    const int length = std::min(a.GetWritePosition(), b.GetWritePosition());
    // Fresh readers over the same data start at bit 0 and leave the positions of the two streams
    // under comparison alone.
    BitStream left(a.GetData(), a.GetBytesWritten());
    BitStream right(b.GetData(), b.GetBytesWritten());
    for (int bit = 0; bit < length; ++bit) {
        if (left.ReadUInt32(1) != right.ReadUInt32(1)) {
            return bit;
        }
    }
    // Streams that agree as far as the shorter one goes differ where it ends: lengths of 40 and 45
    // bits with equal beginnings give 40.
    return a.GetWritePosition() == b.GetWritePosition() ? -1 : length;
}

// Holds the state and its expected bits as pairs: SetCommonState with PutCommonFields,
// SetDetailedState with PutDetailedFields. The layouts repeat the values as literals, so a value
// changed in a setter call has to be changed in its partner too, and a new field has to go in at
// its exact place.
class AvatarStreamTest : public objtest::ObjectModelTest {
protected:
    AvatarStreamTest() {
        // The game-wide record opens implant slots by rank (6, 12 and 18), so
        // writer and reader agree on the slots of rank 24.
        manager.AddRecords({{"game_properties", {{"type", "game"}}},
                            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
                            {"advanced_regen", {{"type", "implant"}}},
                            {"targeting", {{"type", "implant"}}},
                            {"loose_ball", {{"type", "ball"}, {"has_target", "false"}}}});
        // Timers are set as points in time but travel as the seconds left, so both sides of the
        // comparison count from this one reading of the clock.
        now = GameClock::Get()->wallSeconds;
        // Accepts every name, so that "ev_first" is stored without a list of real events. The
        // check is static and outlives the fixture, hence the reset in the destructor.
        Avatar::SetKnownEventCheck([](StringRef) { return true; });
    }
    ~AvatarStreamTest() override { Avatar::SetKnownEventCheck(nullptr); }

    Avatar* MakeAvatar(uint16_t guid) {
        GameObject* object = manager.Create("avatar", guid);
        EXPECT_NE(object, nullptr);
        return static_cast<Avatar*>(object);
    }

    // The state both forms share, every neighbouring field of one width with
    // a value of its own.
    void SetCommonState(Avatar* avatar) {
        avatar->SetEmpire(1);
        avatar->SetName(u"Vex");
        avatar->SetExosuit(1, 2);
        avatar->SetSex(2);
        avatar->SetAppearance(0x5A);
        avatar->SetDatabaseId(0x01020304);
        avatar->SetSquadId(5);
        avatar->SetSquadPosition(6);
        avatar->SetPlatoonId(7);
        avatar->SetPlatoonPosition(8);
        avatar->SetOutfitId(0x0A0B0C0D);
        avatar->SetOutfitName(u"Owls");
        avatar->SetAttribute42(0x2C);
        avatar->AssignAvatarFlag(Avatar::kKeptVisible, true);
        // The stream carries the second and third angles in 8 bits each, without their low 7 bits.
        // Multiples of 128 therefore come back unchanged: 0x2A << 7 is 5376, travels as 0x2A and
        // is read as 5376 again.
        avatar->SetViewOrientation(0, 0x2A << 7, 0x15 << 7);
        avatar->SetSearchState(2, false);
        avatar->SetStance(1);
        avatar->AssignAvatarFlag(Avatar::kAdvancedMedical, true);
        avatar->SetChargingModule(true);
        // The path number travels increased by one: 12 is expected as 13 in the layout.
        avatar->SetZipLinePath(12, true);
        // Places 0 and 2 are filled and 1 and 3 left empty, so the layout shows both an award
        // number and the -1 of an empty place, 0xFFFFFFFF in 32 bits.
        avatar->SetDisplayedAward(0, 17);
        avatar->SetDisplayedAward(2, 33);
        // Half of the record's maximum of 100. The plain form reduces this to an 8-bit fraction,
        // while the detailed form sends maximum and current health as numbers.
        avatar->SetHealth(50.0f);
    }

    // Last, so that no other change of state moves them.
    void SetImplants(Avatar* avatar) {
        // An ASSERT in a helper returns from the helper alone; the calling test goes on and then
        // fails in its comparisons.
        ASSERT_TRUE(avatar->SetMaxImplants(3));
        Implants* implants = avatar->GetImplants();
        ASSERT_TRUE(implants->SetImplant(1, 1));  // targeting, active
        ASSERT_TRUE(implants->SetEnabled(1, true));
        // Activation has two steps, and the implant counts as active only after the second. The
        // plain form's count of one active implant depends on it.
        implants->BeginActivation(1);
        ASSERT_TRUE(implants->FinishActivation(1));
        ASSERT_TRUE(implants->SetImplant(2, 0));  // advanced_regen, installed only
    }

    // The fields before the two forms part, after the object's base part.
    void PutCommonFields(Layout& layout) {
        // The values are written out and not asked back from the avatar, so a setter that stores
        // something other than it was given shows up as a difference.
        layout.Wide(u"Vex")
            .Bits(1, 3)     // exosuit type
            .Bits(2, 2)     // loadout id
            .Bits(2, 2)     // sex
            .Bits(0x5A, 8)  // appearance
            .Bits(1, 3)     // stream mode
            .Bits(0x01020304, 32)
            .Bits(5, 16)
            .Bits(6, 16)
            .Bits(7, 16)
            .Bits(8, 16)
            .Bits(0x0A0B0C0D, 32)
            .Wide(u"Owls")
            .Bits(0x2C, 8)
            .Flag(false)  // training (no corpse bit: not destroyed)
            .Flag(false)  // capacitor engaged
            .Flag(false)  // anchored
            .Flag(true)   // kept visible
            .Bits(0x2A, 8)
            .Bits(0x15, 8)
            .Bits(2, 2)   // search state
            .Bits(1, 2)   // stance
            .Flag(false)  // cloaked
            .Flag(true)   // advanced medical
            .Flag(false)  // teleporting
            .Flag(true)   // charging module
            .Flag(false)  // imprinting
            .Flag(true)   // on a zip line
            .Bits(13, 32)
            .Flag(true)  // zip-line flag
            .Bits(17, 32)
            .Bits(0xFFFFFFFFu, 32)
            .Bits(33, 32)
            .Bits(0xFFFFFFFFu, 32);
    }

    void SetDetailedState(Avatar* avatar) {
        avatar->SetBattleExperience(3000000);  // rank 24: the option bits follow
        avatar->SetCommandExperience(120000);
        // A change of grief points can set or clear the lock time, so the lock time is given its
        // value afterwards.
        avatar->SetGriefPoints(600.0f);
        avatar->SetEquipmentLockTime(100.0f);
        avatar->SetSilenced(30);
        avatar->SetMaxStamina(120.0f);
        avatar->SetStamina(80.0f);
        avatar->SetAttribute40(5);
        avatar->SetAttribute41(77);
        // Six different numbers, so that two criteria swapped in the stream cannot go unnoticed.
        avatar->SetSearchCriteria(Avatar::SearchCriteria{1, 2, 3, 4, 5, 6});
        // Advanced medical: the certification and the stream's flag agree.
        avatar->AddCertification(GetCertificationName(35));
        avatar->AddCertification(GetCertificationName(3));
        avatar->SetCertificationCooldown(90);
        avatar->SetPurchaseTimer(InternName("rocklet"), now + 500);
        avatar->SetUseTimer(InternName("medkit"), now + 20);
        avatar->AddFirstTimeEvent(InternName("ev_first"));
        avatar->AddCompletedMission(InternName("mission_a"));
        avatar->SetCountdownEnd(now + 60);
        avatar->SetUplinkTimer(1, 5000);
        avatar->SetCavernCaptures(3);
        avatar->SetCavernKills(40);
        // Added in descending order on purpose of the check: the layout expects 3 before 11, as
        // the awards are kept in a sorted set.
        avatar->AddAward(11);
        avatar->AddAward(3);
        avatar->AddExtraName(InternName("extra_a"));
        avatar->SetFlag33(true);
        avatar->SetHeadgearOption(true);
        avatar->SetAppearanceOption31(true);
        avatar->SetAppearanceOption32(true);
    }

    // The certifications come in as a list because the avatar may hold more than the two added by
    // name; the caller collects whatever is set.
    void PutDetailedFields(Layout& layout, const std::vector<uint32_t>& certifications) {
        layout.Bits(3000000, 32).Bits(120000, 32).Float(600.0f).Float(100.0f).Bits(30, 32);
        layout
            .Bits(100, 16)  // maximum health
            .Bits(50, 16)   // health
            .Flag(false)    // armour bonus
            .Bits(0, 16)    // armour integrity (no armour)
            .Float(1.0f)    // state fraction
            .Bits(120, 16)
            .Bits(80, 16)  // no capacitor without armour
            .Bits(0, 16)   // controlled vehicle
            .Bits(5, 3)
            .Bits(77, 32);
        // Each search criterion takes 16 bits, although the values used here are small.
        for (uint32_t byte = 1; byte <= 6; ++byte) {
            layout.Bits(byte, 16);
        }
        // An 8-bit count, then the certification numbers in ascending order, 8 bits each.
        layout.Bits(static_cast<uint32_t>(certifications.size()), 8);
        for (uint32_t n : certifications) {
            layout.Bits(n, 8);
        }
        layout.Flag(true).Bits(90, 32);
        // Implants: slot 0 empty; slot 1 type 1 enabled and active; slot 2
        // type 0 installed: (60 - 5) / 60 x 100 of its default delay.
        layout.Bits(255, 8).Bits(1, 8).Flag(true).Flag(true).Bits(0, 8).Flag(false).Bits(91, 8);
        // Both timer lists are a count, then a name and the seconds left in 16 bits: an end at now
        // + 500 is sent as 500.
        layout.Bits(1, 8).Narrow("rocklet").Bits(500, 16);
        layout.Bits(1, 8).Narrow("medkit").Bits(20, 16);
        // The name lists for events and missions have a 32-bit count, unlike the 8-bit count of
        // the timers before them.
        layout.Bits(1, 32).Narrow("ev_first");
        layout.Bits(1, 32).Narrow("mission_a");
        layout.Bits(60, 32);
        // Four uplink timers without a count; only number 1 was set.
        layout.Bits(0, 32).Bits(5000, 32).Bits(0, 32).Bits(0, 32);
        // The captures have just 5 bits and the kills 8, so test values must stay at or below 31
        // and 255.
        layout.Flag(false).Bits(3, 5).Bits(40, 8);
        layout.Bits(2, 16).Bits(3, 32).Bits(11, 32);
        layout.Bits(1, 16).Narrow("extra_a");
        layout.Flag(true);
        // Rank 24: options of flags 28, 29, 31, 32 and 30, in this order.
        layout.Flag(true).Flag(false).Flag(true).Flag(true).Flag(false);
    }

    uint32_t now = 0;
};

TEST_F(AvatarStreamTest, ThePlainFormLaysItsFieldsDownInOrder) {
    Avatar* source = MakeAvatar(20);
    SetCommonState(source);
    source->SetBattleRank(12);
    source->SetCommandRank(3);
    SetImplants(source);
    Layout layout;
    // The qualified call bypasses Avatar's override and writes the base part alone. That part is
    // taken as it comes; what is pinned down bit by bit is the avatar's block behind it.
    source->GameObject::WriteStateToStream(layout.stream, false);
    PutCommonFields(layout);
    // The health byte is 50 / 100 x 255 = 127.5, cut down to 127. Rank 12 is below 24, so no
    // option bits follow the ranks.
    layout
        .Bits(127, 8)  // health 50 of 100
        .Bits(0, 8)    // armour: none worn
        .Bits(12, 6)
        .Bits(3, 3)
        .Bits(1, 2)                 // one active implant
        .Bits(1, 4);                // of type 1
    layout.Bits(7, 3).Flag(false);  // tail: nothing held, no ball

    BitStream written(4096);
    source->WriteStateToStream(written, false);
    // The tail is a call of its own, made after the state. This avatar has no children to write in
    // between.
    source->WriteStateAfterChildren(written, false);
    // Compared in bits besides the bytes, because streams ending at different bits of the same
    // last byte can hold equal bytes.
    EXPECT_EQ(written.GetWritePosition(), layout.stream.GetWritePosition());
    EXPECT_EQ(BytesOf(written), layout.Bytes());
    EXPECT_EQ(FirstDifferentBit(written, layout.stream), -1);

    Avatar* target = MakeAvatar(21);
    // The target reads the layout written by hand and not the avatar's own output, so reading is
    // tested independently of writing.
    BitStream reader(layout.stream.GetData(), layout.stream.GetBytesWritten());
    target->ReadStateFromStream(reader, false, false);
    target->ReadStateAfterChildren(reader, false, false);
    // Every bit has to be consumed. A field read too narrow or too wide would leave the reader
    // elsewhere even if the values looked right.
    EXPECT_EQ(reader.GetReadPosition(), layout.stream.GetWritePosition());
    EXPECT_EQ(target->GetNameText(), u"Vex");
    EXPECT_EQ(target->GetExosuitType(), 1);
    EXPECT_EQ(target->GetWeaponLoadoutId(), 2);
    EXPECT_EQ(target->GetSex(), 2);
    EXPECT_EQ(target->GetAppearance(), 0x5A);
    EXPECT_EQ(target->GetDatabaseId(), 0x01020304u);
    EXPECT_EQ(target->GetSquadId(), 5);
    EXPECT_EQ(target->GetSquadPosition(), 6);
    EXPECT_EQ(target->GetPlatoonId(), 7);
    EXPECT_EQ(target->GetPlatoonPosition(), 8);
    EXPECT_EQ(target->GetOutfitId(), 0x0A0B0C0Du);
    EXPECT_EQ(target->GetOutfitName(), u"Owls");
    EXPECT_EQ(target->GetAttribute42(), 0x2C);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kKeptVisible));
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kCapacitorEngaged));
    EXPECT_EQ(target->GetViewOrientation(), (std::array<int32_t, 3>{0, 0x2A << 7, 0x15 << 7}));
    EXPECT_EQ(target->GetSearchState(), 2);
    EXPECT_EQ(target->GetStance(), 1);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAdvancedMedical));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kChargingModule));
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kImprinting));
    EXPECT_EQ(target->GetZipLinePath(), 12);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kZipLineFlag));
    EXPECT_EQ(target->GetDisplayedAward(0), 17);
    EXPECT_EQ(target->GetDisplayedAward(1), -1);
    EXPECT_EQ(target->GetDisplayedAward(2), 33);
    // The 8-bit fraction loses precision: 127 / 255 of 100 is about 49.80, not the 50 that was
    // set.
    EXPECT_NEAR(target->GetHealth(), 100.0f * 127 / 255, 0.01f);
    EXPECT_EQ(target->GetBattleRank(), 12u);
    EXPECT_EQ(target->GetCommandRank(), 3u);
}

TEST_F(AvatarStreamTest, TheDetailedFormLaysItsFieldsDownInOrder) {
    Avatar* source = MakeAvatar(22);
    SetCommonState(source);
    SetDetailedState(source);
    SetImplants(source);
    std::vector<uint32_t> certifications;
    // A reference into the source avatar, used again at the end to compare the target's whole set.
    const CertificationSet& held = source->GetCertifications()->GetSet();
    for (uint32_t n = 0; n < held.size(); ++n) {
        if (held.test(n)) {
            certifications.push_back(n);
        }
    }
    // Both added certifications must have been accepted, or the list in the layout would test next
    // to nothing.
    ASSERT_GE(certifications.size(), 2u);
    Layout layout;
    source->GameObject::WriteStateToStream(layout.stream, true);
    PutCommonFields(layout);
    PutDetailedFields(layout, certifications);

    BitStream written(4096);
    source->WriteStateToStream(written, true);
    EXPECT_EQ(written.GetWritePosition(), layout.stream.GetWritePosition());
    EXPECT_EQ(BytesOf(written), layout.Bytes());
    EXPECT_EQ(FirstDifferentBit(written, layout.stream), -1);

    Avatar* target = MakeAvatar(23);
    BitStream reader(layout.stream.GetData(), layout.stream.GetBytesWritten());
    target->ReadStateFromStream(reader, true, false);
    EXPECT_EQ(reader.GetReadPosition(), layout.stream.GetWritePosition());
    EXPECT_EQ(target->GetBattleExperience(), 3000000u);
    EXPECT_EQ(target->GetCommandExperience(), 120000u);
    EXPECT_FLOAT_EQ(target->GetGriefPoints(), 600.0f);
    EXPECT_FLOAT_EQ(target->GetGriefTimeRemaining(), 100.0f);
    EXPECT_TRUE(target->IsSilenced());
    EXPECT_FLOAT_EQ(target->GetMaxHealth(), 100.0f);
    // Exact here, unlike in the plain form, because the whole number 50 itself is sent.
    EXPECT_FLOAT_EQ(target->GetHealth(), 50.0f);
    EXPECT_FLOAT_EQ(target->GetMaxStamina(), 120.0f);
    EXPECT_FLOAT_EQ(target->GetStamina(), 80.0f);
    EXPECT_EQ(target->GetAttribute40(), 5);
    EXPECT_EQ(target->GetAttribute41(), 77);
    EXPECT_EQ(target->GetSearchCriteria(), (Avatar::SearchCriteria{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(target->GetCertifications()->GetSet(), held);
    EXPECT_EQ(target->GetCertificationCooldown(), 90u);
    const Implants* implants = target->GetImplants();
    // The 255 sent for an empty slot comes back as -1.
    EXPECT_EQ(implants->GetImplantType(0), -1);
    EXPECT_EQ(implants->GetImplantType(1), 1);
    EXPECT_EQ(implants->GetState(1), Implants::kStateActive);
    EXPECT_EQ(implants->GetImplantType(2), 0);
    EXPECT_EQ(implants->GetState(2), Implants::kStateInstalled);
    // The reader adds the 500 seconds left to its own clock, which gives the same end as long as
    // the clock has not moved.
    EXPECT_EQ(target->GetPurchaseTimer(InternName("rocklet")), now + 500);
    EXPECT_EQ(target->GetUseTimer(InternName("medkit")), now + 20);
    EXPECT_TRUE(target->HasFirstTimeEvent(InternName("ev_first")));
    EXPECT_TRUE(target->HasCompletedMission(InternName("mission_a")));
    EXPECT_EQ(target->GetCountdownEnd(), now + 60);
    EXPECT_EQ(target->GetUplinkTimeRemaining(0), 0u);
    EXPECT_EQ(target->GetUplinkTimeRemaining(1), 5000u);
    EXPECT_EQ(target->GetCavernCaptures(), 3u);
    EXPECT_EQ(target->GetCavernKills(), 40u);
    EXPECT_EQ(target->GetAwards(), (std::set<int32_t>{3, 11}));
    EXPECT_EQ(target->GetExtraNames(), std::vector<StringRef>{InternName("extra_a")});
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kFlag33));
    EXPECT_TRUE(target->GetHeadgearOption());
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kAppearanceOption29));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAppearanceOption31));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAppearanceOption32));
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kAppearanceOption30));
}

// Whatever the tail makes and does not end up carrying goes again: no object
// keeps an identifier without a place in the tree.
TEST_F(AvatarStreamTest, ATailObjectThatIsNotCarriedKeepsNoIdentifier) {
    Avatar* avatar = MakeAvatar(10);
    GameObject* holder = manager.Create("a", 11);
    // Serves as a template: its state supplies a valid ball body for the blocks below, which are
    // sent under other identifiers.
    GameObject* model = manager.Create("loose_ball", 12);
    ASSERT_TRUE(model != nullptr && model->IsKindOf(9));
    holder->AddChild(model, 0);
    enum class Block { kNotABall, kChildUnreadable, kCutShort, kCarried };
    struct Case {
        Block block;
        uint16_t guid;
    };
    // The carried ball must come last. The other cases expect slot 252 to be empty afterwards, and
    // it stays occupied once a ball has been attached.
    for (const Case& c : {Case{Block::kNotABall, 30}, Case{Block::kChildUnreadable, 31},
                          Case{Block::kCutShort, 32}, Case{Block::kCarried, 33}}) {
        SCOPED_TRACE(c.guid);
        BitStream tail(512);
        tail.WriteUInt32(7, 3);  // nothing held
        tail.WriteUInt32(1, 1);  // a ball follows
        const char* type = c.block == Block::kNotABall ? "a" : "loose_ball";
        tail.WriteUInt32(manager.GetTypeIndex(InternName(type)), 11);
        tail.WriteUInt32(c.guid, 16);
        // 252 is above 127 and so needs the two-byte form, first byte with the high bit clear:
        // 0x00 0xFC.
        tail.WriteUInt32(0, 8);  // slot 252 in two bytes
        tail.WriteUInt32(252, 8);
        // The head is 3 + 1 + 11 + 16 + 16 = 47 bits, thus 6 bytes. Cut off here, the reader knows
        // type, identifier and slot but runs out of data in the ball's body.
        const uint32_t headBytes = tail.GetBytesWritten();
        model->WriteStateToStream(tail, false);
        // The ball itself is readable and the failure lies one level deeper, in a child whose type
        // is the highest number 11 bits can hold.
        if (c.block == Block::kChildUnreadable) {
            tail.WriteUInt32(1, 1);      // children follow:
            tail.WriteUInt32(1, 10);     // one,
            tail.WriteUInt32(2047, 11);  // of a type nobody knows
            tail.WriteUInt32(99, 16);
            tail.WriteUInt32(0x81, 8);
        } else {
            tail.WriteUInt32(0, 1);
            model->WriteStateAfterChildren(tail, false);
        }
        const uint32_t length = c.block == Block::kCutShort ? headBytes : tail.GetBytesWritten();
        BitStream reader(tail.GetData(), length);
        // The underflow reaches the caller as an exception, and the ball made before it must be
        // gone all the same.
        if (c.block == Block::kCutShort) {
            EXPECT_THROW(avatar->ReadStateAfterChildren(reader, false, false),
                         BitStream::EBufferUnderflow);
        } else {
            avatar->ReadStateAfterChildren(reader, false, false);
        }
        GameObject* made = manager.GetObject(c.guid);
        if (c.block == Block::kCarried) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetParent(), avatar);
            EXPECT_EQ(avatar->GetSlotObject(252), made);
        } else {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(avatar->GetSlotObject(252), nullptr);
        }
    }
    // Only the block with the unreadable child logs this; a wrong type and a cut stream end in
    // other ways.
    EXPECT_EQ(logs.log->CountContaining("error in child's ReadFromStream"), 1);
    // The releases are looked up after a frame has been processed. Identifier 33 is left out,
    // since its ball is still carried.
    manager.ProcessFrame();
    for (uint16_t guid : {30, 31, 32}) {
        EXPECT_NE(std::find(manager.releasedGuids.begin(), manager.releasedGuids.end(), guid),
                  manager.releasedGuids.end())
            << guid;
    }
}

}  // namespace avatarstream_test
