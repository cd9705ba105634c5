#include "udp/SessionCipher.h"

#include "udp/Md5Mac.h"

#include <cryptopp/misc.h>
#include <cryptopp/rc5.h>
#include <cryptopp/secblock.h>

#include <cstring>

struct SessionCipher::Keys {
    CryptoPP::RC5::Encryption encryption;
    CryptoPP::RC5::Decryption decryption;
    Md5Mac mac;
    CryptoPP::SecByteBlock scratch;
};

SessionCipher::SessionCipher() : m_keys(std::make_unique<Keys>()) {}

SessionCipher::~SessionCipher() = default;

void SessionCipher::SetKeys(const std::uint8_t* keyBlock) {
    m_keys->encryption.SetKeyWithRounds(keyBlock, kRc5KeyBytes, kRc5Rounds);
    m_keys->decryption.SetKeyWithRounds(keyBlock, kRc5KeyBytes, kRc5Rounds);
    m_keys->mac.SetKey(keyBlock + kRc5KeyBytes, kMacKeyBytes);
    m_keyed = true;
}

int SessionCipher::CiphertextLength(int n) {
    const int body = n + kMacSize + 1;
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
        std::memmove(out, payload, static_cast<size_t>(n));
    }
    m_keys->mac.CalculateDigest(out + n, out, static_cast<size_t>(n));
    std::memset(out + n + kMacSize, 0, static_cast<size_t>(pad));
    out[total - 1] = static_cast<std::uint8_t>(pad);
    // The whole record in one call (each block on its own, no chaining); the
    // MAC above took the payload at once.
    m_keys->encryption.AdvancedProcessBlocks(out, nullptr, out, static_cast<size_t>(total), 0);
    return total;
}

int SessionCipher::Decipher(const std::uint8_t* in, int length, std::uint8_t* out,
                            int outCapacity) {
    if (!m_keyed || length < kMacSize + 2 || length % kBlockSize != 0) {
        return kRejected;
    }
    CryptoPP::SecByteBlock& plain = m_keys->scratch;
    if (plain.size() < static_cast<size_t>(length)) {
        plain.CleanNew(static_cast<size_t>(length));
    }
    m_keys->decryption.AdvancedProcessBlocks(in, nullptr, plain, static_cast<size_t>(length), 0);
    const int pad = plain[length - 1];
    if (pad > length - (kMacSize + 1)) {
        return kRejected;
    }
    const int n = length - (kMacSize + 1) - pad;
    std::uint8_t tag[kMacSize];
    m_keys->mac.CalculateDigest(tag, plain, static_cast<size_t>(n));
    const bool good = CryptoPP::VerifyBufsEqual(tag, plain + n, kMacSize);
    CryptoPP::SecureWipeArray(tag, kMacSize);
    if (!good) {
        CryptoPP::SecureWipeBuffer(plain.data(), static_cast<size_t>(length));
        return kRejected;
    }
    if (n > outCapacity) {
        CryptoPP::SecureWipeBuffer(plain.data(), static_cast<size_t>(length));
        return kOutputTooSmall;
    }
    if (n > 0) {
        std::memcpy(out, plain, static_cast<size_t>(n));
    }
    CryptoPP::SecureWipeBuffer(plain.data(), static_cast<size_t>(length));
    return n;
}
