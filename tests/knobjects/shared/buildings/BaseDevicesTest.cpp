/*
 * Drives a shield generator, a capture terminal, a dispenser and a facility benefit shield, all
 * made from the records that the fixture's constructor registers. A test creates its objects by
 * record name, steers them through setters and then reads back getters, use-action numbers, bit
 * stream positions or counts of notices. Several checks build on the state left by the lines
 * before them, so the order of steps inside a test matters. The "type" word of a record decides
 * the class that Create makes, and the static casts depend on it.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/DispenserTerminal.h"
#include "support/ObjectTestFixture.h"

namespace basedevices_test {

class BaseDevicesTest : public objtest::ObjectModelTest {
protected:
    // The numbers in these records are the limits the tests reckon with: 100 caps the ammunition
    // charge, 500 the shield health, and 400 × 0.5 gives the benefit shield's maximum of 200.
    BaseDevicesTest() {
        manager.AddRecords({
            {"generator",
             {{"type", "shield_generator"},
              {"maxhealth", "200"},
              {"shield_maxhealth", "500"},
              {"maxammocharge", "100"}}},
            {"capture_console", {{"type", "capture_terminal"}}},
            {"dispenser_box",
             {{"type", "dispenser"},
              {"forsale_zeta", "ordertype_b"},
              {"forsale_beta", "ordertype_b"}}},
            {"empty_dispenser", {{"type", "dispenser"}}},
            {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"flag", {{"type", "ball"}, {"ball_type", "capture_flag"}}},
            {"plant", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"shielded",
             {{"type", "generic"},
              {"has_facility_benefit_shield", "true"},
              {"maxhealth", "400"},
              {"facility_benefit_shield_max", "0.5"}}},
        });
    }
};

TEST_F(BaseDevicesTest, ChargeFlagsSetAtTheCapAndClearOnlyAtZero) {
    auto* generator = static_cast<ShieldGenerator*>(manager.Create("generator", 10));
    ASSERT_NE(generator, nullptr);
    objtest::RecordingObserver* client = Client(generator);
    generator->SetAmmoCharge(150);  // clamped to the cap
    EXPECT_EQ(generator->GetAmmoCharge(), 100u);
    EXPECT_NE(generator->GetChargeFlags() & 1u, 0u);
    generator->SetAmmoCharge(100);  // equal: nothing
    // The requested 150 differs from the stored 100, so the setter goes ahead, clamps to 100 and
    // sends a second notice. The call with exactly 100 before it sent none.
    generator->SetAmmoCharge(150);  // clamped again to the value it has: still announced
    EXPECT_EQ(client->Count(ShieldGenerator_AmmoChargeChanged), 2);
    // Falling below the cap leaves bit 1 set. It works as a latch between full and empty, which is
    // why the flag can't be worked out from the current charge alone.
    generator->SetAmmoCharge(50);
    EXPECT_NE(generator->GetChargeFlags() & 1u, 0u);
    generator->SetAmmoCharge(0);
    EXPECT_EQ(generator->GetChargeFlags() & 1u, 0u);
    // Two notices from the calls with 150, one for 50 and one for 0.
    EXPECT_EQ(client->Count(ShieldGenerator_AmmoChargeChanged), 4);
    // Shield health has its own bit, 2, set on reaching the record's 500.
    generator->SetShieldHealth(500);
    EXPECT_NE(generator->GetChargeFlags() & 2u, 0u);
}

TEST_F(BaseDevicesTest, GeneratorStateTravelsWithItsFlags) {
    auto* source = static_cast<ShieldGenerator*>(manager.Create("generator", 10));
    auto* target = static_cast<ShieldGenerator*>(manager.Create("generator", 11));
    ASSERT_TRUE(source && target);
    source->SetHealth(100.0f);
    source->SetShieldHealth(500);
    // 40 is below the cap of 100 and so leaves bit 1 clear. The target's flags must then come out
    // as 2, from the full shield alone.
    source->SetAmmoCharge(40);
    source->SetRadarCharge(7);
    BitStream stream(512);
    source->WriteStateToStream(stream, false);
    target->ReadStateFromStream(stream, false, false);
    // Equal positions show that the reader took exactly the bits the writer put in. A field added
    // to one side alone, or read with another width, breaks this check.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_NEAR(target->GetHealth(), 100.0f, 0.5f);  // 127 / 255 of 200
    EXPECT_EQ(target->GetShieldHealth(), 500u);
    EXPECT_EQ(target->GetAmmoCharge(), 40u);
    EXPECT_EQ(target->GetRadarCharge(), 7u);
    EXPECT_EQ(target->GetChargeFlags(), 2u);
    // ReadStateFromStream stores the new shield health without sending the change notice.
    EXPECT_EQ(Client(target)->Count(ShieldGenerator_ShieldHealthChanged), 0);
}

TEST_F(BaseDevicesTest, CaptureConsoleUseActions) {
    auto* console = static_cast<CaptureTerminal*>(manager.Create("capture_console", 10));
    GameObject* visitor = manager.Create("a", 11);
    ASSERT_TRUE(console && visitor);
    console->SetEmpire(0);
    visitor->SetEmpire(1);
    EXPECT_EQ(console->GetUseAction(visitor), 82u);
    console->SetCapturePending(true);
    EXPECT_EQ(console->GetUseAction(visitor), 92u);
    // Distance outweighs the other conditions: the capture is still pending here, yet a visitor
    // 1000 units away gets 0 instead of 92.
    visitor->SetPosition({1000.0f, 0.0f, 0.0f});
    EXPECT_EQ(console->GetUseAction(visitor), 0u);

    // The same empire and flag only move the end time.
    clock.Advance(1000);
    console->SetCapturingEmpire(1, 3000, 0, false);
    console->SetCapturingEmpire(1, 5000, 0, false);
    // The end time is an absolute clock value, reckoned afresh from the latest call. The second
    // call gives now + 5000, not the earlier end with 5000 added.
    EXPECT_EQ(console->GetCaptureEndTime(), clock.Now() + 5000);
    EXPECT_EQ(Client(console)->Count(CaptureTerminal_CapturingEmpireChanged), 1);
    EXPECT_TRUE(console->IsCapturing());
    // Empire 3 stands for neutral, so the number alone can't tell a capture to neutral from no
    // capture. The last argument decides: true keeps the capture running, false ends it two lines
    // below.
    console->SetCapturingEmpire(3, 0, 0, true);  // capture to neutral
    EXPECT_TRUE(console->IsCapturing());
    console->SetCapturingEmpire(3, 0, 0, false);
    EXPECT_FALSE(console->IsCapturing());
}

TEST_F(BaseDevicesTest, DispenserNamesItsFirstItemInNameOrder) {
    auto* dispenser = static_cast<DispenserTerminal*>(manager.Create("dispenser_box", 10));
    auto* empty = static_cast<DispenserTerminal*>(manager.Create("empty_dispenser", 11));
    GameObject* user = manager.Create("soldier", 12);
    GameObject* thing = manager.Create("a", 13);
    ASSERT_TRUE(dispenser && empty && user && thing);
    // The record lists zeta before beta, so getting beta shows that the names set the order. The
    // item name is the part of the key after "forsale_".
    EXPECT_STREQ(dispenser->GetItemName().c_str(), "beta");
    EXPECT_STREQ(empty->GetItemName().c_str(), "");
    EXPECT_EQ(dispenser->GetUseAction(user), 26u);
    EXPECT_EQ(dispenser->GetUseAction(thing), 1u);  // the terminal's own answer comes first
    user->SetPosition({1000.0f, 0.0f, 0.0f});
    EXPECT_EQ(dispenser->GetUseAction(user), 0u);
}

TEST_F(BaseDevicesTest, CapturingEmpireFromTheServerAttribute) {
    auto* console = static_cast<CaptureTerminal*>(manager.Create("capture_console", 10));
    ASSERT_NE(console, nullptr);
    console->SetEmpire(0);
    // Expected results of unpacking one attribute: the capturing empire, the time left in
    // milliseconds, and the value byte and neutral flag that the notice carries.
    struct Row {
        uint32_t packed;
        int32_t empire;
        uint32_t remaining;
        uint8_t value;
        bool neutral;
    };
    // Bits 16 and up hold the empire plus one, and the low 16 bits hold tenths of a second. In the
    // first row 2 gives empire 1 and 30 gives 3000 ms; in the last, 0xFFFF is 65535 × 100 =
    // 6553500 ms. The top bit marks a capture to neutral and leaves the value at 0, while
    // 0x01000000 and 0x08000000 both turn up as value 1.
    const Row rows[] = {
        {(2u << 16) | 30u, 1, 3000, 0, false},
        {0x01000000u | (3u << 16) | 1u, 2, 100, 1, false},
        {0x80000000u | (4u << 16), 3, 0, 0, true},
        {0x08000000u | (1u << 16) | 0xFFFFu, 0, 6553500, 1, false},
    };
    std::vector<std::pair<uint8_t, bool>> payloads;
    objtest::RecordingObserver watcher;
    watcher.onNotice = [&payloads](GameObjectMessage* message) {
        auto* m = static_cast<CaptureTerminalCapturingEmpireChangedMessage*>(message);
        payloads.push_back({m->mValue, m->mNeutralFlag});
    };
    manager.AddObjectObserver(&watcher, console, CaptureTerminal_CapturingEmpireChanged);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.packed);
        // Emptied for each row, so that the size check below counts the notices of this row alone.
        payloads.clear();
        console->SetCapturingEmpireFromAttribute(row.packed);
        EXPECT_EQ(console->GetCapturingEmpire(), row.empire);
        // The clock stands still during the loop, so the time left equals the unpacked time
        // exactly.
        EXPECT_EQ(console->GetTimeRemaining(), row.remaining);
        EXPECT_EQ((console->GetCaptureFlags() & CaptureTerminal::kCaptureToNeutralBit) != 0,
                  row.neutral);
        // Each row names another empire than the row before it, so one notice is due each time.
        // The assertion also guards the index 0 used next.
        ASSERT_EQ(payloads.size(), 1u);
        EXPECT_EQ(payloads[0].first, row.value);
        EXPECT_EQ(payloads[0].second, row.neutral);
    }
    // Its own empire is no capture.
    EXPECT_FALSE(console->IsCapturing());
    // The watcher is a local object, so it has to be taken off before it goes out of scope while
    // the console lives on.
    manager.RemoveObjectObserver(&watcher, console, CaptureTerminal_CapturingEmpireChanged);
}

TEST_F(BaseDevicesTest, CaptureFlagIsDeliveredOnlyToAFacilityOfTheCarriersEmpire) {
    auto* console = static_cast<CaptureTerminal*>(manager.Create("capture_console", 10));
    auto* carrier = static_cast<Avatar*>(manager.Create("soldier", 11));
    GameObject* flag = manager.Create("flag", 12);
    ASSERT_TRUE(console && carrier && flag);
    // Being a child of the avatar is what makes the ball count as carried. The record's
    // "capture_flag" reads back as ball type 1.
    carrier->AddChild(flag, 252);
    ASSERT_EQ(carrier->GetCarriedBallType(), 1);
    console->SetEmpire(0);
    carrier->SetEmpire(0);
    EXPECT_EQ(console->GetUseAction(carrier), 32u);
    console->SetCapturingEmpire(1, 1000, 0, false);
    EXPECT_EQ(console->GetUseAction(carrier), 82u);  // a capture is under way
    // Ends the capture, so that the differing empire is the sole reason for the next 82.
    console->SetCapturingEmpire(3, 0, 0, false);
    carrier->SetEmpire(1);
    EXPECT_EQ(console->GetUseAction(carrier), 82u);  // another empire's carrier
    console->SetCapturePending(true);
    EXPECT_EQ(console->GetUseAction(carrier), 92u);
    carrier->SetEmpire(0);
    // The pending bit is still set from above, so the refused delivery falls through to 92 and not
    // to 82.
    console->SetOutsideFacility(true);  // a tower's terminal takes no flags
    EXPECT_EQ(console->GetUseAction(carrier), 92u);
}

TEST_F(BaseDevicesTest, CapturePendingTravelsInTheAuxiliaryStateUnlessOutsideAFacility) {
    auto* source = static_cast<CaptureTerminal*>(manager.Create("capture_console", 10));
    auto* target = static_cast<CaptureTerminal*>(manager.Create("capture_console", 11));
    ASSERT_TRUE(source && target);
    for (CaptureTerminal* terminal : {source, target}) {
        terminal->AssignFlag(GameObject::kFlagAuxState, true);
    }
    source->SetCapturePending(true);
    BitStream inside(64);
    source->WriteAuxState(inside);
    target->ReadAuxState(inside);
    EXPECT_EQ(inside.GetReadPosition(), inside.GetWritePosition());
    EXPECT_NE(target->GetCaptureFlags() & CaptureTerminal::kCapturePendingBit, 0u);

    // Both ends must agree on this setting, because the stream doesn't tell the reader whether the
    // pending bit was written. The reader goes by its own outside-facility flag.
    source->SetOutsideFacility(true);
    target->SetOutsideFacility(true);
    BitStream outside(64);
    source->WriteAuxState(outside);
    // The pending bit is left out altogether instead of being sent as zero, which makes the stream
    // one bit shorter.
    EXPECT_EQ(outside.GetWritePosition() + 1, inside.GetWritePosition());
    // The target still has the bit from the first exchange. Clearing it shows that the second read
    // doesn't set it, although the source is still pending.
    target->SetCapturePending(false);
    target->ReadAuxState(outside);
    EXPECT_EQ(outside.GetReadPosition(), outside.GetWritePosition());
    EXPECT_EQ(target->GetCaptureFlags() & CaptureTerminal::kCapturePendingBit, 0u);
}

TEST_F(BaseDevicesTest, GeneratorOffersItsAmmunitionOnlyWhenFullToItsEmpire) {
    auto* generator = static_cast<ShieldGenerator*>(manager.Create("generator", 10));
    auto* soldier = static_cast<Avatar*>(manager.Create("soldier", 11));
    GameObject* crate = manager.Create("a", 12);
    ASSERT_TRUE(generator && soldier && crate);
    generator->SetEmpire(1);
    soldier->SetEmpire(1);
    EXPECT_EQ(generator->GetMaxRadarCharge(), 1000u);  // no key: 1000
    EXPECT_EQ(generator->GetUseAction(soldier), 0u);   // not full
    generator->SetAmmoCharge(100);
    // Being full, near and of the same empire is enough for an offer, but its number depends on
    // CanAct: 25 if the user can act, otherwise 1. The test accepts whichever applies.
    EXPECT_EQ(generator->GetUseAction(soldier), soldier->CanAct() ? 25u : 1u);
    EXPECT_EQ(generator->GetUseAction(crate), 0u);  // another empire
    crate->SetEmpire(1);
    EXPECT_EQ(generator->GetUseAction(crate), crate->CanAct() ? 25u : 1u);
    soldier->SetPosition({1000.0f, 0.0f, 0.0f});
    EXPECT_EQ(generator->GetUseAction(soldier), 0u);
    soldier->SetPosition({0.0f, 0.0f, 0.0f});
    // The soldier is back within reach, so the 0 that follows comes from being a child of another
    // object.
    GameObject* seat = manager.Create("b", 13);
    seat->AddChild(soldier, 0);
    EXPECT_EQ(generator->GetUseAction(soldier), 0u);
    // Freed again, so that the destroyed flag is what explains the last 0.
    seat->RemoveChild(soldier);
    generator->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_EQ(generator->GetUseAction(soldier), 0u);
}

TEST_F(BaseDevicesTest, BenefitShieldIsChargedOnlyByAFriendlyWorkingBuilding) {
    GameObject* owner = manager.Create("shielded", 10);
    auto* building = static_cast<Building*>(manager.Create("plant", 11));
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture_console", 12));
    ASSERT_TRUE(owner && building && terminal);
    FacilityBenefitShield* shield = owner->GetShield();
    ASSERT_NE(shield, nullptr);
    owner->SetEmpire(0);
    building->SetEmpire(0);
    building->AddChild(terminal, 0);
    terminal->SetEmpire(0);
    EXPECT_TRUE(shield->CanBeChargedBy(building));
    EXPECT_FALSE(shield->CanBeChargedBy(nullptr));
    shield->SetStrength(200.0f);  // the maximum: 400 health × 0.5
    EXPECT_FALSE(shield->CanBeChargedBy(building));
    // One point below the maximum is enough to be chargeable again. Without this step the refusals
    // further down could be due to a full shield.
    shield->SetStrength(199.0f);
    EXPECT_TRUE(shield->CanBeChargedBy(building));
    // Power state 1 means the building has no power, and 0 means it works.
    building->SetPowerState(1);
    EXPECT_FALSE(shield->CanBeChargedBy(building));
    building->SetPowerState(0);
    terminal->SetCapturingEmpire(2, 1000, 0, false);
    EXPECT_FALSE(shield->CanBeChargedBy(building));
    // Ends the capture before the owner changes empire, so that each refusal has a single cause.
    terminal->SetCapturingEmpire(3, 0, 0, false);
    owner->SetEmpire(1);
    EXPECT_FALSE(shield->CanBeChargedBy(building));
}

}  // namespace basedevices_test
