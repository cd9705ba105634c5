#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/text/StringRef.h"

namespace engine3d {

class MeshFactory;
class UberMesh;

// Whether a request may load a mesh system from a combined file.
enum LoadMeshSystemMode : int32_t { LMSM_Background = 0, LMSM_MapLoad = 1, LMSM_DemandLoad = 2 };

// The engine's registered combined files, the per-name mesh rules and the
// demand-load mode; it reads mesh systems out of the files on request and
// in timed load steps while a map loads.
class UberMeshManager {
public:
    // Low byte of a rule word, and the bit of a name requested since the
    // last map load began.
    static constexpr uint32_t kUnloadOnZone = 1, kDoNotLoad = 2, kRequested = 0x80000000u;

    explicit UberMeshManager(MeshFactory* factory = nullptr);
    ~UberMeshManager();
    UberMeshManager(const UberMeshManager&) = delete;
    UberMeshManager& operator=(const UberMeshManager&) = delete;

    void SetFactory(MeshFactory* factory) { factory_ = factory; }
    MeshFactory* GetFactory() const { return factory_; }
    // The file the factory asks first; it may not be loaded yet.
    void SetMainFile(UberMesh* file) { main_ = file; }
    UberMesh* GetMainFile() const { return main_; }
    // The millisecond clock of the load steps.
    void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
    uint32_t Now() const;

    void Register(UberMesh& file);
    void Unregister(UberMesh& file);
    const std::vector<UberMesh*>& GetFiles() const { return files_; }

    // state 1 (unload on zone change) or 2 (do not load), replacing an
    // older rule of the name.
    void SetMeshRule(uint32_t state, StringRef name);
    uint32_t GetRule(StringRef name) const;
    void MarkUsed(StringRef meshSystemName);

    // Reads the name from the registered files, the one registered last
    // first; false when the rules forbid it or no file has it.
    [[nodiscard]] bool DemandLoad(StringRef name);
    // One load step of the current file; the fraction of all entries passed.
    // True while files are left.
    bool LoadStep(float& fraction);
    void BeginMapLoad();
    void EndMapLoad();
    LoadMeshSystemMode GetMode() const { return mode_; }

private:
    MeshFactory* factory_ = nullptr;
    UberMesh* main_ = nullptr;
    std::vector<UberMesh*> files_;
    size_t stepIndex_ = 0;
    std::map<StringRef, uint32_t> rules_;
    LoadMeshSystemMode mode_ = LMSM_DemandLoad;
    std::function<uint32_t()> clock_;
};

}  // namespace engine3d
