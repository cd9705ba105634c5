/*
 * Checks the Rc5 class against Crypto++'s RC5. Random plaintext is enciphered by both and
 * compared, then that ciphertext is deciphered by both and must give the plaintext back. A second
 * test covers arguments SetKey refuses and the keyed state around them.
 */
#include "udp/Rc5.h"

#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The run-at-once RC5 gives the library's RC5 block by block, for key lengths
// and round counts around the session's (20 bytes, 16 rounds), and for runs
// whose block count is and is not a multiple of the blocks done side by side.
TEST(Rc5Test, RunsMatchTheLibraryBlockByBlock) {
    struct Case {
        size_t keyLength;
        int rounds;
        size_t blocks;
    };
    // The zero-length key comes from an empty vector, whose data() may be null, and SetKey must
    // accept it; null with a length of 4 is refused in the test below.
    const Case cases[] = {{20, 16, 1}, {20, 16, 3}, {20, 16, 4},  {20, 16, 177}, {16, 12, 5},
                          {1, 1, 9},   {0, 16, 2},  {255, 32, 8}, {7, 20, 13},   {20, 16, 0}};
    // The fixed seed gives the same keys and plaintexts on every run, so a failing case can be
    // repeated.
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyLength << " bytes, " << c.rounds << " rounds, "
                                        << c.blocks << " blocks");
        std::vector<std::uint8_t> key(c.keyLength);
        for (std::uint8_t& b : key) {
            b = static_cast<std::uint8_t>(random());
        }
        std::vector<std::uint8_t> plain(8 * c.blocks);
        for (std::uint8_t& b : plain) {
            b = static_cast<std::uint8_t>(random());
        }
        Rc5 ours;
        ASSERT_TRUE(ours.SetKey(key.data(), key.size(), c.rounds));
        CryptoPP::RC5::Encryption encryption;
        CryptoPP::RC5::Decryption decryption;
        encryption.SetKeyWithRounds(key.data(), key.size(), c.rounds);
        decryption.SetKeyWithRounds(key.data(), key.size(), c.rounds);

        std::vector<std::uint8_t> expected = plain;
        // The library takes one 8-byte block per call, so 177 blocks need 177 calls. With 0 blocks
        // the loop is skipped and two empty vectors are compared.
        for (size_t i = 0; i < expected.size(); i += 8) {
            encryption.ProcessBlock(expected.data() + i);
        }
        std::vector<std::uint8_t> cipher(plain.size());
        ours.EncryptBlocks(plain.data(), cipher.data(), plain.size());
        EXPECT_EQ(cipher, expected);

        std::vector<std::uint8_t> back = cipher;
        ours.DecryptBlocks(back.data(), back.data(), back.size());  // in place
        EXPECT_EQ(back, plain);
        std::vector<std::uint8_t> libraryBack = cipher;
        for (size_t i = 0; i < libraryBack.size(); i += 8) {
            decryption.ProcessBlock(libraryBack.data() + i);
        }
        EXPECT_EQ(libraryBack, plain);
    }
}

TEST(Rc5Test, RefusesBadArguments) {
    const std::uint8_t key[4] = {1, 2, 3, 4};
    Rc5 rc5;
    EXPECT_FALSE(rc5.SetKey(key, sizeof(key), 0));
    EXPECT_FALSE(rc5.SetKey(key, sizeof(key), Rc5::kMaxRounds + 1));
    EXPECT_FALSE(rc5.SetKey(nullptr, 4, 16));
    // Three refused calls must leave the object unkeyed.
    EXPECT_FALSE(rc5.IsKeyed());
    EXPECT_TRUE(rc5.SetKey(key, sizeof(key), 16));
    EXPECT_TRUE(rc5.IsKeyed());
}

}  // namespace
