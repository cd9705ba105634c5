#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "core/diagnostics/Output.h"
#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d::test {

// Records what a control tells its owner.
struct RecordingOwner : E3D_ControllerGone {
    struct Cycle {
        float time;
        bool full;
    };
    std::vector<MeshControl*> gone;
    std::vector<Cycle> cycles;
    std::vector<float> events;
    void ControllerGone(MeshControl* c) override { gone.push_back(c); }
    void ControllerCycle(MeshControl* c, bool full) override {
        cycles.push_back({c->GetTime(), full});
    }
    void ControllerEvent(MeshControl*, float time) override { events.push_back(time); }
};

// A pack of animations in a temp folder behind the engine's cache, engine
// databases as loose scripts there, a render core for the clock, and a
// sequence of three bones.
class AnimationFixture {
public:
    AnimationFixture() {
        log_.Open(folder.Join("engine3d.txt"));
        savedFlags_ = AsciiDatabase::GetEngineFlags();
        AsciiDatabase::SetEngineFlags(savedFlags_ | AsciiDatabase::kTextModeFlag);
        SetEngineDatabaseRoot(folder.Path());
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        sequence.SetBones({"root", "spine", "head"});
    }
    ~AnimationFixture() {
        SetEngineDatabaseRoot("");
        AsciiDatabase::SetEngineFlags(savedFlags_);
        log_.Close();
    }

    // An animation of the three bones (or the ones given), duration d, with
    // position x keys 0 -> 10 -> 0 over it.
    static animwriter::PackAnimation Clip(const std::string& name, float d = 1.0f,
                                          std::vector<std::string> bones = {"root", "spine",
                                                                            "head"}) {
        animwriter::PackAnimation a;
        a.name = name;
        a.duration = d;
        for (const std::string& bone : bones) {
            animwriter::PackTrack t;
            t.name = bone;
            t.positionKeys = animwriter::MakeKeys(animwriter::kPosition, {0, d / 2, d},
                                                  {0, 0, 0, 10, 0, 0, 0, 0, 0});
            a.tracks.push_back(t);
        }
        return a;
    }
    // Writes the pack and opens it in slot 0.
    void Open(const std::vector<animwriter::PackAnimation>& animations) {
        animwriter::WriteAnimationPack(folder.Join("anims.ubr"), animations);
        cache = std::make_unique<AnimationFactory>(links);
        cache->OpenPack("anims", 0);
    }
    void Record(const std::string& db, const std::string& name, const std::string& text) {
        folder.Write(db + "/" + db + "_" + name + ".lst", text);
    }
    // One frame: the clock moves and the sequence steps its controls.
    void Step(float seconds) {
        core.SetFrameTime(seconds);
        sequence.StepAnimations(seconds);
    }

    TempFolder folder;
    FolderFiles files{folder};
    CommandParser parser;
    RenderCore core;
    AnimationFactoryLinks links;
    std::unique_ptr<AnimationFactory> cache;
    MeshSequence sequence{"soldier"};

private:
    EngineLogFile log_;
    uint32_t savedFlags_ = 0;
};

}  // namespace engine3d::test
