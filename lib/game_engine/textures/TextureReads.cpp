// How texture pixels arrive: thread reads and their results, the
// synchronous low-resolution batch, single synchronous reads, and the named
// loading policies.
#include <algorithm>
#include <functional>

#include "game_engine/FlatFile.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/TextureLoader.h"

namespace engine3d {

void UnloadOnZoneTextureLoader::OnZoneChange(Texture& texture) {
    texture.Unload(true, true);
}

// Example with three names: loaded_ is 2 and the texture named first loads, so names_[2] is
// unloaded and loaded_ becomes 0. A name outside the group gives names_.size(), which the range
// test below keeps from being used as an index on the next call.
void MutuallyExclusiveTextureLoader::OnLoad(Texture& texture) {
    const auto at = std::find(names_.begin(), names_.end(), texture.name);
    const int index = int(at - names_.begin());
    // The member already loaded must not unload itself when it loads again.
    if (index == loaded_) {
        return;
    }
    if (loaded_ >= 0 && loaded_ < int(names_.size())) {
        Texture* last = factory_.LocateTexture(names_[size_t(loaded_)]);
        last->Unload(true, true);
        // Gives back the reference taken by the lookup just above, so the group does not hold on
        // to the texture it has unloaded.
        --last->referenceCount;
    }
    loaded_ = index;
}

TextureLoader* TextureFactory::PolicyOf(StringRef name) const {
    auto it = policies_.find(name);
    return it != policies_.end() ? it->second : nullptr;
}

// The three simple kinds share one policy object among their names, while each mutually exclusive
// call makes a new group with its own loaded_. An unknown kind returns before policies_ is
// touched.
void TextureFactory::SetTextureLoader(int kind, const std::vector<StringRef>& names) {
    TextureLoader* policy = nullptr;
    switch (kind) {
        case TextureLoader::kOnDemand:
            policy = &onDemand_;
            break;
        case TextureLoader::kUnloadOnZone:
            policy = &unloadOnZone_;
            break;
        case TextureLoader::kMutuallyExclusive:
            // groups_ owns the group, and policies_ keeps a plain pointer to it, so a group must
            // live as long as the names that map to it.
            policy =
                groups_.emplace_back(std::make_unique<MutuallyExclusiveTextureLoader>(*this, names))
                    .get();
            break;
        case TextureLoader::kDoNotLoad:
            policy = &doNotLoad_;
            break;
        default:
            return;
    }
    for (StringRef name : names) {
        // A name given again moves to the new policy; the last call wins.
        policies_[name] = policy;
    }
}

void TextureFactory::OnZoneChange() {
    for (auto& [name, policy] : policies_) {
        Texture* texture = LocateTexture(name);
        policy->OnZoneChange(*texture);
        --texture->referenceCount;
    }
}

// Marks the read as in flight, then takes one of two routes: a thread read when there is a loader
// and the flat file has both an entry and a path, otherwise the front of pending_.
void TextureFactory::RequestFullLoad(Texture& texture) {
    texture.flags |= texflag::kReadInFlight;
    if (loader_ != nullptr) {
        FlatFile* file = FindFlatFile(texture.fileName, texture.classBits, false);
        const FlatFile::Entry* entry = file != nullptr ? file->Find(texture.fileName) : nullptr;
        if (entry != nullptr && !file->GetPath().empty()) {
            // The texture goes along as the context and the id is kept, because OnFileLoaded
            // accepts a result only when both still match.
            texture.readId =
                loader_->QueueRequest(this, file->GetPath().c_str(), texture.fileName.c_str(),
                                      entry->offset, entry->size, &texture, 1);
            return;
        }
    }
    // Any earlier list place is given up before pendingNode is overwritten with the new one.
    Unlink(texture);
    pending_.push_front(&texture);
    texture.pendingNode = pending_.begin();
    texture.inPending = true;
}

void TextureFactory::AddToBatch(Texture& texture, FlatFile* file, uint32_t offset, uint32_t size) {
    // A full batch is read out first, so the index used below stays under kBatchEntries.
    if (batchCount_ == kBatchEntries) {
        FlushLowResBatch();
    }
    batch_[size_t(batchCount_)] = {&texture, file, offset, size};
    ++batchCount_;
}

// Groups entries by file, then by rising offset, so a flush reads forward through each file. In
// one file, offset 4096 against 512 gives 1, and 512 is read first.
int32_t TextureFactory::CompareBatchEntries(void* const* a, void* const* b) const {
    const auto* x = static_cast<const BatchEntry*>(*a);
    const auto* y = static_cast<const BatchEntry*>(*b);
    if (x->file != y->file) {
        // std::less gives a total order for pointers to unrelated objects, which the plain
        // operator does not promise.
        return std::less<const FlatFile*>()(x->file, y->file) ? -1 : 1;
    }
    const auto ox = int32_t(x->offset), oy = int32_t(y->offset);
    return ox < oy ? -1 : (ox > oy ? 1 : 0);
}

void TextureFactory::FlushLowResBatch() {
    if (batchCount_ == 0) {
        return;
    }
    const int count = batchCount_;
    for (int i = 0; i < count; ++i) {
        // Pointers are sorted instead of the entries, so batch_ itself stays in the order of
        // arrival.
        batchOrder_[size_t(i)] = &batch_[size_t(i)];
    }
    if (count > 1) {
        Sort(reinterpret_cast<void**>(batchOrder_.data()), count);
    }
    lastBatchOrder_.clear();
    for (int i = 0; i < count; ++i) {
        BatchEntry& entry = *batchOrder_[size_t(i)];
        if (entry.file == nullptr) {
            continue;
        }
        lastBatchOrder_.emplace_back(entry.file, entry.offset);
        // A failed read leaves its texture without notice, and the remaining entries are still
        // read.
        if (const uint8_t* data = entry.file->ReadAt(entry.offset, entry.size); data != nullptr) {
            entry.texture->NotifyAvailable(data, entry.size, true);
        }
    }
    batchCount_ = 0;
}

void TextureFactory::LoadLowResNow(Texture& texture) {
    if ((texture.flags & texflag::kReadInFlight) != 0 && loader_ != nullptr) {
        // Finished reads are delivered first, since one of them may be the read this texture waits
        // for. If the flag survives that, every queued request for the texture is cancelled before
        // the synchronous read.
        loader_->DeliverResults();
        if ((texture.flags & texflag::kReadInFlight) != 0) {
            while (loader_->Cancel(&texture)) {
            }
            texture.flags &= ~texflag::kReadInFlight;
        }
        // The delivered read may already have made the low-resolution copy.
        if (texture.lowCopy != nullptr) {
            return;
        }
    }
    FlatFile* file = FindFlatFile(texture.lowResEntryName, texture.classBits, true);
    if (file != nullptr) {
        const FlatFile::Entry* entry = file->Find(texture.lowResEntryName);
        const uint8_t* data = file->ReadAt(entry->offset, entry->size);
        if (data != nullptr && entry->size != 0 &&
            texture.CreateLowResFromMemory(texture.lowResEntryName, data, entry->size)) {
            return;
        }
    }
    texture.flags &= ~texflag::kListedLowRes;
}

void TextureFactory::OnFileLoaded(const char*, std::unique_ptr<uint8_t[]> buffer, uint32_t size,
                                  uint32_t id, void* context, int priority, uint32_t success) {
    auto* texture = static_cast<Texture*>(context);
    // The address is looked up in live_ before it is dereferenced, because the texture may have
    // gone while the read was running. The id then rejects the result of an older read.
    if (texture == nullptr || !live_.contains(texture) || texture->readId != id) {
        return;
    }
    if (success != 0 && buffer != nullptr) {
        // The buffer is freed when this method returns, so the pixels are valid for the length of
        // this call.
        texture->NotifyAvailable(buffer.get(), size, priority == 2);
    } else {
        texture->flags &= ~texflag::kMayLoadFull;
    }
}

}  // namespace engine3d
