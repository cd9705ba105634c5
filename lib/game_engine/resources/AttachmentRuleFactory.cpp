#include "game_engine/resources/AttachmentRuleFactory.h"

#include <string>

#include "core/FileLocal.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

enum Token { kBegin = 0, kRotation = 1, kEnd = 2 };

StringRef Key(const char* first, StringRef a, StringRef b, StringRef c) {
    const std::string key =
        std::string(first) + "+" + a.c_str() + "+" + b.c_str() + "+" + c.c_str();
    return InternName(key.c_str());
}

}  // namespace FILE_LOCAL
}  // namespace

AttachmentRuleFactory::AttachmentRuleFactory() {
    AddToken("ar_begin", FILE_LOCAL::kBegin);
    AddToken("ar_rot", FILE_LOCAL::kRotation);
    AddToken("ar_end", FILE_LOCAL::kEnd);
}

AttachmentRuleFactory::~AttachmentRuleFactory() = default;

bool AttachmentRuleFactory::FindByKey(StringRef key, Angles& angles) {
    auto it = rules_.find(key);
    if (it == rules_.end()) {
        if (database_ == nullptr) {
            database_ = OpenEngineDatabase("arule");
        }
        database_->LoadRecord(key, nullptr);
        it = rules_.find(key);
    }
    if (it == rules_.end()) {
        return false;
    }
    angles = it->second;
    return true;
}

bool AttachmentRuleFactory::FindRule(StringRef parentModel, StringRef parentBone,
                                     StringRef childModel, StringRef childBone, Angles& angles) {
    if (FindByKey(FILE_LOCAL::Key(parentModel.c_str(), parentBone, childModel, childBone),
                  angles) ||
        FindByKey(FILE_LOCAL::Key("default", parentBone, childModel, childBone), angles)) {
        return true;
    }
    angles = {0, 0, 0};
    return false;
}

void AttachmentRuleFactory::HandleToken(int id, int count, const char* const* tokens) {
    if (id == FILE_LOCAL::kBegin && count == 2) {
        current_ = InternName(tokens[1]);
    } else if (id == FILE_LOCAL::kRotation && count == 4) {
        rules_[current_] = {int32_t(words::Hex(tokens[1])), int32_t(words::Hex(tokens[2])),
                            int32_t(words::Hex(tokens[3]))};
    }
}

}  // namespace engine3d
