#pragma once
// MD5-MAC: the MDx-MAC construction over the MD5 compression function, with a
// 16-byte key and a 16-byte tag, shaped like the library's own MACs so it can
// be used wherever a CryptoPP::MessageAuthenticationCode is expected.

#include <cryptopp/iterhash.h>
#include <cryptopp/secblock.h>
#include <cryptopp/seckey.h>

#include <string>

class Md5MacBase : public CryptoPP::FixedKeyLength<16>,
                   public CryptoPP::IteratedHash<CryptoPP::word32, CryptoPP::LittleEndian, 64,
                                                 CryptoPP::MessageAuthenticationCode> {
public:
    static std::string StaticAlgorithmName() { return "MD5-MAC"; }
    CRYPTOPP_CONSTANT(DIGESTSIZE = 16);

    unsigned int DigestSize() const override { return DIGESTSIZE; }
    void UncheckedSetKey(const CryptoPP::byte* userKey, unsigned int keyLength,
                         const CryptoPP::NameValuePairs& params) override;
    void TruncatedFinal(CryptoPP::byte* mac, size_t size) override;

protected:
    // The MD5 compression function with one 32-bit addend per round added to
    // that round's step constants.
    static void Transform(CryptoPP::word32* digest, const CryptoPP::word32* in,
                          const CryptoPP::word32* roundKey);
    void HashEndianCorrectedBlock(const CryptoPP::word32* data) override;
    void Init() override;
    CryptoPP::word32* StateBuf() override { return m_digest; }

private:
    static const CryptoPP::word32 kT[12];
    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 4> m_digest;
    // Three derived 128-bit keys: chaining start, round addends, final block.
    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 12> m_key;
};

using Md5Mac = CryptoPP::MessageAuthenticationCodeFinal<Md5MacBase>;
