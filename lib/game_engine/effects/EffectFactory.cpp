/*
 * Turns effect script lines into Effector objects and hands them out by name, loading a script
 * from the database when it is first asked for. A begin line makes or restarts the named effector
 * and leaves compiling_ pointing at it; the lines that follow go to that effector until the end
 * line finalises it. Lookups then filter by finite, infinite and in view, and prefetch what an
 * accepted effector uses. Other methods answer what instantiation asks for: lookups and
 * attachments, which give null or false when the link or object is missing, and fatal errors.
 */
#include "game_engine/effects/EffectFactory.h"

#include <cstdio>
#include <cstdlib>

#include "core/engine3d/AsciiDatabase.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectEngineHooks.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/sequence/EffectInterface.h"
#include "game_engine/world/FastPhysics.h"

namespace engine3d {

namespace {

// Scripts nest children a few levels deep; a script that names itself (or a
// cycle) stops here.
constexpr int kMaxPrefetchDepth = 16;

// The lines run in this order, so ef_begin must stay first and ef_end last for the lines between
// to reach the effector. The two scale literals have no comma between them and join into one line
// with three parameters.
const char* const kBuiltInScript[] = {
    "ef_begin asmr_power",
    "ef_fade_distance 40 41",
    "ef_always_emit",
    "ef_attached_light asmr_power",
    "ef_emitter ef_asmr_pwrdist_sparks 0.250:0.000<0.000:100.000>",
    "ef_color A0FFFFFF",
    "ef_mesh ef_asmr_pwrdist",
    "ef_initial_scale 0.600:0.000<0.000:32.000> 0.600:0.000<0.000:32.000> "
    "1.000:0.000<-32.000:32.000>",
    "ef_layer null",
    "ef_end",
};

}  // namespace

// engineHooks_ is declared before hooks_ in the class, so it already exists when hooks_ takes its
// pointer. Swapping the two members would break that.
EffectFactory::EffectFactory(EffectFactoryLinks links)
    : links_(links),
      engineHooks_(std::make_unique<EffectEngineHooks>(
          *this, EffectEngineHooks::Links{links.core, links.lights, links.waves})),
      hooks_(engineHooks_.get()) {
    measure_ = [this](Effector& effector) { return MeasureStream(effector); };
    // The physics group: one zone per body, a 32 x 32 grid, acquire boxes
    // of 1 to 10 units a side and at most 64 triangles a gather.
    physics_ = FastPhysicsFactory::Create(false, 5, links.universe);
    if (physics_ != nullptr) {
        physics_->SetAcquireLimits(Vector3d(1, 1, 1), Vector3d(10, 10, 10));
        physics_->SetMaxTriangles(64);
    }
    // The id registered with each keyword is the one HandleToken switches on.
    for (const EffectKeyword& keyword : kEffectKeywords) {
        AddToken(keyword.text, keyword.id);
    }
}

// Defined here, where the types the header only forward-declares are complete, as their unique_ptr
// members need for deletion.
EffectFactory::~EffectFactory() = default;

void EffectFactory::SetFrameHooks(EffectFrameHooks* hooks) {
    // The fallback keeps hooks_ non-null, which GetFrameHooks relies on to return a reference.
    hooks_ = hooks != nullptr ? hooks : engineHooks_.get();
}

void EffectFactory::Begin(const char* text) {
    const StringRef name = InternName(text);
    std::unique_ptr<Effector>& slot = effectors_[name];
    if (slot == nullptr) {
        slot = std::make_unique<Effector>(name);
    } else {
        // The object is reused, so pointers to this effector stay valid across a recompile. The
        // raised revision marks that its code has changed.
        slot->Restart();
        ++slot->revision;
    }
    compiling_ = slot.get();
}

void EffectFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case kEfBegin:
            if (count == 2) {
                Begin(tokens[1]);
            }
            return;
        case kEfEnd:
            if (compiling_ != nullptr) {
                // Measuring can resolve child effectors and so load their records, which moves
                // compiling_ through their own begin and end lines. Nothing after this call reads
                // the old value, so it is simply cleared.
                compiling_->Finalize(measure_);
                compiling_ = nullptr;
            }
            return;
        case kEfExecute: {
            if (count != 5) {
                return;
            }
            const Vector3d position(words::Real(tokens[2]), words::Real(tokens[3]),
                                    words::Real(tokens[4]));
            // FiniteOnly refuses infinite scripts and never looks at the position, so the effect
            // is made even when the point is off screen.
            Effector* effector = LocateEffector(InternName(tokens[1]), FiniteOnly, &position);
            if (effector == nullptr) {
                return;
            }
            if (execute_) {
                execute_(*effector, position);
                return;
            }
            // One effect at the point, unturned and unattached.
            const int32_t unturned[3] = {0, 0, 0};
            (void)CreateEffect(effector, position, unturned, nullptr, 0, nullptr, false, 0);
            return;
        }
        default:
            if (compiling_ != nullptr) {
                compiling_->ProcessCommand(id, count, tokens, links_.compile);
            }
            return;
    }
}

Effector* EffectFactory::FindEffector(StringRef name) {
    return FindOrLoadRecord(effectors_, database_, "effects", name);
}

bool EffectFactory::InView(const Vector3d& position) const {
    if (links_.core == nullptr) {
        return true;
    }
    return links_.core->IsOnScreen(position);
}

Effector* EffectFactory::LocateEffector(StringRef name, int mode, const Vector3d* position) {
    Effector* effector = FindEffector(name);
    if (effector == nullptr) {
        return nullptr;
    }
    const bool infinite = effector->Has(Effector::Infinite);
    switch (mode) {
        case FiniteInView:
            if (infinite || (position != nullptr && !InView(*position))) {
                return nullptr;
            }
            break;
        case FiniteOnly:
            if (infinite) {
                return nullptr;
            }
            break;
        case InfiniteOnly:
            if (!infinite) {
                return nullptr;
            }
            break;
        default:
            break;
    }
    // Reached only once the mode has accepted the effector, so a refused one stays unmarked and is
    // prefetched on a later request that accepts it.
    if (!effector->Has(Effector::Prefetched)) {
        Prefetch(*effector, 0);
    }
    return effector;
}

void EffectFactory::Prefetch(Effector& effector, int depth) {
    // Marked before the links are checked: with the option off or no queue the effector still
    // counts as done, until the flag is cleared as ReloadEffectors does.
    effector.flags |= Effector::Prefetched;
    if (links_.options == nullptr || !links_.options->IsFlagSet(e3dflag::kNewPrefetch) ||
        links_.prefetch == nullptr) {
        return;
    }
    PrefetchQueue& queue = *links_.prefetch;
    if (links_.materials != nullptr) {
        for (StringRef materialName : effector.materialNames) {
            if (Material* material = links_.materials->LocateMaterial(materialName)) {
                queue.AddMaterial(material);
            }
        }
    }
    if (links_.meshes != nullptr) {
        for (StringRef meshName : effector.meshNames) {
            MeshSystem* system = links_.meshes->LocateMeshSystem(meshName);
            if (system == nullptr) {
                continue;
            }
            for (const auto& [meshKey, mesh] : system->meshes) {
                for (const MeshSection* section : mesh->sections) {
                    if (section != nullptr && section->material != nullptr) {
                        queue.AddMaterial(section->material);
                    }
                }
            }
        }
    }
    // Children come through FindEffector, so no mode filter applies to them. A direct
    // self-reference is skipped; a longer cycle, such as A naming B naming A, ends at depth 16,
    // where children are no longer walked.
    if (depth < kMaxPrefetchDepth) {
        for (StringRef childName : effector.childEffectorNames) {
            Effector* child = FindEffector(childName);
            if (child != nullptr && child != &effector) {
                Prefetch(*child, depth + 1);
            }
        }
    }
    // Only the outermost call flushes, so the materials of the whole tree of children go out
    // together.
    if (depth == 0 && queue.GetMaterialCount() > 0) {
        queue.Flush();
    }
}

void EffectFactory::ReloadEffectors() {
    // The record's begin line empties and recompiles the effector. One the
    // database doesn't hold (the built-in script, lines typed at the console)
    // keeps its definition rather than being left without code.
    for (auto& [name, effector] : effectors_) {
        // Disabled has to go before the record loads, because Instantiate returns at once while it
        // is set and the stream could not be measured.
        effector->flags &= ~(Effector::Disabled | Effector::Prefetched);
        effector->flags |= Effector::NeedsResolve;
        OpenOnFirstNeed(database_, "effects").LoadRecord(name, nullptr);
    }
    // A record without an end line would otherwise stay open and take in later lines.
    compiling_ = nullptr;
}

void EffectFactory::DisableAllEffectors() {
    for (auto& [name, effector] : effectors_) {
        effector->flags |= Effector::Disabled;
    }
}

// Runs a real instantiation on a throwaway effect, so it also uses up a serial, moves the
// parameters' generators on and resolves the references. kNoDecal keeps it from leaving a mark in
// the world.
uint32_t EffectFactory::MeasureStream(Effector& effector) {
    Effect scratch;
    EffectCreation creation;
    creation.flags = EffectCreation::kNoDecal;
    effector.Instantiate(scratch, creation, *this);
    return scratch.streamLength;
}

Material* EffectFactory::LocateMaterial(StringRef name) {
    return links_.materials != nullptr ? links_.materials->LocateMaterial(name) : nullptr;
}

MeshSystem* EffectFactory::LocateMeshSystem(StringRef name) {
    return links_.meshes != nullptr ? links_.meshes->LocateMeshSystem(name) : nullptr;
}

const Matrix* EffectFactory::AttachmentMatrix(EffectInterface* object, int32_t index) {
    return object != nullptr ? object->GetBoneMatrix(index) : nullptr;
}

bool EffectFactory::AttachEffect(EffectInterface* object, Effect& effect, int32_t) {
    return object != nullptr && object->AttachEffect(int32_t(effect.serial));
}

void EffectFactory::DetachEffect(EffectInterface* object, Effect& effect) {
    if (object != nullptr) {
        object->DetachEffect(int32_t(effect.serial));
    }
}

void EffectFactory::RaiseError(const char* text, const char* file, int line) {
    if (links_.files != nullptr) {
        links_.files->RaiseError(text, file, line);
    }
    // No file services to report through: say it where a developer sees it.
    std::fprintf(stderr, "%s (%s, %d)\n", text, file, line);
    // The method is declared noreturn, so control must end here even if the file services' call
    // comes back.
    std::abort();
}

void EffectFactory::CompileBuiltInScript() {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return;
    }
    // The lines are the factory's alone: no other owner's word runs.
    parser->SetScriptOwner(this);
    for (const char* line : kBuiltInScript) {
        parser->ExecuteText(line);
    }
    parser->SetScriptOwner(nullptr);
}

}  // namespace engine3d
