/*
 * Reads hit sphere definitions through parser commands and answers where a sphere lies on a posed
 * skeleton. The commands work on a cursor: a type command sets currentType_, a sphere command sets
 * currentSphere_, and the later property commands write to whatever these two point at, so their
 * order in the batch file matters. Types and spheres are held through unique_ptr, which keeps the
 * cursor and shieldSphere pointers valid while the vectors grow.
 */
#include "knclient/world/FrameHitDetectionManager.h"

#include <cstdlib>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knclient/world/WorldDataThunk.h"
#include "knshare/OwnedBatchFile.h"

FrameHitDetectionManager& FrameHitDetectionManager::GetInstance() {
    if (FrameHitDetectionManager* manager = Services::Get<FrameHitDetectionManager>()) {
        return *manager;
    }
    FrameHitDetectionManager* manager =
        Services::Install(std::make_unique<FrameHitDetectionManager>());
    // Loading follows the installation, so a GetInstance call made while the batch runs finds this
    // manager and doesn't start a second load.
    manager->LoadDatabase();
    return *manager;
}

FrameHitDetectionManager::FrameHitDetectionManager() = default;
FrameHitDetectionManager::~FrameHitDetectionManager() = default;

void FrameHitDetectionManager::LoadDatabase(const char* batchFile) {
    static const struct {
        const char* name;
        Command id;
    } kCommands[] = {
        {"frame_hit_detection_type", kFrameHitDetectionType},
        {"duplicate", kDuplicate},
        {"shield_generator", kShieldGenerator},
        {"sphere_cookie", kSphereCookie},
        {"sphere_radius", kSphereRadius},
        {"sphere_bone_tie", kSphereBoneTie},
        {"sphere_offset", kSphereOffset},
        {"sphere_shield", kSphereShield},
        {"sphere_end_info", kSphereEndInfo},
    };
    // The names must be known to the parser before the batch runs. Each id is also the index into
    // kTokens in HandleCommand.
    for (const auto& command : kCommands) {
        RegisterCommand(InternName(command.name), command.id);
    }
    (void)RunOwnedBatchFile(*this, batchFile);
}

FrameHitDetectionManager::FrameType* FrameHitDetectionManager::FindMutableType(
    StringRef name) const {
    for (const auto& type : types_) {
        if (type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const FrameHitDetectionManager::FrameType* FrameHitDetectionManager::FindType(
    StringRef name) const {
    return FindMutableType(name);
}

// Gives -1 without an engine, so a sphere read at that time keeps -1 until its bone is looked up
// again.
int32_t FrameHitDetectionManager::LookUpBone(StringRef model, StringRef bone) {
    WorldDataThunk* engine = WorldDataThunk::Get();
    return engine != nullptr ? engine->FindBoneIndex(model, bone) : -1;
}

void FrameHitDetectionManager::AddNewSphereWithName(StringRef name) {
    if (currentType_ == nullptr) {
        return;
    }
    auto sphere = std::make_unique<Sphere>();
    sphere->name = name;
    // Ids run on across all frame types, and copies made by Duplicate get new ones too. A call
    // without a current type returns earlier and uses up no id.
    sphere->id = nextSphereId_++;
    currentSphere_ = sphere.get();
    currentType_->spheres.push_back(std::move(sphere));
    klog::Debug("FrameHitDetectionManager", "AddNewSphereWithName",
                "Frame type '%s' Hit Sphere '%s' SphereId=%u", currentType_->name.c_str(),
                name.c_str(), currentSphere_->id);
}

// The source must already have been read: for an unknown name only duplicateSource is recorded.
// Copied spheres are appended to those the type already has, and currentSphere_ is left on the
// last copy.
void FrameHitDetectionManager::Duplicate(StringRef sourceName) {
    currentType_->duplicateSource = sourceName;
    const FrameType* source = FindMutableType(sourceName);
    if (source == nullptr || source == currentType_) {
        // A type copied into itself would grow while it is walked.
        return;
    }
    // The model name is taken over before the loop because the bone lookups below search in it.
    currentType_->modelName = source->modelName;
    currentType_->hasShieldGenerator = source->hasShieldGenerator;
    for (const auto& from : source->spheres) {
        AddNewSphereWithName(from->name);
        Sphere& to = *currentSphere_;
        to.radius = from->radius;
        to.boneName = from->boneName;
        to.boneIndex = LookUpBone(currentType_->modelName, to.boneName);
        to.offset = from->offset;
        to.isShield = from->isShield;
        if (to.isShield) {
            // Points at the copy rather than at from, which belongs to the source type.
            currentType_->shieldSphere = &to;
        }
    }
}

bool FrameHitDetectionManager::HandleCommand(int id, const ArgList& args) {
    static constexpr int kAnyCount = -1;
    // Indexed by Command; the counts include the command word itself, so sphere_offset takes 4:
    // its name and three numbers. A new command needs an entry at its own position.
    static constexpr int kTokens[] = {2, 2, 1, 2, 2, 2, 4, 1, kAnyCount};
    if (id < 0 || id > kSphereEndInfo) {
        return false;
    }
    if (kTokens[id] != kAnyCount && args.size() != size_t(kTokens[id])) {
        return false;
    }
    // Text that is no number reads as 0, since atof reports no error.
    const auto number = [&args](size_t i) { return float(std::atof(args[i].c_str())); };
    switch (static_cast<Command>(id)) {
        case kFrameHitDetectionType: {
            // A name seen before makes that type current again.
            const StringRef name = InternName(args[1].c_str());
            FrameType* type = FindMutableType(name);
            if (type == nullptr) {
                auto made = std::make_unique<FrameType>();
                made->name = name;
                // The type's own name serves as the model name for bone lookups until a duplicate
                // command replaces it.
                made->modelName = name;
                type = made.get();
                types_.push_back(std::move(made));
            }
            currentType_ = type;
            // Without this, sphere commands before the next sphere_cookie would still change a
            // sphere of the previous type.
            currentSphere_ = nullptr;
            return true;
        }
        case kDuplicate:
            if (currentType_ != nullptr) {
                Duplicate(InternName(args[1].c_str()));
            }
            return true;
        case kShieldGenerator:
            if (currentType_ != nullptr) {
                currentType_->hasShieldGenerator = true;
            }
            return true;
        case kSphereCookie:
            AddNewSphereWithName(InternName(args[1].c_str()));
            return true;
        case kSphereEndInfo:
            currentSphere_ = nullptr;
            return true;
        default:
            break;
    }
    // Property commands without a type or an open sphere are accepted and ignored; false is kept
    // for unknown ids and wrong token counts.
    if (currentType_ == nullptr || currentSphere_ == nullptr) {
        return true;
    }
    switch (static_cast<Command>(id)) {
        case kSphereRadius:
            currentSphere_->radius = number(1);
            break;
        case kSphereBoneTie:
            currentSphere_->boneName = InternName(args[1].c_str());
            currentSphere_->boneIndex =
                LookUpBone(currentType_->modelName, currentSphere_->boneName);
            break;
        case kSphereOffset:
            currentSphere_->offset = Vector3d(number(1), number(2), number(3));
            break;
        case kSphereShield:
            currentSphere_->isShield = true;
            // The last shield sphere named wins shieldSphere; earlier ones keep their isShield
            // flag.
            currentType_->shieldSphere = currentSphere_;
            break;
        default:
            break;
    }
    return true;
}

bool FrameHitDetectionManager::GetSphereWorldPosition(const Sphere& sphere,
                                                      engine3d::E3DHandle sequence,
                                                      Vector3d& position) const {
    position = Vector3d();
    WorldDataThunk* engine = WorldDataThunk::Get();
    int32_t angles[3] = {0, 0, 0};
    Vector3d bone;
    if (engine == nullptr || !engine->GetBoneRot(sequence, sphere.boneIndex, angles) ||
        !engine->GetBonePos(sequence, sphere.boneIndex, bone)) {
        return false;
    }
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The offset is given in the bone's frame, so it is turned with the bone before the bone's
    // position is added. With no rotation, offset (0, 0, 2) on a bone at (10, 5, 3) gives (10, 5,
    // 5).
    position = rotation.RotateVector(sphere.offset) + bone;
    return true;
}
