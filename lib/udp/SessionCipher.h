#pragma once
// One direction of an enciphered session: RC5 (16 rounds, 20-byte key) applied
// to each 8-byte block on its own, over the payload, its 16-byte MD5-MAC, zero
// padding and a final byte counting the padding.

#include <cstdint>
#include <memory>

class SessionCipher {
public:
    static constexpr int kBlockSize = 8;
    static constexpr int kMacSize = 16;
    static constexpr int kRc5KeyBytes = 20;
    static constexpr int kRc5Rounds = 16;
    static constexpr int kMacKeyBytes = 16;
    // Bytes of a key block used: RC5 key, then MAC key.
    static constexpr int kKeyBlockUsed = kRc5KeyBytes + kMacKeyBytes;

    // Decipher results besides a payload length.
    static constexpr int kRejected = -1;
    static constexpr int kOutputTooSmall = -2;

    SessionCipher();
    ~SessionCipher();
    SessionCipher(const SessionCipher&) = delete;
    SessionCipher& operator=(const SessionCipher&) = delete;

    // Keys from a key block: bytes 0..19 RC5, bytes 20..35 MD5-MAC.  Each
    // RC5 schedule is made when its direction is first used, so a cipher
    // that only sends (or only receives), rekeyed every few hundred records,
    // expands the key once, not twice.
    void SetKeys(const std::uint8_t* keyBlock);
    bool IsKeyed() const { return m_keyed; }

    // Length of the ciphertext of n payload bytes: n + 17 rounded up to the block size.
    static int CiphertextLength(int n);

    // Writes the ciphertext of the payload; returns its length, or kOutputTooSmall.
    int Encipher(const std::uint8_t* payload, int n, std::uint8_t* out, int outCapacity);

    // Deciphers and checks a ciphertext; returns the payload length written to
    // out, kRejected for a malformed or tampered ciphertext, or kOutputTooSmall.
    int Decipher(const std::uint8_t* in, int length, std::uint8_t* out, int outCapacity);

private:
    struct Keys;
    std::unique_ptr<Keys> m_keys;
    bool m_keyed = false;
};
