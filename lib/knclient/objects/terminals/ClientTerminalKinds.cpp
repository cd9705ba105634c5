/*
 * Gives two terminal kinds their destructors and decides whether a spawn terminal has mesh names
 * to build from.
 */
#include "knclient/objects/terminals/ClientTerminalKinds.h"

#include "knclient/properties/ClientGameObjectProperties.h"

ClientZureModuleFactory::~ClientZureModuleFactory() = default;

ClientSpawnTerminal::~ClientSpawnTerminal() = default;

bool ClientSpawnTerminal::HasMeshNames() const {
    if (!MeshState().IsNull()) {
        return false;
    }
    // Must come before front(), which is undefined on an empty vector.
    if (mProperties == nullptr || mProperties->meshSequences.empty()) {
        return true;
    }
    // Names are atoms that ignore case.
    return mProperties->meshSequences.front() != StringRef("none");
}
