#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/effects/EffectFactory.h"

namespace engine3d {

// What the engine facade keeps for its callers: the slots its name and text
// answers live in until the next call, and the shield-sphere table the
// effect factory reads.
struct RenderFacadeState {
    static constexpr size_t kMessageBuffer = 2048;

    std::string message;
    StringRef materialName;
    StringRef lightName;
    std::vector<StringRef> materialList;
    std::array<ForceDome, EffectFactory::kMaxForceDomes> shields{};
    int shieldCount = 0;
};

}  // namespace engine3d
