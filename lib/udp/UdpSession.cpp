#include "udp/UdpSession.h"

#include <memory>

#include "core/FileLocal.h"
#include "udp/EncryptedSession.h"

namespace {
namespace FILE_LOCAL {

// Drives an EncryptedSession for a connection.
class EncryptedUdpSession : public UdpSession {
public:
    explicit EncryptedUdpSession(bool initiatingEnd) : mSession(initiatingEnd) {}
    bool SetRekeyExponent(uint16_t exponent) { return mSession.SetRekeyExponent(exponent); }

    SessionResult Start(uint8_t* out, int* outLength) override {
        return mSession.Start(out, *outLength);
    }
    SessionResult ProcessRecord(uint64_t now, const uint8_t* record, int length, uint8_t* out,
                                int* outLength) override {
        return mSession.ProcessRecord(now, record, length, out, *outLength);
    }
    SessionResult WriteData(const uint8_t* data, int length, uint8_t* out,
                            int* outLength) override {
        return mSession.WriteData(data, length, out, *outLength);
    }
    SessionResult GiveTime(uint64_t now, uint8_t* out, int* outLength) override {
        return mSession.GiveTime(now, out, *outLength);
    }
    int Overhead() const override { return EncryptedSession::Overhead(); }

private:
    EncryptedSession mSession;
};

}  // namespace FILE_LOCAL
}  // namespace

std::unique_ptr<UdpSession> CreateUdpSession(bool initiatingEnd, uint16_t rekeyExponent) {
    auto session = std::make_unique<FILE_LOCAL::EncryptedUdpSession>(initiatingEnd);
    if (!initiatingEnd && rekeyExponent != 0 && !session->SetRekeyExponent(rekeyExponent)) {
        return nullptr;
    }
    return session;
}
