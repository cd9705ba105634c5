#include "game_engine/resources/AnimationPackageFactory.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

enum Token { kBegin = 0, kAdd = 1, kAudioCallback = 2, kEnd = 3 };
constexpr const char* kTokens[] = {"ap_begin", "ap_add", "ap_audio_callback", "ap_end"};

constexpr words::Named kModes[] = {
    {"play_once", AnimationOption::kPlayOnce},
    {"loop", AnimationOption::kLoop},
    {"play_once_hold", AnimationOption::kPlayOnceHold},
    {"loop_audio_intermittent", AnimationOption::kLoopAudioIntermittent},
    {"play_once_blend", AnimationOption::kPlayOnceBlend},
    {"freeze_frame_one", AnimationOption::kFreezeFrameOne},
    {"freeze_frame_last", AnimationOption::kFreezeFrameLast},
    {"refpose3", AnimationOption::kRefPose3},
    {"refpose5", AnimationOption::kRefPose5},
    {"refpose9", AnimationOption::kRefPose9},
    {"blended_refpose", AnimationOption::kBlendedRefPose},
};

// The aiming animations that come with a "<name>.ref" direction remap.
constexpr const char* kPosedAnimations[] = {
    "olmlite_low",
    "olmlite_low_crouch",
    "olmlite_low_fire",
    "olmlite_low_fire_crouch",
    "olmlite_pistol_crouch",
    "olmlite_pistol_fire",
    "olmlite_pistol_fire_crouch",
    "olmlite_rifle",
    "olmlite_rifle_crouch",
    "olmlite_rifle_fire",
    "olmlite_rifle_fire_crouch",
    "olmlite_mini_chaingun",
    "olmlite_mini_chaingun_fire",
    "olflite_pistol",
    "olflite_pistol_fire",
    "olflite_rifle",
    "olflite_low",
    "olflite_low_crouch",
    "olflite_low_fire",
    "olflite_low_fire_crouch",
    "olflite_mini_chaingun",
    "olflite_pistol_crouch",
    "olflite_pistol_fire_crouch",
    "olflite_rifle_crouch",
    "olflite_rifle_fire",
    "olflite_rifle_fire_crouch",
    "olmlite_pistol",
};

bool HasPose(StringRef animation) {
    for (const char* name : kPosedAnimations) {
        if (words::Same(name, animation.c_str())) {
            return true;
        }
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

bool AnimationOption::RemapDirection(int32_t& x, int32_t& y) const {
    return Has(kDirectionRemap) && remap != nullptr && remap->Lookup(x, y, x, y);
}

void AnimationOption::BuildReferenceNames() {
    if (referenceSource == animation) {
        return;
    }
    referenceSource = animation;
    char text[300];
    for (int i = 0; i < kReferenceNames; ++i) {
        std::snprintf(text, sizeof text, "%s_ref%02d", animation.c_str(), i);
        referenceNames[size_t(i)] = InternName(text);
    }
}

AnimationOption* AnimationPackage::Find(StringRef alias) const {
    auto it = options.find(alias);
    return it != options.end() ? it->second.get() : nullptr;
}

AnimationPackageFactory::AnimationPackageFactory() {
    AddTokens(*this, FILE_LOCAL::kTokens);
}

AnimationPackageFactory::~AnimationPackageFactory() = default;

AnimationPackage* AnimationPackageFactory::LocatePackage(StringRef name, bool create) {
    AnimationPackage* package = FindOrLoadRecord(packages_, database_, "apackage", name);
    if (package != nullptr || !create) {
        return package;
    }
    auto made = std::make_unique<AnimationPackage>();
    made->name = name;
    package = made.get();
    packages_[name] = std::move(made);
    return package;
}

const ReferencePose* AnimationPackageFactory::GetReferencePose(StringRef animation) {
    auto it = poses_.find(animation);
    if (it != poses_.end()) {
        return it->second.get();
    }
    std::unique_ptr<ReferencePose> pose;
    if (FILE_LOCAL::HasPose(animation)) {
        pose = ReferencePose::Load(animation);
        if (!pose->HasGrid()) {
            pose.reset();
        }
    }
    const ReferencePose* result = pose.get();
    poses_[animation] = std::move(pose);
    return result;
}

void AnimationPackageFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case FILE_LOCAL::kBegin:
            if (count == 2) {
                current_ = BeginRecord(
                    packages_, tokens[1],
                    [](StringRef name) {
                        auto package = std::make_unique<AnimationPackage>();
                        package->name = name;
                        return package;
                    },
                    [](AnimationPackage&) {});
            }
            break;
        case FILE_LOCAL::kAdd:
            Add(count, tokens);
            break;
        case FILE_LOCAL::kAudioCallback:
            if (count == 3) {
                AudioCallback(tokens[1], tokens[2]);
            }
            break;
        case FILE_LOCAL::kEnd:
            current_ = nullptr;
            break;
        default:
            break;
    }
}

void AnimationPackageFactory::Add(int count, const char* const* tokens) {
    if (count < 6 || current_ == nullptr) {
        return;
    }
    const StringRef animation = InternName(tokens[1]);
    const StringRef alias = InternName(tokens[2]);
    uint32_t flags = words::Same(tokens[3], "true") ? uint32_t(AnimationOption::kReferenceSet) : 0u;
    int32_t mode = 0;
    if (words::Lookup(FILE_LOCAL::kModes, tokens[5], mode)) {
        flags |= uint32_t(mode);
    }
    const float fraction = count > 6 ? words::Real(tokens[6]) : 0.0f;

    auto& slot = current_->options[alias];
    if (slot == nullptr) {
        slot = std::make_unique<AnimationOption>();
    }
    AnimationOption& option = *slot;
    option.alias = alias;
    option.animation = animation;
    option.eventFraction = fraction;
    if (fraction != 0.0f) {
        flags |= AnimationOption::kTimed;
    }
    option.audioKind = AnimationOption::kNoAudio;
    option.remap = GetReferencePose(animation);
    if (option.remap != nullptr) {
        flags |= AnimationOption::kDirectionRemap;
    }
    option.flags = flags;
    option.BuildReferenceNames();
}

void AnimationPackageFactory::AudioCallback(const char* animation, const char* kind) {
    if (current_ == nullptr) {
        return;
    }
    const StringRef kindName = InternName(kind);
    int32_t audio;
    if (kindName == StringRef("walk")) {
        audio = AnimationOption::kWalk;
    } else if (kindName == StringRef("run")) {
        audio = AnimationOption::kRun;
    } else if (kindName == StringRef("land")) {
        audio = AnimationOption::kLand;
    } else {
        return;
    }
    const StringRef name = InternName(animation);
    for (auto& [alias, option] : current_->options) {
        if (option->animation == name) {
            option->audioKind = audio;
            option->flags |= AnimationOption::kAudio;
            return;
        }
    }
}

}  // namespace engine3d
