/*
 * Exercises the devices found in a base: the shield generator's charges, the capture console and
 * the item dispenser. Objects are created from small property records through the fixture's
 * manager, changed through their setters, and then judged by their state, the action they offer a
 * user and the notices a recording observer counted. The manual clock makes the capture end times
 * exact.
 */
#include <gtest/gtest.h>

#include "core/BitStream.h"
#include "knobjects/shared/CaptureTerminal.h"
#include "knobjects/shared/DispenserTerminal.h"
#include "knobjects/shared/ShieldGenerator.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace basedevices_test {

class BaseDevicesTest : public objtest::ObjectModelTest {
protected:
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
    // The equality test sees the raw 150 against the stored 100, so the value counts as changed,
    // is clamped and is announced. Clamping before the comparison would lose this notice.
    generator->SetAmmoCharge(150);  // clamped again to the value it has: still announced
    EXPECT_EQ(client->Count(ShieldGenerator_AmmoChargeChanged), 2);
    // The flag marks a charge that has once been full: 50 keeps it set, and only 0 clears it.
    generator->SetAmmoCharge(50);
    EXPECT_NE(generator->GetChargeFlags() & 1u, 0u);
    generator->SetAmmoCharge(0);
    EXPECT_EQ(generator->GetChargeFlags() & 1u, 0u);
    // Four notices for five calls: 150, 150, 50 and 0; setting 100 while at 100 was silent.
    EXPECT_EQ(client->Count(ShieldGenerator_AmmoChargeChanged), 4);
    generator->SetShieldHealth(500);
    EXPECT_NE(generator->GetChargeFlags() & 2u, 0u);
}

TEST_F(BaseDevicesTest, GeneratorStateTravelsWithItsFlags) {
    auto* source = static_cast<ShieldGenerator*>(manager.Create("generator", 10));
    auto* target = static_cast<ShieldGenerator*>(manager.Create("generator", 11));
    ASSERT_TRUE(source && target);
    source->SetHealth(100.0f);
    source->SetShieldHealth(500);
    source->SetAmmoCharge(40);
    source->SetRadarCharge(7);
    BitStream stream(512);
    source->WriteStateToStream(stream, false);
    target->ReadStateFromStream(stream, false, false);
    // The reader must use exactly the bits the writer produced, or whatever follows in the stream
    // would be misread.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    // Health is sent as one byte: 100 of 200 becomes 127, which reads back as about 99.6, hence
    // the tolerance.
    EXPECT_NEAR(target->GetHealth(), 100.0f, 0.5f);  // 127 / 255 of 200
    EXPECT_EQ(target->GetShieldHealth(), 500u);
    EXPECT_EQ(target->GetAmmoCharge(), 40u);
    EXPECT_EQ(target->GetRadarCharge(), 7u);
    // Only the shield bit is set, since 500 is the shield's cap while 40 is below the charge cap
    // of 100.
    EXPECT_EQ(target->GetChargeFlags(), 2u);
    // Reading state updates the object without raising the change notice that the setter would
    // send.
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
    visitor->SetPosition({1000.0f, 0.0f, 0.0f});
    // Range overrides the rest: a visitor 1000 units away gets no action even while a capture is
    // pending.
    EXPECT_EQ(console->GetUseAction(visitor), 0u);

    // The same empire and flag only move the end time.
    clock.Advance(1000);
    console->SetCapturingEmpire(1, 3000, 0, false);
    // The second call replaces the end time, now plus 5000 rather than 3000, but sends no second
    // notice.
    console->SetCapturingEmpire(1, 5000, 0, false);
    EXPECT_EQ(console->GetCaptureEndTime(), clock.Now() + 5000);
    EXPECT_EQ(Client(console)->Count(CaptureTerminal_CapturingEmpireChanged), 1);
    EXPECT_TRUE(console->IsCapturing());
    // Empire 3 is neutral and normally means nobody is capturing. The last argument tells a real
    // capture towards neutral from the end of a capture.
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
    // The item name is the property name without its "forsale_" prefix. The record lists zeta
    // first, but beta sorts before it; with nothing for sale the name is empty.
    EXPECT_STREQ(dispenser->GetItemName().c_str(), "beta");
    EXPECT_STREQ(empty->GetItemName().c_str(), "");
    EXPECT_EQ(dispenser->GetUseAction(user), 26u);
    EXPECT_EQ(dispenser->GetUseAction(thing), 1u);  // the terminal's own answer comes first
    user->SetPosition({1000.0f, 0.0f, 0.0f});
    EXPECT_EQ(dispenser->GetUseAction(user), 0u);
}

}  // namespace basedevices_test
