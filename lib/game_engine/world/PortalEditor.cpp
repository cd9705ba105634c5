/*
 * Puts extra items into the portal systems of loaded meshes, from edit scripts and from queued
 * placements. Apply raises generation_ and then runs the scripts and the placements; a portal
 * system whose stamp is older is cleared and restamped before its first item of that pass. Scripts
 * go through the global command parser, which calls back into HandleToken, and current_ tells that
 * callback which portal system to change.
 */
#include "game_engine/world/PortalEditor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystem.h"
#include "platform/os/File.h"

namespace engine3d {

PortalEditor::PortalEditor(MeshFactory* meshes, E3D_FileServices& files)
    : meshes_(meshes), files_(files) {
    AddToken("pe_hidden", kTokenHidden);
    AddToken("pe_edit", kTokenEdit);
}

int32_t PortalEditor::QueueEditScript(StringRef meshSystemName) {
    const auto it = std::find(scripts_.begin(), scripts_.end(), meshSystemName);
    if (it != scripts_.end()) {
        // The position holds until Apply empties the queue: queueing A, B, A returns 0, 1, 0.
        return int32_t(it - scripts_.begin());
    }
    scripts_.push_back(meshSystemName);
    return int32_t(scripts_.size() - 1);
}

void PortalEditor::ResetFor(PortalSystem& system) {
    system.ClearPlacedItems();
    // The stamp marks the system as handled in this pass, so a later script or placement does not
    // clear it again.
    system.editGeneration = generation_;
}

bool PortalEditor::RunEditScript(StringRef meshSystemName) {
    if (meshes_ == nullptr || meshSystemName.IsNull()) {
        return false;
    }
    // The mesh-system name becomes a file name: it must stay a plain name.
    const std::string fileName = std::string(meshSystemName.c_str()) + ".lst";
    if (!platform::os::IsSafeContentName(fileName)) {
        return false;
    }
    MeshSystem* system = meshes_->LocateMeshSystem(meshSystemName);
    if (system == nullptr || system->portalSystem == nullptr) {
        return false;
    }
    PortalSystem& portals = *system->portalSystem;
    if (portals.editGeneration == generation_) {
        return false;
    }
    // The reset comes before the file test, so a mesh system whose script is gone still loses the
    // items of an earlier Apply.
    ResetFor(portals);
    if (!files_.FileExists(InternName(fileName.c_str()))) {
        return false;
    }
    current_ = &portals;
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return false;
    }
    // Only the editor's own two words may run from an edit script, and only
    // from the file services (never a loose file beside the program).
    CommandParserInterface* previous = parser->GetScriptOwner();
    // Tokens reach HandleToken only while this object owns the script, so current_ must be set by
    // now. The former owner is put back afterwards.
    parser->SetScriptOwner(this);
    (void)parser->ExecuteFile(fileName.c_str(), false);
    parser->SetScriptOwner(previous);
    return true;
}

void PortalEditor::Apply() {
    // Without a new generation, the systems handled by the last Apply would be skipped as already
    // done.
    ++generation_;
    for (StringRef name : scripts_) {
        (void)RunEditScript(name);
    }
    // Placements follow the scripts: a placement stamps its system, and RunEditScript would then
    // skip that system's script.
    for (const PlacedItem& placed : placements_) {
        if (placed.portalSystem == nullptr) {
            continue;
        }
        if (placed.portalSystem->editGeneration != generation_) {
            ResetFor(*placed.portalSystem);
        }
        (void)placed.portalSystem->AddPlacedItem(placed.name, placed.id, placed.position,
                                                 placed.angles.data(), true, nullptr);
    }
    scripts_.clear();
    placements_.clear();
}

int32_t PortalEditor::ParseHexAngle(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        uint32_t digit = 0;
        if (*c >= '0' && *c <= '9') {
            digit = uint32_t(*c - '0');
        } else if (*c >= 'a' && *c <= 'f') {
            digit = uint32_t(*c - 'a' + 10);
        } else if (*c >= 'A' && *c <= 'F') {
            digit = uint32_t(*c - 'A' + 10);
        } else {
            break;
        }
        // Unsigned arithmetic wraps, so only the last eight digits count. "4000" gives 16384,
        // "1fg" stops at g and gives 31, and null or empty text gives 0.
        value = value * 16 + digit;
    }
    return int32_t(value);
}

void PortalEditor::HandleToken(int id, int count, const char* const* tokens) {
    if (current_ == nullptr) {
        return;
    }
    // The count includes the word itself, and lines of another length are ignored. An edit line
    // has the name, id, three decimal coordinates and three hex angles, with an optional tenth
    // token.
    if (id == kTokenHidden && count == 2) {
        Hide(tokens[1]);
    } else if (id == kTokenEdit && (count == 9 || count == 10)) {
        Edit(count, tokens);
    }
}

void PortalEditor::Edit(int count, const char* const* tokens) {
    int32_t itemId = std::atoi(tokens[2]);
    // Id 7 becomes 100007, while 100007 stays as it is, so both spellings mean the same item.
    if (itemId < kScriptIdBase) {
        itemId += kScriptIdBase;
    }
    const Vector3d position{float(std::atof(tokens[3])), float(std::atof(tokens[4])),
                            float(std::atof(tokens[5]))};
    const int32_t angles[3] = {ParseHexAngle(tokens[6]), ParseHexAngle(tokens[7]),
                               ParseHexAngle(tokens[8])};
    (void)current_->AddPlacedItem(InternName(tokens[1]), itemId, position, angles, false,
                                  count == 10 ? tokens[9] : nullptr);
}

void PortalEditor::Hide(const char* itemName) {
    const StringRef name = InternName(itemName);
    for (int32_t i = 0; i < current_->itemCount; ++i) {
        MeshItem& item = current_->items[size_t(i)];
        // Only the first item of this name is hidden; an unknown name changes nothing.
        if (item.name == name) {
            // The item's hidden flag: left out of queries and state lists.
            item.flags |= MeshItem::kNoQueries;
            return;
        }
    }
}

}  // namespace engine3d
