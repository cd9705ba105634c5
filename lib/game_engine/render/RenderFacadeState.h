#pragma once
#include <string>

namespace engine3d {

// What the engine facade keeps for its callers: the slot its text answer
// lives in until the next call.
struct RenderFacadeState {
    static constexpr size_t kMessageBuffer = 2048;

    std::string message;
};

}  // namespace engine3d
