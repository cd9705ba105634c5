/*
 * Decides which loaded combined file supplies a mesh system, and whether it may be loaded at the
 * moment. Files register themselves after loading, and DemandLoad searches them under the rule for
 * the name and the current mode_. BeginMapLoad and EndMapLoad bracket a map load: the first brings
 * the shared tables back, the second frees them and releases zone systems that nobody requested.
 * Between frames LoadStep can work through the files bit by bit.
 */
#include "game_engine/mesh/UberMeshManager.h"

#include <algorithm>
#include <string>

#include "core/diagnostics/Log.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/portal/PortalSystem.h"
#include "platform/os/Clock.h"

namespace engine3d {

UberMeshManager::UberMeshManager(MeshFactory* factory) : factory_(factory) {}

UberMeshManager::~UberMeshManager() = default;

uint32_t UberMeshManager::Now() const {
    return clock_ ? clock_() : platform::os::GetTickMilliseconds();
}

// The list does not own the files; a file removes itself in its destructor. Registering twice has
// no effect.
void UberMeshManager::Register(UberMesh& file) {
    if (std::find(files_.begin(), files_.end(), &file) == files_.end()) {
        files_.push_back(&file);
    }
}

void UberMeshManager::Unregister(UberMesh& file) {
    const auto it = std::find(files_.begin(), files_.end(), &file);
    if (it == files_.end()) {
        return;
    }
    // Keeps the background walk on the same file: with stepIndex_ at 2, removing file 0 moves it
    // to 1.
    if (size_t(it - files_.begin()) < stepIndex_) {
        --stepIndex_;
    }
    files_.erase(it);
    if (main_ == &file) {
        main_ = nullptr;
    }
}

void UberMeshManager::SetMeshRule(uint32_t state, StringRef name) {
    // Replaces the whole word, so an earlier kRequested mark is lost as well.
    rules_[name] = state;
}

uint32_t UberMeshManager::GetRule(StringRef name) const {
    const auto it = rules_.find(name);
    return it == rules_.end() ? 0 : it->second;
}

// The mark spares a kUnloadOnZone system from release in EndMapLoad. Names without a rule are not
// tracked.
void UberMeshManager::MarkUsed(StringRef meshSystemName) {
    const auto it = rules_.find(meshSystemName);
    if (it != rules_.end()) {
        it->second |= kRequested;
    }
}

bool UberMeshManager::DemandLoad(StringRef name) {
    uint32_t rule = 0;
    if (const auto it = rules_.find(name); it != rules_.end()) {
        rule = it->second & 0xFF;
        // The request is recorded before the checks below, so it counts even when the load is
        // refused.
        it->second |= kRequested;
    }
    if (rule == kDoNotLoad) {
        return false;
    }
    // Such systems load during a map load only. A background step skips them quietly, while a
    // request in demand mode is reported as an error.
    if (rule == kUnloadOnZone && mode_ != LMSM_MapLoad) {
        if (mode_ == LMSM_DemandLoad) {
            const std::string text = std::string("Tried to load mesh system '") + name.c_str() +
                                     "' in LMSM_DemandLoad mode";
            E3D_FileServices* files = factory_ != nullptr ? factory_->GetLinks().files : nullptr;
            if (files != nullptr) {
                files->RaiseError(text.c_str(), __FILE__, __LINE__);
            }
            klog::Fatal("UberMeshManager", "DemandLoad", "%s", text.c_str());
        }
        return false;
    }
    if (factory_ == nullptr) {
        return false;
    }
    // Copied: a load may register or drop files.
    const std::vector<UberMesh*> files = files_;
    // Goes from the newest file to the oldest, so a file registered later overrides the same name
    // in an earlier one. If it can't open the entry or create the system, the next file is tried.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        UberMesh& file = **it;
        if (!file.BeginEntry(name)) {
            continue;
        }
        MeshSystem* system = factory_->CreateMeshSystem(name, file);
        if (system != nullptr) {
            system->SetUp();
            // Its items find their models and materials now: a demand load
            // comes after the map load's fix-up pass.
            if (system->portalSystem != nullptr) {
                system->portalSystem->LoadFixup();
            }
            system->MakeResident();
            file.AddLoadedName(name);
        }
        // Runs even when no system was created, because the reader state pushed by BeginEntry must
        // be popped.
        file.EndEntry();
        if (system != nullptr) {
            return true;
        }
    }
    return false;
}

bool UberMeshManager::LoadStep(float& fraction) {
    const LoadMeshSystemMode saved = mode_;
    // Background mode keeps the step from raising errors for kUnloadOnZone systems; the caller's
    // mode is put back at the end.
    mode_ = LMSM_Background;
    if (stepIndex_ < files_.size()) {
        UberMesh& file = *files_[stepIndex_];
        int32_t progress = 0;
        file.LoadStep(progress);
        int64_t before = 0, all = 0;
        for (size_t i = 0; i < files_.size(); ++i) {
            all += files_[i]->GetEntryCount();
            if (i < stepIndex_) {
                before += files_[i]->GetEntryCount();
            }
        }
        // With files of 10 and 30 entries and the second at 5, this is 15 / 40 = 0.375.
        fraction = all > 0 ? float(before + progress) / float(all) : 1.0f;
        if (progress >= file.GetEntryCount()) {
            ++stepIndex_;
        }
    } else {
        fraction = 1.0f;
    }
    mode_ = saved;
    return stepIndex_ < files_.size();
}

void UberMeshManager::BeginMapLoad() {
    mode_ = LMSM_MapLoad;
    // Clears old marks, so that only requests made from here on save a zone system in EndMapLoad.
    for (auto& [name, rule] : rules_) {
        if ((rule & 0xFF) == kUnloadOnZone) {
            rule &= ~kRequested;
        }
    }
    // BeginEntry refuses to open entries while the shared tables are missing, so they must be back
    // before loading starts.
    for (UberMesh* file : files_) {
        (void)file->LoadOptionalParts();
    }
}

void UberMeshManager::EndMapLoad() {
    for (UberMesh* file : files_) {
        file->UnloadOptionalParts();
    }
    if (factory_ != nullptr) {
        factory_->FixupPortalSystems();
        for (const auto& [name, rule] : rules_) {
            // Releases only zone systems that are present and were not requested since
            // BeginMapLoad.
            if ((rule & 0xFF) != kUnloadOnZone || (rule & kRequested) != 0 ||
                !factory_->Contains(name)) {
                continue;
            }
            (void)factory_->ReleaseMeshSystemByName(name);
            // The kept bulk goes after the release, since skinned sections read from it. The
            // manager doesn't record which file supplied the system, so it asks all of them.
            for (UberMesh* file : files_) {
                file->FreeKeptBulk(name);
            }
        }
    }
    mode_ = LMSM_DemandLoad;
}

}  // namespace engine3d
