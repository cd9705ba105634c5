/*
 * Reads the pose and size class of an inventory item from text, matching words without regard to
 * case. SetProperty offers a key to SetInventoryKey first; a key that is not one of the two goes
 * on to both the client base and the shared inventory record.
 */
#include "knclient/properties/ClientInventoryObjectProperties.h"

#include <strings.h>

#include <cstring>

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct Word {
    const char* text;
    uint32_t value;
};
// A pose value only has to begin with one of these; they are tried in order.
constexpr Word kPoses[] = {{"pistol", ClientInventoryObjectProperties::kPosePistol},
                           {"rifle", ClientInventoryObjectProperties::kPoseRifle},
                           {"low", ClientInventoryObjectProperties::kPoseLow},
                           {"chaingun", ClientInventoryObjectProperties::kPoseChaingun},
                           {"sword", ClientInventoryObjectProperties::kPoseSword}};
// Unlike poses, a size has to match the whole word: "Large" is accepted, "larger" is not.
constexpr Word kSizes[] = {{"small", ClientInventoryObjectProperties::kSmall},
                           {"medium", ClientInventoryObjectProperties::kMedium},
                           {"large", ClientInventoryObjectProperties::kLarge}};

// Comparing just the length of the table's word lets "rifle_heavy" give kPoseRifle. Without a
// match the pose keeps its earlier value.
bool ReadPose(const char* text, uint32_t& pose) {
    for (const Word& word : kPoses) {
        if (strncasecmp(text, word.text, std::strlen(word.text)) == 0) {
            pose = word.value;
            return true;
        }
    }
    return false;
}

bool ReadSize(const char* text, uint32_t& size) {
    for (const Word& word : kSizes) {
        if (strcasecmp(text, word.text) == 0) {
            size = word.value;
            return true;
        }
    }
    return false;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientInventoryObjectProperties::ClientInventoryObjectProperties() = default;
ClientInventoryObjectProperties::~ClientInventoryObjectProperties() = default;

// Two answers are given: the return value says whether the key belongs here, and result whether
// its value was understood. result is written only when the key matches.
bool ClientInventoryObjectProperties::SetInventoryKey(StringRef key, const char* text,
                                                      bool& result) {
    static const StringRef basepose = InternName("basepose");
    static const StringRef sizeClassKey = InternName("size_class");
    // The compare functions need a real string; the empty one matches no word, so a null text
    // gives a false result.
    const char* value = text != nullptr ? text : "";
    if (key == basepose) {
        result = FILE_LOCAL::ReadPose(value, basePose);
        return true;
    }
    if (key == sizeClassKey) {
        result = FILE_LOCAL::ReadSize(value, sizeClass);
        return true;
    }
    return false;
}

bool ClientInventoryObjectProperties::SetProperty(StringRef key, const char* text) {
    bool result = false;
    if (SetInventoryKey(key, text, result)) {
        return result;
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    // Runs even when the client base took the key, so the value returned does not tell whether the
    // client base accepted it.
    return InventoryObjectProperties::SetProperty(key, text);
}
