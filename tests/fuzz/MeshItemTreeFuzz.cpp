// Placed mesh items and their item trees: a chunk of an item count, that many
// items and a tree over them; read, queried, drawn, echoed in the combined
// form and read back; the raw bytes are also read as a combined-form tree.
#include <algorithm>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/mesh/UberMesh.h"

namespace {

// Called on all three trees without looking at what their loads returned, so the queries and the
// draw have to cope with a tree left empty or partly read.
void Walk(engine3d::MeshItemAABV& tree) {
    BoundingBox everything;
    everything.min[0] = everything.min[1] = everything.min[2] = -1e30f;
    everything.max[0] = everything.max[1] = everything.max[2] = 1e30f;
    engine3d::E3D_MeshCallback callback;
    tree.BoxQuery(everything, callback, nullptr, 0);
    engine3d::RayTraceRequest request;
    tree.SegmentQuery(request, {0, 0, 10}, {0, 0, -10}, nullptr);
    Matrix identity;
    identity.SetIdentity();
    // A static call, so the visit is not tied to this tree; a new one is begun before each Draw.
    engine3d::MeshItem::NewVisit();
    tree.Draw(identity, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    AssetFile file("fuzz.msh", bytes, true);
    if (file.NextChunk()) {
        // Starts at zero so that a read that stores nothing gives no items rather than a random
        // count.
        uint32_t count = 0;
        (void)file.ReadBytes(&count, 4);
        // The count comes straight from the input and could be over four billion, and the next
        // line allocates that many items. A count of 1000 becomes 64, and the tree is then read
        // from wherever the 64th item ended.
        count = std::min<uint32_t>(count, 64);
        auto items = std::make_unique<engine3d::MeshItem[]>(count);
        const std::vector<StringRef> names{"wood", "stone"};
        engine3d::UberMesh echo("echo");
        // Items come before the tree in the chunk, so they are loaded first. Each is echoed as it
        // is read, which gives the order in which the copies are read back below.
        for (uint32_t i = 0; i < count; ++i) {
            (void)items[i].Load(file, &echo, names, nullptr);
        }
        // The tree is handed a bare pointer to the items; they are declared earlier and so are
        // destroyed after it.
        engine3d::MeshItemAABV tree;
        (void)tree.Load("cell", file, int32_t(count), items.get(), &echo);
        Walk(tree);

        engine3d::UberMesh reader("reader");
        reader.OpenEntry(echo.GetBuild(), {});
        auto copies = std::make_unique<engine3d::MeshItem[]>(count);
        for (uint32_t i = 0; i < count; ++i) {
            (void)copies[i].Load(reader);
            // The combined form is loaded without the name list, so the names are supplied in this
            // second step, from the same list the first load used.
            copies[i].LoadFixup(names, nullptr);
        }
        engine3d::MeshItemAABV copy;
        (void)copy.LoadUber("cell", int32_t(count), copies.get(), reader);
        Walk(copy);
    }
    engine3d::UberMesh raw("raw");
    raw.OpenEntry(bytes, {});
    // Default items, not read from the input; the count of 4 passed to LoadUber must match this
    // array's size.
    engine3d::MeshItem rawItems[4];
    engine3d::MeshItemAABV rawTree;
    (void)rawTree.LoadUber("raw", 4, rawItems, raw);
    Walk(rawTree);
    return 0;
}
