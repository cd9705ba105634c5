#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/mesh/MeshLinks.h"

namespace engine3d {

class MeshSystem;
class UberMesh;
class UberMeshManager;

// Told when a mesh system held by name goes, so that what was built from it
// under that name is built again from the next one of the name.
class MeshSystemReleaseListener {
public:
    virtual void OnMeshSystemReleased(StringRef name) = 0;

protected:
    ~MeshSystemReleaseListener() = default;
};

// The one owner of loaded mesh systems, by name. A name whose load failed
// stays as an entry without a mesh system, so it is not read again until it
// is released.
class MeshFactory {
public:
    explicit MeshFactory(const MeshLinks& links);
    ~MeshFactory();
    MeshFactory(const MeshFactory&) = delete;
    MeshFactory& operator=(const MeshFactory&) = delete;

    // The loaded mesh system, reading "<name>.msh" on the first request;
    // loaded tells whether this call read it. Null for "null", a failed
    // entry or a load that fails.
    MeshSystem* LocateMeshSystem(StringRef name, bool& loaded);
    MeshSystem* LocateMeshSystem(StringRef name) {
        bool loaded = false;
        return LocateMeshSystem(name, loaded);
    }
    // Reads the open entry of a combined file into the entry of the name
    // (a placeholder is filled in place). Null when the entry fails.
    MeshSystem* CreateMeshSystem(StringRef name, UberMesh& file);
    // Each held mesh system's portal system resolves its items by name.
    void FixupPortalSystems();
    // The combined files the factory loads from, or none (".msh" files).
    void SetUberMeshManager(UberMeshManager* manager) { uber_ = manager; }
    // A mesh system built in code, not held by name.
    std::unique_ptr<MeshSystem> CreateEmptyMeshSystem(StringRef name, bool withPortals);
    bool ReleaseMeshSystem(std::unique_ptr<MeshSystem> system);
    bool ReleaseMeshSystemByName(StringRef name);
    // Whether the name has an entry, loaded or failed.
    bool Contains(StringRef name) const { return systems_.count(name) != 0; }
    void AddKnownName(StringRef name);
    const std::vector<StringRef>& GetKnownNames() const { return knownNames_; }
    // How many mesh-system files were asked for.
    int32_t GetFileLoads() const { return fileLoads_; }
    const MeshLinks& GetLinks() const { return links_; }
    // The one listener told of each release (the model-instance factory).
    void SetReleaseListener(MeshSystemReleaseListener* listener) { releaseListener_ = listener; }
    MeshSystemReleaseListener* GetReleaseListener() const { return releaseListener_; }

private:
    MeshLinks links_;
    std::map<StringRef, std::unique_ptr<MeshSystem>> systems_;
    std::vector<StringRef> knownNames_;
    int32_t fileLoads_ = 0;
    UberMeshManager* uber_ = nullptr;
    MeshSystemReleaseListener* releaseListener_ = nullptr;
};

}  // namespace engine3d
