#pragma once
#include <cstdint>
#include <list>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/textures/DxTex.h"
#include "game_engine/textures/TextureKind.h"

namespace engine3d {

class TextureFactory;
class FlatFile;

namespace texflag {
constexpr uint32_t kLocked = 0x1, kLoadDone = 0x2, kCreated = 0x4, kMap = 0x8, kCubeMap = 0x10,
                   kFailed = 0x20, kMayLoadFull = 0x40, kReadInFlight = 0x100, kInFullList = 0x200,
                   kListedLowRes = 0x800, kReducedDetail = 0x1000, kNoLowResEntry = 0x2000;
}

// One named texture with a low-resolution and a full-resolution copy, each
// loaded lazily (see TextureFactory).
class Texture {
public:
    // A texture known by name; nothing loaded.
    Texture(TextureFactory& factory, StringRef name);
    // A created texture of a kind, its device copy made at once.
    Texture(TextureFactory& factory, StringRef name, TextureKind kind, bool renderTarget);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Unload(bool releaseLowRes, bool mayRecycle);
    void Apply(uint32_t stage);
    bool EnsureLoaded();
    void GetSize(int32_t& width, int32_t& height);
    uint8_t* Lock(int32_t& pitch);
    void Unlock();
    void Prefetch();

    // Reads (completion, synchronous loads, registration by a flat file).
    void NotifyAvailable(const uint8_t* data, uint32_t size, bool lowResolution);
    void LoadPending();
    bool CreateLowResFromMemory(StringRef name, const uint8_t* data, uint32_t size);
    void AttachLowResEntry(StringRef entryName, const uint8_t* data, uint32_t size,
                           uint32_t classBits, uint32_t loadMask, bool loadNow);
    void RegisterLowResEntry(StringRef entryName, uint32_t classBits, uint32_t loadMask);

    StringRef name;
    StringRef fileName;
    StringRef lowResEntryName = StringRef::NullName();
    uint32_t classBits = 2;
    TextureKind fullKind = 0, lowKind = 0;
    int32_t width = 0, height = 0;
    int32_t fullBytes = 0, lowBytes = 0;
    DeviceTexturePtr fullCopy, lowCopy;
    int32_t referenceCount = 0;
    uint32_t flags = 0;
    int32_t lastBoundFrame = -1;
    int32_t lastLowUse = 0, nextLowRefresh = 0;
    int32_t lastFullUse = 0, nextFullRefresh = 0;
    EngineHandle handle;
    // The id of the thread read in flight; a result of another id is stale.
    uint32_t readId = 0;

    // List places, kept by the factory.
    std::list<Texture*>::iterator fullNode, lowNode, pendingNode;
    bool inFull = false, inLow = false, inPending = false;

private:
    void OnLoaded();
    bool SkipFor() const { return (flags & texflag::kReducedDetail) != 0; }
    TextureFactory& factory_;
};

}  // namespace engine3d
