#include "game_engine/textures/TextureFactory.h"

#include <cstdio>

#include "game_engine/FlatFile.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

TextureFactory::TextureFactory(RenderCore& core, std::string contentRoot, FileLoader* loader,
                               E3D_FileServices* files)
    : core_(core),
      contentRoot_(std::move(contentRoot)),
      loader_(loader),
      files_(files),
      dx_(core, *this) {}

TextureFactory::~TextureFactory() {
    // Textures first: their release reaches the lists, the loader and the
    // device-texture pool.
    while (!textures_.empty()) {
        textures_.erase(textures_.begin());
    }
    batchCount_ = 0;
}

int32_t TextureFactory::Now() const {
    return static_cast<int32_t>(gRenderFrameCount);
}

Texture* TextureFactory::FindTexture(StringRef name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.get() : nullptr;
}

Texture* TextureFactory::LocateTexture(StringRef name) {
    auto& slot = textures_[name];
    if (slot == nullptr) {
        slot = std::make_unique<Texture>(*this, name);
    }
    ++slot->referenceCount;
    return slot.get();
}

bool TextureFactory::LoadTexture(StringRef name) {
    return LocateTexture(name)->EnsureLoaded();
}

bool TextureFactory::UnloadTexture(StringRef name, bool free) {
    Texture* texture = FindTexture(name);
    if (texture == nullptr) {
        return false;
    }
    texture->Unload(true, true);
    if (free) {
        FreeTexture(name);
    }
    return true;
}

bool TextureFactory::DeleteTexture(StringRef name) {
    if (FindTexture(name) == nullptr) {
        return false;
    }
    FreeTexture(name);
    return true;
}

void TextureFactory::FreeTexture(StringRef name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        return;
    }
    // Out of the map before it goes, so that nothing its release delivers
    // finds it by name.
    std::unique_ptr<Texture> texture = std::move(it->second);
    textures_.erase(it);
    for (int i = 0; i < batchCount_; ++i) {
        if (batch_[size_t(i)].texture == texture.get()) {
            batch_[size_t(i)].file = nullptr;
        }
    }
    texture.reset();
}

Texture* TextureFactory::CreateTexture(const char* prefix, int32_t width, int32_t height,
                                       bool renderTarget) {
    char name[256];
    std::snprintf(name, sizeof name, "%s%04d", prefix != nullptr ? prefix : "", createCounter_++);
    const TextureKind kind = FindTextureKind(TextureKindFormat(21), width, height);
    if (kind == 0) {
        return nullptr;
    }
    const StringRef atom = InternName(name);
    auto& slot = textures_[atom];
    slot = std::make_unique<Texture>(*this, atom, kind, renderTarget);
    return slot.get();
}

Texture* TextureFactory::CreateDynamicTexture(TextureKind kind, bool renderTarget) {
    char name[32];
    std::snprintf(name, sizeof name, "dynamic%d", ++dynamicCounter_);
    const StringRef atom = InternName(name);
    if (FindTexture(atom) != nullptr || TextureKindFormat(kind) == 0) {
        return nullptr;
    }
    auto& slot = textures_[atom];
    slot = std::make_unique<Texture>(*this, atom, kind, renderTarget);
    return slot.get();
}

void TextureFactory::SetTextureMemoryBudget(int32_t bytes) {
    memoryBudget_ = static_cast<uint32_t>(bytes) > static_cast<uint32_t>(kDefaultMemoryBudget)
                        ? bytes
                        : kDefaultMemoryBudget;
}

void TextureFactory::ResetFrameTextureBudget(int32_t) {
    frameBudget_ = kDefaultFrameBudget;
}

void TextureFactory::SetReducedDetail(bool on) {
    reducedDetail_ = on && (core_.GetRenderContextFlags() & rcflag::kNoDxt5) == 0;
}

void TextureFactory::SetLoadRate(int32_t rate) {
    loadRate_ = (core_.GetRenderContextFlags() & rcflag::kNoDxt5) != 0 ? 0 : rate;
}

void TextureFactory::ReleaseDeviceTextures() {
    for (auto& [name, texture] : textures_) {
        if ((texture->flags & texflag::kCreated) == 0) {
            continue;
        }
        const bool attachedLow =
            texture->lowCopy != nullptr && (texture->flags & texflag::kListedLowRes) == 0;
        texture->Unload(true, false);
        if (attachedLow) {
            texture->flags |= texflag::kListedLowRes;
        }
    }
}

void TextureFactory::ApplyTexture(Texture* texture, platform::device::Device*, int stage) {
    if (texture != nullptr) {
        texture->Apply(uint32_t(stage));
    } else {
        dx_.SetDeviceTexture(uint32_t(stage), nullptr);
    }
}

void TextureFactory::PrefetchTexture(Texture* texture) {
    if (texture != nullptr) {
        texture->Prefetch();
    }
}

void TextureFactory::GetTextureSize(Texture* texture, int& width, int& height) {
    if (texture == nullptr) {
        width = height = 0;
        return;
    }
    int32_t w = 0, h = 0;
    texture->GetSize(w, h);
    width = w;
    height = h;
}

void TextureFactory::MoveToFrontFull(Texture& texture) {
    if (texture.inFull) {
        fullList_.erase(texture.fullNode);
    }
    fullList_.push_front(&texture);
    texture.fullNode = fullList_.begin();
    texture.inFull = true;
}

void TextureFactory::MoveToFrontLow(Texture& texture) {
    if (texture.inLow) {
        lowList_.erase(texture.lowNode);
    }
    lowList_.push_front(&texture);
    texture.lowNode = lowList_.begin();
    texture.inLow = true;
}

void TextureFactory::RemoveFromLists(Texture& texture) {
    if (texture.inFull) {
        fullList_.erase(texture.fullNode);
        texture.inFull = false;
    }
    if (texture.inLow) {
        lowList_.erase(texture.lowNode);
        texture.inLow = false;
    }
}

void TextureFactory::Unlink(Texture& texture) {
    if (texture.inPending) {
        pending_.erase(texture.pendingNode);
        texture.inPending = false;
    }
}

void TextureFactory::Track(Texture* texture, bool alive) {
    if (alive) {
        live_.insert(texture);
    } else {
        live_.erase(texture);
    }
}

void TextureFactory::EndFrame() {
    lastFrame = thisFrame;
    thisFrame = {};
    if (loader_ != nullptr) {
        loader_->DeliverResults();
    }
    const int32_t now = Now();
    if (!pending_.empty() && now - lastPendingService_ > kPendingPause) {
        lastPendingService_ = now;
        Texture* front = pending_.front();
        Unlink(*front);
        front->LoadPending();
    }
    if (now - lastEviction_ < kEvictionPause) {
        return;
    }
    bool evicted = false;
    if (memoryInUse > memoryBudget_) {
        Texture* full = nullptr;
        Texture* low = nullptr;
        if (!fullList_.empty() && now - fullList_.back()->lastFullUse >= kUnusedFrames) {
            full = fullList_.back();
        }
        if (!lowList_.empty() && (now - lowList_.back()->lastLowUse) / 2 >= kUnusedFrames) {
            low = lowList_.back();
        }
        if (full != nullptr) {
            if ((full->flags & texflag::kInFullList) != 0 && full->fullCopy != nullptr) {
                full->Unload(false, true);
                evicted = true;
            }
            fullList_.pop_back();
            full->inFull = false;
        } else if (low != nullptr) {
            if ((low->flags & texflag::kListedLowRes) != 0 && low->lowCopy != nullptr) {
                low->Unload(true, true);
                evicted = true;
            }
            lowList_.pop_back();
            low->inLow = false;
        }
    }
    if (trimRecycled_) {
        dx_.TrimRecycledTextures();
    }
    if (evicted) {
        lastEviction_ = now;
    }
}

}  // namespace engine3d
