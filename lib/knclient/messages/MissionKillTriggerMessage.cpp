/*
 * Turns names of targets and weapons into the numbers a kill trigger carries, and moves that
 * trigger to or from the wire. The constructors fix the target kind and fill both lists; the
 * static encoders prepare codes for the avatar constructor, which stores them unchanged.
 * TransferFields then derives the width of each target from the kind, so kind and list contents
 * must agree.
 */
#include "knclient/messages/MissionKillTriggerMessage.h"

#include "core/FileLocal.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/ObjectClassNames.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {
namespace FILE_LOCAL {
// With no properties manager the answer is 0, the same as for an unknown type, so a message built
// that early ends up without type targets or weapons.
uint32_t TypeNumberOf(StringRef name) {
    PropertiesManager* manager = PropertiesManager::Instance();
    return manager == nullptr ? 0 : manager->GetTypeIndex(name);
}

// Linear search where the first row with the name wins; 0 stands for a name not in the table.
uint32_t ClassIdOf(StringRef name) {
    for (const ObjectClassEntry& row : GetObjectClassTable()) {
        if (row.name == name) {
            return static_cast<uint32_t>(row.classId);
        }
    }
    return 0;
}
}  // namespace FILE_LOCAL
}  // namespace

MissionKillTriggerMessage::MissionKillTriggerMessage(uint32_t triggerId, int32_t empireFilter,
                                                     const std::vector<StringRef>& targets,
                                                     const std::vector<StringRef>& weapons,
                                                     bool classTargets)
    : mTargetKind(classTargets ? kClassTargets : kTypeTargets),
      mTriggerId(triggerId),
      mEmpireFilter(empireFilter) {
    for (StringRef name : targets) {
        // Class targets keep one entry per name while type targets can shrink: three names with
        // one unknown give three class entries but only two type entries.
        if (classTargets) {
            mTargets.push_back(FILE_LOCAL::ClassIdOf(name));
        } else if (uint32_t type = FILE_LOCAL::TypeNumberOf(name); type != 0) {
            mTargets.push_back(type);
        }
    }
    AddWeapons(weapons);
}

MissionKillTriggerMessage::MissionKillTriggerMessage(uint32_t triggerId, int32_t empireFilter,
                                                     const std::vector<uint32_t>& avatarTargets,
                                                     const std::vector<StringRef>& weapons)
    : mTargetKind(kAvatarTargets),
      mTriggerId(triggerId),
      mEmpireFilter(empireFilter),
      mTargets(avatarTargets) {
    AddWeapons(weapons);
}

void MissionKillTriggerMessage::AddWeapons(const std::vector<StringRef>& weapons) {
    for (StringRef name : weapons) {
        // If no name resolves, the message looks the same as one built with no weapons listed.
        if (uint32_t type = FILE_LOCAL::TypeNumberOf(name); type != 0) {
            mWeapons.push_back(type);
        }
    }
}

uint32_t MissionKillTriggerMessage::EncodeAvatarKillTarget(uint32_t kind, uint32_t subValue) {
    // Kind 2 with sub-value 3 gives 3 * 65536 + 2 = 196610 (0x30002). For other kinds the
    // sub-value is dropped.
    return kind == 2 ? subValue * 65536u + 2u : kind;
}

uint32_t MissionKillTriggerMessage::EncodeAvatarKillTarget(const char* word) {
    // Only the five armor words themselves name an armor type (the name
    // lookup also answers 4 for words it doesn't know).
    const StringRef name = InternName(word);
    // The null name after the last armor type ends the loop, so the table's length isn't repeated
    // here.
    for (uint32_t armor = 0; ArmorTypeName(armor) != nullptr; ++armor) {
        if (InternName(ArmorTypeName(armor)) == name) {
            return EncodeAvatarKillTarget(armor, 0);
        }
    }
    return EncodeAvatarKillTarget(2, HeavyArmorSubtypeFromName(word));
}

// 11 bits hold 0 to 2047 and 8 bits hold 0 to 255. Avatar codes need the full 32 because the
// sub-kind sits above bit 15; an unlisted kind read from the wire also gets 32.
int MissionKillTriggerMessage::TargetBits(int32_t kind) {
    switch (kind) {
        case kTypeTargets:
            return 11;
        case kClassTargets:
            return 8;
        default:
            return 32;
    }
}

void MissionKillTriggerMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("targetKind", mTargetKind, 3);
    fields.Unsigned("triggerId", mTriggerId, 32);
    fields.Unsigned("empireFilter", mEmpireFilter, 32);
    // Must come after targetKind is transferred: when reading, the width depends on the kind that
    // has just arrived.
    const int targetBits = TargetBits(mTargetKind);
    fields.List("targetCount", mTargets, 32, targetBits,
                [&](uint32_t& target) { fields.Unsigned("target", target, targetBits); });
    fields.List("weaponCount", mWeapons, 32, 11,
                [&](uint32_t& weapon) { fields.Unsigned("weapon", weapon, 11); });
}
