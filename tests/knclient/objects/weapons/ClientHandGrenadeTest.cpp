/*
 * Checks how long a hand grenade is held against the speed it is thrown with, and how a change of
 * its ammunition is announced. The throw cases fire the shared weapon, let the fixture's clock run
 * and read the speed both from the client grenade and through the ClientObjectLink the session
 * uses. Marking the throw ends the charge, so the speed has to be read before that. The quantity
 * case listens on the weapon while its ammunition box changes.
 */
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/objects/weapons/ClientHandGrenade.h"

#include <gtest/gtest.h>

#include <vector>

#include "WeaponTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/weapons/HandGrenade.h"

namespace {

// The two velocities stay the same for each grenade made here, so a difference in throw speed
// comes from the full-throw duration alone. It is counted in the units of the test clock.
gametest::ObjectRecord Grenade(const char* name, const char* duration) {
    return {name,
            {{"type", "hand_grenade"},
             {"meshsequence", "crate_mesh"},
             {"firemode0_ammo_types", "grenades"},
             {"grenade_minimum_velocity", "10"},
             {"grenade_maximum_velocity", "30"},
             {"grenade_full_throw_duration", duration}}};
}

// Keeps the quantities announced about the grenade, in order.
class QuantityWatcher : public GameObjectObserver {
public:
    // The number kept is the message's mPreviousQuantity. In the case below it carries the count
    // just set, 3, in spite of its name.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == InventoryObject_QuantityChanged) {
            quantities.push_back(
                static_cast<InventoryObjectQuantityChangedMessage*>(message)->mPreviousQuantity);
        }
    }
    std::vector<int32_t> quantities;
};

class ClientHandGrenadeTest : public weapontest::WeaponFixture {
protected:
    ClientHandGrenadeTest()
        : WeaponFixture({Grenade("frag", "1000"), Grenade("quick_frag", "0")}) {}

    // A failed cast is reported here but does not end the test, so the callers assert the pointer
    // before they use it.
    ClientHandGrenade* MakeGrenade(const char* type, uint16_t guid, Avatar* holder = nullptr) {
        auto* client = dynamic_cast<ClientHandGrenade*>(MakeWeapon(type, guid, holder));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }

    ClientObjectLink link;
};

TEST_F(ClientHandGrenadeTest, TheThrowSpeedGrowsWithTheTimeHeldUpToTheMaximum) {
    struct Case {
        const char* type;
        uint32_t held;
        float speed;
    };
    const Case cases[] = {
        {"frag", 0, 10.0f},          // a tap: the minimum
        {"frag", 500, 20.0f},        // half the duration: the mean
        {"frag", 1000, 30.0f},       // the whole duration: the maximum
        {"frag", 4000, 30.0f},       // longer: still the maximum
        {"quick_frag", 0, 30.0f},    // no duration: the maximum at once
        {"quick_frag", 700, 30.0f},  // and never a division by zero
    };
    // Each case takes three guids, for the soldier, the grenade and its ammunition: 400 to 402 for
    // the first.
    uint16_t guid = 400;
    for (const Case& c : cases) {
        // A soldier of its own holds each grenade.
        Avatar* thrower = Soldier(guid++, false);
        ClientHandGrenade* grenade = MakeGrenade(c.type, guid++, thrower);
        ASSERT_NE(grenade, nullptr);
        Load(*grenade, "grenades", guid++);
        // A charge start of 0 means that no throw is being held, so the clock moves on before the
        // trigger is pulled.
        clock.Advance(10);
        // The key goes down: the weapon fires.
        grenade->GetWeapon()->StartFiring();
        EXPECT_EQ(grenade->GetChargeStart(), clock.Now()) << c.type;
        // The speed is the minimum plus the held share of the range: 500 of 1000 gives 10 + 0.5 *
        // 20 = 20. The share stops at 1, so 4000 still gives 30.
        clock.Advance(c.held);
        // The session reads the speed when it launches the throw, then marks it thrown.
        EXPECT_FLOAT_EQ(link.WeaponOf(*grenade->GetWeapon()).GetThrowSpeed(), c.speed)
            << c.type << " held " << c.held;
        EXPECT_FLOAT_EQ(grenade->GetThrowSpeed(), c.speed);
        link.WeaponOf(*grenade->GetWeapon()).MarkThrown();
        EXPECT_EQ(grenade->GetChargeStart(), 0u);
    }
}

TEST_F(ClientHandGrenadeTest, AnAmmunitionChangeAnnouncesTheCountOfFireModeZeroAsTheQuantity) {
    ClientHandGrenade* grenade = MakeGrenade("frag", 400);
    ASSERT_NE(grenade, nullptr);
    Load(*grenade, "grenades", 401);
    QuantityWatcher watcher;
    ASSERT_TRUE(grenade->GetWeapon()->AddObserver(&watcher, InventoryObject_QuantityChanged));
    // Loading put the ammunition box into the weapon as its first child.
    GameObject* box = grenade->GetWeapon()->GetChildAt(0);
    ASSERT_NE(box, nullptr);
    box->SetQuantity(3);
    ASSERT_EQ(watcher.quantities, std::vector<int32_t>{3});
    EXPECT_EQ(static_cast<HandGrenade*>(grenade->GetWeapon())->GetShownQuantity(), 3);
    // The watcher is a local and the weapon outlives it, so it must be taken off the weapon's
    // observers before the test returns.
    grenade->GetWeapon()->RemoveObserver(&watcher, InventoryObject_QuantityChanged);
}

}  // namespace
