#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/effects/Effector.h"

namespace engine3d {

class AsciiDatabase;
class E3D_FileServices;
class Engine3dGlobals;
class MaterialBinder;
class MeshFactory;
class PrefetchQueue;
class RenderCore;

// What the effect factory reaches; every link may be null (its step is
// skipped).
struct EffectFactoryLinks {
    EffectCompileLinks compile;
    const Engine3dGlobals* options = nullptr;  // the prefetch switch
    MaterialBinder* materials = nullptr;
    PrefetchQueue* prefetch = nullptr;
    MeshFactory* meshes = nullptr;
    RenderCore* core = nullptr;         // whether a position is in view
    E3D_FileServices* files = nullptr;  // fatal errors (none: the process ends)
};

// The effect scripts of the "effects" database: it owns their words,
// compiles each record into an Effector on first request and keeps it for
// the program's life.
class EffectFactory : public CommandParserInterface, public EffectServices {
public:
    // Modes of LocateEffector.
    enum LocateMode : int {
        FiniteInView = 0,  // finite scripts, and only in view when a position is given
        FiniteOnly = 1,
        InfiniteOnly = 2,
        AnyEffector = 3,
    };
    // The plain material prefetch list holds at most this many entries.
    static constexpr uint32_t kPrefetchLimit = 8000;

    explicit EffectFactory(EffectFactoryLinks links = {});
    ~EffectFactory() override;

    void HandleToken(int id, int count, const char* const* tokens) override;

    // The effector of that name (compiled from the database on a miss) when
    // the mode accepts it; its first acceptance prefetches what it uses.
    Effector* LocateEffector(StringRef name, int mode, const Vector3d* position);
    // The effector, compiled on a miss; no filter, no prefetch.
    Effector* FindEffector(StringRef name);
    // Recompiles every effector from the database (a map was loaded).
    void ReloadEffectors();
    // Marks every effector disabled (the running effects go with the
    // instances' owner).
    void DisableAllEffectors();
    // Runs the built-in script lines through the global engine parser.
    void CompileBuiltInScript();

    // The bytes of the stream an instance of the effector writes (a scratch
    // instance without decal).
    uint32_t MeasureStream(Effector& effector);

    // EffectServices.
    Material* LocateMaterial(StringRef name) override;
    MeshSystem* LocateMeshSystem(StringRef name) override;
    Effector* LocateEffector(StringRef name, int mode) override {
        return LocateEffector(name, mode, nullptr);
    }
    uint32_t NextSerial() override { return ++serial_; }
    [[noreturn]] void RaiseError(const char* text, const char* file, int line) override;

    // Replaces how an effector's instance stream is measured at the end of
    // compilation.
    void SetStreamMeasure(std::function<uint32_t(Effector&)> measure) {
        measure_ = std::move(measure);
    }
    // What "ef_execute name x y z" creates (the instance side).
    void SetExecuteHandler(std::function<void(Effector&, const Vector3d&)> handler) {
        execute_ = std::move(handler);
    }
    const std::map<StringRef, std::unique_ptr<Effector>>& GetEffectors() const {
        return effectors_;
    }
    Effector* GetCompiling() const { return compiling_; }
    EffectFactoryLinks& GetLinks() { return links_; }

private:
    void Begin(const char* name);
    void Prefetch(Effector& effector, int depth);
    bool InView(const Vector3d& position) const;

    EffectFactoryLinks links_;
    std::map<StringRef, std::unique_ptr<Effector>> effectors_;
    Effector* compiling_ = nullptr;
    std::unique_ptr<AsciiDatabase> database_;
    std::function<uint32_t(Effector&)> measure_;
    std::function<void(Effector&, const Vector3d&)> execute_;
    uint32_t serial_ = 0;
};

}  // namespace engine3d
