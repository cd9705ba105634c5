#include "game_engine/EngineLink.h"

#include <unordered_map>

#include "core/FileLocal.h"

namespace engine3d {
namespace {
namespace FILE_LOCAL {

// One cell per living engine that has links; the engine's going empties and
// drops it.
std::unordered_map<const Engine3d*, std::shared_ptr<Engine3d*>>& Cells() {
    static std::unordered_map<const Engine3d*, std::shared_ptr<Engine3d*>> cells;
    return cells;
}

}  // namespace FILE_LOCAL
}  // namespace

EngineLink::EngineLink(Engine3d* engine) {
    if (engine == nullptr) {
        return;
    }
    std::shared_ptr<Engine3d*>& cell = FILE_LOCAL::Cells()[engine];
    if (cell == nullptr) {
        cell = std::make_shared<Engine3d*>(engine);
    }
    mCell = cell;
}

void EngineLink::EngineGone(const Engine3d* engine) {
    auto& cells = FILE_LOCAL::Cells();
    if (auto it = cells.find(engine); it != cells.end()) {
        *it->second = nullptr;
        cells.erase(it);
    }
}

}  // namespace engine3d
