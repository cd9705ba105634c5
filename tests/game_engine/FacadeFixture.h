/*
 * Starts the engine for drawing tests and gives access to the calls recorded by its device. The
 * constructor and destructor reset process-wide state, so one test does not affect the next.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/ScreenBatches.h"
#include "platform/device/RecordingDevice.h"
#include "sequence/SequenceFixture.h"

namespace engine3d::test {

// The whole engine on a 1024 x 768 recording device: camera at the origin
// looking down +z with a 90-degree view.
class FacadeFixture : public SequenceFixture {
protected:
    FacadeFixture() { Validate::ResetOnceOnlyWarning(); }
    ~FacadeFixture() override { gRenderFrameCount = 0; }
    // Start comes first because it makes the device. The log is then cleared, so tests see their
    // own calls and not those of start-up.
    void SetUp() override {
        Start();
        recorder = d3d.LastDevice();
        recorder->ClearLog();
    }
    // A start beyond the end is clamped: from 10 with 4 lines gives an empty list.
    std::vector<std::string> LinesSince(size_t from) const {
        std::vector<std::string> all = LogLines();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }
    Material& Plain() { return *engine->GetMaterialFactory().LocateMaterial(InternName("plain")); }
    E3DHandle PlainHandle() { return Plain().GetHandle(); }
    static ScreenVertex At(float x, float y, float u = 0, float v = 0) {
        ScreenVertex s;
        s.x = x;
        s.y = y;
        s.u = u;
        s.v = v;
        s.colour = 0xFF00FF00u;
        return s;
    }

    dev::RecordingDevice* recorder = nullptr;
};

}  // namespace engine3d::test
