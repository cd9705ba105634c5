/*
 * Checks Md5Mac against reference vectors read from a text file, then its piecewise use and its
 * verification. Each test loads the file again through LoadVectors, and FromHex turns the key and
 * tag columns into bytes.
 */
#include "udp/Md5Mac.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Md5MacVector {
    std::vector<std::uint8_t> key;
    std::string message;
    std::vector<std::uint8_t> tag;
};

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    // Takes two digits at a time, so "0aff" gives 0x0A and 0xFF. A single digit left at the end is
    // ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The shared reference file: key_hex "message" tag_hex per line.
std::vector<Md5MacVector> LoadVectors() {
    const std::string path = std::string(KORVANE_TESTDATA_DIR) + "/md5mac-vectors.txt";
    std::ifstream in(path);
    // Doesn't stop the load: if the file can't be opened the result is empty, and the ASSERT at
    // the start of each test ends it there.
    EXPECT_TRUE(in.is_open()) << path;
    std::vector<Md5MacVector> vectors;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Searching from both ends lets the message contain spaces and quotes. If both searches
        // find the same quote, the line has no closing one.
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open == std::string::npos || close == open) {
            ADD_FAILURE() << "bad vector line: " << line;
            continue;
        }
        Md5MacVector v;
        v.key = FromHex(line.substr(0, line.find(' ')));
        v.message = line.substr(open + 1, close - open - 1);
        v.tag = FromHex(line.substr(line.find_first_not_of(' ', close + 1)));
        vectors.push_back(v);
    }
    return vectors;
}

std::vector<std::uint8_t> Tag(Md5Mac& mac, const std::string& message) {
    std::vector<std::uint8_t> tag(Md5Mac::DIGESTSIZE);
    mac.CalculateDigest(tag.data(), reinterpret_cast<const std::uint8_t*>(message.data()),
                        message.size());
    return tag;
}

}  // namespace

TEST(Md5MacTest, MatchesEveryReferenceVector) {
    const auto vectors = LoadVectors();
    ASSERT_EQ(vectors.size(), 14u);
    for (const auto& v : vectors) {
        ASSERT_EQ(v.key.size(), 16u);
        Md5Mac mac(v.key.data(), v.key.size());
        EXPECT_EQ(Tag(mac, v.message), v.tag) << '"' << v.message << '"';
    }
}

TEST(Md5MacTest, PiecewiseUpdatesAndReuseGiveTheSameTag) {
    const auto vectors = LoadVectors();
    ASSERT_FALSE(vectors.empty());
    const auto& v = vectors.back();  // 80 bytes: crosses a block boundary
    Md5Mac mac(v.key.data(), v.key.size());
    // MD5 works in blocks of 64 bytes and keeps the last 8 of the final block for the length, so
    // 55, 56, 63 and 64 are the edges of its buffering. One object serves all the splits, so Final
    // has to leave it ready for a new message under the same key.
    for (size_t split : {size_t{1}, size_t{55}, size_t{56}, size_t{63}, size_t{64}, size_t{79}}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(v.message.data());
        mac.Update(bytes, split);
        mac.Update(bytes + split, v.message.size() - split);
        std::vector<std::uint8_t> tag(Md5Mac::DIGESTSIZE);
        mac.Final(tag.data());
        EXPECT_EQ(tag, v.tag) << "split " << split;
    }
}

TEST(Md5MacTest, VerifyRejectsAnAlteredTagOrMessage) {
    const auto vectors = LoadVectors();
    ASSERT_FALSE(vectors.empty());
    const auto& v = vectors[2];
    Md5Mac mac(v.key.data(), v.key.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(v.message.data());
    EXPECT_TRUE(mac.VerifyDigest(v.tag.data(), bytes, v.message.size()));
    auto bad = v.tag;
    // Changes one bit in the last of the 16 bytes, so a comparison that stopped early would miss
    // it.
    bad[15] ^= 0x01;
    EXPECT_FALSE(mac.VerifyDigest(bad.data(), bytes, v.message.size()));
    EXPECT_FALSE(mac.VerifyDigest(v.tag.data(), bytes, v.message.size() - 1));
    EXPECT_EQ(mac.AlgorithmName(), "MD5-MAC");
}
