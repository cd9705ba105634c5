// The script editor: pick the nearest script object, move it to the viewer,
// delete it and save the map's script list.
#include <filesystem>
#include <fstream>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/TiledMapHelper.h"

namespace {
namespace FILE_LOCAL {

// Objects this far away (squared) or more are never the nearest.
constexpr float kMaxNearestDistanceSquared = 1.0e9f;

}  // namespace FILE_LOCAL
}  // namespace

int32_t MapManager::FindNearestScriptObject() const {
    if (helper_ == nullptr) {
        return -1;
    }
    int32_t nearest = -1;
    float best = FILE_LOCAL::kMaxNearestDistanceSquared;
    for (size_t i = 0; i < helper_->scriptObjects.size(); ++i) {
        const Vector3d d = helper_->scriptObjects[i].position - viewerPosition_;
        const float distance = d.Dot(d);
        if (distance < best) {
            best = distance;
            nearest = int32_t(i);
        }
    }
    return nearest;
}

void MapManager::EnableEditor() {
    if (helper_ == nullptr || editorEnabled_ || objectTree_.IsNull()) {
        return;
    }
    helper_->editorTree = objectTree_;
    for (const ScriptObjectRecord& object : helper_->scriptObjects) {
        helper_->AddScriptObjectMarker(object);
    }
    helper_->selected = FindNearestScriptObject();
    editorEnabled_ = true;
}

void MapManager::ScriptComeHere() {
    ScriptObjectRecord* object = helper_ != nullptr ? helper_->GetSelected() : nullptr;
    if (object == nullptr) {
        return;
    }
    object->position = viewerPosition_;
    object->orientation[0] = object->orientation[1] = 0;
    object->orientation[2] = viewerOrientation_[2];
    engine3d::Engine3d* engine = Engine();
    if (!helper_->editorTree.IsNull() && engine != nullptr) {
        (void)engine->DeleteFromQuadTree(helper_->editorTree, object->id);
    }
    helper_->AddScriptObjectMarker(*object);
}

void MapManager::ScriptDelete() {
    if (helper_ == nullptr) {
        return;
    }
    if (ScriptObjectRecord* object = helper_->GetSelected()) {
        engine3d::Engine3d* engine = Engine();
        if (!helper_->editorTree.IsNull() && engine != nullptr) {
            (void)engine->DeleteFromQuadTree(helper_->editorTree, object->id);
        }
        helper_->scriptObjects.erase(helper_->scriptObjects.begin() + helper_->selected);
    }
    helper_->selected = FindNearestScriptObject();
}

void MapManager::ScriptSave() {
    // The list is written under the user's writable folder, never into the
    // installed content; without such a folder nothing is written.
    if (helper_ == nullptr || scriptFolder_.empty()) {
        return;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(scriptFolder_) / "maps";
    std::filesystem::create_directories(folder, error);
    // The helper's map name passed the map-name check when the map loaded.
    std::ofstream out(folder / (std::string("script_") + helper_->mapName.c_str() + ".lst"),
                      std::ios::binary | std::ios::trunc);
    if (!out) {
        return;
    }
    for (const ScriptObjectRecord& object : helper_->scriptObjects) {
        out << object.Format() << "\n";
    }
}
