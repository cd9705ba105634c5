// The engine front over the real engine and the sample content: a world facade
// with the sample packs written and the front made on it, the console to drive
// it and a bounded frame loop until a load ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/KorvaneEngine.h"
#include "samplecontent/SampleContent.h"
#include "support/SampleContentCopy.h"

namespace knclient::test {

class KorvaneEngineTest : public engine3d::test::WorldFacadeFixture {
protected:
    KorvaneEngineTest() {
        if (CommandParser::GetGlobal() == nullptr) {
            parser_ = std::make_unique<CommandParser>();
        }
    }
    ~KorvaneEngineTest() override {
        // The front unloads its map on the engine it was given.
        front.reset();
        engine.reset();
    }

    void StartOnSample() {
        std::string error;
        ASSERT_TRUE(CopySampleContent(content.Path(), error)) << error;
        Start();
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        front = std::make_unique<KorvaneEngine>();
        front->SetMapLoadedListener([this](StringRef name) { heard.push_back(name.c_str()); });
    }
    bool Run(const std::vector<const char*>& tokens) {
        return CommandParser::GetGlobal()->ExecuteTokens(StringRef(tokens[0]), int(tokens.size()),
                                                         tokens.data());
    }
    // Frames until the load ends (bounded).
    int Frames() {
        int frames = 0;
        for (; frames < 100 && front->IsLoading(); ++frames) {
            front->Update();
        }
        return frames;
    }

    std::unique_ptr<CommandParser> parser_;
    std::unique_ptr<KorvaneEngine> front;
    std::vector<std::string> heard;
};

}  // namespace knclient::test
