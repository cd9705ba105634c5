/*
 * Builds named tables of bone weights from script lines and serves them by name or by handle. The
 * begin, bone and end lines arrive as separate HandleToken calls, and current_ carries the open
 * template between them, so a bone line counts only after a begin line. Lookups go through
 * FindOrLoadRecord, which is given the template map and the database.
 */
#include "game_engine/BoneTemplateFactory.h"

#include "core/FileLocal.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
enum Token { kBegin = 0, kBone = 1, kEnd = 2 };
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
    AddToken("btc_begin", FILE_LOCAL::kBegin);
    AddToken("btc_bone", FILE_LOCAL::kBone);
    AddToken("btc_end", FILE_LOCAL::kEnd);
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
            const StringRef name = InternName(tokens[1]);
            auto& slot = templates_[name];
            if (slot == nullptr) {
                slot = std::make_unique<BoneTemplate>(name);
            }
            // A repeated begin line reuses the existing object, so its address stays the same and
            // only the old weights are dropped.
            slot->bones_.clear();
            current_ = slot.get();
            return;
        }
        case FILE_LOCAL::kBone: {
            if (count != 3 || current_ == nullptr) {
                return;
            }
            const float weight = words::Real(tokens[2]);
            // A zero or negative weight is not stored, and it leaves an earlier positive weight of
            // the same bone in place.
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
