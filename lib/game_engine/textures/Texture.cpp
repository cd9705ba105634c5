#include "game_engine/textures/Texture.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/diagnostics/ExecutionTrace.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/FlatFile.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/TextureFactory.h"

namespace engine3d {

namespace {

constexpr uint32_t kTraceUnload = 0xE100;

bool IsTextureMapName(const char* text) {
    if (std::strncmp(text, "map", 3) != 0 || std::strlen(text) != 9) {
        return false;
    }
    for (int i = 3; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// The one texture whose detail is never reduced and that always may load at
// full resolution.
bool IsOverheadFont(StringRef name) {
    static const StringRef font = InternName("overheadfont_0");
    return name == font;
}

}  // namespace

Texture::Texture(TextureFactory& factory, StringRef textureName)
    : name(textureName), factory_(factory) {
    char file[512];
    std::snprintf(file, sizeof file, "%s.dds", name.c_str());
    fileName = InternName(file);
    if (IsTextureMapName(name.c_str())) {
        flags |= texflag::kMap;
    }
    if (std::strncmp(name.c_str(), "cubemap", 7) == 0) {
        flags |= texflag::kCubeMap;
    }
    handle.Install(this, HandleTag::Texture);
    factory_.Track(this, true);
}

Texture::Texture(TextureFactory& factory, StringRef textureName, TextureKind kind,
                 bool renderTarget)
    : name(textureName), factory_(factory) {
    fileName = name;
    classBits = 0x2000;
    flags = texflag::kLoadDone | texflag::kCreated;
    fullKind = kind;
    fullCopy = factory_.GetDxTex().CreateDeviceTexture(kind, false, renderTarget);
    width = TextureKindWidth(kind);
    height = TextureKindHeight(kind);
    fullBytes = TextureKindMemorySize(kind);
    handle.Install(this, HandleTag::Texture);
    factory_.Track(this, true);
}

Texture::~Texture() {
    FileLoader* loader = factory_.GetLoader();
    if ((flags & texflag::kReadInFlight) != 0 && loader != nullptr) {
        loader->DeliverResults();
        while (loader->Cancel(this)) {
        }
        loader->DeliverResults();
    }
    // A read the worker is busy with cannot be cancelled; its result finds
    // the texture gone and is dropped.
    factory_.Track(this, false);
    factory_.Unlink(*this);
    handle.Release();
    factory_.RemoveFromLists(*this);
    Unload(true, false);
}

void Texture::OnLoaded() {
    if (TextureLoader* policy = factory_.PolicyOf(name); policy != nullptr) {
        policy->OnLoad(*this);
    }
}

void Texture::Unload(bool releaseLowRes, bool mayRecycle) {
    ExecutionTrace::Point(kTraceUnload, this);
    const bool created = (flags & texflag::kCreated) != 0;
    if (created) {
        mayRecycle = false;
    }
    DxTex& dx = factory_.GetDxTex();
    flags &= ~(texflag::kInFullList | texflag::kLoadDone);
    if ((lowCopy != nullptr && releaseLowRes) || fullCopy != nullptr) {
        factory_.NoteCopyReleased();
    }
    if (lowCopy != nullptr) {
        if (releaseLowRes) {
            dx.ReleaseTextureHandle(std::move(lowCopy), lowKind, !mayRecycle);
            lowCopy.reset();
            if ((flags & texflag::kListedLowRes) != 0) {
                factory_.memoryInUse -= lowBytes;
            }
        } else {
            flags |= texflag::kLoadDone;
        }
    }
    if (fullCopy != nullptr) {
        if (!created) {
            factory_.memoryInUse -= fullBytes;
        }
        dx.ReleaseTextureHandle(std::move(fullCopy), fullKind, !mayRecycle);
        fullCopy.reset();
    }
}

void Texture::Apply(uint32_t stage) {
    RenderCore& core = factory_.GetCore();
    DxTex& dx = factory_.GetDxTex();
    const uint32_t debug = core.GetDebugFlags();
    const uint32_t off =
        dbgflag::kWireFrame | (stage == 0 ? dbgflag::kNoTexture0 : dbgflag::kNoTexture1);
    if ((debug & off) != 0) {
        dx.SetDeviceTexture(stage, nullptr);
        return;
    }
    const int32_t now = factory_.Now();
    (void)EnsureLoaded();
    TextureFactory::FrameStats& stats = factory_.thisFrame;
    if (fullCopy != nullptr &&
        (lowCopy == nullptr || stats.fullBytes < factory_.GetFrameBudget())) {
        dx.SetDeviceTexture(stage, fullCopy.get());
        if (lastBoundFrame != now) {
            ++stats.fullCount;
            stats.fullBytes += fullBytes;
            lastBoundFrame = now;
            if (now >= nextFullRefresh && (flags & texflag::kInFullList) != 0) {
                factory_.MoveToFrontFull(*this);
                nextFullRefresh = now + TextureFactory::kRefreshFrames;
            }
            lastFullUse = now;
        }
    } else if (lowCopy != nullptr) {
        dx.SetDeviceTexture(stage, lowCopy.get());
        if (lastBoundFrame != now) {
            ++stats.lowCount;
            stats.lowBytes += lowBytes;
            lastBoundFrame = now;
            if (now >= nextLowRefresh && (flags & texflag::kListedLowRes) != 0) {
                factory_.MoveToFrontLow(*this);
                nextLowRefresh = now + TextureFactory::kRefreshFrames;
            }
            lastLowUse = now;
        }
    } else {
        dx.SetDeviceTexture(stage, nullptr);
    }
}

bool Texture::EnsureLoaded() {
    if ((flags & texflag::kFailed) != 0) {
        return false;
    }
    if (lowCopy == nullptr && (flags & texflag::kListedLowRes) != 0) {
        factory_.FlushLowResBatch();
        if (lowCopy == nullptr) {
            factory_.LoadLowResNow(*this);
        }
        if (lowCopy == nullptr) {
            return false;
        }
        flags |= texflag::kLoadDone;
    }
    if ((flags & texflag::kLoadDone) != 0) {
        if (fullCopy == nullptr && factory_.memoryInUse <= factory_.GetMemoryBudget() &&
            !factory_.IsLoadingMode() && (flags & texflag::kMayLoadFull) != 0 &&
            (flags & texflag::kReadInFlight) == 0) {
            factory_.RequestFullLoad(*this);
        }
        return true;
    }
    flags |= texflag::kLoadDone;
    OnLoaded();
    DxTex& dx = factory_.GetDxTex();
    if ((flags & texflag::kCubeMap) != 0) {
        flags |= texflag::kCreated;
        fullCopy = dx.DirectXLoadCubeTexture(fileName);
        if (fullCopy == nullptr) {
            flags |= texflag::kFailed;
            return false;
        }
        return true;
    }
    fullCopy = dx.DirectXGetTextureHandle(fileName, fullKind, width, height, classBits, false);
    fullBytes = TextureKindMemorySize(fullKind);
    if (fullCopy == nullptr) {
        return false;
    }
    flags |= texflag::kInFullList;
    factory_.MoveToFrontFull(*this);
    nextFullRefresh = factory_.Now() + TextureFactory::kRefreshFrames;
    factory_.memoryInUse += fullBytes;
    return true;
}

void Texture::GetSize(int32_t& outWidth, int32_t& outHeight) {
    if ((flags & texflag::kLoadDone) == 0) {
        (void)EnsureLoaded();
    }
    if (fullCopy == nullptr) {
        width = 256;
        height = 256;
    }
    outWidth = width;
    outHeight = height;
}

uint8_t* Texture::Lock(int32_t& pitch) {
    if (fullCopy == nullptr) {
        return nullptr;
    }
    uint8_t* bits = DxTex::LockTextureLevel0(fullCopy.get(), pitch);
    if (bits != nullptr) {
        flags |= texflag::kLocked;
    }
    return bits;
}

void Texture::Unlock() {
    if ((flags & texflag::kLocked) != 0) {
        DxTex::UnlockTextureLevel0(fullCopy.get());
        flags &= ~texflag::kLocked;
    }
}

void Texture::Prefetch() {
    FileLoader* loader = factory_.GetLoader();
    if (loader == nullptr || lowCopy != nullptr || (flags & texflag::kListedLowRes) == 0 ||
        (flags & (texflag::kReadInFlight | texflag::kNoLowResEntry)) != 0) {
        return;
    }
    FlatFile* file = factory_.FindFlatFile(lowResEntryName, classBits, true);
    const FlatFile::Entry* entry = file != nullptr ? file->Find(lowResEntryName) : nullptr;
    if (!factory_.IsLoadingMode()) {
        lastBoundFrame = factory_.Now();
        if (entry != nullptr && !file->GetPath().empty()) {
            flags |= texflag::kReadInFlight;
            readId =
                loader->QueueRequest(&factory_, file->GetPath().c_str(), lowResEntryName.c_str(),
                                     entry->offset, entry->size, this, 2);
        } else {
            flags |= texflag::kNoLowResEntry;
        }
        return;
    }
    if (entry != nullptr) {
        flags |= texflag::kReadInFlight;
        factory_.AddToBatch(*this, file, entry->offset, entry->size);
    }
}

void Texture::NotifyAvailable(const uint8_t* data, uint32_t size, bool lowResolution) {
    if ((flags & texflag::kReadInFlight) == 0) {
        Engine3dLog(
            "Texture::NotifyAvailable: FRAME: %4d Warning, got prefetch result for %s but "
            "prefetch flag wasn't set!?\n",
            factory_.Now(), fileName.c_str());
        return;
    }
    flags &= ~texflag::kReadInFlight;
    ByteReader reader(data, size);
    DxTex& dx = factory_.GetDxTex();
    const int32_t now = factory_.Now();
    if (!lowResolution) {
        DeviceTexturePtr copy =
            dx.DirectXCreateTextureFromMemory(fileName, reader, fullKind, width, height, SkipFor());
        if (copy == nullptr) {
            flags &= ~texflag::kMayLoadFull;
            return;
        }
        if (fullCopy != nullptr) {  // a second result: the first copy goes
            factory_.memoryInUse -= fullBytes;
            dx.ReleaseTextureHandle(std::move(fullCopy), fullKind, true);
        }
        fullCopy = std::move(copy);
        fullBytes = TextureKindMemorySize(fullKind);
        flags |= texflag::kInFullList | texflag::kLoadDone;
        factory_.MoveToFrontFull(*this);
        nextFullRefresh = now + TextureFactory::kRefreshFrames;
        factory_.memoryInUse += fullBytes;
    } else {
        TextureKind kind = 0;
        int32_t w = 0, h = 0;
        DeviceTexturePtr copy =
            dx.DirectXCreateTextureFromMemory(lowResEntryName, reader, kind, w, h, SkipFor());
        // Only a copy that was made is counted; an unreadable entry leaves
        // the texture to its synchronous read at first use.
        if (copy != nullptr) {
            if (lowCopy != nullptr) {
                factory_.memoryInUse -= lowBytes;
                dx.ReleaseTextureHandle(std::move(lowCopy), lowKind, true);
            }
            lowCopy = std::move(copy);
            lowKind = kind;
            width = w * 2;
            height = h * 2;
            lowBytes = TextureKindMemorySize(lowKind);
            flags |= texflag::kListedLowRes | texflag::kLoadDone;
            factory_.MoveToFrontLow(*this);
            nextLowRefresh = now + TextureFactory::kRefreshFrames;
            factory_.memoryInUse += lowBytes;
        }
    }
    OnLoaded();
}

void Texture::LoadPending() {
    if ((flags & texflag::kReadInFlight) == 0) {
        return;
    }
    flags &= ~texflag::kReadInFlight;
    const bool reduced = (flags & texflag::kReducedDetail) != 0;
    const StringRef file = reduced ? lowResEntryName : fileName;
    fullCopy = factory_.GetDxTex().DirectXGetTextureHandle(file, fullKind, width, height, classBits,
                                                           reduced);
    if (fullCopy == nullptr) {
        flags &= ~texflag::kMayLoadFull;
        flags |= texflag::kFailed;
        return;
    }
    flags |= texflag::kLoadDone | texflag::kInFullList;
    fullBytes = TextureKindMemorySize(fullKind);
    factory_.MoveToFrontFull(*this);
    nextFullRefresh = factory_.Now() + TextureFactory::kRefreshFrames;
    factory_.memoryInUse += fullBytes;
    OnLoaded();
}

bool Texture::CreateLowResFromMemory(StringRef entry, const uint8_t* data, uint32_t size) {
    ByteReader reader(data, size);
    TextureKind kind = 0;
    int32_t w = 0, h = 0;
    DeviceTexturePtr copy =
        factory_.GetDxTex().DirectXCreateTextureFromMemory(entry, reader, kind, w, h, SkipFor());
    if (copy == nullptr) {
        return false;
    }
    lowCopy = std::move(copy);
    lowKind = kind;
    width = w * 2;
    height = h * 2;
    lowBytes = TextureKindMemorySize(lowKind);
    factory_.memoryInUse += lowBytes;
    flags |= texflag::kLoadDone;
    OnLoaded();
    return true;
}

void Texture::AttachLowResEntry(StringRef entry, const uint8_t* data, uint32_t size,
                                uint32_t fileClass, uint32_t loadMask, bool loadNow) {
    classBits = fileClass;
    lowResEntryName = entry;
    const bool reduced = factory_.IsReducedDetail() && !IsOverheadFont(name);
    if (reduced) {
        flags |= texflag::kReducedDetail;
    }
    ByteReader reader(data, size);
    if (!loadNow) {
        lowKind = GetDdsTextureKind(reader);
        width = TextureKindWidth(lowKind);
        height = TextureKindHeight(lowKind);
        flags |= texflag::kListedLowRes;
    } else {
        lowCopy = factory_.GetDxTex().DirectXCreateTextureFromMemory(entry, reader, lowKind, width,
                                                                     height, reduced);
    }
    width *= 2;
    height *= 2;
    lowBytes = TextureKindMemorySize(lowKind);
    if (lowCopy != nullptr) {
        flags |= texflag::kLoadDone;
        OnLoaded();
    }
    if ((loadMask & classBits) != 0) {
        flags |= texflag::kMayLoadFull;
    }
    if (IsOverheadFont(name)) {
        flags &= ~texflag::kListedLowRes;
        flags |= texflag::kMayLoadFull;
    }
}

void Texture::RegisterLowResEntry(StringRef entry, uint32_t fileClass, uint32_t loadMask) {
    classBits = fileClass;
    lowResEntryName = entry;
    if (factory_.IsReducedDetail() && !IsOverheadFont(name)) {
        flags |= texflag::kReducedDetail;
    }
    // 256 × 256 DXT1 is assumed until the entry is read.
    lowKind = 7;
    width = 512;
    height = 512;
    flags |= texflag::kListedLowRes;
    lowBytes = TextureKindMemorySize(lowKind);
    if ((loadMask & classBits) != 0) {
        flags |= texflag::kMayLoadFull;
    }
    if (IsOverheadFont(name)) {
        flags &= ~texflag::kListedLowRes;
        flags |= texflag::kMayLoadFull;
    }
}

}  // namespace engine3d
