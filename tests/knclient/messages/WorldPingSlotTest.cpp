/*
 * Checks how a world's ping address is picked: a 15-bit random value is scaled by the address
 * count, and -1 means there is no choice.
 */
#include <gtest/gtest.h>

#include "core/math/CRandom.h"
#include "knclient/messages/LoginMessage.h"

namespace {

TEST(WorldPingSlotTest, SlotScalesTheGeneratorValueByTheAddressCount) {
    QRNWorldStatusMessage list;
    WorldInfo none;
    list.AddWorld(none);
    WorldInfo four;
    four.mAddressCount = 4;
    list.AddWorld(four);
    WorldInfo ten;
    ten.mAddressCount = 10;
    list.AddWorld(ten);

    CRandom random(1);  // 41, 18467, 6334, 26500, 19169
    EXPECT_EQ(list.ChoosePingSlot(0, random), -1);
    EXPECT_EQ(random.GetState(), 1u);               // nothing drawn for a world without addresses
    EXPECT_EQ(list.ChoosePingSlot(1, random), 0);   // 41 * 4 / 32768
    EXPECT_EQ(list.ChoosePingSlot(1, random), 2);   // 18467 * 4 / 32768
    // The generator is shared between worlds, so this is its third value; an extra draw earlier
    // would shift these results. 1.93 is cut to 1.
    EXPECT_EQ(list.ChoosePingSlot(2, random), 1);   // 6334 * 10 / 32768
    EXPECT_EQ(list.ChoosePingSlot(2, random), 8);   // 26500 * 10 / 32768
    EXPECT_EQ(list.ChoosePingSlot(9, random), -1);  // no such world
}

}  // namespace
