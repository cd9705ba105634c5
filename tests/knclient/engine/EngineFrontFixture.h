/*
 * Gives tests a KorvaneEngine with sample content under it and a recorder in place of the sky and
 * weather. A test calls StartOnSample or StartOnSampleGl, both of which copy the content, start
 * the engine and end in MakeFront; LoadSample then sends the map command and runs frames until the
 * load ends. Surroundings calls, loaded map names and requested sleep collect in members for the
 * test to read. The destructor drops the front before the engine and restores the shared settings
 * flags.
 */
#pragma once
// The engine front over the whole engine on the recording device and the
// sample content our writer makes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "platform/gl/GlTestSupport.h"
#include "samplecontent/SampleContent.h"
#include "support/SampleContentCopy.h"

namespace enginefront::test {

// What the weather's side of the world draw heard.
class RecordingSurroundings : public WorldSurroundings {
public:
    void Initialize() override { calls.push_back("Initialize"); }
    void UnloadSky() override { calls.push_back("UnloadSky"); }
    // The map's sky name becomes part of the entry, so Count needs the whole text, "LoadSky " and
    // the name.
    void LoadSky(StringRef name) override {
        calls.push_back(std::string("LoadSky ") + name.c_str());
    }
    void DrawSky(const Vector3d&, float) override { calls.push_back("DrawSky"); }
    void HideSkyEffects() override { calls.push_back("HideSkyEffects"); }
    // Answers from the ids added so far, so code that asks before adding sees its own earlier
    // markers.
    bool HasWarpgateMarker(int32_t id) const override {
        for (int32_t known : markers) {
            if (known == id) {
                return true;
            }
        }
        return false;
    }
    // Ids and kinds are pushed together, so the same index in both lists means one marker. A
    // repeated id is kept twice, and nothing goes into calls.
    void AddWarpgateMarker(int32_t id, const Vector3d&, int32_t kind, float) override {
        markers.push_back(id);
        kinds.push_back(kind);
    }
    void ClearWarpgateMarkers() override {
        markers.clear();
        kinds.clear();
    }
    void DrawWarpgateGroundEffects(float) override { calls.push_back("DrawWarpgates"); }
    void DrawPrecipitation(const Vector3d&, float) override {
        calls.push_back("DrawPrecipitation");
    }
    bool HasDetailFlora() const override { return flora; }
    void UpdateDetailFlora(const Vector3d&) override { calls.push_back("UpdateDetailFlora"); }
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> calls;
    std::vector<int32_t> markers;
    std::vector<int32_t> kinds;
    // Whether the map's ground cover exists.
    bool flora = false;
};

class EngineFrontFixture : public engine3d::test::WorldFacadeFixture {
protected:
    EngineFrontFixture() {
        // A parser is made only when the process has no global one; Run goes through the global in
        // either case.
        if (CommandParser::GetGlobal() == nullptr) {
            parser_ = std::make_unique<CommandParser>();
        }
        saved_ = ClientSettings::Get().displayFlags;
        savedState_ = ClientSettings::Get().stateFlags;
        savedSystem_ = ClientSettings::Get().systemFlags;
    }
    ~EngineFrontFixture() override {
        // The front unloads its map on the engine it was given.
        front.reset();
        // The engine belongs to a base class and would otherwise outlive this class's members,
        // among them the surroundings and the parser.
        engine.reset();
        ClientSettings::Get().displayFlags = saved_;
        ClientSettings::Get().stateFlags = savedState_;
        ClientSettings::Get().systemFlags = savedSystem_;
    }

    // The content must be in place before the engine starts. A failed ASSERT ends this helper but
    // not the calling test, which has to check for it.
    void StartOnSample() {
        std::string error;
        ASSERT_TRUE(CopySampleContent(content.Path(), error)) << error;
        Start();
        MakeFront();
    }
    // The same engine drawing on an off-screen GL device of width x height.
    void StartOnSampleGl(uint32_t width, uint32_t height) {
        std::string error;
        ASSERT_TRUE(CopySampleContent(content.Path(), error)) << error;
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("Models");
        engine = std::make_unique<engine3d::Engine3d>(
            files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8}, nullptr,
            engine3d::EngineFolders{writable.Path(), content.Path()});
        auto made = platform::device::test::MakeOffscreenDevice(width, height);
        ASSERT_NE(made, nullptr);
        // Taken before the move, which leaves `made` empty. The pointer is good only while
        // `device` holds the object.
        gl = made.get();
        device = std::move(made);
        engine3d::RenderCore& core = engine->GetRenderCore();
        core.SetScreenWidth(float(width));
        core.SetScreenHeight(float(height));
        core.SetDevice(device.get());
        (void)core.SetViewport(0, 0, int(width) - 1, int(height) - 1);
        engine->SetRenderApp(&app);
        ASSERT_TRUE(engine->Initialize());
        factory = engine->GetMeshSequenceFactory();
        factory->SetSwapPackageSource(&swaps);
        MakeFront();
    }
    void MakeFront() {
        // The startup pack is opened before the front is constructed.
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        front = std::make_unique<KorvaneEngine>();
        // The front gets the address of a member declared ahead of it, so the recorder outlives
        // it.
        front->SetSurroundings(&surroundings);
        front->SetMapLoadedListener([this](StringRef name) { heard.push_back(name.c_str()); });
        // Sleep requests are added up instead of waited for, which keeps tests fast and lets them
        // check the total in milliseconds.
        front->SetSleep([this](int32_t milliseconds) { slept += milliseconds; });
    }
    // The first token is the command's name and is counted among the tokens, so the list must not
    // be empty.
    bool Run(const std::vector<const char*>& tokens) {
        return CommandParser::GetGlobal()->ExecuteTokens(StringRef(tokens[0]), int(tokens.size()),
                                                         tokens.data());
    }
    // Frames until the load ends (bounded).
    int Frames() {
        // Returns the number of updates made: 0 when nothing is loading, and 100 when the bound is
        // reached, which may mean the load has not ended. LoadSample therefore checks IsMapLoaded
        // afterwards.
        int frames = 0;
        for (; frames < 100 && front->IsLoading(); ++frames) {
            front->Update();
        }
        return frames;
    }
    void LoadSample() {
        ASSERT_TRUE(Run({"kne_map", samplecontent::kMapName}));
        Frames();
        ASSERT_TRUE(front->IsMapLoaded());
    }

    std::unique_ptr<CommandParser> parser_;
    // The GL device when the engine draws on one (owned as `device`).
    platform::device::GlDevice* gl = nullptr;
    RecordingSurroundings surroundings;
    std::unique_ptr<KorvaneEngine> front;
    std::vector<std::string> heard;
    int32_t slept = 0;
    uint32_t saved_ = 0, savedState_ = 0, savedSystem_ = 0;
};

}  // namespace enginefront::test
