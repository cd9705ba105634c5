/*
 * Drives two EncryptedSession objects, one built with true as the starting end and one with false
 * as the accepting end, by handing byte vectors from one to the other. There is no socket and no
 * real clock: each time is a number passed in, so timeouts are exact. The helpers wrap the session
 * calls, and a test alters, drops, repeats or reorders the vectors between them. Most tests first
 * run the handshake, which leaves the client established but the server waiting for the first data
 * record. After that, every record written uses up one number of its sender's sequence, so the
 * order of calls decides which number a record carries.
 */
#include "udp/EncryptedSession.h"

#include "udp/Md5Mac.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ES = EncryptedSession;

// Capacity offered for each output. The largest payload used here, 1200 bytes, makes a record of
// 1228, so running out of room is never the cause of a result unless a test passes a smaller
// buffer.
constexpr int kRoom = 2048;

struct Output {
    ES::Result result = static_cast<ES::Result>(-1);  // none yet
    Bytes bytes;
};

// The length goes in as the room available and comes back as the bytes written, and the vector is
// trimmed to it. Tests that expect empty bytes on a failure therefore also check that the session
// set the length to 0; a length left alone would show as 2048 bytes.
Output Feed(ES& session, std::uint64_t now, const Bytes& record) {
    Output o;
    o.bytes.resize(kRoom);
    int length = kRoom;
    o.result = session.ProcessRecord(now, record.data(), static_cast<int>(record.size()),
                                     o.bytes.data(), length);
    o.bytes.resize(static_cast<size_t>(length));
    return o;
}

// Uses EXPECT because a gtest ASSERT may only stand in a function returning void. The record comes
// back even if the check failed, so a later failure in the same test may only be a consequence.
Bytes StartRecord(ES& client) {
    Bytes out(kRoom);
    int length = kRoom;
    EXPECT_EQ(client.Start(out.data(), length), ES::ResultOk);
    out.resize(static_cast<size_t>(length));
    return out;
}

// Each call takes the sender's next sequence number, even if the record is then thrown away. Tests
// use that to simulate loss: they write a record and never feed it.
Bytes Data(ES& session, const Bytes& payload) {
    Bytes out(kRoom);
    int length = kRoom;
    EXPECT_EQ(
        session.WriteData(payload.data(), static_cast<int>(payload.size()), out.data(), length),
        ES::ResultOk);
    out.resize(static_cast<size_t>(length));
    return out;
}

// Lets the session act on the time alone. Empty bytes with ResultOk mean that nothing is due to be
// sent.
Output Tick(ES& session, std::uint64_t now) {
    Output o;
    o.bytes.resize(kRoom);
    int length = kRoom;
    o.result = session.GiveTime(now, o.bytes.data(), length);
    o.bytes.resize(static_cast<size_t>(length));
    return o;
}

// The four handshake records, as they crossed.
struct Handshake {
    Bytes clientHello, serverHello, keyExchange, serverFinished;
};

// Each answer is the input of the next step, so the four calls cannot be reordered. On return the
// client may send data, while the server has only sent its finished record and is not established
// yet.
Handshake Connect(ES& client, ES& server) {
    Handshake h;
    h.clientHello = StartRecord(client);
    Output o = Feed(server, 10, h.clientHello);
    EXPECT_EQ(o.result, ES::ResultOk);
    h.serverHello = o.bytes;
    o = Feed(client, 20, h.serverHello);
    EXPECT_EQ(o.result, ES::ResultOk);
    h.keyExchange = o.bytes;
    o = Feed(server, 30, h.keyExchange);
    EXPECT_EQ(o.result, ES::ResultOk);
    h.serverFinished = o.bytes;
    o = Feed(client, 40, h.serverFinished);
    EXPECT_EQ(o.result, ES::ResultInitiatorEstablished);
    EXPECT_TRUE(o.bytes.empty());
    return h;
}

// Handshake plus the first data record, which completes the accepting end.
void Establish(ES& client, ES& server) {
    Connect(client, server);
    // This record takes client sequence 0, so the next one a test writes is number 1. The server's
    // own numbering is untouched. A failed ASSERT here leaves only this helper, and the calling
    // test runs on.
    const Output o = Feed(server, 50, Data(client, {0x11, 0x22}));
    ASSERT_EQ(o.result, ES::ResultAcceptorEstablished);
    EXPECT_EQ(o.bytes, (Bytes{0x11, 0x22}));
    ASSERT_TRUE(server.IsEstablished());
}

// Byte i is i * 31 + salt + 1, cut to 8 bits: Payload(4, 1) is 2, 33, 64, 95. Different salts tell
// records apart, but salts 256 apart give the same bytes.
Bytes Payload(int n, int salt) {
    Bytes p(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        p[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i * 31 + salt + 1);
    }
    return p;
}

}  // namespace

TEST(EncryptedSessionTest, HandshakeRecordsHaveTheirFixedSizes) {
    ES client(true);
    ES server(false);
    const Handshake h = Connect(client, server);
    // Plain, sequenced handshake records: a 3-byte header and the message.
    EXPECT_EQ(h.clientHello.size(), 73u);
    EXPECT_EQ(h.serverHello.size(), 3u + 46u);
    EXPECT_EQ(h.keyExchange.size(), 3u + 33u);
    EXPECT_EQ(h.serverFinished.size(), 3u + 14u);
    // The upper four bits of the first byte are the record type and the lower ones flags, so 0x32
    // is type 3. Data records later start with 0x46, type 4, where the added 0x04 marks
    // enciphering.
    for (const Bytes* r : {&h.clientHello, &h.serverHello, &h.keyExchange, &h.serverFinished}) {
        EXPECT_EQ((*r)[0], 0x32);
    }
    EXPECT_EQ(h.clientHello[3], 1);   // client hello
    EXPECT_EQ(h.serverHello[3], 2);   // server hello
    EXPECT_EQ(h.keyExchange[3], 16);  // key exchange
    EXPECT_EQ(h.serverFinished[3], 1);
    EXPECT_EQ(h.serverFinished[4], 20);
    EXPECT_EQ(client.GetState(), ES::kStateEstablished);
    EXPECT_EQ(server.GetState(), ES::kStateFinishedSent);
    EXPECT_EQ(ES::Overhead(), 29);
}

TEST(EncryptedSessionTest, DataRecordsAreEncipheredBothWays) {
    ES client(true);
    ES server(false);
    Establish(client, server);
    struct Case {
        int payload;
        size_t ciphertext;
    };
    // The sizes follow the payload plus 17, rounded up to a multiple of 8: 7 gives 24, 8 gives 25
    // and so 32, 1200 gives 1217 and so 1224. The pair 7 and 8 sits on either side of a step, and
    // an empty payload still makes a full record.
    for (const Case c : {Case{7, 24}, Case{8, 32}, Case{0, 24}, Case{1200, 1224}}) {
        for (ES* from : {&client, &server}) {
            ES* to = from == &client ? &server : &client;
            const Bytes payload = Payload(c.payload, c.payload);
            const Bytes record = Data(*from, payload);
            ASSERT_EQ(record.size(), 4 + c.ciphertext);
            EXPECT_EQ(record[0], 0x46);  // data, enciphered, sequenced
            EXPECT_EQ(record[3], 0);     // pad to a 4-byte boundary
            // Looks for the first 8 plaintext bytes inside the record. Shorter payloads are left
            // out because begin() + 8 would run past their end.
            if (c.payload >= 8) {
                EXPECT_EQ(
                    std::search(record.begin(), record.end(), payload.begin(), payload.begin() + 8),
                    record.end());
            }
            const Output o = Feed(*to, 60, record);
            EXPECT_EQ(o.result, ES::ResultOk);
            EXPECT_EQ(o.bytes, payload);
        }
    }
    // A record never exceeds the payload by more than the session overhead.
    for (int n = 0; n < 40; n++) {
        EXPECT_LE(Data(client, Payload(n, 0)).size(), static_cast<size_t>(n + ES::Overhead()));
    }
}

TEST(EncryptedSessionTest, ExpandRepeatsOneMacOverLabelAndSeed) {
    // The two 99s lie after the first 16 bytes. They would change the result if the whole secret
    // were used as the key.
    const std::uint8_t secret[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99, 99};
    const std::uint8_t seed[3] = {7, 8, 9};
    std::uint8_t out[40];
    ASSERT_TRUE(ES::Expand(secret, 20, "label", seed, 3, out, 40));
    Md5Mac mac(secret, 16);  // only the first 16 bytes of a longer secret
    const std::string input = std::string("label") + "\x07\x08\x09";
    std::uint8_t tag[16];
    mac.CalculateDigest(tag, reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    // 40 bytes are two whole copies of the 16-byte tag and half of a third, so out[16] equals
    // tag[0] and out[39] equals tag[7].
    for (int i = 0; i < 40; i++) {
        EXPECT_EQ(out[i], tag[i % 16]) << i;
    }
    // A short secret is padded with zeros.
    std::uint8_t shortOut[16];
    // Matches the first three bytes of the secret, with zeros after them. The secret's own fourth
    // byte is 4, so reading beyond the given length of 3 would give another tag.
    std::uint8_t padded[16] = {1, 2, 3};
    ASSERT_TRUE(ES::Expand(secret, 3, "x", nullptr, 0, shortOut, 16));
    Md5Mac zeroPadded(padded, 16);
    zeroPadded.CalculateDigest(tag, reinterpret_cast<const std::uint8_t*>("x"), 1);
    EXPECT_EQ(0, std::memcmp(shortOut, tag, 16));
    // Label and seed must fit 256 bytes together.
    std::vector<std::uint8_t> big(256 - 5);
    // 5 label bytes and 251 seed bytes make exactly 256, the largest input taken; one more seed
    // byte makes 257 and is refused.
    EXPECT_TRUE(ES::Expand(secret, 16, "label", big.data(), 251, out, 16));
    big.push_back(0);
    EXPECT_FALSE(ES::Expand(secret, 16, "label", big.data(), 252, out, 16));
}

TEST(EncryptedSessionTest, FlippedCiphertextBitIsDroppedAndTheLinkStaysUp) {
    ES client(true);
    ES server(false);
    Establish(client, server);
    Bytes record = Data(client, Payload(20, 3));
    // The header and its pad take 4 bytes, so index 10 is inside the ciphertext. The record after
    // this one must still decipher, which shows that a refused record does not disturb the
    // receiver's state for later ones.
    record[10] ^= 0x10;
    EXPECT_EQ(Feed(server, 70, record).result, ES::ResultRejected);
    const Output o = Feed(server, 72, Data(client, Payload(20, 5)));
    EXPECT_EQ(o.result, ES::ResultOk);
    EXPECT_EQ(o.bytes, Payload(20, 5));
}

TEST(EncryptedSessionTest, SequenceWindowRejectsOldAndRepeatedRecords) {
    ES client(true);
    ES server(false);
    Establish(client, server);  // client sequence 0 used
    std::vector<Bytes> records;
    for (int i = 1; i <= 60; i++) {
        records.push_back(Data(client, Payload(4, i)));
    }
    // Sequence 0 went out in Establish, so records[0] carries number 1 and at(50) is records[49].
    auto at = [&](int sequence) { return records[static_cast<size_t>(sequence - 1)]; };
    // Accepting 50 first moves the window to 19..50, 32 numbers wide. The numbers below it were
    // never delivered, so 18 is refused for its age alone, while 19 is still taken.
    ASSERT_EQ(Feed(server, 80, at(50)).result, ES::ResultOk);
    EXPECT_EQ(Feed(server, 80, at(50)).result, ES::ResultRejected);  // repeated
    EXPECT_EQ(Feed(server, 80, at(10)).result, ES::ResultRejected);  // 40 below
    EXPECT_EQ(Feed(server, 80, at(18)).result, ES::ResultRejected);  // 32 below
    const Output inside = Feed(server, 80, at(19));                  // 31 below
    EXPECT_EQ(inside.result, ES::ResultOk);
    EXPECT_EQ(inside.bytes, Payload(4, 19));
    EXPECT_EQ(Feed(server, 80, at(19)).result, ES::ResultRejected);  // only once
    EXPECT_EQ(Feed(server, 80, at(49)).result, ES::ResultOk);
    EXPECT_EQ(Feed(server, 80, at(60)).result, ES::ResultOk);
    // With 60 accepted the window is 29..60 and 49 lies inside it. It is refused as a repeat, so
    // the memory of what arrived must survive the window moving up.
    EXPECT_EQ(Feed(server, 80, at(49)).result, ES::ResultRejected);
    EXPECT_EQ(server.GetHighestReceived(), 60);
}

TEST(EncryptedSessionTest, RekeyingEveryTwoHundredFiftySixRecords) {
    ES client(true);
    ES server(false);
    // The interval is 2 to the power of the exponent, so 8 gives 256. Only the server is told; the
    // client learns the value in the handshake, which is why this must come before Establish.
    ASSERT_TRUE(server.SetRekeyExponent(8));
    Establish(client, server);
    EXPECT_EQ(client.GetRekeyInterval(), 256u);
    EXPECT_EQ(server.GetRekeyInterval(), 256u);
    EXPECT_FALSE(server.SetRekeyExponent(3));  // too late
    // Client sequence 0 went out in Establish; the server has sent none yet.
    for (int i = 1; i < 1000; i++) {
        const Bytes up = Payload(12, i);
        const Output o = Feed(server, 100, Data(client, up));
        ASSERT_EQ(o.result, ES::ResultOk) << i;
        ASSERT_EQ(o.bytes, up);
        // A record whose number is a multiple of the interval still belongs to the old base.
        // Number 256 goes out under base 0, and 257 is the first under base 256. Both ends must
        // draw the line at the same record or they would use different keys.
        if (i == 256) {
            EXPECT_EQ(client.GetSendRekeyBase(), 0);
        }
        if (i == 257) {
            EXPECT_EQ(client.GetSendRekeyBase(), 256);
            EXPECT_EQ(server.GetReceiveRekeyBase(), 256);
        }
    }
    for (int i = 0; i < 1000; i++) {
        const Bytes down = Payload(12, i + 5);
        const Output o = Feed(client, 100, Data(server, down));
        ASSERT_EQ(o.result, ES::ResultOk) << i;
        ASSERT_EQ(o.bytes, down);
    }
    // Both ends have sent numbers 0 to 999. The last base passed is 3 * 256 = 768, as 1024 was not
    // reached.
    EXPECT_EQ(client.GetSendRekeyBase(), 768);
    EXPECT_EQ(server.GetSendRekeyBase(), 768);
    EXPECT_EQ(client.GetReceiveRekeyBase(), 768);
}

TEST(EncryptedSessionTest, RecordsLostAcrossARekeyDoNotStopTheLink) {
    ES client(true);
    ES server(false);
    ASSERT_TRUE(server.SetRekeyExponent(4));  // every 16 records
    Establish(client, server);
    std::vector<Bytes> records;
    for (int i = 1; i <= 40; i++) {
        records.push_back(Data(client, Payload(6, i)));
    }
    // 1..10 arrive, 11..31 are lost, 32 (a multiple of 16, still under base 16) arrives.
    for (int i = 1; i <= 10; i++) {
        ASSERT_EQ(Feed(server, 1, records[static_cast<size_t>(i - 1)]).result, ES::ResultOk);
    }
    // The receiver must find the base from the record's number, not by counting arrivals. It
    // stands at base 0 after record 10; 32 moves it to 16, 33 to 32, and 40 stays at 32, although
    // no record from 11 to 31 was seen.
    for (int i : {32, 33, 40}) {
        const Output o = Feed(server, 1, records[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(o.result, ES::ResultOk) << i;
        EXPECT_EQ(o.bytes, Payload(6, i));
    }
    EXPECT_EQ(server.GetReceiveRekeyBase(), 32);
}

TEST(EncryptedSessionTest, LostServerHelloIsMadeGoodByTheResend) {
    ES client(true);
    ES server(false);
    const Bytes hello = StartRecord(client);
    EXPECT_EQ(Tick(client, 1000).result, ES::ResultOk);  // first call records the time
    const Output dropped = Feed(server, 1000, hello);    // this answer is lost
    ASSERT_EQ(dropped.result, ES::ResultOk);
    EXPECT_TRUE(Tick(client, 3000).bytes.empty());  // not yet more than 2000 ms
    const Output resend = Tick(client, 3001);
    ASSERT_EQ(resend.result, ES::ResultOk);
    EXPECT_EQ(resend.bytes, hello);
    // The server answers a repeated hello with the identical record instead of starting a new
    // handshake. A different answer would clash with the first one if that were merely late and
    // not lost.
    const Output again = Feed(server, 3010, resend.bytes);
    ASSERT_EQ(again.result, ES::ResultOk);
    EXPECT_EQ(again.bytes, dropped.bytes);  // the same server hello, unchanged
    const Output exchange = Feed(client, 3020, again.bytes);
    ASSERT_EQ(exchange.result, ES::ResultOk);
    // The finished record is lost too: the key exchange goes out again.
    ASSERT_EQ(Feed(server, 3030, exchange.bytes).result, ES::ResultOk);
    // The wait starts again when the client sends its key exchange at 3020, so 5021 is the first
    // millisecond more than 2000 later.
    const Output second = Tick(client, 5021);
    EXPECT_EQ(second.bytes, exchange.bytes);
    const Output finished = Feed(server, 5030, second.bytes);
    ASSERT_EQ(finished.result, ES::ResultOk);
    ASSERT_FALSE(finished.bytes.empty());
    EXPECT_EQ(Feed(client, 5040, finished.bytes).result, ES::ResultInitiatorEstablished);
    const Output first = Feed(server, 5050, Data(client, {9, 9, 9}));
    EXPECT_EQ(first.result, ES::ResultAcceptorEstablished);
    EXPECT_EQ(first.bytes, (Bytes{9, 9, 9}));
    // A late duplicate of a handshake record is refused once established.
    EXPECT_EQ(Feed(client, 5060, finished.bytes).result, ES::ResultRejected);
}

TEST(EncryptedSessionTest, HandshakeGivesUpAfterFourResends) {
    ES client(true);
    StartRecord(client);
    std::uint64_t now = 0;
    EXPECT_EQ(Tick(client, now).result, ES::ResultOk);
    for (int i = 0; i < 4; i++) {
        // 2001 is the smallest step that passes the 2000 ms limit. Resends fall at 2001, 4002,
        // 6003 and 8004, and the call at 10005 reports the failure.
        now += 2001;
        const Output o = Tick(client, now);
        EXPECT_EQ(o.result, ES::ResultOk);
        EXPECT_FALSE(o.bytes.empty());
    }
    EXPECT_EQ(Tick(client, now + 2001).result, ES::ResultHandshakeFailure);
    // The accepting end never resends on its own.
    ES server(false);
    // StartRecord takes a non-const reference, which a temporary object cannot bind to. The
    // dereferenced pointer can, and its session lives until the end of the statement.
    EXPECT_EQ(Feed(server, 0, StartRecord(*std::make_unique<ES>(true))).result, ES::ResultOk);
    // A session's first call only records the time, so the call at 100000 is the one that shows
    // nothing is resent.
    EXPECT_TRUE(Tick(server, 0).bytes.empty());
    EXPECT_TRUE(Tick(server, 100000).bytes.empty());
}

TEST(EncryptedSessionTest, ForgedOrBrokenHandshakesFail) {
    // Offsets in the client hello record: 3-byte header, then the message.
    constexpr size_t kP = 3 + 28;   // the prime's 16 bytes
    constexpr size_t kG = kP + 18;  // the generator's 16 bytes
    struct Case {
        const char* what;
        void (*alter)(Bytes&);
    };
    // Flipping 0x02 leaves the modulus odd, so the check for an even one cannot be what refuses
    // it. The lambdas capture nothing, as they must to convert to plain function pointers.
    const Case cases[] = {
        {"even modulus", [](Bytes& r) { r[kP + 15] &= 0xFE; }},
        {"modulus not prime", [](Bytes& r) { r[kP + 15] ^= 0x02; }},
        {"generator 1",
         [](Bytes& r) {
             std::fill(r.begin() + kG, r.begin() + kG + 16, 0);
             r[kG + 15] = 1;
         }},
        {"generator p-1",
         [](Bytes& r) {
             // Numbers are stored with the highest byte first, so byte 15 is the lowest. The prime
             // is odd, so taking 1 from that byte gives p - 1 without a borrow.
             std::copy(r.begin() + kP, r.begin() + kP + 16, r.begin() + kG);
             r[kG + 15] -= 1;
         }},
        {"wrong version", [](Bytes& r) { r[4] = 2; }},
        {"cut short", [](Bytes& r) { r.resize(40); }},
        {"no offer", [](Bytes& r) { r[3 + 19] = 0; }},
        {"offer count past the end", [](Bytes& r) { r[3 + 19] = 2; }},
    };
    // A new pair for each case keeps an earlier failed handshake from causing the next failure.
    for (const Case& c : cases) {
        ES client(true);
        ES server(false);
        Bytes hello = StartRecord(client);
        c.alter(hello);
        const Output o = Feed(server, 0, hello);
        EXPECT_EQ(o.result, ES::ResultHandshakeFailure) << c.what;
        EXPECT_TRUE(o.bytes.empty()) << c.what;
    }

    // An oversized hello (a long session id) would overrun the expansion input.
    {
        ES client(true);
        ES server(false);
        Bytes hello = StartRecord(client);
        // The length byte and the 120 inserted bytes agree, so the hello stays well formed and
        // only its size can be the reason for the refusal.
        hello[3 + 18] = 120;
        hello.insert(hello.begin() + 3 + 19, 120, 0xEE);
        EXPECT_EQ(Feed(server, 0, hello).result, ES::ResultHandshakeFailure);
    }
    // A wrong finished value from either end.
    {
        ES client(true);
        ES server(false);
        const Bytes hello = StartRecord(client);
        const Output sh = Feed(server, 0, hello);
        Output kx = Feed(client, 0, sh.bytes);
        kx.bytes.back() ^= 1;
        EXPECT_EQ(Feed(server, 0, kx.bytes).result, ES::ResultHandshakeFailure);
    }
    {
        ES client(true);
        ES server(false);
        const Bytes hello = StartRecord(client);
        const Output sh = Feed(server, 0, hello);
        const Output kx = Feed(client, 0, sh.bytes);
        Output fin = Feed(server, 0, kx.bytes);
        fin.bytes.back() ^= 1;
        EXPECT_EQ(Feed(client, 0, fin.bytes).result, ES::ResultHandshakeFailure);
    }
    // A server public key outside 1 < y < p - 1, and a bad selection byte.
    for (int which = 0; which < 3; which++) {
        ES client(true);
        ES server(false);
        const Bytes hello = StartRecord(client);
        Output sh = Feed(server, 0, hello);
        constexpr size_t kKey = 3 + 29;
        // Cases 0 and 1 write the public keys 1 and p - 1, the values just outside the allowed
        // range; the prime for the second is copied from the client's own hello. Case 2 leaves the
        // key alone and changes only the selection byte.
        if (which == 0) {
            std::fill(sh.bytes.begin() + kKey, sh.bytes.begin() + kKey + 16, 0);
            sh.bytes[kKey + 15] = 1;
        } else if (which == 1) {
            std::copy(hello.begin() + kP, hello.begin() + kP + 16, sh.bytes.begin() + kKey);
            sh.bytes[kKey + 15] -= 1;
        } else {
            sh.bytes[3 + 20] = 4;
        }
        EXPECT_EQ(Feed(client, 0, sh.bytes).result, ES::ResultHandshakeFailure) << which;
    }
}

TEST(EncryptedSessionTest, MalformedRecordsAreRejected) {
    ES client(true);
    ES server(false);
    Establish(client, server);
    const Bytes good = Data(client, Payload(5, 1));
    struct Case {
        const char* what;
        Bytes record;
    };
    Bytes noSequence = good;
    noSequence[0] &= static_cast<std::uint8_t>(~ES::kFlagSequence);
    Bytes typeZero = good;
    typeZero[0] = 0x06;
    Bytes typeFive = good;
    typeFive[0] = 0x56;
    // Read in either byte order, FF 00 is at least 255, far more than the 8 bytes of this record.
    Bytes longLength = {0x47, 9, 0, 0xFF, 0x00, 0, 0, 0};
    Bytes cut = good;
    cut.resize(good.size() - 3);
    const Case cases[] = {
        {"empty", {}},
        {"two bytes", {0x46, 0}},
        {"no sequence", noSequence},
        {"type 0", typeZero},
        {"type 5", typeFive},
        {"length past the end", longLength},
        {"cut ciphertext", cut},
        {"plain data once established", {0x42, 7, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Feed(server, 0, c.record).result, ES::ResultRejected) << c.what;
    }
    // Too small an output buffer is its own result.
    Bytes small(3);
    // The payload is 5 bytes, so 3 bytes of room cannot hold it.
    int length = 3;
    EXPECT_EQ(
        server.ProcessRecord(0, good.data(), static_cast<int>(good.size()), small.data(), length),
        ES::ResultBufferTooSmall);
    // The same record is accepted now, so neither the refused variants carrying its sequence
    // number nor the call with the small buffer marked that number as received. A caller can
    // therefore retry with more room.
    EXPECT_EQ(Feed(server, 0, good).result, ES::ResultOk);
    // Data cannot be written before the session is up.
    ES fresh(true);
    Bytes out(64);
    length = 64;
    // The refusal also sets the length to 0, so a caller that looks only at the length sends
    // nothing.
    EXPECT_EQ(fresh.WriteData(out.data(), 4, out.data(), length), ES::ResultRejected);
    EXPECT_EQ(length, 0);
}

TEST(EncryptedSessionTest, SequenceResetBeforeTheCounterRunsOut) {
    ES client(true);
    ES server(false);
    Establish(client, server);
    // Brings the client's highest received number to 39. The server's restart at 0 will then be 39
    // below it, outside the 32-number window, which is how the client can tell a restart.
    for (int i = 0; i < 40; i++) {
        ASSERT_EQ(Feed(client, 0, Data(server, Payload(3, i))).result, ES::ResultOk);
    }
    // Run the client's counter past 0x8000; the server sees only the last few.
    while (client.GetSendSequence() <= ES::kSequenceResetThreshold - 4) {
        Data(client, {1});
    }
    // The server gets only the last four records. The first of them jumps over more than 32,000
    // numbers it never saw and must still decipher.
    while (client.GetSendSequence() <= ES::kSequenceResetThreshold) {
        ASSERT_EQ(Feed(server, 0, Data(client, {1})).result, ES::ResultOk);
    }
    const Output request = Tick(client, 10000);
    ASSERT_EQ(request.result, ES::ResultOk);
    // The same size as an empty data record: 4 bytes of header and pad, then 24 of ciphertext.
    ASSERT_EQ(request.bytes.size(), 28u);
    EXPECT_EQ(request.bytes[0], 0x16);               // sequence reset, enciphered, sequenced
    EXPECT_TRUE(Tick(client, 11000).bytes.empty());  // at most once every 2000 ms
    // Exactly 2000 ms is enough here, whereas a handshake resend needs more than 2000. This second
    // request is never delivered.
    EXPECT_FALSE(Tick(client, 12000).bytes.empty());

    const Output seen = Feed(server, 12000, request.bytes);
    EXPECT_EQ(seen.result, ES::ResultOk);
    EXPECT_TRUE(seen.bytes.empty());
    // The request makes the server restart its own sending numbers at once; what it accepts from
    // the client does not change yet.
    EXPECT_EQ(server.GetSendSequence(), 0);
    // One more from the old numbering still gets through.
    ASSERT_EQ(Feed(server, 12000, Data(client, {2})).result, ES::ResultOk);
    // The server's restarted numbering looks old to the client, which restarts too.
    const Output down = Feed(client, 12001, Data(server, {3, 3}));
    ASSERT_EQ(down.result, ES::ResultOk);
    EXPECT_EQ(down.bytes, (Bytes{3, 3}));
    EXPECT_EQ(client.GetSendSequence(), 0);
    // The first client record is number 0, while the server's highest is still above 32,000, so
    // the server must recognise the restart too. Fifty rounds go well past the window's width,
    // proving that both new numberings hold.
    for (int i = 0; i < 50; i++) {
        const Output up = Feed(server, 12002, Data(client, Payload(9, i)));
        ASSERT_EQ(up.result, ES::ResultOk) << i;
        EXPECT_EQ(up.bytes, Payload(9, i));
        ASSERT_EQ(Feed(client, 12002, Data(server, Payload(9, i))).result, ES::ResultOk);
    }
    // The restarted counter is far below the threshold, so the client has no reason to ask again,
    // although more than 2000 ms have passed.
    EXPECT_TRUE(Tick(client, 20000).bytes.empty());
}
