// A handler may drop the last reference to its connection while being told
// that the connection ended; the connection must not touch itself afterwards.
#include <gtest/gtest.h>

#include "UdpTestSupport.h"

namespace {

struct ReleasingHandler : udptest::RecordingHandler {
    void OnTerminated(UdpConnection* connection) override {
        udptest::RecordingHandler::OnTerminated(connection);
        connection->Release();
    }
};

TEST(UdpConnectionLifetime, HandlerReleasingTheLastReferenceOnTerminationIsSafe) {
    udptest::TestClock clock;
    udptest::RawPeer peer;
    udptest::ManagerRef manager(udptest::TestParams(clock));
    UdpConnection* connection = manager->EstablishConnection("127.0.0.1", peer.Port());
    ASSERT_NE(connection, nullptr);
    ReleasingHandler handler;
    connection->SetHandler(&handler);
    // The application's reference is the only one left; the handler drops it.
    connection->InternalDisconnect(0, DisconnectApplication);
    EXPECT_EQ(handler.terminations, 1);
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

}  // namespace
