// The social, world-state and game-mode messages through the world session's
// receive dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "SocialRowsTestSupport.h"
#include "core/FileLocal.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SocialReceivers.h"

namespace {
namespace FILE_LOCAL {

// Feeds serialised messages to the session's OnReceive and checks which social receivers get
// called. Bytes writes a message and copies out its buffer, Receive hands those bytes to the
// session, and each recorder appends a label per call, so comparing vectors checks both delivery
// and order. One test joins four messages into a single packet; the other walks the message
// catalogue and sends a default message for each social opcode in a packet of its own.
struct RecordingZones : ZoneDataInterface {
    void HandleMessage(const ZoneInfoMessage&) override { events.push_back("zone info"); }
    void HandleMessage(const ZoneLockInfoMessage&) override { events.push_back("zone lock"); }
    void HandleMessage(const BuildingInfoUpdateMessage&, bool) override {
        events.push_back("building");
    }
    std::vector<std::string> events;
};

struct RecordingDisplay : SocialDisplayInterface {
    void PrintChatFormat(const char* key, uint32_t value) override {
        events.push_back(std::string(key) + " " + std::to_string(value));
    }
    std::vector<std::string> events;
};

// Write has to run first, because it fills the buffer that GetData and GetSize describe. The
// returned copy stays valid after the message is gone.
std::vector<uint8_t> Bytes(NetMessage& message) {
    message.Write();
    return std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetSize());
}

class SocialDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The social receivers not named here keep their default values. They are set before
        // Initialize, so the session has them from its start.
        comm.SetReceivers({.social = {.zones = &zones, .display = &display}});
        ASSERT_TRUE(comm.Initialize(false));
    }
    void Receive(const std::vector<uint8_t>& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }

    // The members above comm are built before it and destroyed after it, so the recorder addresses
    // it was given stay valid for its whole life.
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    RecordingZones zones;
    RecordingDisplay display;
    KorvaneComm comm;
};

TEST_F(SocialDispatchTest, MessagesOfOnePacketReachTheirReceiversInOrder) {
    ZoneInfoMessage info;
    info.SetInfo(4, true, 0);
    ExperienceAddedMessage experience;
    experience.SetExperience(300, true);
    BuildingInfoUpdateMessage building(4, 9, 5);
    ZoneLockInfoMessage lock;
    lock.SetLock(4, true, false);
    std::vector<uint8_t> packet;
    for (NetMessage* message :
         std::initializer_list<NetMessage*>{&info, &experience, &building, &lock}) {
        const std::vector<uint8_t> bytes = Bytes(*message);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
    }
    Receive(packet);
    EXPECT_EQ(zones.events, (std::vector<std::string>{"zone info", "building", "zone lock"}));
    EXPECT_EQ(display.events, (std::vector<std::string>{"@Award_IncreasedCommandExperience 300"}));
}

TEST_F(SocialDispatchTest, EveryClassOfTheShareDecodesThroughTheSession) {
    // Default messages of every class the table hands to the social router,
    // one packet each: none may end the session's reading early or be taken
    // as corrupt.
    int routed = 0;
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        if (sessiontest::SocialOpcodes().count(entry.opcode) == 0) {
            continue;
        }
        std::unique_ptr<NetMessage> message = entry.create();
        ++routed;
        Receive(Bytes(*message));
    }
    // Pins the number of social rows in the message table, so adding or removing one means
    // changing this number. It also keeps the log checks below from passing on a loop that sent
    // nothing.
    EXPECT_EQ(routed, 77);
    EXPECT_EQ(logs.errors->Count("Received malformed packet, buffer underflowed"), 0);
    EXPECT_FALSE(logs.errors->AnyContains("corrupt"));
}

}  // namespace FILE_LOCAL
}  // namespace
