/*
 * Runs the logging client against a server on loopback and checks the packets, line numbers, queue
 * and local log that result. LoopbackLoggingServer plays the remote side: it answers packets of
 * type 1 with an accept byte and stores those of type 2 as Line records. The fixture makes
 * CaptureLogDevice the default log device, so that what the client reports about itself can be
 * compared as text. Nothing moves by itself: Pump gives the device, an optional relay and the
 * server their turns until a condition holds. Packet and queue tests call LoggingServerApi
 * directly and need no connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/diagnostics/LogDeviceManager.h"
#include "udp/LoggingServerApi.h"
#include "udp/LoggingServerDevice.h"
#include "udp/LoggingServerHandler.h"
#include "udp/UdpRelay.h"
#include "udp/UdpTestSupport.h"

namespace {

using udptest::Bytes;

constexpr const char* kPassword = "s3cret-Pa55word";

// Reads four bytes, highest first, so 01 02 03 04 gives 0x01020304. Each byte that is shifted is
// widened first, which keeps a top byte of 0x80 or more out of the sign bit of an int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Reads the zero-terminated texts of a packet from `at`.
std::vector<std::string> Texts(const Bytes& p, size_t at, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count && at < p.size(); i++) {
        const auto end = std::find(p.begin() + static_cast<long>(at), p.end(), 0);
        texts.emplace_back(p.begin() + static_cast<long>(at), end);
        // Steps over the terminator. If none was found, `end` is the packet's end and `at` becomes
        // size + 1, which stops the loop, so fewer than `count` texts can come back.
        at = static_cast<size_t>(end - p.begin()) + 1;
    }
    return texts;
}

struct Line {
    uint32_t flags;
    std::string logName;
    std::string text;
    uint32_t sequence;
};

// A logging server on loopback: accepts enciphered connections, answers
// logins and records what arrives.
class LoopbackLoggingServer : public UdpManagerHandler, public UdpConnectionHandler {
public:
    // Params() runs while mManager is being initialized and reads `clock`, so `clock` has to stay
    // declared before mManager.
    LoopbackLoggingServer() : mManager(Params()) {}
    ~LoopbackLoggingServer() override {
        // This body runs before mManager is destroyed. Each connection loses its pointer to this
        // handler first, and then the reference taken in OnConnectRequest is given back.
        for (UdpConnection* c : connections) {
            c->SetHandler(nullptr);
            c->Release();
        }
    }

    UdpManagerParams Params() {
        UdpManagerParams params = udptest::TestParams(clock);
        params.handler = this;
        params.secureSession = true;
        params.checksumBytes = 2;
        params.tickSource = {};  // real time, like the device's own manager
        return params;
    }
    uint16_t Port() const { return mManager->GetLocalPort(); }
    void GiveTime() { mManager->GiveTime(1, true); }

    void OnConnectRequest(UdpConnection* connection) override {
        // The extra reference keeps the pointer in `connections` usable after the connection has
        // ended; the destructor releases it.
        connection->AddRef();
        connection->SetHandler(this);
        connections.push_back(connection);
    }
    void OnRoutePacket(UdpConnection* connection, const unsigned char* data, int length) override {
        const Bytes p(data, data + length);
        if (p.empty()) {
            return;
        }
        if (p[0] == 1) {
            logins.push_back(p);
            // The reply repeats the type byte and adds 1 for accepted or 0 for refused, as
            // `acceptLogins` says when the login arrives.
            const uint8_t reply[2] = {1, static_cast<uint8_t>(acceptLogins ? 1 : 0)};
            connection->Send(4, reply, 2);
        } else if (p[0] == 2 && p.size() >= 11) {
            // The smallest line packet has 11 bytes: type (1), flags (4), two empty texts with
            // their terminators (2) and the sequence number (4). The texts therefore start at
            // offset 5, and the number is read back from the end because the texts vary in length.
            const auto texts = Texts(p, 5, 2);
            lines.push_back(
                {Be32(p.data() + 1), texts[0], texts[1], Be32(p.data() + p.size() - 4)});
        }
    }
    void OnConnectComplete(UdpConnection*) override {}
    void OnTerminated(UdpConnection*) override {}

    udptest::TestClock clock;
    bool acceptLogins = true;
    std::vector<UdpConnection*> connections;
    std::vector<Bytes> logins;
    std::vector<Line> lines;

private:
    // Declared last, so it is built after the members that Params() uses and destroyed before
    // them.
    udptest::ManagerRef mManager;
};

// Records every line logged on it.
class CaptureLogDevice : public LogDevice {
public:
    explicit CaptureLogDevice(const LogDeviceProperties&) {}
    void Write(const LogMessage& message) override {
        lines.push_back(message.levelName + ": " + message.text);
    }
    // Static, so the lines can be read without the device object and outlive it. They also outlive
    // a test, which is why SetUp clears them.
    static inline std::vector<std::string> lines;
};

constexpr int32_t kCaptureType = 9100;

}  // namespace

class LoggingServerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from a new manager, so a factory registered by one test isn't there for the next;
        // NotAvailableUnlessAConfigurationRegistersIt depends on that. The capture factory has to
        // be registered before a device of its type is created.
        LogDeviceManager::Destroy();
        CaptureLogDevice::lines.clear();
        auto* manager = LogDeviceManager::Get();
        manager->RegisterFactory(kCaptureType,
                                 std::make_unique<StandardLogDeviceFactory<CaptureLogDevice>>());
        manager->CreateLogDevice("Capture", kCaptureType, {});
        manager->SetDefaultDevice("Capture");
    }
    void TearDown() override { LogDeviceManager::Destroy(); }

    LogDeviceProperties Properties(uint16_t port) {
        return {{"hostname", "127.0.0.1"},
                {"port", std::to_string(port)},
                {"username", "tester"},
                {"password", kPassword},
                {"directory", "logs\\client"}};
    }
    // Creates the device "ServerLog" and pumps until it is logged in.
    LoggingServerDevice* MakeDevice(uint16_t port) {
        // Only registers, creates and looks up the device. No traffic is moved here, so a test
        // that needs a login follows this with Pump.
        LoggingServerDevice::RegisterFactory();
        auto* manager = LogDeviceManager::Get();
        EXPECT_TRUE(manager->CreateLogDevice(
            "ServerLog", LogDeviceManager::kLoggingServerDeviceType, Properties(port)));
        // The cast is the real check: CreateLogDevice also returns true when no factory for the
        // logging server type is registered.
        auto* device = dynamic_cast<LoggingServerDevice*>(manager->FindLogDevice("ServerLog"));
        EXPECT_NE(device, nullptr);
        return device;
    }
    bool Pump(LoopbackLoggingServer& server, LoggingServerDevice* device,
              const std::function<bool()>& done, udptest::UdpRelay* relay = nullptr) {
        // The device sends first, the relay carries that to the server, the server answers, and
        // the relay runs again to carry the answer back. With this order a request and its reply
        // can cross in one round. Without a relay the device talks to the server's port directly.
        return udptest::PumpUntil(
            [&] {
                device->Update();
                if (relay != nullptr) {
                    relay->Pump();
                }
                server.GiveTime();
                if (relay != nullptr) {
                    relay->Pump();
                }
            },
            done, 4000);
    }
};

TEST_F(LoggingServerDeviceTest, PacketForms) {
    uint8_t out[64];
    const int login = LoggingServerApi::BuildLoginPacket("ab", "cd", "e", 0x01020304, out, 64);
    // Type byte 1, three zero-terminated texts, then the number with its highest byte first: 1 + 3
    // + 3 + 2 + 4 = 13 bytes.
    const Bytes expected = {1, 'a', 'b', 0, 'c', 'd', 0, 'e', 0, 1, 2, 3, 4};
    ASSERT_EQ(login, static_cast<int>(expected.size()));
    EXPECT_EQ(Bytes(out, out + login), expected);
    const int line = LoggingServerApi::BuildLinePacket(0, "L", "xyz", 3, 0x0A0B0C0D, out, 64);
    // Type byte 2, four bytes of flags, the log name, the text and the sequence number: 1 + 4 + 2
    // + 4 + 4 = 15 bytes.
    const Bytes lineBytes = {2, 0, 0, 0, 0, 'L', 0, 'x', 'y', 'z', 0, 0x0A, 0x0B, 0x0C, 0x0D};
    ASSERT_EQ(line, static_cast<int>(lineBytes.size()));
    EXPECT_EQ(Bytes(out, out + line), lineBytes);
    // A line too long for the packet is cut so that the packet fits.
    std::vector<uint8_t> big(LoggingServerApi::kPacketBufferBytes);
    const std::string longLine(20000, 'q');
    const int cut = LoggingServerApi::BuildLinePacket(0, "name", longLine.c_str(), 20000, 1,
                                                      big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(cut, LoggingServerApi::kPacketBufferBytes);
    // The last four bytes are the sequence number, so the byte before them is the text's
    // terminator. It has to survive the cut, or a reader would run on into the number.
    EXPECT_EQ(big[static_cast<size_t>(cut) - 5], 0);
}

TEST_F(LoggingServerDeviceTest, TextIsSplitIntoNumberedLinesAndTheQueueIsBounded) {
    LoggingServerApi api(nullptr, 4096);
    // The empty line between the two newlines gets neither a queue entry nor a number: "a" is 1,
    // "b" is 2 and the next number is 3.
    api.LogText("log", 0, "%s", "a\n\nb");
    EXPECT_EQ(api.GetQueuedCount(), 2);
    EXPECT_EQ(api.GetNextSequenceNumber(), 3u);
    api.LogText("log", 0, "%s", "\n\n\n");
    EXPECT_EQ(api.GetQueuedCount(), 2);
    // The 2 queued lines and these 4,095 make 4,097, one more than the limit of 4,096 given to the
    // constructor. A line pushed out doesn't give its number back, so the next one is 3 + 4,095 =
    // 4,098.
    for (int i = 0; i < 4095; i++) {
        api.LogText("other", 0, "line %d", i);
    }
    EXPECT_EQ(api.GetQueuedCount(),
              4096);  // the 4,097th line pushed out the oldest
    EXPECT_EQ(api.GetNextSequenceNumber(), 4098u);
    EXPECT_EQ(api.GetStatus(), LoggingServerDisconnected);
}

TEST_F(LoggingServerDeviceTest, NotAvailableUnlessAConfigurationRegistersIt) {
    auto* manager = LogDeviceManager::Get();
    // Creation succeeds even though no factory is registered for this type; what tells the cases
    // apart is that the name doesn't lead to a LoggingServerDevice.
    ASSERT_TRUE(manager->CreateLogDevice("ServerLog", LogDeviceManager::kLoggingServerDeviceType,
                                         Properties(1)));
    EXPECT_EQ(dynamic_cast<LoggingServerDevice*>(manager->FindLogDevice("ServerLog")), nullptr);
}

TEST_F(LoggingServerDeviceTest, LogsInOverTheSessionAndSendsNumberedLines) {
    LoopbackLoggingServer server;
    // The relay sits between the two sides, so the device is given the relay's port and every
    // datagram checked below comes from `captured`.
    udptest::UdpRelay relay(server.Port());
    LoggingServerDevice* device = MakeDevice(relay.Port());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRemoteLogName(), "ServerLog$.log");
    ASSERT_TRUE(Pump(
        server, device, [&] { return device->IsAuthenticated(); }, &relay));
    ASSERT_EQ(server.logins.size(), 1u);
    // The texts start right after the type byte. The third is the configured directory with a date
    // pattern added, still unexpanded when it is sent.
    const auto texts = Texts(server.logins[0], 1, 3);
    EXPECT_EQ(texts, (std::vector<std::string>{"tester", kPassword, "logs\\client\\#Y\\#M-#D"}));
    EXPECT_EQ(Be32(server.logins[0].data() + server.logins[0].size() - 4),
              device->GetApi()->GetStartTime());

    // One call with a newline becomes two packets, so these two calls give three lines, numbered 1
    // to 3 without a gap.
    device->Log(LogLevel::Info, "Test", "Run", "first line\nsecond line");
    device->Log(LogLevel::Error, "Test", "Run", "%s", "third");
    ASSERT_TRUE(Pump(
        server, device, [&] { return server.lines.size() == 3; }, &relay));
    const char* expected[] = {"first line", "second line", "third"};
    for (uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(server.lines[i].flags, 0u);
        EXPECT_EQ(server.lines[i].logName, "ServerLog$.log");
        EXPECT_EQ(server.lines[i].text, expected[i]);
        EXPECT_EQ(server.lines[i].sequence, i + 1);
    }

    // Everything on the wire after the connect handshake is enciphered, and
    // the password shows up nowhere, on the wire or in the log.
    const std::string secret = kPassword;
    ASSERT_FALSE(relay.captured.empty());
    for (const auto& c : relay.captured) {
        EXPECT_EQ(std::search(c.bytes.begin(), c.bytes.end(), secret.begin(), secret.end()),
                  c.bytes.end());
        // A datagram that begins with a zero byte passes only if its second byte is 1 or 2, the
        // handshake kinds. One with any other first byte passes here.
        EXPECT_TRUE(c.bytes[0] != 0 || c.bytes[1] == 1 || c.bytes[1] == 2);
    }
    bool confirmed = false;
    for (const auto& line : CaptureLogDevice::lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Write joins level name and text with ": ", so this exact string is the device's own
        // report of an accepted login.
        confirmed = confirmed || line == "Info: Authenticated: 1";
    }
    EXPECT_TRUE(confirmed);
}

TEST_F(LoggingServerDeviceTest, RefusedLoginDropsLines) {
    LoopbackLoggingServer server;
    server.acceptLogins = false;
    LoggingServerDevice* device = MakeDevice(server.Port());
    ASSERT_NE(device, nullptr);
    // A refused login never makes IsAuthenticated true, so the wait is for the logged result.
    // Without it, the checks below could run before the reply had arrived.
    ASSERT_TRUE(Pump(server, device, [&] {
        return std::find(CaptureLogDevice::lines.begin(), CaptureLogDevice::lines.end(),
                         "Info: Authenticated: 0") != CaptureLogDevice::lines.end();
    }));
    EXPECT_EQ(device->GetApi()->GetStatus(), LoggingServerLoggingIn);
    // The status is still LoggingServerLoggingIn, and a line logged in that state isn't queued for
    // later.
    device->Log(LogLevel::Info, "Test", "Run", "dropped");
    EXPECT_EQ(device->GetApi()->GetQueuedCount(), 0);
}

TEST_F(LoggingServerDeviceTest, AfterAReconnectKeptLinesAreSentAgainInOrder) {
    LoopbackLoggingServer server;
    LoggingServerDevice* device = MakeDevice(server.Port());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(Pump(server, device, [&] { return device->IsAuthenticated(); }));
    device->Log(LogLevel::Info, "Test", "Run", "one\ntwo");
    ASSERT_TRUE(Pump(server, device, [&] { return server.lines.size() == 2; }));

    // The server ends the connection; the device notices, logs it and comes back.
    server.connections.front()->InternalDisconnect(0, DisconnectApplication);
    ASSERT_TRUE(Pump(server, device, [&] { return !device->IsAuthenticated(); }));
    EXPECT_EQ(device->GetApi()->GetStatus(), LoggingServerDisconnected);
    // Logged while disconnected, this line is dropped and uses up no number, which is why "three"
    // is sent as 3 below.
    device->Log(LogLevel::Info, "Test", "Run", "lost while away");
    ASSERT_TRUE(Pump(server, device, [&] { return device->IsAuthenticated(); }));
    device->Log(LogLevel::Info, "Test", "Run", "three");
    ASSERT_TRUE(Pump(server, device, [&] { return server.lines.size() == 5; }));
    std::vector<std::pair<std::string, uint32_t>> got;
    for (const auto& l : server.lines) {
        got.emplace_back(l.text, l.sequence);
    }
    const std::vector<std::pair<std::string, uint32_t>> want = {
        {"one", 1}, {"two", 2}, {"one", 1}, {"two", 2}, {"three", 3}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(server.logins.size(), 2u);
    EXPECT_NE(std::find(CaptureLogDevice::lines.begin(), CaptureLogDevice::lines.end(),
                        "Error: LoggingServerDevice connection terminated (reason=3)"),
              CaptureLogDevice::lines.end());
}

TEST_F(LoggingServerDeviceTest, SentLinesExpireAfterThreeMinutes) {
    LoopbackLoggingServer server;
    LoggingServerDevice* device = MakeDevice(server.Port());
    ASSERT_NE(device, nullptr);
    uint64_t now = 1000;
    // The lambda reads `now` by reference, so adding to it moves the api's time forward without a
    // real wait.
    device->GetApi()->SetClock([&] { return now; });
    ASSERT_TRUE(Pump(server, device, [&] { return device->IsAuthenticated(); }));
    device->Log(LogLevel::Info, "Test", "Run", "a\nb");
    // Sent lines stay in the queue so that they can be repeated after a reconnect.
    EXPECT_EQ(device->GetApi()->GetQueuedCount(), 2);
    // A line exactly kKeepSentMs old is still kept; one millisecond more and Update removes it.
    // The two steps fix the limit as "older than", not "at least".
    now += LoggingServerApi::kKeepSentMs;
    device->Update();
    EXPECT_EQ(device->GetApi()->GetQueuedCount(), 2);
    now += 1;
    device->Update();
    EXPECT_EQ(device->GetApi()->GetQueuedCount(), 0);
}
