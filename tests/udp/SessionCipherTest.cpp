/*
 * Tests SessionCipher apart from any connection. A 64-byte key block goes into SetKeys, after
 * which Encipher and Decipher turn a payload into whole 8-byte blocks and back. The plaintext
 * inside is the payload, a 16-byte MAC, zero padding and a last byte counting that padding.
 * Crypto++'s RC5, keyed with the front of the same key block, serves to look into a ciphertext and
 * to forge one.
 */
#include "udp/SessionCipher.h"

#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Reads two digits per byte; a last digit without a partner is ignored, so "ABC" gives the single
// byte AB.
std::vector<std::uint8_t> HexBytes(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The step of 7 is odd, so the 64 values all differ even after wrapping: from 3 they run 3, 10, 17
// and end at 3 + 441 = 444, which is stored as 188.
std::array<std::uint8_t, 64> KeyBlock(std::uint8_t start) {
    std::array<std::uint8_t, 64> block{};
    for (size_t i = 0; i < block.size(); i++) {
        block[i] = static_cast<std::uint8_t>(start + 7 * i);
    }
    return block;
}

}  // namespace

// Crypto++'s own RC5 validation data (12 rounds, 16-byte keys).
TEST(SessionCipherTest, Rc5MatchesTheLibraryValidationData) {
    struct Row {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Row rows[] = {
        {"00000000000000000000000000000000", "0000000000000000", "21A5DBEE154B8F6D"},
        {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D", "F7C013AC5B2B8952"},
        {"783348E75AEB0F2FD7B169BB8DC16787", "F7C013AC5B2B8952", "2F42B3B70369FC92"},
        {"DC49DB1375A5584F6485B413B5F12BAF", "2F42B3B70369FC92", "65C178B284D197CC"},
        {"5269F149D41BA0152497574D7F153125", "65C178B284D197CC", "EB44E415DA319824"},
    };
    // Just the library is run here, since the later tests lean on its RC5. Both directions work in
    // place: the block turns into the ciphertext and then back into the row's plaintext.
    for (const Row& row : rows) {
        const auto key = HexBytes(row.key);
        auto block = HexBytes(row.plain);
        CryptoPP::RC5::Encryption enc;
        enc.SetKeyWithRounds(key.data(), key.size(), 12);
        enc.ProcessBlock(block.data());
        EXPECT_EQ(block, HexBytes(row.cipher)) << row.key;
        CryptoPP::RC5::Decryption dec;
        dec.SetKeyWithRounds(key.data(), key.size(), 12);
        dec.ProcessBlock(block.data());
        EXPECT_EQ(block, HexBytes(row.plain));
    }
}

TEST(SessionCipherTest, CiphertextLengthsAndPadCount) {
    struct Case {
        int payload;
        int ciphertext;
        int pad;
    };
    // A payload of 7 fills three blocks exactly, 7 + 16 + 1 = 24, and needs no pad. With 8 the sum
    // is 25, which is rounded up to 32 and leaves a pad of 7.
    const Case cases[] = {{0, 24, 7}, {7, 24, 0}, {8, 32, 7}, {15, 32, 0}, {100, 120, 3}};
    const auto block = KeyBlock(3);
    SessionCipher cipher;
    cipher.SetKeys(block.data());
    CryptoPP::RC5::Decryption rc5;
    rc5.SetKeyWithRounds(block.data(), SessionCipher::kRc5KeyBytes, SessionCipher::kRc5Rounds);
    for (const Case& c : cases) {
        EXPECT_EQ(SessionCipher::CiphertextLength(c.payload), c.ciphertext);
        std::vector<std::uint8_t> payload(static_cast<size_t>(c.payload), 0xA5);
        std::vector<std::uint8_t> out(200);
        ASSERT_EQ(cipher.Encipher(payload.data(), c.payload, out.data(), 200), c.ciphertext);
        // The last block ends in the pad count, the zero pad just before it.
        std::uint8_t last[8];
        // Blocks do not depend on one another, so the last one can be opened without those before
        // it.
        rc5.ProcessBlock(out.data() + c.ciphertext - 8, last);
        EXPECT_EQ(last[7], c.pad) << c.payload;
        // The pad is at most 7, so the index stays at 0 or above; a pad of 3 checks bytes 6, 5 and
        // 4.
        for (int i = 0; i < c.pad; i++) {
            EXPECT_EQ(last[6 - i], 0);
        }
        std::vector<std::uint8_t> back(200);
        ASSERT_EQ(cipher.Decipher(out.data(), c.ciphertext, back.data(), 200), c.payload);
        back.resize(static_cast<size_t>(c.payload));
        EXPECT_EQ(back, payload);
    }
}

TEST(SessionCipherTest, EveryBlockIsEnciphered_OnItsOwn) {
    const auto block = KeyBlock(9);
    SessionCipher cipher;
    cipher.SetKeys(block.data());
    // Identical 8-byte payload blocks give identical ciphertext blocks (no chaining).
    std::vector<std::uint8_t> payload(16, 0x42);
    std::vector<std::uint8_t> out(64);
    // The length is 16 + 16 + 7 + 1 = 40; the first two blocks are payload alone, so the
    // comparison below does not touch the MAC.
    ASSERT_EQ(cipher.Encipher(payload.data(), 16, out.data(), 64), 40);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 8, out.begin() + 8));
}

// Whether the record is deciphered in the caller's buffer (room for the
// whole ciphertext) or beside it, a record that fails its MAC leaves none of
// its plaintext there, and one that passes leaves only its payload.
TEST(SessionCipherTest, ARefusedRecordLeavesNoPlaintextBehind) {
    const auto block = KeyBlock(3);
    SessionCipher sender;
    SessionCipher receiver;
    sender.SetKeys(block.data());
    receiver.SetKeys(block.data());
    std::uint8_t payload[40];
    for (int i = 0; i < 40; ++i) {
        payload[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    std::uint8_t wire[96];
    const int n = sender.Encipher(payload, 40, wire, sizeof(wire));
    ASSERT_EQ(n, 64);
    // The ciphertext is 64 bytes: 96 bytes of room hold all of it, while 48 hold the 40-byte
    // payload but not the whole ciphertext, which makes the cipher work beside the buffer.
    for (const int room : {96, 48}) {
        std::uint8_t tampered[96];
        std::copy(wire, wire + n, tampered);
        tampered[50] ^= 0x01;  // inside the MAC: the payload deciphers as it was
        std::uint8_t out[96];
        // The payload runs from 0x30 to 0x57, so the filler 0xEE cannot be mistaken for it.
        std::fill(out, out + sizeof(out), 0xEE);
        EXPECT_EQ(receiver.Decipher(tampered, n, out, room), SessionCipher::kRejected);
        // Looks for the first cipher block's worth of payload at any offset, not just at the start
        // of the buffer.
        EXPECT_EQ(std::search(out, out + sizeof(out), payload, payload + 8), out + sizeof(out))
            << "room " << room;

        std::fill(out, out + sizeof(out), 0xEE);
        ASSERT_EQ(receiver.Decipher(wire, n, out, room), 40) << "room " << room;
        EXPECT_TRUE(std::equal(payload, payload + 40, out));
        // Past the payload: nothing of the MAC or padding, at most wiped.
        for (int i = 40; i < 96; ++i) {
            EXPECT_TRUE(out[i] == 0xEE || out[i] == 0) << "room " << room << " byte " << i;
        }
    }
}

TEST(SessionCipherTest, TamperedShortOrMisalignedCiphertextsAreRejected) {
    const auto block = KeyBlock(1);
    SessionCipher sender;
    SessionCipher receiver;
    sender.SetKeys(block.data());
    receiver.SetKeys(block.data());
    const std::uint8_t payload[5] = {1, 2, 3, 4, 5};
    std::uint8_t wire[64];
    const int n = sender.Encipher(payload, 5, wire, sizeof(wire));
    ASSERT_EQ(n, 24);
    std::uint8_t out[64];
    // Steps of 13 over 192 bits flip 15 bits, one per copy, at changing places within a byte and
    // in all three blocks.
    for (int bit = 0; bit < n * 8; bit += 13) {
        std::uint8_t copy[64];
        std::copy(wire, wire + n, copy);
        copy[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
        EXPECT_EQ(receiver.Decipher(copy, n, out, sizeof(out)), SessionCipher::kRejected) << bit;
    }
    // 16 bytes are whole blocks but below the smallest ciphertext of 24, and 20 is not a multiple
    // of 8.
    EXPECT_EQ(receiver.Decipher(wire, 16, out, sizeof(out)), SessionCipher::kRejected);
    EXPECT_EQ(receiver.Decipher(wire, 20, out, sizeof(out)), SessionCipher::kRejected);
    // The record is genuine but its 5 bytes do not fit into 4, which has a result of its own,
    // apart from a refusal. The call after it shows that the failed attempts left the receiver
    // usable.
    EXPECT_EQ(receiver.Decipher(wire, n, out, 4), SessionCipher::kOutputTooSmall);
    EXPECT_EQ(receiver.Decipher(wire, n, out, sizeof(out)), 5);

    // A pad count larger than the ciphertext allows is refused, not trusted.
    CryptoPP::RC5::Encryption rc5;
    rc5.SetKeyWithRounds(block.data(), SessionCipher::kRc5KeyBytes, SessionCipher::kRc5Rounds);
    std::uint8_t forged[24] = {};
    // In 24 bytes the largest possible count is 24 - 16 - 1 = 7; a count of 8 would put the
    // payload length at -1.
    forged[23] = 8;
    for (int i = 0; i < 24; i += 8) {
        rc5.ProcessBlock(forged + i);
    }
    EXPECT_EQ(receiver.Decipher(forged, 24, out, sizeof(out)), SessionCipher::kRejected);

    // Without SetKeys even a genuine record is refused.
    SessionCipher unkeyed;
    EXPECT_EQ(unkeyed.Decipher(wire, n, out, sizeof(out)), SessionCipher::kRejected);
}
