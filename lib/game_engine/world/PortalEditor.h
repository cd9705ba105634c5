#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace engine3d {

class E3D_FileServices;
class MeshFactory;
class PortalSystem;

// One queued placement: a mesh system to show in a portal system, in the
// portal system's frame, for the placed instance of the leaf with the id.
struct PlacedItem {
    PortalSystem* portalSystem = nullptr;
    StringRef name;
    int32_t id = 0;
    Vector3d position;
    std::array<int32_t, 3> angles{};
};

// Adds items to the interiors of loaded mesh systems without rebuilding
// their files: edit scripts "<mesh system>.lst" place ("pe_edit") and hide
// ("pe_hidden") items, and placements made inside placed interiors are
// queued here; Apply runs both.  Each portal system is reset at most once
// per Apply, so the items of an earlier Apply are replaced, not added to.
class PortalEditor final : public CommandParserInterface {
public:
    static constexpr int kTokenHidden = 0, kTokenEdit = 1;
    // Ids below this are raised by it, so script items never meet leaf ids.
    static constexpr int32_t kScriptIdBase = 100000;

    PortalEditor(MeshFactory* meshes, E3D_FileServices& files);
    ~PortalEditor() override = default;

    void SetMeshFactory(MeshFactory* meshes) { meshes_ = meshes; }
    // Position of the name in the script queue (appended unless queued).
    int32_t QueueEditScript(StringRef meshSystemName);
    void QueuePlacement(const PlacedItem& item) { placements_.push_back(item); }
    void Apply();
    // False when the script was skipped: no such mesh system, no portals,
    // already handled in this Apply, unsafe name or no such file.
    bool RunEditScript(StringRef meshSystemName);

    void HandleToken(int id, int count, const char* const* tokens) override;

    PortalSystem* GetCurrentPortalSystem() const { return current_; }
    int32_t GetEditGeneration() const { return generation_; }
    const std::vector<StringRef>& GetQueuedScripts() const { return scripts_; }
    const std::vector<PlacedItem>& GetQueuedPlacements() const { return placements_; }

    // "0x" prefixes read as 0: reading stops at the first non-hex digit.
    static int32_t ParseHexAngle(const char* text);

private:
    void ResetFor(PortalSystem& system);
    void Edit(int count, const char* const* tokens);
    void Hide(const char* itemName);

    MeshFactory* meshes_;
    E3D_FileServices& files_;
    PortalSystem* current_ = nullptr;
    std::vector<StringRef> scripts_;
    std::vector<PlacedItem> placements_;
    int32_t generation_ = 0;
};

}  // namespace engine3d
