/*
 * Fills a ground cover type from its record and draws model slots from it. Read goes back to the
 * defaults before laying the record's keys on top, so a key missing from the record does not keep
 * the value of an earlier read. The cell count is settled before the per-cell lists, because each
 * list is accepted only when its length equals that count. PickMeshSlot then draws from the slots
 * the last Read filled.
 */
#include "knclient/engine/GroundCoverType.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/ResourceRecord.h"
#include "knclient/engine/QuickMesh.h"

namespace {
namespace FILE_LOCAL {
// Clears the output first, so Read can use one vector for all its list keys without values of the
// previous key staying in it.
bool Values(const ResourceRecord* record, const char* key, std::vector<StringRef>& out) {
    out.clear();
    return record->GetPropertyValues(InternName(key), out);
}  // namespace FILE_LOCAL
}  // namespace FILE_LOCAL
}  // namespace

GroundCoverType::GroundCoverType(StringRef typeName) : name(typeName) {
    SetDefaults();
}

void GroundCoverType::SetDefaults() {
    floraMaterialName = InternName("jgrass18");
    meshMaterialName = InternName("desertcover");
    cellCount = 4;
    crossed.fill(false);
    for (int32_t j = 0; j < kCellTableSize; ++j) {
        cellTable[size_t(j)] = static_cast<uint8_t>(j / 16);
    }
    // Four cells in a two by two grid: each is 0.49 wide in a half of 0.5, which leaves a border
    // of 0.005 on both sides. The second cell, for example, runs from 0.505 to 0.995 in U.
    cellSizeU = cellSizeV = 0.49f;
    cellOriginU.fill(0);
    cellOriginV.fill(0);
    const float originsU[4] = {0.005f, 0.505f, 0.005f, 0.505f};
    const float originsV[4] = {0.005f, 0.005f, 0.505f, 0.505f};
    for (int i = 0; i < 4; ++i) {
        cellOriginU[size_t(i)] = originsU[i];
        cellOriginV[size_t(i)] = originsV[i];
    }
    density.Reset();
    (void)density.Parse("200:20<10:200>");
    meshCount.Reset();
    (void)meshCount.Parse("0");
    // All sixteen entries get a size, not just the first four, so a record that raises the cell
    // count without giving widths or heights still has usable values.
    for (int i = 0; i < kMaxCells; ++i) {
        width[size_t(i)].Reset();
        (void)width[size_t(i)].Parse("0.8");
        height[size_t(i)].Reset();
        (void)height[size_t(i)].Parse("0.8");
    }
    meshSlots = {};
    meshSlotCount = 0;
}

void GroundCoverType::Read(const ResourceRecord* record, QuickMeshCache& models) {
    SetDefaults();
    if (record == nullptr) {
        return;
    }
    std::vector<StringRef> values;
    // The model keys are looked at only when detail_mesh has exactly two values; otherwise the
    // type keeps no slots and a mesh count of 0.
    if (FILE_LOCAL::Values(record, "detail_mesh", values) && values.size() == 2) {
        meshMaterialName = values[0];
        (void)meshCount.Parse(values[1].c_str());
        for (int32_t k = 1; k <= kMaxMeshSlots; ++k) {
            char key[16];
            std::snprintf(key, sizeof key, "mesh%d", k);
            // The keys must be numbered without a gap: with mesh1, mesh2 and mesh4 the loop ends
            // at mesh3 and two slots remain.
            if (!FILE_LOCAL::Values(record, key, values)) {
                break;
            }
            MeshSlot& slot = meshSlots[size_t(k - 1)];
            if (values.size() >= 3) {
                slot.model = models.Get(values[0]);
                (void)slot.scale.Parse(values[1].c_str());
                (void)slot.factor.Parse(values[2].c_str());
                // The colour mode is optional and is read only from a list of exactly four values.
                slot.colourMode = values.size() == 4 ? std::atoi(values[3].c_str()) : 0;
            }
            meshSlotCount = k;
        }
    }
    int count = cellCount;
    if (record->GetIntProperty(InternName("cellcount"), count)) {
        // The per-cell arrays hold 16 entries: a larger count would reach
        // past them.
        if (count < 1 || count > kMaxCells) {
            if (!mCellCountReported) {
                mCellCountReported = true;
                klog::Warning("GroundCoverType", "Read",
                              "%s: cellcount %d is outside 1..%d; the type keeps %d cells",
                              name.c_str(), count, kMaxCells, cellCount);
            }
        } else {
            cellCount = count;
        }
    }
    StringRef texture;
    // Without a texture key the material takes the type's own name; the default "jgrass18" stays
    // only when there is no record at all.
    floraMaterialName = record->GetProperty(InternName("texture"), texture) ? texture : name;
    StringRef densityText;
    if (record->GetProperty(InternName("density"), densityText)) {
        (void)density.Parse(densityText.c_str());
    }
    // A list whose length differs from the cell count is ignored as a whole, so its defaults stay
    // for every cell.
    const size_t cells = size_t(cellCount);
    if (FILE_LOCAL::Values(record, "width", values) && values.size() == cells) {
        for (size_t i = 0; i < cells; ++i) {
            (void)width[i].Parse(values[i].c_str());
        }
    }
    if (FILE_LOCAL::Values(record, "height", values) && values.size() == cells) {
        for (size_t i = 0; i < cells; ++i) {
            (void)height[i].Parse(values[i].c_str());
        }
    }
    if (FILE_LOCAL::Values(record, "distribution", values) && values.size() == cells) {
        size_t at = 0;
        for (size_t cell = 0; cell < cells && at < cellTable.size(); ++cell) {
            const int percent = std::atoi(values[cell].c_str());
            // Turns a percentage into table entries, rounding down: 25 gives 64 entries and 33
            // gives 84. Zero and negative values give none, and the bound on the table size cuts
            // off lists that add up to more than 100.
            const int entries = percent > 0 ? percent * 256 / 100 : 0;
            for (int e = 0; e < entries && at < cellTable.size(); ++e) {
                cellTable[at++] = static_cast<uint8_t>(cell);
            }
        }
        // Entries left over by rounding or by a low total go to cell 0: three cells of 33 fill 252
        // entries, and the last four become 0.
        while (at < cellTable.size()) {
            cellTable[at++] = 0;
        }
    }
    if (FILE_LOCAL::Values(record, "cross", values) && values.size() == cells) {
        for (size_t i = 0; i < cells; ++i) {
            crossed[i] = std::atoi(values[i].c_str()) != 0;
        }
    }
    // A single cell covers the whole texture, without the border the four-cell layout uses.
    if (cellCount == 1) {
        cellSizeU = cellSizeV = 1.0f;
        cellOriginU.fill(0);
        cellOriginV.fill(0);
    }
}

bool GroundCoverType::PickMeshSlot(uint32_t& seed, MeshPick& pick) {
    if (meshSlotCount <= 0) {
        return false;
    }
    // Advances the caller's seed in place, so the next call continues the sequence and equal seeds
    // choose equal slots. From seed 0 the new seed is 2531011, its upper bits give 38, and with
    // five slots 38 % 5 picks index 3.
    seed = seed * 214013u + 2531011u;
    const int32_t drawn = static_cast<int32_t>((seed >> 16) & 0x7FFF);
    MeshSlot& slot = meshSlots[size_t(drawn % meshSlotCount)];
    pick.model = slot.model;
    pick.scale = slot.scale.Sample();
    // The factor is multiplied by the scale just sampled, so scale must be filled in first.
    pick.factor = slot.factor.Sample() * pick.scale;
    pick.colourMode = slot.colourMode;
    return true;
}
