#pragma once
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/render/RenderState.h"

namespace engine3d {

class AsciiDatabase;

// The defaults of a fresh database record; name, merged flags and the two
// fade distances stay.
void SetRenderStateDefaults(RenderState& state);

// Named render-state overrides read from the "renderstate" database
// (rsc_begin ... rsc_end records).
class RenderStateFactory : public CommandParserInterface {
public:
    RenderStateFactory();
    ~RenderStateFactory() override;

    // Null when no record defines the name.
    RenderState* FindRenderState(StringRef name);
    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    RenderState* current_ = nullptr;
    std::map<StringRef, std::unique_ptr<RenderState>> states_;
    std::unique_ptr<AsciiDatabase> database_;
};

}  // namespace engine3d
