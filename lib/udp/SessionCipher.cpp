/*
 * Turns a payload into an enciphered record and back under one key block. Encipher lays out
 * payload, MAC, padding and pad count in the caller's buffer, then runs RC5 over the whole of it
 * in place. Decipher runs RC5 first and hands out a length only after the pad count and the MAC
 * have passed. Both work on the schedules and MAC state in Keys, so SetKeys has to come first.
 */
#include "udp/SessionCipher.h"

#include "udp/Md5Mac.h"

#include <cryptopp/misc.h>
#include <cryptopp/rc5.h>
#include <cryptopp/secblock.h>

#include <cstring>

// The RC5 objects are reached through the two accessors, because SetKeys only marks them stale;
// using a member directly would run under the previous key.
struct SessionCipher::Keys {
    CryptoPP::RC5::Encryption encryption;
    CryptoPP::RC5::Decryption decryption;
    Md5Mac mac;
    CryptoPP::SecByteBlock scratch;
    // The RC5 key until both schedules are made from it.
    CryptoPP::FixedSizeSecBlock<std::uint8_t, kRc5KeyBytes> rc5Key;
    bool encryptionStale = true;
    bool decryptionStale = true;

    CryptoPP::RC5::Encryption& Encryption() {
        if (encryptionStale) {
            encryption.SetKeyWithRounds(rc5Key, kRc5KeyBytes, kRc5Rounds);
            encryptionStale = false;
        }
        return encryption;
    }
    CryptoPP::RC5::Decryption& Decryption() {
        if (decryptionStale) {
            decryption.SetKeyWithRounds(rc5Key, kRc5KeyBytes, kRc5Rounds);
            decryptionStale = false;
        }
        return decryption;
    }
};

SessionCipher::SessionCipher() : m_keys(std::make_unique<Keys>()) {}

SessionCipher::~SessionCipher() = default;

void SessionCipher::SetKeys(const std::uint8_t* keyBlock) {
    std::memcpy(m_keys->rc5Key, keyBlock, kRc5KeyBytes);
    m_keys->encryptionStale = true;
    m_keys->decryptionStale = true;
    m_keys->mac.SetKey(keyBlock + kRc5KeyBytes, kMacKeyBytes);
    m_keyed = true;
}

int SessionCipher::CiphertextLength(int n) {
    const int body = n + kMacSize + 1;
    // The outer modulo turns a full extra block into none. For n = 5 the body is 22, so 2 bytes
    // are added to make 24; for n = 7 the body is already 24 and nothing is added.
    return body + (kBlockSize - body % kBlockSize) % kBlockSize;
}

int SessionCipher::Encipher(const std::uint8_t* payload, int n, std::uint8_t* out,
                            int outCapacity) {
    const int total = CiphertextLength(n);
    if (n < 0 || total > outCapacity) {
        return kOutputTooSmall;
    }
    const int pad = total - (n + kMacSize + 1);
    if (n > 0) {
        // A move, not a copy, so the payload may overlap the output buffer.
        std::memmove(out, payload, static_cast<size_t>(n));
    }
    // Has to run before the RC5 call, which overwrites the payload in place.
    m_keys->mac.CalculateDigest(out + n, out, static_cast<size_t>(n));
    std::memset(out + n + kMacSize, 0, static_cast<size_t>(pad));
    // For n = 5 the record is 24 bytes: bytes 21 and 22 are zero and byte 23 holds the count 2.
    out[total - 1] = static_cast<std::uint8_t>(pad);
    // The whole record in one call (each block on its own, no chaining); the
    // MAC above took the payload at once.
    m_keys->Encryption().AdvancedProcessBlocks(out, nullptr, out, static_cast<size_t>(total), 0);
    return total;
}

int SessionCipher::Decipher(const std::uint8_t* in, int length, std::uint8_t* out,
                            int outCapacity) {
    if (!m_keyed || length < kMacSize + 2 || length % kBlockSize != 0) {
        return kRejected;
    }
    // Deciphered where the payload goes when the whole record fits there:
    // no copy, and only the MAC and padding behind the payload to wipe.  A
    // record that does not pass leaves nothing readable behind.
    const bool direct = outCapacity >= length && out != in;
    CryptoPP::SecByteBlock& scratch = m_keys->scratch;
    if (!direct && scratch.size() < static_cast<size_t>(length)) {
        scratch.CleanNew(static_cast<size_t>(length));
    }
    std::uint8_t* plain = direct ? out : scratch.data();
    m_keys->Decryption().AdvancedProcessBlocks(in, nullptr, plain, static_cast<size_t>(length), 0);
    const int pad = plain[length - 1];
    int n = length - (kMacSize + 1) - pad;
    // The count is a raw byte up to 255, so it is bounded before n is used as a length. In a
    // 24-byte record at most 7 passes; more would make n negative.
    bool good = pad <= length - (kMacSize + 1);
    if (good) {
        std::uint8_t tag[kMacSize];
        m_keys->mac.CalculateDigest(tag, plain, static_cast<size_t>(n));
        // The comparison takes the same time wherever the first difference lies, so timing does
        // not tell how much of a tag matched.
        good = CryptoPP::VerifyBufsEqual(tag, plain + n, kMacSize);
        CryptoPP::SecureWipeArray(tag, kMacSize);
    }
    // Only the scratch path can find the payload too long: in the direct case n is below length,
    // which already fits.
    if (!good || (!direct && n > outCapacity)) {
        CryptoPP::SecureWipeBuffer(plain, static_cast<size_t>(length));
        return good ? kOutputTooSmall : kRejected;
    }
    if (direct) {
        CryptoPP::SecureWipeBuffer(plain + n, static_cast<size_t>(length - n));
    } else {
        if (n > 0) {
            std::memcpy(out, plain, static_cast<size_t>(n));
        }
        CryptoPP::SecureWipeBuffer(plain, static_cast<size_t>(length));
    }
    return n;
}
