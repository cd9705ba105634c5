#pragma once
// Shared pieces of the transport tests: a settable clock, a raw loopback
// socket that speaks the wire format by hand, and recording handlers.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/DatagramSocket.h"
#include "udp/UdpConnection.h"
#include "udp/UdpManager.h"
#include "udp/UdpManagerHandler.h"
#include "udp/UdpPacketFormat.h"

namespace udptest {

using Bytes = std::vector<uint8_t>;

// A clock the test moves by hand; starts well away from zero.
struct TestClock {
    std::shared_ptr<uint32_t> tick = std::make_shared<uint32_t>(100000);
    std::function<uint32_t()> Source() const {
        auto t = tick;
        return [t] { return *t; };
    }
    void Advance(uint32_t ms) const { *tick += ms; }
};

inline UdpManagerParams TestParams(const TestClock& clock) {
    UdpManagerParams params;
    params.tickSource = clock.Source();
    params.closeLingerMs = 0;
    std::snprintf(params.bindAddress, sizeof(params.bindAddress), "127.0.0.1");
    return params;
}

// Owns one reference to a manager.
struct ManagerRef {
    explicit ManagerRef(const UdpManagerParams& params) : manager(new UdpManager(params)) {}
    ~ManagerRef() {
        if (manager != nullptr) {
            manager->Release();
        }
    }
    ManagerRef(const ManagerRef&) = delete;
    ManagerRef& operator=(const ManagerRef&) = delete;
    UdpManager* operator->() const { return manager; }
    UdpManager* get() const { return manager; }
    UdpManager* manager;
};

// Repeats `step` until `done` holds or two seconds of real time pass.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      int realMs = 2000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    for (;;) {
        step();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

class RawPeer {
public:
    RawPeer() {
        socket.Open();
        socket.Bind(platform::net::LoopbackAddress(), 0);
    }
    uint16_t Port() const { return socket.LocalPort(); }
    void SendTo(const Bytes& data, uint16_t port) {
        socket.SendTo(data.data(), data.size(), platform::net::LoopbackAddress(), port);
    }
    // The next datagram, waiting up to `realMs` (while `step` runs between polls).
    std::optional<Bytes> Receive(int realMs = 1000, const std::function<void()>& step = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        uint8_t buffer[65536];
        for (;;) {
            if (step) {
                step();
            }
            auto result = socket.ReceiveFrom(buffer, sizeof(buffer));
            if (result.status == platform::net::ReceiveStatus::Datagram) {
                lastPort = result.port;
                return Bytes(buffer, buffer + result.length);
            }
            if (std::chrono::steady_clock::now() > end) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    platform::net::DatagramSocket socket;
    uint16_t lastPort = 0;
};

inline Bytes ConnectRequest(uint32_t code, uint32_t maxDatagram = 512) {
    Bytes b(14);
    b[1] = UdpPacketFormat::kConnectRequest;
    UdpPacketFormat::Put32(b.data() + 2, 2);
    UdpPacketFormat::Put32(b.data() + 6, code);
    UdpPacketFormat::Put32(b.data() + 10, maxDatagram);
    return b;
}

inline Bytes ConnectConfirm(uint32_t code, uint32_t seed, uint8_t checksumBytes, uint8_t stage1,
                            uint8_t stage2, uint32_t maxDatagram) {
    Bytes b(21);
    b[1] = UdpPacketFormat::kConnectConfirm;
    UdpPacketFormat::Put32(b.data() + 2, code);
    UdpPacketFormat::Put32(b.data() + 6, seed);
    b[10] = checksumBytes;
    b[11] = stage1;
    b[12] = stage2;
    UdpPacketFormat::Put32(b.data() + 13, maxDatagram);
    UdpPacketFormat::Put32(b.data() + 17, 2);
    return b;
}

struct RecordingHandler : UdpConnectionHandler {
    void OnRoutePacket(UdpConnection*, const unsigned char* data, int length) override {
        packets.emplace_back(data, data + length);
    }
    void OnConnectComplete(UdpConnection*) override { ++completes; }
    void OnTerminated(UdpConnection*) override { ++terminations; }
    void OnCrcReject(UdpConnection*, const unsigned char*, int) override { ++crcRejects; }
    void OnPacketCorrupt(UdpConnection*, const unsigned char*, int, int reason) override {
        corruptReasons.push_back(reason);
    }
    void OnLogText(UdpConnection*, const char* text) override { logs.emplace_back(text); }
    std::vector<Bytes> packets;
    int completes = 0;
    int terminations = 0;
    int crcRejects = 0;
    std::vector<int> corruptReasons;
    std::vector<std::string> logs;
};

// Accepts every connection, keeps a reference and hands it a recording handler.
struct AcceptingHandler : UdpManagerHandler {
    ~AcceptingHandler() override { ReleaseAll(); }
    void OnConnectRequest(UdpConnection* connection) override {
        if (!accept) {
            return;
        }
        connection->AddRef();
        connection->SetHandler(&handler);
        accepted.push_back(connection);
    }
    void ReleaseAll() {
        for (UdpConnection* c : accepted) {
            c->Release();
        }
        accepted.clear();
    }
    bool accept = true;
    RecordingHandler handler;
    std::vector<UdpConnection*> accepted;
};

}  // namespace udptest
