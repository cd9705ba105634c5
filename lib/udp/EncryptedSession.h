#pragma once
// The enciphered session that wraps every datagram of a connection once the
// connect handshake is done: a Diffie-Hellman exchange over a group the
// initiating end makes for this connection, a master secret and per-direction
// keys from a keyed expansion on MD5-MAC, finished values over the handshake
// transcript, then RC5 records with a MAC, a 16-bit sequence with a window of
// 32, periodic rekeying and a sequence reset before the counter runs out.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "udp/UdpSession.h"

class SessionCipher;

class EncryptedSession {
public:
    using Result = SessionResult;
    static constexpr Result ResultOk = Result::Ok;
    static constexpr Result ResultInitiatorEstablished = Result::InitiatorEstablished;
    static constexpr Result ResultAcceptorEstablished = Result::AcceptorEstablished;
    static constexpr Result ResultRejected = Result::Rejected;
    static constexpr Result ResultHandshakeFailure = Result::HandshakeFailure;
    static constexpr Result ResultBufferTooSmall = Result::BufferTooSmall;

    enum RecordType : std::uint8_t {
        RecordSequenceReset = 1,
        RecordUnused = 2,
        RecordHandshake = 3,
        RecordApplicationData = 4,
    };

    // Record flag bits (the record type sits in bits 4..7).
    static constexpr std::uint8_t kFlagEnciphered = 0x04;
    static constexpr std::uint8_t kFlagSequence = 0x02;
    static constexpr std::uint8_t kFlagLength = 0x01;

    static constexpr int kBlockSize = 8;
    static constexpr int kOverhead = kBlockSize + 21;
    static constexpr int kModulusBits = 128;
    static constexpr int kIntegerBytes = 16;
    static constexpr int kRandomBytes = 16;
    static constexpr int kVerifyBytes = 12;
    static constexpr int kMasterSecretBytes = 20;
    static constexpr int kKeyBlockBytes = 64;
    static constexpr int kExpansionInputLimit = 256;
    static constexpr int kTranscriptCapacity = 2048;
    static constexpr int kHandshakeBufferBytes = 1024;
    static constexpr int kWindowBits = 32;
    static constexpr std::uint64_t kHandshakeResendMs = 2000;
    static constexpr int kHandshakeResendLimit = 4;
    static constexpr std::uint16_t kSequenceResetThreshold = 0x8000;
    static constexpr std::uint64_t kSequenceResetIntervalMs = 2000;

    // The labels of the keyed expansion, the same at both ends.
    static constexpr std::string_view kMasterSecretLabel = "master secret";
    static constexpr std::string_view kClientFinishedLabel = "client finished";
    static constexpr std::string_view kServerFinishedLabel = "server finished";
    static constexpr std::string_view kClientExpansionLabel = "client expansion";
    static constexpr std::string_view kServerExpansionLabel = "server expansion";

    // Handshake states. Initiating end: 0, 1, 5, 7; accepting end: 0, 3, 6, 7.
    static constexpr int kStateNew = 0;
    static constexpr int kStateHelloSent = 1;
    static constexpr int kStateServerHelloSent = 3;
    static constexpr int kStateKeyExchangeSent = 5;
    static constexpr int kStateFinishedSent = 6;
    static constexpr int kStateEstablished = 7;

    explicit EncryptedSession(bool initiatingEnd);
    ~EncryptedSession();
    EncryptedSession(const EncryptedSession&) = delete;
    EncryptedSession& operator=(const EncryptedSession&) = delete;

    // Accepting end only, before the handshake starts; false otherwise.
    bool SetRekeyExponent(std::uint16_t exponent);

    // Every operation below writes at most outLength bytes to out (outLength
    // gives the room on entry and the bytes written on return).

    // Initiating end: writes the client hello record.
    [[nodiscard]] Result Start(std::uint8_t* out, int& outLength);
    // Handles one received datagram; application bytes, or a record to send
    // during the handshake, are written to out.
    [[nodiscard]] Result ProcessRecord(std::uint64_t now, const std::uint8_t* record, int length,
                                       std::uint8_t* out, int& outLength);
    // Wraps application bytes as a data record; only once established.
    [[nodiscard]] Result WriteData(const std::uint8_t* data, int length, std::uint8_t* out,
                                   int& outLength);
    // Handshake resends (initiating end) and sequence-reset requests.
    [[nodiscard]] Result GiveTime(std::uint64_t now, std::uint8_t* out, int& outLength);

    static int Overhead() { return kOverhead; }

    // Keyed expansion: the first n bytes of MD5-MAC(K, label || seed) repeated,
    // K being the first 16 bytes of the secret (zero padded). False when the
    // label and seed together exceed kExpansionInputLimit.
    static bool Expand(const std::uint8_t* secret, int secretLength, std::string_view label,
                       const std::uint8_t* seed, int seedLength, std::uint8_t* out, int n);

    bool IsInitiatingEnd() const { return m_initiatingEnd; }
    int GetState() const { return m_state; }
    bool IsEstablished() const { return m_state == kStateEstablished; }
    std::uint32_t GetRekeyInterval() const { return m_rekeyInterval; }
    std::uint16_t GetSendSequence() const { return m_sendSequence; }
    std::uint16_t GetSendRekeyBase() const { return m_sendRekeyBase; }
    std::uint16_t GetReceiveRekeyBase() const { return m_receiveRekeyBase; }
    std::uint16_t GetHighestReceived() const { return m_highestReceived; }

private:
    struct Crypto;

    // Receive-side handling of one record once its header is read.
    struct RecordView {
        std::uint8_t type = 0;
        bool enciphered = false;
        std::uint16_t sequence = 0;
        const std::uint8_t* payload = nullptr;
        int payloadLength = 0;
    };

    static bool ParseRecordHeader(const std::uint8_t* record, int length, RecordView& view);
    [[nodiscard]] Result ReceiveEnciphered(const RecordView& view, std::uint8_t* out,
                                           int& outLength);
    [[nodiscard]] Result DispatchHandshake(std::uint64_t now, const RecordView& view,
                                           const std::uint8_t* payload, int payloadLength,
                                           std::uint8_t* out, int& outLength);
    [[nodiscard]] Result DispatchEstablished(const RecordView& view, std::uint8_t* out,
                                             int& outLength);

    [[nodiscard]] Result WriteRecord(RecordType type, const std::uint8_t* payload, int length,
                                     std::uint8_t* out, int& outLength);
    [[nodiscard]] Result ResendLastRecord(std::uint8_t* out, int& outLength) const;

    [[nodiscard]] Result OnClientHello(const std::uint8_t* message, int length, std::uint8_t* out,
                                       int& outLength);
    [[nodiscard]] Result OnServerHello(const std::uint8_t* message, int length, std::uint8_t* out,
                                       int& outLength);
    [[nodiscard]] Result OnClientKeyExchange(const std::uint8_t* message, int length,
                                             std::uint8_t* out, int& outLength);
    [[nodiscard]] Result OnServerFinished(const std::uint8_t* message, int length);

    void MakeRandom(std::array<std::uint8_t, kRandomBytes + 4>& random);
    bool DeriveMasterSecret(const std::uint8_t* peerPublicKey);
    bool ComputeVerifyData(std::string_view label, std::uint8_t* verify) const;
    bool AppendTranscript(const std::uint8_t* data, int length);
    void KeyDirection(SessionCipher& cipher, std::string_view label, std::uint16_t base) const;
    std::uint16_t ReceiveBaseFor(std::uint16_t sequence, std::uint16_t currentBase) const;
    void ResetSequenceState();
    void SetRekeyIntervalFromExponent(std::uint8_t exponent);
    void StoreProcessedPayload(std::uint64_t now, const std::uint8_t* payload, int length);
    bool IsLastProcessedPayload(const std::uint8_t* payload, int length) const;

    bool m_initiatingEnd;
    int m_state = kStateNew;
    std::unique_ptr<Crypto> m_crypto;

    // Each random is followed by 4 zero bytes that belong to the derivation seeds.
    std::array<std::uint8_t, kRandomBytes + 4> m_clientRandom{};
    std::array<std::uint8_t, kRandomBytes + 4> m_serverRandom{};

    std::array<std::uint8_t, kTranscriptCapacity> m_transcript{};
    int m_transcriptLength = 0;
    std::array<std::uint8_t, kHandshakeBufferBytes> m_message{};
    std::array<std::uint8_t, kHandshakeBufferBytes> m_lastSentRecord{};
    int m_lastSentLength = 0;
    std::array<std::uint8_t, kHandshakeBufferBytes> m_lastProcessed{};
    int m_lastProcessedLength = -1;

    std::uint16_t m_sendSequence = 0;
    std::uint16_t m_highestReceived = 0;
    std::uint32_t m_receivedBitmap = 0;
    std::uint32_t m_rekeyInterval = 0;
    std::uint16_t m_rekeyExponent = 0;
    std::uint16_t m_sendRekeyBase = 0;
    std::uint16_t m_receiveRekeyBase = 0;
    bool m_resetRequested = false;
    bool m_resetInProgress = false;

    bool m_activityKnown = false;
    std::uint64_t m_lastHandshakeActivity = 0;
    int m_resendCount = 0;
    bool m_resetRequestSent = false;
    std::uint64_t m_lastResetRequest = 0;
};
