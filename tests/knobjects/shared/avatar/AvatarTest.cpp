/*
 * Exercises the avatar's rules one area at a time: naming, ranks, grief, shortcuts, implants,
 * small setters and its state stream. The fixture creates avatars from a handful of records, and
 * the tests then judge them by their getters, by the message codes their client heard and by the
 * log. Tests that count messages first clear the client's list, so that earlier ones do not mix
 * in. The event check and the grief levels are static state, set up before each fixture test and
 * put back after it. Plain functions for names and encodings are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "support/ObjectTestFixture.h"

namespace {

using objtest::ObjectModelTest;

// Takes any name starting with "ev_", so "ev_first" is known and "no_such_event" is not. The null
// test comes first because strncmp must not be given a null pointer.
bool KnownTestEvent(StringRef name) {
    return name.c_str() != nullptr && std::strncmp(name.c_str(), "ev_", 3) == 0;
}

class AvatarTest : public ObjectModelTest {
protected:
    AvatarTest() {
        // "surge" has two values of its own, 100 and 2, which the reload test replaces and looks
        // up again. The activation delay of "advanced_regen" keeps it in the activating state
        // while the implant test works on it.
        manager.AddRecords(
            {{"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
             {"advanced_regen",
              {{"type", "implant"}, {"activation_delay", "1500"}, {"deactivation_delay", "250"}}},
             {"targeting", {{"type", "implant"}}},
             {"surge",
              {{"type", "implant"},
               {"stamina_consumption_interval0", "100"},
               {"effect_data", "2"}}}});
        // Reset here as well as in the destructor, so the grief tests start from the default
        // levels whatever ran before.
        Avatar::ResetGriefLevels();
        Avatar::SetKnownEventCheck(&KnownTestEvent);
    }
    ~AvatarTest() override {
        Avatar::SetKnownEventCheck(nullptr);
        Avatar::ResetGriefLevels();
    }

    Avatar* MakeAvatar(uint16_t guid) {
        GameObject* object = manager.Create("avatar", guid);
        EXPECT_NE(object, nullptr);
        return static_cast<Avatar*>(object);
    }

    // The codes in the order in which the object's client heard them; comparing by index therefore
    // checks the order of sending.
    std::vector<uint32_t> CodesOf(GameObject* object) { return Client(object)->Codes(); }
};

TEST_F(AvatarTest, ClassAvatarStartsNeutralWithoutSexOrArmour) {
    Avatar* avatar = MakeAvatar(10);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->IsKindOf(0));
    EXPECT_TRUE(avatar->IsKindOf(7));
    EXPECT_FALSE(avatar->IsKindOf(8));
    // 3 stands for neutral, which is why no faction code exists yet. The certifications, implants
    // and shortcuts are there from the start, while armour is not.
    EXPECT_EQ(avatar->GetEmpire(), 3);
    EXPECT_EQ(avatar->GetSex(), 0);
    EXPECT_EQ(avatar->GetExosuitType(), 4);
    EXPECT_EQ(avatar->GetArmor(), nullptr);
    EXPECT_EQ(avatar->GetFactionCode(), nullptr);
    EXPECT_NE(avatar->GetCertifications(), nullptr);
    EXPECT_NE(avatar->GetImplants(), nullptr);
    EXPECT_NE(avatar->GetShortcuts(), nullptr);
}

TEST(AvatarModelName, NamesAndFailures) {
    struct Case {
        int32_t empire, type, sex, loadout;
        const char* name;  // null: fails
    };
    // The name is an empire prefix (au, ol, zu), m or f for sex 1 or 2, and the suit. Type 2 has
    // no sex letter, so it works with sex 0 and can take a loadout suffix, while type 0 with sex 0
    // fails. Empires outside 0 to 2 and type 5 fail too.
    const Case cases[] = {
        {1, 1, 2, 0, "olfmed"},
        {2, 2, 0, 0, "zuhev"},
        {0, 0, 1, 0, "aumlite"},
        {1, 4, 2, 0, "olfsi"},
        {0, 2, 1, 1, "auhev_antipersonnel"},
        {2, 2, 2, 3, "zuhev_antiaircraft"},
        {0, 0, 0, 0, nullptr},
        {3, 1, 1, 0, nullptr},
        {-1, 2, 1, 0, nullptr},
        {0, 5, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A preset text shows that a failing call leaves the output string as it was.
        std::string name = "unchanged";
        const bool ok = GetAvatarModelName(c.empire, c.type, c.sex, name, c.loadout);
        EXPECT_EQ(ok, c.name != nullptr) << c.empire << " " << c.type << " " << c.sex;
        EXPECT_EQ(name, c.name != nullptr ? c.name : "unchanged");
    }
}

TEST_F(AvatarTest, SlotNamesAndSlotCount) {
    Avatar* avatar = MakeAvatar(11);
    EXPECT_EQ(avatar->GetSlotIndexByName(InternName("knife")), 4u);
    EXPECT_EQ(avatar->GetSlotIndexByName(InternName("backpack")), 6u);
    EXPECT_EQ(avatar->GetSlotIndexByName(InternName("righthip")), 0u);
    EXPECT_EQ(avatar->GetSlotIndexByName(InternName("leftback")), 3u);
    EXPECT_TRUE(avatar->IsValidSlot(252));
    // Releasing the corpse takes away the counted slots but not slot 252, which stays valid
    // without being part of the count.
    avatar->SetCorpseReleased(true);
    EXPECT_EQ(avatar->GetSlotCount(), 0u);
    EXPECT_TRUE(avatar->IsValidSlot(252));
}

TEST_F(AvatarTest, BattleRankAndAllowances) {
    Avatar* avatar = MakeAvatar(12);
    // Creation may already have sent messages; without clearing, the first two codes would not be
    // those of the rank change.
    Client(avatar)->heard.clear();
    avatar->SetBattleExperience(3000);
    const std::vector<uint32_t> codes = CodesOf(avatar);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], 92u);
    EXPECT_EQ(codes[1], 93u);
    // Setting a rank also sets the experience that goes with it, so the two cannot drift apart.
    avatar->SetBattleRank(31);
    EXPECT_EQ(avatar->GetBattleExperience(), 10977546u);
    // At rank 40 there is no progress to show.
    avatar->SetBattleRank(40);
    EXPECT_FLOAT_EQ(avatar->GetBattleRankProgress(), 0.0f);
    // Up to rank 23 the samples fit rank + 6 (1 gives 7, 23 gives 29). The allowance then stands
    // still at 29 for ranks 24 and 25 and moves on to 30 at 26. Rank 40 gives 37, so later ranks
    // do not add one each.
    const std::pair<uint32_t, int32_t> allowances[] = {{1, 7},   {23, 29}, {24, 29}, {25, 29},
                                                       {26, 30}, {27, 31}, {40, 37}};
    for (const auto& [rank, allowance] : allowances) {
        EXPECT_EQ(Avatar::GetCertificationAllowance(rank), allowance) << rank;
    }
}

TEST_F(AvatarTest, GriefOverTheLimitSetsTheLock) {
    Avatar* avatar = MakeAvatar(13);
    // Exactly 1200 is still within the limit; the lock comes only with the step beyond it, here to
    // 1210.
    avatar->SetGriefPoints(1200.0f);
    EXPECT_FLOAT_EQ(avatar->GetGriefTimeRemaining(), 0.0f);
    avatar->SetGriefPoints(1210.0f);
    EXPECT_FLOAT_EQ(avatar->GetEquipmentLockTime(), 600.0f);
    // Rising from level 2 into 3 sets no lock.
    Avatar* other = MakeAvatar(14);
    other->SetGriefPoints(900.0f);
    other->SetGriefPoints(1100.0f);
    EXPECT_FLOAT_EQ(other->GetEquipmentLockTime(), 0.0f);
    // Falling below level 3 with lock time left clears it.
    avatar->SetGriefPoints(400.0f);
    EXPECT_FLOAT_EQ(avatar->GetEquipmentLockTime(), 0.0f);
    // Lock times are capped: 5000 is stored as 1800.
    avatar->SetEquipmentLockTime(5000.0f);
    EXPECT_FLOAT_EQ(avatar->GetEquipmentLockTime(), 1800.0f);
}

TEST_F(AvatarTest, ShortcutBanksCycleWithoutWrappingFurther) {
    Avatar* avatar = MakeAvatar(15);
    // One step back from bank 0 leads to the last bank, 7, and one step on from there to 0.
    avatar->CycleShortcutBank(-1);
    EXPECT_EQ(avatar->GetShortcutBank(), 7u);
    avatar->CycleShortcutBank(1);
    EXPECT_EQ(avatar->GetShortcutBank(), 0u);
    avatar->SetShortcutBank(6);
    // Going past the end lands on bank 0 however far the step reaches: 6 + 3 gives 0 and not 1, as
    // a remainder would.
    avatar->CycleShortcutBank(3);
    EXPECT_EQ(avatar->GetShortcutBank(), 0u);
    Client(avatar)->heard.clear();
    // Bank 8 does not exist and bank 0 is already current, so neither call changes anything or
    // sends a message.
    avatar->SetShortcutBank(8);
    avatar->SetShortcutBank(0);
    EXPECT_TRUE(CodesOf(avatar).empty());
    Shortcut record;
    // Positions in a record count from 1 and indices from 0: position 9 is index 8, which is place
    // 0 of bank 1 with 8 places to a bank.
    record.position = 9;
    record.kind = 2;
    avatar->SetShortcutRecord(record);
    EXPECT_EQ(avatar->GetShortcutAt(8).kind, 2);
    avatar->SetShortcutBank(1);
    EXPECT_EQ(avatar->GetShortcut(0).kind, 2);
    EXPECT_EQ(avatar->GetShortcut(0).position, 9);
    // A place without a shortcut answers with kind -1.
    EXPECT_EQ(avatar->GetShortcut(1).kind, -1);
}

TEST_F(AvatarTest, ServerShortcutSlotsPastTheBarAreDropped) {
    Avatar* avatar = MakeAvatar(17);
    Client(avatar)->heard.clear();
    Shortcut record;
    record.kind = 1;
    // The last valid position: index 63 = 7 x 8 + 7.
    record.position = 64;  // bank 7, place 7
    avatar->SetShortcutRecord(record);
    avatar->SetShortcutBank(7);
    EXPECT_EQ(avatar->GetShortcut(7).kind, 1);
    EXPECT_EQ(Client(avatar)->Count(163), 1);
    // The first position past the bar and the largest 16-bit one, tried through both setters.
    // SetShortcutAt takes an index from 0, hence slot - 1.
    for (uint16_t slot : {uint16_t{65}, uint16_t{0xFFFF}}) {
        record.position = slot;
        record.kind = 3;
        avatar->SetShortcutRecord(record);
        avatar->SetShortcutAt(record, slot - 1u);
    }
    // Still the one message from the valid shortcut. A dropped one is neither stored nor
    // announced, and it must not end up as the special shortcut.
    EXPECT_EQ(Client(avatar)->Count(163), 1);
    EXPECT_EQ(avatar->GetShortcuts()->Size(), 1u);
    EXPECT_EQ(avatar->GetSpecialShortcut().kind, -1);
    // Reading past the bar is allowed and yields an empty shortcut.
    EXPECT_EQ(avatar->GetShortcutAt(64).kind, -1);
    EXPECT_TRUE(logs.log->Has("Shortcut slot 65 is outside the shortcut bar (1..64); dropped."));
}

TEST_F(AvatarTest, UnknownFirstTimeEventIsLoggedWithTheCharacterName) {
    Avatar* avatar = MakeAvatar(16);
    // The name is set because the log line has to quote it, converted from 16-bit text.
    avatar->SetName(u"Kestrel");
    avatar->AddFirstTimeEvent(InternName("no_such_event"));
    EXPECT_FALSE(avatar->HasFirstTimeEvent(InternName("no_such_event")));
    EXPECT_TRUE(
        logs.log->Has("Character (Kestrel) attempted to add an invalid first time event "
                      "(no_such_event) to their record."));
    Client(avatar)->heard.clear();
    avatar->AddFirstTimeEventNotify(InternName("no_such_event"), 5);
    // An unknown event is never recorded, so a repeat is not recognised as one and is announced
    // again: two calls, two messages.
    avatar->AddFirstTimeEventNotify(InternName("no_such_event"), 5);
    EXPECT_EQ(Client(avatar)->Count(127), 2);
    avatar->AddFirstTimeEventNotify(InternName("ev_first"), 1);
    EXPECT_TRUE(avatar->HasFirstTimeEvent(InternName("ev_first")));
    // This event is on record by now, so the second call stays silent and the count remains at 3.
    avatar->AddFirstTimeEventNotify(InternName("ev_first"), 1);
    EXPECT_EQ(Client(avatar)->Count(127), 3);
}

TEST(AvatarStreamEncoding, WideStringLengthPrefix) {
    // 127 is the longest text with a one-byte prefix (0x80 | 127 = 0xFF), and 128 the first with
    // two bytes. A second value of -1 means that no second prefix byte exists.
    for (const auto& [length, first, second] :
         {std::tuple<size_t, int, int>{127, 0xFF, -1}, {128, 0x00, 0x80}, {0, 0x80, -1}}) {
        BitStream stream(512);
        Avatar::WriteWideString(stream, std::u16string(length, u'a'));
        const uint8_t* bytes = stream.GetData();
        EXPECT_EQ(bytes[0], first) << length;
        if (second >= 0) {
            EXPECT_EQ(bytes[1], second) << length;
        }
        // Two bytes for each unit behind the prefix: 1 + 254 = 255 bytes for 127 units and 2 + 256
        // = 258 for 128.
        EXPECT_EQ(stream.GetBytesWritten(), (second >= 0 ? 2u : 1u) + 2 * length);
        std::u16string back;
        stream.ReadWideString(back);
        EXPECT_EQ(back.size(), length);
    }
}

TEST_F(AvatarTest, OptionBitsAreWrittenFromRank24) {
    Avatar* avatar = MakeAvatar(17);
    avatar->SetBattleRank(23);
    BitStream low(1024);
    avatar->WriteStateToStream(low, true);
    avatar->SetBattleRank(24);
    BitStream high(1024);
    avatar->WriteStateToStream(high, true);
    // Between the two writes nothing but the rank changes, and the rank has a fixed width, so the
    // 5 additional bits are the option flags.
    EXPECT_EQ(high.GetWritePosition() - low.GetWritePosition(), 5);
    BitStream plainLow(1024);
    // Going back to 23 repeats the comparison for the plain form, which carries the same five
    // bits.
    avatar->SetBattleRank(23);
    avatar->WriteStateToStream(plainLow, false);
    BitStream plainHigh(1024);
    avatar->SetBattleRank(24);
    avatar->WriteStateToStream(plainHigh, false);
    EXPECT_EQ(plainHigh.GetWritePosition() - plainLow.GetWritePosition(), 5);
}

// Sends a full state through one stream and compares getters on the other side. Each setter above
// needs a matching expectation below; a new field that is added to neither is not covered by this
// test.
TEST_F(AvatarTest, DetailedWriteThenReadReproducesTheFields) {
    Avatar* source = MakeAvatar(20);
    source->SetName(u"Kestrel");
    source->SetSex(2);
    source->SetAppearance(0x37);
    source->SetDatabaseId(123456);
    source->SetSquadId(5);
    source->SetSquadPosition(2);
    source->SetPlatoonId(7);
    source->SetOutfitId(99);
    source->SetOutfitName(u"Night Owls");
    source->SetAttribute42(200);
    source->SetStance(1);
    source->SetSearchState(2, false);
    source->SetChargingModule(true);
    source->SetImprinting(true);
    source->SetZipLinePath(12, true);
    // Multiples of 128 (10 and 20 times), because the stream drops the low 7 bits of these angles.
    // The first angle stays 0, as it is not sent.
    source->SetViewOrientation(0, 1280, 2560);
    source->SetDisplayedAward(1, 17);
    source->SetBattleExperience(3000000);  // rank 24
    source->SetCommandExperience(120000);
    source->SetGriefPoints(600.0f);
    source->SetEquipmentLockTime(100.0f);
    source->SetSilenced(30);
    source->SetMaxStamina(120.0f);
    source->SetStamina(80.0f);
    source->SetAttribute40(5);
    source->SetAttribute41(77);
    source->SetSearchCriteria(Avatar::SearchCriteria{1, 2, 3, 4, 5, 6});
    source->SetCertificationCooldown(90);
    // The test clock runs in milliseconds while the timers are kept in seconds, hence the
    // division.
    source->SetPurchaseTimer(InternName("rocklet"), clock.Now() / 1000 + 500);
    source->SetUseTimer(InternName("medkit"), clock.Now() / 1000 + 20);
    source->AddFirstTimeEvent(InternName("ev_first"));
    source->AddCompletedMission(InternName("mission_a"));
    source->SetCountdownEnd(clock.Now() / 1000 + 60);
    source->SetUplinkTimer(1, 5000);
    source->SetCavernCaptures(3);
    source->SetCavernKills(40);
    source->AddAward(3);
    source->AddAward(11);
    source->AddExtraName(InternName("extra_a"));
    source->SetFlag33(true);
    // This selects options 29 and 31 and leaves 30 and 32 clear. They reach the target only
    // because the experience set above gives rank 24.
    source->SetAppearanceOptions(4 | 16);
    BitStream stream(4096);
    source->WriteStateToStream(stream, true);

    Avatar* target = MakeAvatar(21);
    target->ReadStateFromStream(stream, true, false);
    // Writer and reader share one stream with separate positions. Ending at the same bit shows
    // that nothing was left over or read twice.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_EQ(target->GetNameText(), u"Kestrel");
    EXPECT_EQ(target->GetSex(), 2);
    EXPECT_EQ(target->GetAppearance(), 0x37);
    EXPECT_EQ(target->GetDatabaseId(), 123456u);
    EXPECT_EQ(target->GetSquadId(), 5);
    EXPECT_EQ(target->GetSquadPosition(), 2);
    EXPECT_EQ(target->GetPlatoonId(), 7);
    EXPECT_EQ(target->GetPlatoonPosition(), 65535);  // -1 travels in 16 bits
    EXPECT_EQ(target->GetOutfitId(), 99u);
    EXPECT_EQ(target->GetOutfitName(), u"Night Owls");
    EXPECT_EQ(target->GetAttribute42(), 200);
    EXPECT_EQ(target->GetStance(), 1);
    EXPECT_EQ(target->GetSearchState(), 2);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kChargingModule));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kImprinting));
    EXPECT_EQ(target->GetZipLinePath(), 12);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kZipLineFlag));
    EXPECT_EQ(target->GetViewOrientation(), (std::array<int32_t, 3>{0, 1280, 2560}));
    EXPECT_EQ(target->GetDisplayedAward(1), 17);
    EXPECT_EQ(target->GetDisplayedAward(0), -1);
    EXPECT_EQ(target->GetBattleExperience(), 3000000u);
    EXPECT_EQ(target->GetCommandExperience(), 120000u);
    EXPECT_FLOAT_EQ(target->GetGriefPoints(), 600.0f);
    EXPECT_FLOAT_EQ(target->GetGriefTimeRemaining(), 100.0f);
    EXPECT_TRUE(target->IsSilenced());
    // Health was not set in this test, so the source's own values are the measure.
    EXPECT_FLOAT_EQ(target->GetMaxHealth(), source->GetMaxHealth());
    EXPECT_FLOAT_EQ(target->GetHealth(), source->GetHealth());
    EXPECT_FLOAT_EQ(target->GetMaxStamina(), 120.0f);
    EXPECT_FLOAT_EQ(target->GetStamina(), 80.0f);
    EXPECT_EQ(target->GetAttribute40(), 5);
    EXPECT_EQ(target->GetAttribute41(), 77);
    EXPECT_EQ(target->GetSearchCriteria(), (Avatar::SearchCriteria{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(target->GetCertifications()->GetSet(), source->GetCertifications()->GetSet());
    EXPECT_EQ(target->GetCertificationCooldown(), 90u);
    EXPECT_EQ(target->GetPurchaseTimer(InternName("rocklet")), clock.Now() / 1000 + 500);
    EXPECT_EQ(target->GetUseTimer(InternName("medkit")), clock.Now() / 1000 + 20);
    EXPECT_TRUE(target->HasFirstTimeEvent(InternName("ev_first")));
    EXPECT_TRUE(target->HasCompletedMission(InternName("mission_a")));
    EXPECT_EQ(target->GetCountdownEnd(), clock.Now() / 1000 + 60);
    EXPECT_EQ(target->GetUplinkTimeRemaining(1), 5000u);
    EXPECT_EQ(target->GetCavernCaptures(), 3u);
    EXPECT_EQ(target->GetCavernKills(), 40u);
    EXPECT_EQ(target->GetAwards(), (std::set<int32_t>{3, 11}));
    EXPECT_EQ(target->GetExtraNames(), std::vector<StringRef>{InternName("extra_a")});
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kFlag33));
    EXPECT_TRUE(target->GetHeadgearOption());
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAppearanceOption29));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAppearanceOption31));
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kAppearanceOption30));
    EXPECT_FALSE(target->TestAvatarFlag(Avatar::kAppearanceOption32));
}

TEST_F(AvatarTest, AReloadedImplantRecordReachesEveryAvatarHoldingIt) {
    constexpr int32_t kSurge = 9;
    std::vector<Avatar*> holders;
    for (uint16_t guid : {40, 41, 42}) {
        Avatar* avatar = MakeAvatar(guid);
        ASSERT_TRUE(avatar->SetMaxImplants(3));
        // Each holds the implant in another slot.
        ASSERT_TRUE(avatar->SetImplant(guid - 40u, kSurge));
        holders.push_back(avatar);
    }
    // Holds a different implant, which the reload must leave in place.
    Avatar* other = MakeAvatar(43);
    ASSERT_TRUE(other->SetMaxImplants(1));
    ASSERT_TRUE(other->SetImplant(0, 1));
    // The speed implant's values are cached in static storage, possibly from an earlier test, and
    // have to be loaded from this test's record before the old value can be checked.
    Implants::RefreshSpeedImplantRecord();
    ASSERT_FLOAT_EQ(Implants::GetSpeedImplantValue(0), 100.0f);

    const StringRef surge = InternName("surge");
    ImplantProperties* record = manager.FindImplantProperties(surge);
    ASSERT_NE(record, nullptr);
    // Changes the record itself; the refresh by name afterwards makes the holders and the static
    // cache take up the new values.
    record->SetProperty(InternName("stamina_consumption_interval0"), "150");
    record->SetProperty(InternName("effect_data"), "3.5");
    manager.RefreshPropertiesByName(surge);

    for (Avatar* avatar : holders) {
        uint32_t slot = 0;
        ASSERT_TRUE(avatar->FindImplant(kSurge, slot));
        // The avatars keep pointing to the same record object after the refresh; it is not
        // replaced by a new one.
        EXPECT_EQ(avatar->GetImplants()->GetProperties(slot), record);
        EXPECT_FLOAT_EQ(avatar->GetImplants()->GetStaminaConsumptionInterval(slot, 0), 150.0f);
        EXPECT_FLOAT_EQ(avatar->GetImplants()->GetImplantValue(slot, 0), 3.5f);
    }
    // The speed implant's cached values follow the record.
    EXPECT_FLOAT_EQ(Implants::GetSpeedImplantValue(0), 150.0f);
    EXPECT_EQ(other->GetImplants()->GetImplantType(0), 1);
    Implants::RefreshSpeedImplantRecord();
}

TEST_F(AvatarTest, ViewOrientationKeepsTheThirdAngleWithinATurn) {
    Avatar* avatar = MakeAvatar(22);
    // A full turn is 16384 units: 20000 - 16384 = 3616. The remainder keeps its sign, so -16390
    // becomes -6.
    avatar->SetViewOrientation(1, 2, 20000);
    EXPECT_EQ(avatar->GetViewOrientation()[2], 3616);
    avatar->SetViewOrientation(1, 2, -16390);
    EXPECT_EQ(avatar->GetViewOrientation()[2], -6);
    Client(avatar)->heard.clear();
    // The same orientation again sends no message.
    avatar->SetViewOrientation(1, 2, -6);
    EXPECT_EQ(Client(avatar)->Count(135), 0);
    avatar->ClearViewOrientation();
    // Clearing announces itself every time, even when there is nothing left to clear, so two calls
    // give two messages.
    avatar->ClearViewOrientation();
    EXPECT_EQ(Client(avatar)->Count(135), 2);
}

TEST_F(AvatarTest, ImplantDeactivationAndRemovalSendTheirCodesInOrder) {
    Avatar* avatar = MakeAvatar(23);
    avatar->SetMaxImplants(2);
    // With two usable slots only 0 and 1 can be filled.
    EXPECT_FALSE(avatar->SetImplant(2, 1));  // beyond the usable slots
    ASSERT_TRUE(avatar->SetImplant(0, 0));
    ASSERT_TRUE(avatar->SetImplant(1, 1));
    std::string reason;
    // Installing an implant does not enable it. The refusal gives its reason as a text key.
    EXPECT_FALSE(avatar->CanActivateImplant(0, reason));
    EXPECT_EQ(reason, "@ImplantNotEnabled");
    ASSERT_TRUE(avatar->SetImplantEnabled(0, true));
    ASSERT_TRUE(avatar->SetImplantEnabled(1, true));
    avatar->ActivateImplant(0);
    avatar->ActivateImplant(1);
    // Still activating and not active: no time has passed since the call.
    EXPECT_EQ(avatar->GetImplants()->GetState(0), Implants::kStateActivating);

    // Each entry is a message code with the one value that matters for it, so a single comparison
    // covers order and content.
    std::vector<std::pair<uint32_t, int32_t>> heard;
    // The code decides which message type the cast may use. The callback refers to the local list,
    // so it has to be removed before the test returns.
    Client(avatar)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == 140) {
            heard.push_back(
                {140, static_cast<AvatarImplantStateChangedMessage*>(message)->GetSecond()});
        } else if (message->mCode == 141) {
            heard.push_back({141, static_cast<AvatarImplantChangedMessage*>(message)->GetFirst()});
        } else if (message->mCode == 142) {
            heard.push_back({142, static_cast<AvatarImplantEnabledMessage*>(message)->GetSecond()});
        }
    };
    EXPECT_TRUE(avatar->DeactivateImplant(0, true));
    // Even an implant that has not finished activating goes through state 4 before it is back at
    // state 1.
    EXPECT_EQ(heard, (std::vector<std::pair<uint32_t, int32_t>>{{140, 4}, {140, 1}}));
    heard.clear();
    EXPECT_TRUE(avatar->RemoveImplant(1));
    // Removal first deactivates the implant with the same two steps; only then does the change of
    // implant follow, with -1 for the emptied slot.
    EXPECT_EQ(heard, (std::vector<std::pair<uint32_t, int32_t>>{{140, 4}, {140, 1}, {141, -1}}));
    heard.clear();
    avatar->ActivateImplant(0);
    // Drops the messages of the activation itself, so that only those of the disabling are
    // compared.
    heard.clear();
    EXPECT_TRUE(avatar->SetImplantEnabled(0, false));
    // Disabling also deactivates first: the enabled message with 0 comes after both state changes.
    EXPECT_EQ(heard, (std::vector<std::pair<uint32_t, int32_t>>{{140, 4}, {140, 1}, {142, 0}}));
    Client(avatar)->onNotice = nullptr;
}

TEST_F(AvatarTest, SmallSettersAndNeutralEmpireRules) {
    Avatar* avatar = MakeAvatar(24);
    Client(avatar)->heard.clear();
    avatar->SetName(u"Ana");
    // Setting the same name again is not a change and sends nothing, so one message is expected.
    avatar->SetName(u"Ana");
    EXPECT_EQ(Client(avatar)->Count(149), 1);
    // Negative values are raised to 0, and the call still sends its message.
    avatar->SetAttribute41(-5);
    EXPECT_EQ(avatar->GetAttribute41(), 0);
    EXPECT_EQ(Client(avatar)->Count(152), 1);
    avatar->SetEmpire(0);
    // Once an empire has been chosen, setting 3 (neutral) does not take it away again.
    avatar->SetEmpire(3);
    EXPECT_EQ(avatar->GetEmpire(), 0);
    GameObject* item = manager.Create("avatar", 25);
    // Left with the starting empire 3, this avatar is not allowed the item.
    Avatar* neutral = MakeAvatar(26);
    EXPECT_FALSE(neutral->IsItemAllowedForEmpire(item, false));
    EXPECT_FALSE(avatar->TestAvatarFlag(40));
}

TEST(AvatarNames, CharacterAndOutfitRules) {
    // An empty name passes this check, so callers that need a name have to test for that
    // themselves.
    EXPECT_TRUE(IsValidCharacterName(u"", 1));
    EXPECT_TRUE(IsValidCharacterName(u"Kestrel42", 1));
    // Hyphens are for outfit names only; the same text passes as an outfit name.
    EXPECT_FALSE(IsValidCharacterName(u"Kes-trel", 1));
    EXPECT_TRUE(IsValidOutfitName(u"Kes-trel", 1));
    // The longest character name has 23 units; 24 are too many.
    EXPECT_FALSE(IsValidCharacterName(std::u16string(24, u'a'), 1));
    EXPECT_TRUE(IsValidCharacterName(std::u16string(23, u'a'), 1));
    EXPECT_TRUE(IsValidCharacterName(u"\u4E2D\u6587", 2));
    // A single letter is too short for this function.
    EXPECT_FALSE(IsValidName(u"a", 1, false));
    EXPECT_TRUE(IsValidName(u"ab-c", 1, true));
    // Letters beyond ASCII follow the Unicode classification of each unit;
    // signs and characters outside the 16-bit plane do not pass.
    EXPECT_TRUE(IsValidCharacterName(u"Jos\u00E9", 1));
    EXPECT_TRUE(IsValidCharacterName(u"\u0416\u0443\u043A", 1));
    EXPECT_FALSE(IsValidCharacterName(u"a\u00D7b", 1));
    // This character takes two 16-bit units, a surrogate pair, and neither unit is a letter by
    // itself.
    EXPECT_FALSE(IsValidCharacterName(u"a\U0001F600", 1));
    // The table counts Chinese ideographs as letters, but only the Chinese
    // mode takes them.
    EXPECT_FALSE(IsValidCharacterName(u"\u4E2D", 1));
    EXPECT_FALSE(IsValidOutfitName(u"\u4E2D\u6587", 1));
    // The hyphen rule for outfits holds in the Chinese mode as well.
    EXPECT_TRUE(IsValidOutfitName(u"\u4E2D-\u6587", 2));
}

}  // namespace
