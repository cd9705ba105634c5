#pragma once
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/textures/TextureStage.h"

namespace engine3d {

class AsciiDatabase;

// Texture-stage setups of the "stages" database (sc_begin ... sc_end), kept
// by name; private setups made on request.
class TextureStageFactory : public CommandParserInterface {
public:
    TextureStageFactory();
    ~TextureStageFactory() override;

    // Null when no record defines the name.
    TextureStage* FindStage(StringRef name);
    // The setup of that name, made with the defaults when absent (the
    // database is not asked).
    TextureStage* CreateStage(StringRef name);
    // "alpha_tfactor", always with the same values.
    void DefineBuiltInStages();
    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    void SetNamed(int id, const char* word, const char* command);

    TextureStage* current_ = nullptr;
    std::map<StringRef, std::unique_ptr<TextureStage>> stages_;
    std::unique_ptr<AsciiDatabase> database_;
};

}  // namespace engine3d
