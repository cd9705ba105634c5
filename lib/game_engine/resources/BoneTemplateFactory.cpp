#include "game_engine/resources/BoneTemplateFactory.h"

#include "core/FileLocal.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
enum Token { kBegin = 0, kBone = 1, kEnd = 2 };
constexpr const char* kTokens[] = {"btc_begin", "btc_bone", "btc_end"};
}  // namespace FILE_LOCAL
}  // namespace

BoneTemplate::BoneTemplate(StringRef name) : name_(name) {
    handle_.Install(this, HandleTag::BoneTemplate);
}

bool BoneTemplate::GetWeight(StringRef bone, float& weight) const {
    auto it = bones_.find(bone);
    if (it == bones_.end()) {
        return false;
    }
    weight = it->second;
    return true;
}

BoneTemplateFactory::BoneTemplateFactory() {
    AddTokens(*this, FILE_LOCAL::kTokens);
}

BoneTemplateFactory::~BoneTemplateFactory() = default;

BoneTemplate* BoneTemplateFactory::FindBoneTemplate(StringRef name) {
    return FindOrLoadRecord(templates_, database_, "bone_templates", name);
}

E3DHandle BoneTemplateFactory::LocateBoneTemplate(StringRef name) {
    BoneTemplate* found = FindBoneTemplate(name);
    return found != nullptr ? found->GetHandle() : E3DHandle{};
}

void BoneTemplateFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case FILE_LOCAL::kBegin: {
            if (count != 2) {
                return;
            }
            current_ = BeginRecord(
                templates_, tokens[1],
                [](StringRef name) { return std::make_unique<BoneTemplate>(name); },
                [](BoneTemplate& bones) { bones.bones_.clear(); });
            return;
        }
        case FILE_LOCAL::kBone: {
            if (count != 3 || current_ == nullptr) {
                return;
            }
            const float weight = words::Real(tokens[2]);
            if (weight > 0.0f) {
                current_->bones_[InternName(tokens[1])] = weight;
            }
            return;
        }
        case FILE_LOCAL::kEnd:
            current_ = nullptr;
            return;
        default:
            return;
    }
}

}  // namespace engine3d
