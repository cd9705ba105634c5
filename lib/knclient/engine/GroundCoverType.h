#pragma once
#include <array>
#include <cstdint>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/materials/ScalarParameter.h"

class QuickMesh;
class QuickMeshCache;
class ResourceRecord;

// One ground-cover type of the `groundcover` records: the plant texture and
// its cells, sizes and density, and up to twenty models.
class GroundCoverType {
public:
    static constexpr int32_t kMaxCells = 16;
    static constexpr int32_t kMaxMeshSlots = 20;
    static constexpr int32_t kCellTableSize = 256;

    struct MeshSlot {
        QuickMesh* model = nullptr;
        engine3d::ScalarParameter scale;
        engine3d::ScalarParameter factor;
        int32_t colourMode = 0;
    };
    struct MeshPick {
        QuickMesh* model = nullptr;
        float scale = 0;
        float factor = 0;
        int32_t colourMode = 0;
    };

    explicit GroundCoverType(StringRef name);

    // Back to the defaults, then the record's keys (along its parent chain);
    // a null record leaves the defaults. A cell count outside 1..16 is
    // refused with one log line and the default kept.
    void Read(const ResourceRecord* record, QuickMeshCache& models);
    // A model slot by the seed (one step of the runtime generator; the drawn
    // value modulo the slot count); false with no slot.
    bool PickMeshSlot(uint32_t& seed, MeshPick& pick);

    StringRef name;
    StringRef floraMaterialName;
    engine3d::E3DHandle floraMaterial;
    int32_t cellCount = 4;
    std::array<bool, kMaxCells> crossed{};
    std::array<uint8_t, kCellTableSize> cellTable{};
    float cellSizeU = 0.49f, cellSizeV = 0.49f;
    std::array<float, kMaxCells> cellOriginU{}, cellOriginV{};
    engine3d::ScalarParameter density;
    engine3d::ScalarParameter meshCount;
    std::array<engine3d::ScalarParameter, kMaxCells> width, height;
    StringRef meshMaterialName;
    engine3d::E3DHandle meshMaterial;
    std::array<MeshSlot, kMaxMeshSlots> meshSlots;
    int32_t meshSlotCount = 0;

private:
    // A refused cell count is told once per type, not at every reload.
    bool mCellCountReported = false;
    void SetDefaults();
};
