// Cost of the enciphered session: the MAC alone, one record each way, and a
// whole handshake (dominated by making the per-connection group).
#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/rc5.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "support/Ratios.h"
#include "udp/EncryptedSession.h"
#include "udp/Md5Mac.h"
#include "udp/SessionCipher.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Measures the enciphered session's records and handshake, and the bare MD5-MAC, RC5 and AES-GCM
// work to hold them against. Call and Handshake carry messages between two endpoints in one
// process, each output buffer becoming the other side's input. SessionPair uses them to reach the
// established state, which must come before any record is timed. Throughput counts payload bytes
// once per round trip throughout, so the ratios that main asks for compare like with like.
Bytes Call(EncryptedSession& s, std::uint64_t now, const Bytes& in,
           EncryptedSession::Result* result) {
    Bytes out(4096);
    int length = static_cast<int>(out.size());
    *result = s.ProcessRecord(now, in.data(), static_cast<int>(in.size()), out.data(), length);
    out.resize(static_cast<size_t>(length));
    return out;
}

// Runs the exchange in its fixed order: client start, server reply, client key exchange, server
// finish, client completion. Each call overwrites the result, so the last one alone decides, and
// it speaks for the client; FirstRecord confirms the server.
bool Handshake(EncryptedSession& client, EncryptedSession& server) {
    Bytes out(4096);
    // Goes in as the buffer's capacity and comes back as the message length, hence the resize
    // after Start.
    int length = static_cast<int>(out.size());
    if (client.Start(out.data(), length) != EncryptedSession::ResultOk) {
        return false;
    }
    out.resize(static_cast<size_t>(length));
    EncryptedSession::Result result = EncryptedSession::ResultOk;
    Bytes serverHello = Call(server, 0, out, &result);
    Bytes keyExchange = Call(client, 0, serverHello, &result);
    Bytes finished = Call(server, 0, keyExchange, &result);
    Call(client, 0, finished, &result);
    return result == EncryptedSession::ResultInitiatorEstablished;
}

void BM_Md5Mac(benchmark::State& state) {
    // The bytes not listed are zero; the key only has to be fixed, since nothing checks the tag.
    const std::uint8_t key[16] = {1, 2, 3};
    Md5Mac mac(key, sizeof(key));
    Bytes data(static_cast<size_t>(state.range(0)), 0x5A);
    std::uint8_t tag[16];
    for (auto _ : state) {
        mac.CalculateDigest(tag, data.data(), data.size());
        // Keeps the compiler from discarding a digest that nothing reads.
        benchmark::DoNotOptimize(tag);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5Mac)->Arg(16)->Arg(512);

// A fresh pair of established sessions, rekeying every 256 records.
struct SessionPair {
    SessionPair() {
        // The exponent 8 gives 2^8 = 256 records, and it is set before the handshake begins.
        server.SetRekeyExponent(8);
        // FirstRecord is tried only after a completed handshake. The sessions declared below are
        // already constructed when this body runs.
        ok = Handshake(client, server) && FirstRecord();
    }
    // The accepting end settles on the first enciphered record it reads.
    bool FirstRecord() {
        const std::uint8_t byte = 0;
        Bytes record(64);
        int length = static_cast<int>(record.size());
        if (client.WriteData(&byte, 1, record.data(), length) != EncryptedSession::ResultOk) {
            return false;
        }
        record.resize(static_cast<size_t>(length));
        EncryptedSession::Result result = EncryptedSession::ResultOk;
        Call(server, 0, record, &result);
        // This first read reports ResultAcceptorEstablished and not ResultOk. Using it up here
        // lets the timed loop treat everything but ResultOk as a failure.
        return result == EncryptedSession::ResultAcceptorEstablished;
    }
    // True makes the initiating end, false the accepting one.
    EncryptedSession client{true};
    EncryptedSession server{false};
    bool ok = false;
};

void BM_RecordRoundTrip(benchmark::State& state) {
    // Held by pointer so that the loop can swap in a fresh pair.
    auto pair = std::make_unique<SessionPair>();
    if (!pair->ok) {
        state.SkipWithError("handshake failed");
        return;
    }
    const Bytes payload(static_cast<size_t>(state.range(0)), 0x42);
    Bytes record(4096);
    Bytes out(4096);
    for (auto _ : state) {
        // Must be set anew each time: WriteData replaces the capacity with the record's length,
        // and a stale value would shrink the room for the next record.
        int length = static_cast<int>(record.size());
        const EncryptedSession::Result written = pair->client.WriteData(
            payload.data(), static_cast<int>(payload.size()), record.data(), length);
        int outLength = static_cast<int>(out.size());
        const EncryptedSession::Result read =
            pair->server.ProcessRecord(0, record.data(), length, out.data(), outLength);
        if (written != EncryptedSession::ResultOk || read != EncryptedSession::ResultOk) {
            state.SkipWithError("record refused");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        // 0x7000 is 28,672 records. The new pair's handshake runs with the clock paused, so it
        // does not count against record throughput.
        if (pair->client.GetSendSequence() > 0x7000) {
            state.PauseTiming();
            pair = std::make_unique<SessionPair>();  // stay clear of the sequence reset
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RecordRoundTrip)->Arg(8)->Arg(64)->Arg(480)->Arg(1400);

// The peer: a record sealed and opened with AES-128-GCM (12-byte nonce from
// the sequence, 16-byte tag), what a new protocol would pick.
void BM_AesGcmRoundTrip(benchmark::State& state) {
    const CryptoPP::byte key[16] = {7, 1, 2};
    CryptoPP::GCM<CryptoPP::AES>::Encryption seal;
    CryptoPP::GCM<CryptoPP::AES>::Decryption open;
    CryptoPP::byte nonce[12] = {};
    // This nonce only completes the key setup; each seal and open call passes its own.
    seal.SetKeyWithIV(key, sizeof(key), nonce, sizeof(nonce));
    open.SetKeyWithIV(key, sizeof(key), nonce, sizeof(nonce));
    const Bytes payload(static_cast<size_t>(state.range(0)), 0x42);
    // The ciphertext is as long as the payload and the tag follows it: 1,400 + 16 = 1,416 bytes.
    Bytes record(payload.size() + 16);
    Bytes out(payload.size());
    std::uint32_t sequence = 0;
    for (auto _ : state) {
        // GCM needs a fresh nonce for each message under one key. Counting before use starts at 1,
        // and the 32-bit counter fills the first four nonce bytes while the other eight stay zero.
        ++sequence;
        std::memcpy(nonce, &sequence, sizeof(sequence));
        seal.EncryptAndAuthenticate(record.data(), record.data() + payload.size(), 16, nonce,
                                    sizeof(nonce), nullptr, 0, payload.data(), payload.size());
        // Opening uses the nonce just sealed with, and the tag is read from behind the ciphertext.
        bool good = open.DecryptAndVerify(out.data(), record.data() + payload.size(), 16, nonce,
                                          sizeof(nonce), nullptr, 0, record.data(), payload.size());
        benchmark::DoNotOptimize(good);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AesGcmRoundTrip)->Arg(1400);

// What a record's round trip cannot go below while the library's RC5 and
// the MD5-MAC do the work: the same calls over the same bytes with nothing
// around them.  RC5 has no multi-block form in the library, so each 8-byte
// block is one call whichever entry point is used.
void BM_Rc5Alone(benchmark::State& state) {
    const CryptoPP::byte key[SessionCipher::kRc5KeyBytes] = {3, 1, 4};
    CryptoPP::RC5::Encryption encryption;
    CryptoPP::RC5::Decryption decryption;
    encryption.SetKeyWithRounds(key, sizeof(key), SessionCipher::kRc5Rounds);
    decryption.SetKeyWithRounds(key, sizeof(key), SessionCipher::kRc5Rounds);
    const int payload = static_cast<int>(state.range(0));
    // Sized by the ciphertext length because the block calls work on whole 8-byte blocks; the
    // bytes reported below are still the payload's.
    Bytes record(static_cast<size_t>(SessionCipher::CiphertextLength(payload)), 0x42);
    Bytes plain(record.size());
    for (auto _ : state) {
        // Encrypts in place, so each pass enciphers the previous pass's output; the amount of work
        // stays the same. The null argument means no XOR with a second buffer.
        encryption.AdvancedProcessBlocks(record.data(), nullptr, record.data(), record.size(), 0);
        // Decrypts into a separate buffer, leaving the ciphertext as the next pass's input.
        decryption.AdvancedProcessBlocks(record.data(), nullptr, plain.data(), record.size(), 0);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * payload);
}
BENCHMARK(BM_Rc5Alone)->Arg(1400);

// The MAC of both ends over the payload.
void BM_MacAlone(benchmark::State& state) {
    const std::uint8_t key[16] = {1, 2, 3};
    Md5Mac mac(key, sizeof(key));
    Bytes data(static_cast<size_t>(state.range(0)), 0x5A);
    std::uint8_t tag[16];
    for (auto _ : state) {
        // Two digests stand for the sender making the tag and the receiver checking it, yet the
        // payload is counted once, as in the round trip.
        mac.CalculateDigest(tag, data.data(), data.size());
        mac.CalculateDigest(tag, data.data(), data.size());
        benchmark::DoNotOptimize(tag);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MacAlone)->Arg(1400);

// Both together: the floor of the whole round trip.
void BM_Rc5AndMacAlone(benchmark::State& state) {
    const CryptoPP::byte key[SessionCipher::kRc5KeyBytes] = {3, 1, 4};
    CryptoPP::RC5::Encryption encryption;
    CryptoPP::RC5::Decryption decryption;
    encryption.SetKeyWithRounds(key, sizeof(key), SessionCipher::kRc5Rounds);
    decryption.SetKeyWithRounds(key, sizeof(key), SessionCipher::kRc5Rounds);
    // Takes its 16 bytes from the RC5 key array, so kRc5KeyBytes must not be less than 16.
    Md5Mac mac(key, 16);
    const int payload = static_cast<int>(state.range(0));
    Bytes record(static_cast<size_t>(SessionCipher::CiphertextLength(payload)), 0x42);
    Bytes plain(record.size());
    std::uint8_t tag[16];
    for (auto _ : state) {
        // The steps run in sender-then-receiver order: MAC, encrypt, decrypt, then MAC over the
        // decrypted bytes. Both digests cover the payload length, while the cipher covers the full
        // padded length.
        mac.CalculateDigest(tag, record.data(), static_cast<size_t>(payload));
        encryption.AdvancedProcessBlocks(record.data(), nullptr, record.data(), record.size(), 0);
        decryption.AdvancedProcessBlocks(record.data(), nullptr, plain.data(), record.size(), 0);
        mac.CalculateDigest(tag, plain.data(), static_cast<size_t>(payload));
        benchmark::DoNotOptimize(tag);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * payload);
}
BENCHMARK(BM_Rc5AndMacAlone)->Arg(64)->Arg(1400);

// Both sessions are built inside the loop, so their construction is part of the time and no state
// carries over between handshakes.
void BM_Handshake(benchmark::State& state) {
    for (auto _ : state) {
        EncryptedSession client(true);
        EncryptedSession server(false);
        benchmark::DoNotOptimize(Handshake(client, server));
    }
}
BENCHMARK(BM_Handshake)->Unit(benchmark::kMillisecond);

}  // namespace

// Each row gives a label, the measured benchmark, its reference and the counter to compare. The
// names must match the registrations above, argument included: "BM_RecordRoundTrip/64" exists only
// because of Arg(64). Renaming a benchmark or dropping an argument means changing the rows here
// too.
int main(int argc, char** argv) {
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"record 1,400 B, ours vs AES-128-GCM", "BM_RecordRoundTrip/1400",
             "BM_AesGcmRoundTrip/1400", "bytes_per_second"},
            // How close the record path is to the bare primitives (1.0 is
            // the most any change around them can reach).
            {"record 1,400 B vs RC5 + MAC alone", "BM_RecordRoundTrip/1400",
             "BM_Rc5AndMacAlone/1400", "bytes_per_second"},
            {"record 64 B vs RC5 + MAC alone", "BM_RecordRoundTrip/64", "BM_Rc5AndMacAlone/64",
             "bytes_per_second"},
            {"record 1,400 B vs RC5 alone", "BM_RecordRoundTrip/1400", "BM_Rc5Alone/1400",
             "bytes_per_second"},
            {"record 1,400 B vs MAC alone", "BM_RecordRoundTrip/1400", "BM_MacAlone/1400",
             "bytes_per_second"},
        });
}
