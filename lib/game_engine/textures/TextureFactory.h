#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/files/FileLoader.h"
#include "core/text/StringRef.h"
#include "game_engine/QuickSortPointers.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/textures/DxTex.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureLoader.h"
#include "game_engine/textures/TextureSource.h"

namespace engine3d {

class E3D_FileServices;
class FlatFile;
class RenderCore;

// Owns every texture of the engine: the registry by name, binding, the
// decision what to load, the flat-file registry, reads through the file
// loader thread, the memory budget with its eviction and the loading
// policies.  Frame numbers are the render core's.
class TextureFactory final : public FileLoaderThreadResult,
                             public QuickSortPointers,
                             public TextureFileSource,
                             public TextureSource {
public:
    static constexpr int32_t kDefaultFrameBudget = 0x2000000;
    static constexpr int32_t kDefaultMemoryBudget = 0x4000000;
    static constexpr int kPatchSlots = 20, kClassSlots = 68, kPatchClassSlot = 17;
    static constexpr uint32_t kPatchClass = 0x20000, kOverlayClass = 0x80000, kMapClass = 0x8000;
    static constexpr int kBatchEntries = 1024;
    static constexpr int32_t kRefreshFrames = 100, kUnusedFrames = 201, kEvictionPause = 5,
                             kPendingPause = 4;

    // contentRoot: the folder that loose files and flat files are found in;
    // loader: the file loader thread, or null without one; files: where a
    // flat file that is no loose file is read as a pack entry, or null.
    TextureFactory(RenderCore& core, std::string contentRoot, FileLoader* loader,
                   E3D_FileServices* files = nullptr);
    ~TextureFactory() override;
    TextureFactory(const TextureFactory&) = delete;
    TextureFactory& operator=(const TextureFactory&) = delete;

    // Registry.
    Texture* LocateTexture(StringRef name) override;
    bool LoadTexture(StringRef name);
    bool UnloadTexture(StringRef name, bool free);
    bool DeleteTexture(StringRef name) override;
    Texture* FindTexture(StringRef name) const;
    Texture* CreateTexture(const char* prefix, int32_t width, int32_t height, bool renderTarget);
    Texture* CreateTexture(const char* prefix, int width, int height) override {
        return CreateTexture(prefix, width, height, false);
    }
    Texture* CreateDynamicTexture(TextureKind kind, bool renderTarget);
    TextureKind GetTextureKind(StringRef name) { return dx_.GetTextureFileKind(name); }
    void SetTextureMemoryBudget(int32_t bytes);
    void ResetFrameTextureBudget(int32_t bytes);
    void SetReducedDetail(bool on);
    void SetLoadingMode(bool on) { loadingMode_ = on; }
    // A map begins to load: the textures released on a zone change go, and
    // full reads wait until its end clears the mode.
    void BeginMapLoad() {
        OnZoneChange();
        loadingMode_ = true;
    }
    // The facade's stored load rate, option word and switch byte; nothing
    // here reads them yet.  A device without DXT5 stores a rate of 0.
    void SetLoadRate(int32_t rate);
    int32_t GetLoadRate() const { return loadRate_; }
    void SetOptionWord(uint32_t word) { optionWord_ = word; }
    uint32_t GetOptionWord() const { return optionWord_; }
    void SetSwitchByte(uint8_t value) { switchByte_ = value; }
    uint8_t GetSwitchByte() const { return switchByte_; }
    void SetTrimRecycledTextures(bool on) { trimRecycled_ = on; }
    bool GetTrimRecycledTextures() const { return trimRecycled_; }
    void ReleaseDeviceTextures() override;
    uint32_t GetReleaseCount() const override { return releaseCount_; }
    // A texture gave up a device copy (Texture::Unload).
    void NoteCopyReleased() { ++releaseCount_; }
    // The materials' side: binding (on the render core's device), priming, sizes.
    void ApplyTexture(Texture* texture, platform::device::Device*, int stage) override;
    void PrefetchTexture(Texture* texture) override;
    void GetTextureSize(Texture* texture, int& width, int& height) override;
    void EndFrame();

    // Flat files.
    bool SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask, bool loadNow);
    bool RegisterFlatFile(uint32_t classBits, StringRef name, int index);
    bool ReleaseFlatFile(uint32_t classBits, StringRef name, int index);
    bool ReleaseTextureFlatFile(StringRef name);
    FlatFile* FindFlatFile(StringRef name, uint32_t classBits, bool lowResolution);
    bool GetTextureFile(StringRef fileName, ByteReader& reader, uint32_t classBits,
                        bool lowResolution) override;
    void ForgetFlatFile(FlatFile* file);
    // Any registered flat file of the name, low resolution first; null when none.
    FlatFile* FindRegisteredFlatFile(StringRef name) const;
    // Releases the flat file wherever it is registered, with the textures it
    // lists; false when the factory does not hold it.
    bool ReleaseFlatFile(const FlatFile& file);
    // Unloads and forgets the textures the named flat file lists; the file
    // stays registered.  False when no flat file has the name.
    bool UnloadFlatFileTextures(StringRef name);
    // Loads the textures of the named open flat file whose entry is of the
    // size class; answers how many loaded.
    int32_t LoadSizeClass(TextureKind sizeClass, StringRef name);

    // Reads and policies.
    void RequestFullLoad(Texture& texture);
    void FlushLowResBatch();
    void LoadLowResNow(Texture& texture);
    void SetTextureLoader(int kind, const std::vector<StringRef>& names);
    void OnZoneChange();
    void OnFileLoaded(const char* label, std::unique_ptr<uint8_t[]> buffer, uint32_t size,
                      uint32_t id, void* context, int priority, uint32_t success) override;
    int32_t Compare(void* const* a, void* const* b) override { return CompareBatchEntries(a, b); }
    int32_t CompareBatchEntries(void* const* a, void* const* b) const;
    TextureLoader* PolicyOf(StringRef name) const;

    // For the textures.
    RenderCore& GetCore() const { return core_; }
    DxTex& GetDxTex() { return dx_; }
    FileLoader* GetLoader() const { return loader_; }
    int32_t Now() const;
    bool IsLoadingMode() const { return loadingMode_; }
    bool IsReducedDetail() const { return reducedDetail_; }
    void MoveToFrontFull(Texture& texture);
    void MoveToFrontLow(Texture& texture);
    void RemoveFromLists(Texture& texture);
    void AddToBatch(Texture& texture, FlatFile* file, uint32_t offset, uint32_t size);
    void Unlink(Texture& texture);
    // Living textures, so that a late thread result never reaches a freed one.
    void Track(Texture* texture, bool alive);
    int32_t memoryInUse = 0;
    uint32_t releaseCount_ = 0;

    struct FrameStats {
        int32_t fullCount = 0, lowCount = 0, fullBytes = 0, lowBytes = 0;
    };
    FrameStats thisFrame, lastFrame;

    // Read-outs.
    int32_t GetMemoryBudget() const { return memoryBudget_; }
    int32_t GetFrameBudget() const { return frameBudget_; }
    int GetBatchCount() const { return batchCount_; }
    size_t GetTextureCount() const { return textures_.size(); }
    size_t GetPendingCount() const { return pending_.size(); }
    const std::list<Texture*>& GetFullList() const { return fullList_; }
    const std::list<Texture*>& GetLowList() const { return lowList_; }
    const std::vector<std::unique_ptr<FlatFile>>& GetLowResFlatFiles() const { return lowFiles_; }
    // The order the last batch read its entries: {flat file, offset}.
    const std::vector<std::pair<FlatFile*, uint32_t>>& GetLastBatchOrder() const {
        return lastBatchOrder_;
    }

private:
    struct BatchEntry {
        Texture* texture = nullptr;
        FlatFile* file = nullptr;
        uint32_t offset = 0, size = 0;
    };
    std::unique_ptr<FlatFile> OpenFlatFile(StringRef name, uint32_t classBits);
    // The archive as an entry of an open pack, with its index entry when the
    // pack has one; null when no pack holds it.
    std::unique_ptr<FlatFile> OpenPackedFlatFile(StringRef name);
    std::unique_ptr<FlatFile>* FullSlot(uint32_t classBits, int index);
    void ReleaseListed(FlatFile& file);
    void FreeTexture(StringRef name);

    RenderCore& core_;
    std::string contentRoot_;
    FileLoader* loader_;
    E3D_FileServices* files_;
    DxTex dx_;
    std::map<StringRef, std::unique_ptr<Texture>> textures_;
    bool loadingMode_ = true;
    int32_t frameBudget_ = kDefaultFrameBudget;
    int32_t memoryBudget_ = kDefaultMemoryBudget;
    int32_t lastEviction_ = 0;
    int32_t lastPendingService_ = 0;
    std::array<std::unique_ptr<FlatFile>, kPatchSlots> patchSlots_;
    std::array<std::unique_ptr<FlatFile>, kClassSlots> classSlots_;
    std::vector<std::unique_ptr<FlatFile>> overlays_;
    std::vector<uint8_t> looseBuffer_;
    std::list<Texture*> pending_, fullList_, lowList_;
    bool reducedDetail_ = false;
    std::vector<std::unique_ptr<FlatFile>> lowFiles_;
    OnDemandTextureLoader onDemand_;
    UnloadOnZoneTextureLoader unloadOnZone_;
    DoNotLoadTextureLoader doNotLoad_;
    std::vector<std::unique_ptr<MutuallyExclusiveTextureLoader>> groups_;
    std::map<StringRef, TextureLoader*> policies_;
    bool trimRecycled_ = true;
    int batchCount_ = 0;
    std::array<BatchEntry, kBatchEntries> batch_{};
    std::array<BatchEntry*, kBatchEntries> batchOrder_{};
    std::vector<std::pair<FlatFile*, uint32_t>> lastBatchOrder_;
    std::unordered_set<const Texture*> live_;
    int32_t createCounter_ = 0;
    int32_t dynamicCounter_ = 0;
    int32_t loadRate_ = 0;
    uint32_t optionWord_ = 0;
    uint8_t switchByte_ = 0;
};

}  // namespace engine3d
