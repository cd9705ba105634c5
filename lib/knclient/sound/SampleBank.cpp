/*
 * Serves named samples straight out of memory-mapped bank files. OpenBanks fills index_ from the
 * main bank and then the patches, and GetSampleData turns an entry into a counted SampleData kept
 * in cache_. Sample data points into the mapped views, so the mappings have to live as long as the
 * samples do. Purge runs at the start of each request and drops samples that have been idle for
 * long once the cache is over its limit.
 */
#include "knclient/sound/SampleBank.h"

#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/Log.h"
#include "knclient/sound/BankIndex.h"
#include "platform/os/File.h"

namespace {

// Patch banks in the order they are opened; a later bank wins.
const char* const kPatchBanks[] = {"patch1", "patch3", "patch4", "patch5",
                                   "patch7", "patch9", "patch2", "expansion1"};

}  // namespace

SampleData::SampleData(StringRef name, const SampleBankEntry& entry, float now)
    : name_(name), entry_(entry), data_(entry.viewBase + entry.offset), lastUse_(now) {}

// The count stops at zero, and the idle time that Purge measures starts anew here.
void SampleData::Release(float now) {
    if (references_ > 0) {
        --references_;
    }
    lastUse_ = now;
}

void SampleData::AddReference(float now) {
    ++references_;
    lastUse_ = now;
}

SampleBank::SampleBank(std::string contentRoot) : root_(std::move(contentRoot)) {
    // Banks are always mapped whole: one view of any file fits a 64-bit
    // address space.
    CrashContext::audioMemoryMapped = true;
}

SampleBank::~SampleBank() = default;

std::string SampleBank::Resolve(const std::string& relative) const {
    std::string path = relative;
    // Looks at the start of the path alone: "./patch1/patch1" becomes "patch1/patch1". A file that
    // isn't found comes back as an empty string, which the callers test for.
    if (path.rfind("./", 0) == 0) {
        path.erase(0, 2);
    }
    return platform::os::FindContentPath(root_, path).value_or(std::string());
}

void SampleBank::OpenBanks(const std::string& base, bool lowQuality) {
    OpenBank(base, lowQuality);
    // One file decides for all patches: with patch1.wav in the root they are looked for as
    // "patch3", otherwise as "./patch3/patch3".
    const bool flat = !Resolve("patch1.wav").empty();
    for (const char* patch : kPatchBanks) {
        const std::string name(patch);
        OpenBank(flat ? name : "./" + name + "/" + name, lowQuality);
    }
}

bool SampleBank::OpenBank(const std::string& path, bool lowQuality) {
    std::string wavPath;
    std::string idxPath;
    if (lowQuality) {
        wavPath = Resolve("./audio_low/" + path + "_lo.wav");
        idxPath = Resolve("./audio_low/" + path + "_lo.idx");
    }
    // Sample file and index must come from the same set, since the offsets fit just their own
    // file. If either low quality file is absent, both are taken from the full set.
    if (wavPath.empty() || idxPath.empty()) {
        wavPath = Resolve(path + ".wav");
        idxPath = Resolve(path + ".idx");
        if (wavPath.empty() || idxPath.empty()) {
            return false;  // a missing bank is simply not there
        }
    }
    auto mapping = std::make_unique<platform::os::MappedFile>();
    std::vector<uint8_t> indexText;
    if (!mapping->Open(wavPath) || !platform::os::ReadWholeFile(idxPath, indexText)) {
        klog::Warning("SampleBank", "OpenBank", "Unable to read the bank %s", path.c_str());
        return false;
    }
    BankIndex index;
    // The text has no closing zero, so its length goes along. An empty file may give a null
    // pointer, for which Read returns without lines.
    index.Read(reinterpret_cast<const char*>(indexText.data()), indexText.size(), mapping->Size());
    for (const std::string& problem : index.problems) {
        klog::Warning("SampleBank", "OpenBank", "%s: skipped %s", idxPath.c_str(), problem.c_str());
    }
    // Leaving here drops the mapping, which does no harm as no entry points into it yet.
    if (index.lines.empty()) {
        return false;
    }
    for (const BankIndexLine& line : index.lines) {
        SampleBankEntry entry;
        entry.viewBase = mapping->Data();
        entry.offset = line.offset;
        entry.size = line.size;
        entry.bits = line.bits;
        entry.rate = line.rate;
        // Assignment replaces an entry of the same name; this is how a later bank wins, and a
        // later line within one index too.
        index_[StringRef(line.name.c_str())] = entry;
    }
    // Keeps the view open for the entries just stored, whose viewBase points into it.
    mappings_.push_back(std::move(mapping));
    return true;
}

const SampleBankEntry* SampleBank::FindEntry(StringRef name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &it->second;
}

void SampleBank::Purge(float now) {
    if (cachedBytes_ <= kCacheLimit || now - lastPurge_ <= kPurgeInterval) {
        return;
    }
    // Set before the search, so a pass that finds nothing to drop also has to wait for the next
    // interval.
    lastPurge_ = now;
    while (cachedBytes_ > kCacheLimit) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            const SampleData& data = *it->second;
            // A sample in use is never dropped, however old it is; among the others that are idle
            // long enough, the one unused for longest goes first.
            if (data.GetReferenceCount() == 0 && now - data.GetLastUse() > kIdleBeforePurge &&
                (oldest == cache_.end() || data.GetLastUse() < oldest->second->GetLastUse())) {
                oldest = it;
            }
        }
        // The cache may stay over its limit when everything left is in use or was used recently.
        if (oldest == cache_.end()) {
            return;
        }
        // Subtract first: erase destroys the sample that holds the size.
        cachedBytes_ -= oldest->second->GetEntry().size;
        cache_.erase(oldest);
    }
}

SampleData* SampleBank::GetSampleData(StringRef name, float now) {
    // Comes before the lookup, so that the sample about to be returned can't be dropped in the
    // same call. Callers get a raw pointer, which stays good while they hold a reference.
    Purge(now);
    // The cache is asked before the index, so a sample already cached keeps its data even if a
    // bank opened later replaces its entry.
    auto cached = cache_.find(name);
    if (cached != cache_.end()) {
        cached->second->AddReference(now);
        return cached->second.get();
    }
    const SampleBankEntry* entry = FindEntry(name);
    if (entry == nullptr) {
        return nullptr;
    }
    auto data = std::make_unique<SampleData>(name, *entry, now);
    SampleData* raw = data.get();
    cache_[name] = std::move(data);
    cachedBytes_ += entry->size;
    return raw;
}
