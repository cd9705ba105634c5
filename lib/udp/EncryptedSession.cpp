#include "udp/EncryptedSession.h"

#include "core/FileLocal.h"
#include "udp/Md5Mac.h"
#include "udp/SessionCipher.h"

#include <cryptopp/dh.h>
#include <cryptopp/integer.h>
#include <cryptopp/misc.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>
#include <cryptopp/secblock.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
namespace FILE_LOCAL {

void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t GetLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Bounds-checked reading of a handshake message.
class MessageReader {
public:
    MessageReader(const std::uint8_t* data, int length) : m_data(data), m_length(length) {}

    bool Byte(std::uint8_t& v) {
        if (m_cursor + 1 > m_length) {
            return false;
        }
        v = m_data[m_cursor++];
        return true;
    }
    bool Expect(std::uint8_t want) {
        std::uint8_t v = 0;
        return Byte(v) && v == want;
    }
    bool U16(std::uint16_t& v) {
        if (m_cursor + 2 > m_length) {
            return false;
        }
        v = GetLe16(m_data + m_cursor);
        m_cursor += 2;
        return true;
    }
    bool Bytes(const std::uint8_t*& p, int n) {
        if (n < 0 || m_cursor + n > m_length) {
            return false;
        }
        p = m_data + m_cursor;
        m_cursor += n;
        return true;
    }
    int Position() const { return m_cursor; }

private:
    const std::uint8_t* m_data;
    int m_length;
    int m_cursor = 0;
};

// Fixed-size big-endian form of a group element.
bool EncodeFixed(const CryptoPP::Integer& v, std::uint8_t* out, int size) {
    if (v.IsNegative() || static_cast<int>(v.ByteCount()) > size) {
        return false;
    }
    v.Encode(out, static_cast<size_t>(size));
    return true;
}

// The expansion's MAC keyed with a secret: its first 16 bytes, zero padded.
void KeyExpansion(Md5Mac& mac, const std::uint8_t* secret, int secretLength) {
    CryptoPP::FixedSizeSecBlock<std::uint8_t, Md5Mac::DEFAULT_KEYLENGTH> key;
    std::memset(key, 0, key.size());
    std::memcpy(key, secret, static_cast<size_t>(std::clamp<int>(secretLength, 0, key.size())));
    mac.SetKey(key, key.size());
}

// The first n bytes of MAC(label || seed) repeated.
bool ExpandWith(Md5Mac& mac, std::string_view label, const std::uint8_t* seed, int seedLength,
                std::uint8_t* out, int n) {
    const int inputLength = static_cast<int>(label.size()) + seedLength;
    if (seedLength < 0 || n < 0 || inputLength > EncryptedSession::kExpansionInputLimit) {
        return false;
    }
    CryptoPP::FixedSizeSecBlock<std::uint8_t, EncryptedSession::kExpansionInputLimit> input;
    std::memcpy(input, label.data(), label.size());
    if (seedLength > 0) {
        std::memcpy(input + label.size(), seed, static_cast<size_t>(seedLength));
    }
    CryptoPP::FixedSizeSecBlock<std::uint8_t, Md5Mac::DIGESTSIZE> block;
    mac.CalculateDigest(block, input, static_cast<size_t>(inputLength));
    for (int i = 0; i < n; i++) {
        out[i] = block[i % Md5Mac::DIGESTSIZE];
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

struct EncryptedSession::Crypto {
    CryptoPP::AutoSeededRandomPool rng;
    CryptoPP::DH dh;
    CryptoPP::SecByteBlock privateKey;
    CryptoPP::SecByteBlock publicKey;
    CryptoPP::FixedSizeSecBlock<std::uint8_t, kMasterSecretBytes> master;
    bool haveMaster = false;
    // Keyed with the master secret once it is known: every rekey of either
    // direction expands with it, so it is keyed once, not at each rekey.
    Md5Mac masterMac;
    std::unique_ptr<SessionCipher> send = std::make_unique<SessionCipher>();
    std::unique_ptr<SessionCipher> receive = std::make_unique<SessionCipher>();
    // Keyed for the next receive base when a record moves on to it, and
    // swapped in when that record holds: a rekey every few hundred records
    // makes no cipher of its own.
    std::unique_ptr<SessionCipher> nextReceive = std::make_unique<SessionCipher>();
};

EncryptedSession::EncryptedSession(bool initiatingEnd)
    : m_initiatingEnd(initiatingEnd), m_crypto(std::make_unique<Crypto>()) {}

EncryptedSession::~EncryptedSession() {
    CryptoPP::SecureWipeBuffer(m_transcript.data(), m_transcript.size());
    CryptoPP::SecureWipeBuffer(m_message.data(), m_message.size());
    CryptoPP::SecureWipeBuffer(m_lastSentRecord.data(), m_lastSentRecord.size());
    CryptoPP::SecureWipeBuffer(m_lastProcessed.data(), m_lastProcessed.size());
}

bool EncryptedSession::SetRekeyExponent(std::uint16_t exponent) {
    if (m_initiatingEnd || m_state != kStateNew) {
        return false;
    }
    m_rekeyExponent = exponent;
    return true;
}

void EncryptedSession::SetRekeyIntervalFromExponent(std::uint8_t exponent) {
    // Sequences are 16 bits: an interval of 2^16 or more never comes round.
    m_rekeyInterval = (exponent == 0 || exponent >= 16) ? 0u : (1u << exponent);
}

bool EncryptedSession::Expand(const std::uint8_t* secret, int secretLength, std::string_view label,
                              const std::uint8_t* seed, int seedLength, std::uint8_t* out, int n) {
    const int inputLength = static_cast<int>(label.size()) + seedLength;
    if (seedLength < 0 || n < 0 || inputLength > kExpansionInputLimit) {
        return false;
    }
    Md5Mac mac;
    FILE_LOCAL::KeyExpansion(mac, secret, secretLength);
    return FILE_LOCAL::ExpandWith(mac, label, seed, seedLength, out, n);
}

void EncryptedSession::MakeRandom(std::array<std::uint8_t, kRandomBytes + 4>& random) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const auto now = static_cast<std::uint32_t>(seconds);
    for (int i = 0; i < 4; i++) {
        random[i] = static_cast<std::uint8_t>(now >> (8 * i));
    }
    m_crypto->rng.GenerateBlock(random.data() + 4, kRandomBytes - 4);
    std::fill(random.begin() + kRandomBytes, random.end(), 0);
}

bool EncryptedSession::AppendTranscript(const std::uint8_t* data, int length) {
    if (length < 0 || m_transcriptLength + length > kTranscriptCapacity) {
        return false;
    }
    std::memcpy(m_transcript.data() + m_transcriptLength, data, static_cast<size_t>(length));
    m_transcriptLength += length;
    return true;
}

bool EncryptedSession::ComputeVerifyData(std::string_view label, std::uint8_t* verify) const {
    return Expand(m_crypto->master, kMasterSecretBytes, label, m_transcript.data(),
                  m_transcriptLength, verify, kVerifyBytes);
}

bool EncryptedSession::DeriveMasterSecret(const std::uint8_t* peerPublicKey) {
    Crypto& c = *m_crypto;
    const CryptoPP::Integer& p = c.dh.GetGroupParameters().GetModulus();
    const CryptoPP::Integer y(peerPublicKey, kIntegerBytes);
    if (y <= CryptoPP::Integer::One() || y >= p - CryptoPP::Integer::One()) {
        return false;
    }
    CryptoPP::SecByteBlock shared(c.dh.AgreedValueLength());
    if (shared.size() != static_cast<size_t>(kIntegerBytes) ||
        !c.dh.Agree(shared, c.privateKey, peerPublicKey)) {
        return false;
    }
    std::uint8_t seed[2 * (kRandomBytes + 4)];
    std::memcpy(seed, m_clientRandom.data(), m_clientRandom.size());
    std::memcpy(seed + m_clientRandom.size(), m_serverRandom.data(), m_serverRandom.size());
    const bool ok = Expand(shared, static_cast<int>(shared.size()), kMasterSecretLabel, seed,
                           static_cast<int>(sizeof(seed)), c.master, kMasterSecretBytes);
    // The shared secret and our private key have served their purpose.
    shared.CleanNew(0);
    c.privateKey.CleanNew(0);
    c.haveMaster = ok;
    if (ok) {
        FILE_LOCAL::KeyExpansion(c.masterMac, c.master, kMasterSecretBytes);
    }
    return ok;
}

void EncryptedSession::KeyDirection(SessionCipher& cipher, std::string_view label,
                                    std::uint16_t base) const {
    std::uint8_t seed[2 + 2 * (kRandomBytes + 4)];
    FILE_LOCAL::PutLe16(seed, base);
    std::memcpy(seed + 2, m_serverRandom.data(), m_serverRandom.size());
    std::memcpy(seed + 2 + m_serverRandom.size(), m_clientRandom.data(), m_clientRandom.size());
    CryptoPP::FixedSizeSecBlock<std::uint8_t, kKeyBlockBytes> keyBlock;
    FILE_LOCAL::ExpandWith(m_crypto->masterMac, label, seed, static_cast<int>(sizeof(seed)),
                           keyBlock, kKeyBlockBytes);
    cipher.SetKeys(keyBlock);
}

void EncryptedSession::ResetSequenceState() {
    m_sendSequence = 0;
    m_highestReceived = 0;
    m_receivedBitmap = 0;
    m_sendRekeyBase = 0;
    m_receiveRekeyBase = 0;
}

// ---------------------------------------------------------------- writing

EncryptedSession::Result EncryptedSession::WriteRecord(RecordType type, const std::uint8_t* payload,
                                                       int length, std::uint8_t* out,
                                                       int& outLength) {
    const int room = outLength;
    outLength = 0;
    SessionCipher& cipher = *m_crypto->send;
    const bool keyed = cipher.IsKeyed();
    const int header = keyed ? 4 : 3;  // flags, sequence, and one pad byte to a 4-byte boundary
    const int body = keyed ? SessionCipher::CiphertextLength(length) : length;
    if (length < 0 || header + body > room) {
        return ResultBufferTooSmall;
    }
    const std::uint16_t sequence = m_sendSequence;
    if (keyed && m_rekeyInterval > 0 &&
        static_cast<int>(sequence) - static_cast<int>(m_sendRekeyBase) >
            static_cast<int>(m_rekeyInterval)) {
        const auto base = static_cast<std::uint16_t>(sequence - sequence % m_rekeyInterval);
        KeyDirection(cipher, m_initiatingEnd ? kClientExpansionLabel : kServerExpansionLabel, base);
        m_sendRekeyBase = base;
    }
    out[0] = static_cast<std::uint8_t>((type << 4) | kFlagSequence | (keyed ? kFlagEnciphered : 0));
    FILE_LOCAL::PutLe16(out + 1, sequence);
    if (keyed) {
        out[3] = 0;
        if (cipher.Encipher(payload, length, out + header, room - header) != body) {
            return ResultBufferTooSmall;
        }
    } else if (length > 0) {
        std::memmove(out + header, payload, static_cast<size_t>(length));
    }
    m_sendSequence = static_cast<std::uint16_t>(sequence + 1);
    outLength = header + body;
    if (m_state != kStateEstablished && outLength <= kHandshakeBufferBytes) {
        std::memcpy(m_lastSentRecord.data(), out, static_cast<size_t>(outLength));
        m_lastSentLength = outLength;
    }
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::ResendLastRecord(std::uint8_t* out,
                                                            int& outLength) const {
    const int room = outLength;
    outLength = 0;
    if (m_lastSentLength > room) {
        return ResultBufferTooSmall;
    }
    std::memcpy(out, m_lastSentRecord.data(), static_cast<size_t>(m_lastSentLength));
    outLength = m_lastSentLength;
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::WriteData(const std::uint8_t* data, int length,
                                                     std::uint8_t* out, int& outLength) {
    if (m_state != kStateEstablished || !m_crypto->send->IsKeyed()) {
        outLength = 0;
        return ResultRejected;
    }
    return WriteRecord(RecordApplicationData, data, length, out, outLength);
}

// -------------------------------------------------------------- handshake

EncryptedSession::Result EncryptedSession::Start(std::uint8_t* out, int& outLength) {
    const int room = outLength;
    outLength = 0;
    if (!m_initiatingEnd || m_state != kStateNew) {
        return ResultHandshakeFailure;
    }
    try {
        Crypto& c = *m_crypto;
        MakeRandom(m_clientRandom);
        c.dh.AccessGroupParameters().GenerateRandomWithKeySize(c.rng, kModulusBits);
        c.privateKey.CleanNew(c.dh.PrivateKeyLength());
        c.publicKey.CleanNew(c.dh.PublicKeyLength());
        c.dh.GenerateKeyPair(c.rng, c.privateKey, c.publicKey);
        if (c.publicKey.size() != static_cast<size_t>(kIntegerBytes)) {
            return ResultHandshakeFailure;
        }
        const auto& group = c.dh.GetGroupParameters();

        std::uint8_t* m = m_message.data();
        int n = 0;
        m[n++] = 1;  // client hello
        m[n++] = 1;  // version
        std::memcpy(m + n, m_clientRandom.data(), kRandomBytes);
        n += kRandomBytes;
        m[n++] = 0;                     // session id length
        FILE_LOCAL::PutLe16(m + n, 1);  // one offer
        n += 2;
        m[n++] = 2;
        m[n++] = 255;
        FILE_LOCAL::PutLe16(m + n, kIntegerBytes + kIntegerBytes + 4);
        n += 2;
        m[n++] = 0;
        FILE_LOCAL::PutLe16(m + n, kIntegerBytes);
        n += 2;
        if (!FILE_LOCAL::EncodeFixed(group.GetModulus(), m + n, kIntegerBytes)) {
            return ResultHandshakeFailure;
        }
        n += kIntegerBytes;
        FILE_LOCAL::PutLe16(m + n, kIntegerBytes);
        n += 2;
        if (!FILE_LOCAL::EncodeFixed(group.GetGenerator(), m + n, kIntegerBytes)) {
            return ResultHandshakeFailure;
        }
        n += kIntegerBytes;
        static const std::uint8_t kTrailer[] = {0, 0, 1, 3, 7, 0, 0, 0};
        std::memcpy(m + n, kTrailer, sizeof(kTrailer));
        n += static_cast<int>(sizeof(kTrailer));

        m_transcriptLength = 0;
        AppendTranscript(m, n);
        outLength = room;
        const Result result = WriteRecord(RecordHandshake, m, n, out, outLength);
        if (result != ResultOk) {
            return result;
        }
        m_state = kStateHelloSent;
        return ResultOk;
    } catch (const CryptoPP::Exception&) {
        outLength = 0;
        return ResultHandshakeFailure;
    }
}

EncryptedSession::Result EncryptedSession::OnClientHello(const std::uint8_t* message, int length,
                                                         std::uint8_t* out, int& outLength) {
    using CryptoPP::Integer;
    FILE_LOCAL::MessageReader r(message, length);
    const std::uint8_t* random = nullptr;
    std::uint8_t sessionIdLength = 0;
    const std::uint8_t* skipped = nullptr;
    std::uint16_t offers = 0;
    if (!r.Expect(1) || !r.Expect(1) || !r.Bytes(random, kRandomBytes) ||
        !r.Byte(sessionIdLength) || !r.Bytes(skipped, sessionIdLength) || !r.U16(offers) ||
        offers == 0) {
        return ResultHandshakeFailure;
    }
    const std::uint8_t* pBytes = nullptr;
    const std::uint8_t* gBytes = nullptr;
    std::uint16_t pLength = 0;
    std::uint16_t gLength = 0;
    for (int i = 0; i < offers; i++) {
        std::uint8_t kind = 0;
        std::uint8_t second = 0;
        std::uint16_t offerLength = 0;  // informative only: the fields are read one by one
        std::uint8_t reserved = 0;
        if (!r.Byte(kind) || !r.Byte(second) || !r.U16(offerLength) || !r.Byte(reserved) ||
            !r.U16(pLength) || !r.Bytes(pBytes, pLength) || !r.U16(gLength) ||
            !r.Bytes(gBytes, gLength)) {
            return ResultHandshakeFailure;
        }
    }
    if (pLength == 0 || pLength > kIntegerBytes || gLength == 0 || gLength > kIntegerBytes) {
        return ResultHandshakeFailure;
    }
    // Every later expansion over the transcript must fit its input limit; the
    // largest is the server finished value over everything up to it.
    constexpr int kServerHelloBytes = 46;
    constexpr int kAfterHellos = 20 + 14;  // key exchange and marker, client verify, own marker
    if (static_cast<int>(kServerFinishedLabel.size()) + length + kServerHelloBytes + kAfterHellos >
        kExpansionInputLimit) {
        return ResultHandshakeFailure;
    }

    Crypto& c = *m_crypto;
    const Integer p(pBytes, pLength);
    const Integer g(gBytes, gLength);
    const Integer q = (p - Integer::One()) >> 1;
    // The group must be a safe prime of the agreed size with g of order q.
    if (p.BitCount() != static_cast<unsigned>(kModulusBits) || !p.IsOdd() ||
        !CryptoPP::VerifyPrime(c.rng, p, 1) || !CryptoPP::VerifyPrime(c.rng, q, 1) ||
        g <= Integer::One() || g >= p - Integer::One() ||
        CryptoPP::ModularExponentiation(g, q, p) != Integer::One()) {
        return ResultHandshakeFailure;
    }
    c.dh.AccessGroupParameters().Initialize(p, q, g);
    c.privateKey.CleanNew(c.dh.PrivateKeyLength());
    c.publicKey.CleanNew(c.dh.PublicKeyLength());
    c.dh.GenerateKeyPair(c.rng, c.privateKey, c.publicKey);
    if (c.publicKey.size() != static_cast<size_t>(kIntegerBytes)) {
        return ResultHandshakeFailure;
    }

    std::memcpy(m_clientRandom.data(), random, kRandomBytes);
    std::fill(m_clientRandom.begin() + kRandomBytes, m_clientRandom.end(), 0);
    MakeRandom(m_serverRandom);
    const auto exponent = static_cast<std::uint8_t>(m_rekeyExponent & 0xFF);
    SetRekeyIntervalFromExponent(exponent);

    std::uint8_t hello[kServerHelloBytes];
    int n = 0;
    hello[n++] = 2;  // server hello
    hello[n++] = 1;  // version
    std::memcpy(hello + n, m_serverRandom.data(), kRandomBytes);
    n += kRandomBytes;
    hello[n++] = 0;  // session id length
    static const std::uint8_t kSelection[] = {1, 3, 7, 0, 0};
    std::memcpy(hello + n, kSelection, sizeof(kSelection));
    n += static_cast<int>(sizeof(kSelection));
    hello[n++] = exponent;
    hello[n++] = 12;  // key exchange
    hello[n++] = 0;
    FILE_LOCAL::PutLe16(hello + n, kIntegerBytes);
    n += 2;
    std::memcpy(hello + n, c.publicKey, kIntegerBytes);
    n += kIntegerBytes;
    hello[n++] = 14;  // hello done

    m_transcriptLength = 0;
    if (!AppendTranscript(message, length) || !AppendTranscript(hello, n)) {
        return ResultHandshakeFailure;
    }
    const Result result = WriteRecord(RecordHandshake, hello, n, out, outLength);
    if (result != ResultOk) {
        return result;
    }
    m_state = kStateServerHelloSent;
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::OnServerHello(const std::uint8_t* message, int length,
                                                         std::uint8_t* out, int& outLength) {
    FILE_LOCAL::MessageReader r(message, length);
    const std::uint8_t* random = nullptr;
    std::uint8_t sessionIdLength = 0;
    const std::uint8_t* skipped = nullptr;
    std::uint8_t ignored = 0;
    std::uint8_t exponent = 0;
    std::uint16_t keyLength = 0;
    const std::uint8_t* serverKey = nullptr;
    if (!r.Expect(2) || !r.Expect(1) || !r.Bytes(random, kRandomBytes) ||
        !r.Byte(sessionIdLength) || !r.Bytes(skipped, sessionIdLength) || !r.Byte(ignored) ||
        !r.Expect(3) || !r.Byte(ignored) || !r.Byte(ignored) || !r.Byte(ignored) ||
        !r.Byte(exponent) || !r.Expect(12) || !r.Byte(ignored) || !r.U16(keyLength) ||
        keyLength != kIntegerBytes || !r.Bytes(serverKey, kIntegerBytes) || !r.Expect(14)) {
        return ResultHandshakeFailure;
    }
    std::memcpy(m_serverRandom.data(), random, kRandomBytes);
    std::fill(m_serverRandom.begin() + kRandomBytes, m_serverRandom.end(), 0);
    SetRekeyIntervalFromExponent(exponent);
    if (!AppendTranscript(message, r.Position()) || !DeriveMasterSecret(serverKey)) {
        return ResultHandshakeFailure;
    }

    std::uint8_t reply[1 + 2 + kIntegerBytes + 1 + 1 + kVerifyBytes];
    int n = 0;
    reply[n++] = 16;  // client key exchange
    FILE_LOCAL::PutLe16(reply + n, kIntegerBytes);
    n += 2;
    std::memcpy(reply + n, m_crypto->publicKey, kIntegerBytes);
    n += kIntegerBytes;
    reply[n++] = 1;  // change marker
    if (!AppendTranscript(reply, n)) {
        return ResultHandshakeFailure;
    }
    const int verifyAt = n;
    reply[n++] = 20;  // finished
    if (!ComputeVerifyData(kClientFinishedLabel, reply + n)) {
        return ResultHandshakeFailure;
    }
    n += kVerifyBytes;
    if (!AppendTranscript(reply + verifyAt, n - verifyAt)) {
        return ResultHandshakeFailure;
    }
    const Result result = WriteRecord(RecordHandshake, reply, n, out, outLength);
    if (result != ResultOk) {
        return result;
    }
    m_state = kStateKeyExchangeSent;
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::OnClientKeyExchange(const std::uint8_t* message,
                                                               int length, std::uint8_t* out,
                                                               int& outLength) {
    FILE_LOCAL::MessageReader r(message, length);
    std::uint16_t keyLength = 0;
    const std::uint8_t* clientKey = nullptr;
    const std::uint8_t* verify = nullptr;
    if (!r.Expect(16) || !r.U16(keyLength) || keyLength != kIntegerBytes ||
        !r.Bytes(clientKey, kIntegerBytes) || !r.Expect(1)) {
        return ResultHandshakeFailure;
    }
    const int keyExchangeLength = r.Position();
    if (!r.Expect(20) || !r.Bytes(verify, kVerifyBytes)) {
        return ResultHandshakeFailure;
    }
    if (!DeriveMasterSecret(clientKey) || !AppendTranscript(message, keyExchangeLength)) {
        return ResultHandshakeFailure;
    }
    std::uint8_t expected[kVerifyBytes];
    if (!ComputeVerifyData(kClientFinishedLabel, expected) ||
        !CryptoPP::VerifyBufsEqual(expected, verify, kVerifyBytes)) {
        return ResultHandshakeFailure;
    }
    static const std::uint8_t kMarker = 1;
    std::uint8_t finished[2 + kVerifyBytes] = {1, 20};
    if (!AppendTranscript(message + keyExchangeLength, 1 + kVerifyBytes) ||
        !AppendTranscript(&kMarker, 1) || !ComputeVerifyData(kServerFinishedLabel, finished + 2)) {
        return ResultHandshakeFailure;
    }
    const Result result = WriteRecord(RecordHandshake, finished, sizeof(finished), out, outLength);
    if (result != ResultOk) {
        return result;
    }
    ResetSequenceState();
    KeyDirection(*m_crypto->send, kServerExpansionLabel, 0);
    KeyDirection(*m_crypto->receive, kClientExpansionLabel, 0);
    m_state = kStateFinishedSent;
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::OnServerFinished(const std::uint8_t* message,
                                                            int length) {
    FILE_LOCAL::MessageReader r(message, length);
    const std::uint8_t* verify = nullptr;
    if (!r.Expect(1) || !r.Expect(20) || !r.Bytes(verify, kVerifyBytes)) {
        return ResultHandshakeFailure;
    }
    std::uint8_t expected[kVerifyBytes];
    if (!AppendTranscript(message, 1) || !ComputeVerifyData(kServerFinishedLabel, expected) ||
        !CryptoPP::VerifyBufsEqual(expected, verify, kVerifyBytes)) {
        return ResultHandshakeFailure;
    }
    ResetSequenceState();
    KeyDirection(*m_crypto->receive, kServerExpansionLabel, 0);
    KeyDirection(*m_crypto->send, kClientExpansionLabel, 0);
    m_state = kStateEstablished;
    return ResultInitiatorEstablished;
}

void EncryptedSession::StoreProcessedPayload(std::uint64_t now, const std::uint8_t* payload,
                                             int length) {
    const int kept = std::min(length, kHandshakeBufferBytes);
    std::memcpy(m_lastProcessed.data(), payload, static_cast<size_t>(kept));
    m_lastProcessedLength = kept;
    m_lastHandshakeActivity = now;
    m_activityKnown = true;
}

bool EncryptedSession::IsLastProcessedPayload(const std::uint8_t* payload, int length) const {
    return length == m_lastProcessedLength &&
           std::memcmp(payload, m_lastProcessed.data(), static_cast<size_t>(length)) == 0;
}

// -------------------------------------------------------------- receiving

bool EncryptedSession::ParseRecordHeader(const std::uint8_t* record, int length, RecordView& view) {
    if (record == nullptr || length < 3) {
        return false;
    }
    const std::uint8_t flags = record[0];
    view.type = static_cast<std::uint8_t>(flags >> 4);
    view.enciphered = (flags & kFlagEnciphered) != 0;
    if (view.type < RecordSequenceReset || view.type > RecordApplicationData ||
        (flags & kFlagSequence) == 0) {
        return false;
    }
    view.sequence = FILE_LOCAL::GetLe16(record + 1);
    int cursor = 3;
    int payloadLength = -1;
    if (flags & kFlagLength) {
        if (length < cursor + 2) {
            return false;
        }
        payloadLength = FILE_LOCAL::GetLe16(record + cursor);
        cursor += 2;
    }
    if (view.enciphered) {
        cursor += (4 - cursor % 4) % 4;
    }
    if (cursor > length) {
        return false;
    }
    const int rest = length - cursor;
    if (payloadLength > rest) {
        return false;
    }
    view.payload = record + cursor;
    view.payloadLength = payloadLength < 0 ? rest : payloadLength;
    return true;
}

std::uint16_t EncryptedSession::ReceiveBaseFor(std::uint16_t sequence,
                                               std::uint16_t currentBase) const {
    if (m_rekeyInterval == 0 || static_cast<int>(sequence) - static_cast<int>(currentBase) <=
                                    static_cast<int>(m_rekeyInterval)) {
        return currentBase;
    }
    // The sender moved on at base + interval + 1, so a sequence that is an
    // exact multiple of the interval still belongs to the base before it.
    return static_cast<std::uint16_t>(((sequence - 1u) / m_rekeyInterval) * m_rekeyInterval);
}

EncryptedSession::Result EncryptedSession::ReceiveEnciphered(const RecordView& view,
                                                             std::uint8_t* out, int& outLength) {
    const int room = outLength;
    outLength = 0;
    Crypto& c = *m_crypto;
    if (!c.receive->IsKeyed()) {
        return ResultRejected;
    }
    // Window check against a tentative state; nothing changes before the MAC holds.
    const int sequence = view.sequence;
    int highest = m_highestReceived;
    std::uint32_t bitmap = m_receivedBitmap;
    bool windowRestarts = false;
    if (sequence < highest && sequence <= std::max(highest - kWindowBits, 0)) {
        if (!m_resetInProgress) {
            return ResultRejected;
        }
        windowRestarts = true;
        highest = 0;
        bitmap = 0;
    } else if (sequence <= highest && (bitmap & (1u << (highest - sequence))) != 0) {
        return ResultRejected;  // already received
    }

    const std::uint16_t currentBase = windowRestarts ? 0 : m_receiveRekeyBase;
    const std::uint16_t base = ReceiveBaseFor(view.sequence, currentBase);
    const bool rekeyed = base != currentBase;
    if (rekeyed) {
        KeyDirection(*c.nextReceive,
                     m_initiatingEnd ? kServerExpansionLabel : kClientExpansionLabel, base);
    }
    SessionCipher* cipher = rekeyed ? c.nextReceive.get() : c.receive.get();
    const int n = cipher->Decipher(view.payload, view.payloadLength, out, room);
    if (n == SessionCipher::kOutputTooSmall) {
        return ResultBufferTooSmall;
    }
    if (n < 0) {
        return ResultRejected;
    }

    // Accepted: commit window, receive key and any sequence reset.
    if (windowRestarts) {
        m_receiveRekeyBase = 0;
        if (m_resetRequested) {
            m_sendSequence = 0;
            m_sendRekeyBase = 0;
            m_resetRequested = false;
        }
        m_resetInProgress = false;
    }
    if (rekeyed) {
        std::swap(c.receive, c.nextReceive);
        m_receiveRekeyBase = base;
    }
    if (sequence > highest) {
        const int shift = sequence - highest;
        bitmap = shift >= kWindowBits ? 0u : (bitmap << shift);
        highest = sequence;
    }
    bitmap |= 1u << (highest - sequence);
    m_highestReceived = static_cast<std::uint16_t>(highest);
    m_receivedBitmap = bitmap;
    outLength = n;
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::DispatchEstablished(const RecordView& view,
                                                               std::uint8_t* /*out*/,
                                                               int& outLength) {
    if (view.type == RecordSequenceReset) {
        m_sendSequence = 0;
        m_highestReceived = 0;
        m_receivedBitmap = 0;
        m_sendRekeyBase = 0;
        m_resetInProgress = true;
        outLength = 0;
    }
    return ResultOk;
}

EncryptedSession::Result EncryptedSession::DispatchHandshake(std::uint64_t now,
                                                             const RecordView& view,
                                                             const std::uint8_t* payload,
                                                             int payloadLength, std::uint8_t* out,
                                                             int& outLength) {
    const int room = outLength;
    outLength = 0;
    if (m_initiatingEnd) {
        if (view.type != RecordHandshake || view.enciphered) {
            return ResultRejected;
        }
        if (IsLastProcessedPayload(payload, payloadLength)) {
            return ResultOk;  // a repeat of what we already answered
        }
        Result result = ResultRejected;
        if (m_state == kStateHelloSent) {
            outLength = room;
            result = OnServerHello(payload, payloadLength, out, outLength);
        } else if (m_state == kStateKeyExchangeSent) {
            result = OnServerFinished(payload, payloadLength);
        }
        if (result == ResultOk || result == ResultInitiatorEstablished) {
            StoreProcessedPayload(now, payload, payloadLength);
        }
        return result;
    }

    if ((m_state == kStateServerHelloSent || m_state == kStateFinishedSent) &&
        IsLastProcessedPayload(payload, payloadLength)) {
        outLength = room;
        return ResendLastRecord(out, outLength);
    }
    if (m_state == kStateFinishedSent) {
        StoreProcessedPayload(now, payload, payloadLength);
        return ResultOk;
    }
    if (view.type != RecordHandshake || view.enciphered) {
        return ResultRejected;
    }
    Result result = ResultRejected;
    outLength = room;
    if (m_state == kStateNew) {
        result = OnClientHello(payload, payloadLength, out, outLength);
    } else if (m_state == kStateServerHelloSent) {
        result = OnClientKeyExchange(payload, payloadLength, out, outLength);
    }
    if (result == ResultOk) {
        StoreProcessedPayload(now, payload, payloadLength);
    } else {
        outLength = 0;
    }
    return result;
}

EncryptedSession::Result EncryptedSession::ProcessRecord(std::uint64_t now,
                                                         const std::uint8_t* record, int length,
                                                         std::uint8_t* out, int& outLength) {
    const int room = outLength;
    outLength = 0;
    RecordView view;
    if (!ParseRecordHeader(record, length, view)) {
        return ResultRejected;
    }
    try {
        if (view.enciphered) {
            int n = room;
            const Result result = ReceiveEnciphered(view, out, n);
            if (result != ResultOk) {
                return result;
            }
            if (m_state == kStateEstablished) {
                outLength = n;
                const Result dispatched = DispatchEstablished(view, out, outLength);
                return dispatched;
            }
            // Deciphered bytes now sit in out; keep a copy to compare and store.
            std::memcpy(m_message.data(), out,
                        static_cast<size_t>(std::min(n, kHandshakeBufferBytes)));
            outLength = room;
            if (view.type == RecordApplicationData && m_state == kStateFinishedSent &&
                !m_initiatingEnd) {
                outLength = n;
                m_state = kStateEstablished;
                return ResultAcceptorEstablished;
            }
            return DispatchHandshake(now, view, m_message.data(),
                                     std::min(n, kHandshakeBufferBytes), out, outLength);
        }
        if (m_state == kStateEstablished) {
            return ResultRejected;  // plain records end with the handshake
        }
        if (view.payloadLength > kHandshakeBufferBytes) {
            return ResultHandshakeFailure;
        }
        std::memcpy(m_message.data(), view.payload, static_cast<size_t>(view.payloadLength));
        outLength = room;
        return DispatchHandshake(now, view, m_message.data(), view.payloadLength, out, outLength);
    } catch (const CryptoPP::Exception&) {
        outLength = 0;
        return ResultHandshakeFailure;
    }
}

EncryptedSession::Result EncryptedSession::GiveTime(std::uint64_t now, std::uint8_t* out,
                                                    int& outLength) {
    const int room = outLength;
    outLength = 0;
    if (m_state != kStateNew && m_state != kStateEstablished) {
        if (!m_initiatingEnd) {
            return ResultOk;
        }
        if (!m_activityKnown) {
            m_activityKnown = true;
            m_lastHandshakeActivity = now;
            return ResultOk;
        }
        if (now - m_lastHandshakeActivity > kHandshakeResendMs) {
            if (m_resendCount >= kHandshakeResendLimit) {
                return ResultHandshakeFailure;
            }
            m_resendCount++;
            m_lastHandshakeActivity = now;
            outLength = room;
            return ResendLastRecord(out, outLength);
        }
        return ResultOk;
    }
    if (m_state == kStateEstablished && m_sendSequence > kSequenceResetThreshold &&
        (!m_resetRequestSent || now - m_lastResetRequest >= kSequenceResetIntervalMs)) {
        static const std::uint8_t kResetPayload = 1;
        outLength = room;
        const Result result = WriteRecord(RecordSequenceReset, &kResetPayload, 1, out, outLength);
        if (result != ResultOk) {
            return result;
        }
        m_resetRequestSent = true;
        m_lastResetRequest = now;
        m_resetRequested = true;
        m_resetInProgress = true;
    }
    return ResultOk;
}
