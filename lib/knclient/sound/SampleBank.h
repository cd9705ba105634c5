#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

namespace platform::os {
class MappedFile;
}

// Where one bank sample's bytes lie: inside a bank's sample file, which stays
// mapped for the life of the bank.
struct SampleBankEntry {
    const uint8_t* viewBase = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    int32_t bits = 16;
    int32_t rate = 0;
};

// A bank sample in the cache, held by the voices that play it.
class SampleData {
public:
    SampleData(StringRef name, const SampleBankEntry& entry, float now);

    // One reference fewer (not below 0); last use = now.
    void Release(float now);
    void AddReference(float now);

    StringRef GetName() const { return name_; }
    const SampleBankEntry& GetEntry() const { return entry_; }
    const uint8_t* GetData() const { return data_; }
    int32_t GetReferenceCount() const { return references_; }
    float GetLastUse() const { return lastUse_; }

private:
    StringRef name_;
    SampleBankEntry entry_;
    const uint8_t* data_;
    int32_t references_ = 1;
    float lastUse_;
};

// Every bank sample the client knows: a main bank and patch banks, later ones
// replacing same-named samples.  A bank is a sample file read only by offset
// (mapped whole) and a text index (BankIndex) of where each sample lies.
class SampleBank {
public:
    static constexpr int32_t kCacheLimit = 8000000;
    static constexpr float kPurgeInterval = 8.0f;
    static constexpr float kIdleBeforePurge = 16.0f;

    // Bank paths are relative to contentRoot.
    explicit SampleBank(std::string contentRoot = ".");
    ~SampleBank();
    SampleBank(const SampleBank&) = delete;
    SampleBank& operator=(const SampleBank&) = delete;

    // The main bank "base", then the patch banks in their fixed order.
    void OpenBanks(const std::string& base, bool lowQuality);
    // One bank: the low-quality pair when asked for and complete, else the
    // normal pair; nothing when neither pair is complete.  False when nothing
    // was added.
    bool OpenBank(const std::string& path, bool lowQuality);

    bool HasSample(StringRef name) const { return index_.count(name) != 0; }
    const SampleBankEntry* FindEntry(StringRef name) const;
    // The cached sample with one reference more, loading it when needed; null
    // when no bank holds the name.
    SampleData* GetSampleData(StringRef name, float now);

    int32_t GetCachedBytes() const { return cachedBytes_; }
    size_t GetCachedCount() const { return cache_.size(); }
    size_t GetSampleCount() const { return index_.size(); }
    float GetLastPurge() const { return lastPurge_; }

private:
    void Purge(float now);
    // The real path of a bank file below the content root, or "" when absent.
    std::string Resolve(const std::string& relative) const;

    std::string root_;
    float lastPurge_ = 0.0f;
    std::map<StringRef, SampleBankEntry> index_;
    std::map<StringRef, std::unique_ptr<SampleData>> cache_;
    int32_t cachedBytes_ = 0;
    std::vector<std::unique_ptr<platform::os::MappedFile>> mappings_;
};
