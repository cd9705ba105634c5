#include "testpeer/ScriptObjectMaker.h"

#include <string>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "testpeer/ObjectCreatePacket.h"

namespace testpeer {

namespace {

// The model's guid and that of a model of a parent the maker made: above
// what the peer hands out, and let go at once.
constexpr uint16_t kScriptModelGuid = 0xFFF2;
constexpr uint16_t kScriptParentGuid = 0xFFF1;

}  // namespace

ScriptObjectMaker::ScriptObjectMaker(GameObjectManager& objects, uint16_t firstGuid,
                                     uint16_t lastGuid)
    : mObjects(objects),
      mNext(firstGuid),
      mLast(lastGuid < kScriptParentGuid ? lastGuid : kScriptParentGuid - 1) {}

bool ScriptObjectMaker::Make(const std::string& type, const Vector3d& at, int32_t heading,
                             Made& made, std::string& error, uint16_t parentGuid, uint32_t slot,
                             uint32_t suit, const std::string& soldierName) {
    if (mNext > mLast) {
        error = "the world has no guid left for another object";
        return false;
    }
    const StringRef name = InternName(type.c_str());
    if (name.IsNull() || !mObjects.HasType(name)) {
        error = "unknown object type '" + type + "'";
        return false;
    }
    GameObject* parent = parentGuid != 0 ? mObjects.GetObject(parentGuid) : nullptr;
    // A parent made by an earlier line does not exist yet: a model of its
    // type holds the object while it is written, under the parent's guid.
    GameObject* stand = nullptr;
    if (parentGuid != 0 && parent == nullptr) {
        const auto madeBefore = mMadeTypes.find(parentGuid);
        if (madeBefore != mMadeTypes.end()) {
            stand = mObjects.CreateGameObject(InternName(madeBefore->second.c_str()),
                                              kScriptParentGuid, 0);
            parent = stand;
        }
    }
    if (parentGuid != 0 && parent == nullptr) {
        error = "no object of guid " + std::to_string(parentGuid) + " to hold it";
        return false;
    }
    GameObject* model = mObjects.CreateGameObject(name, kScriptModelGuid, 0);
    if (model == nullptr) {
        error = "an object of type '" + type + "' cannot be made";
        if (stand != nullptr) {
            mObjects.DestroyGameObject(stand, true);
            mObjects.ProcessFrame();
        }
        return false;
    }
    model->SetPosition(at);
    model->SetOrientation(0, 0, heading);
    if (suit != 0 && !model->IsKindOf(ObjectClassId::Avatar)) {
        error = "only a soldier wears a suit, not an object of type '" + type + "'";
        mObjects.DestroyGameObject(model, true);
        if (stand != nullptr) {
            mObjects.DestroyGameObject(stand, true);
        }
        mObjects.ProcessFrame();
        return false;
    }
    if (model->IsKindOf(ObjectClassId::Avatar)) {
        // A soldier is dressed as the world's own soldiers go, or his body
        // (his suit's model) has nothing to be drawn from.
        auto* soldier = static_cast<Avatar*>(model);
        if (soldier->GetSex() != 1 && soldier->GetSex() != 2) {
            soldier->SetSex(1);
        }
        if (soldier->GetEmpire() < 0 || soldier->GetEmpire() > 2) {
            soldier->SetEmpire(0);
        }
        soldier->SetExosuit(static_cast<int32_t>(suit), 0);
        soldier->SetName(ToWideString(soldierName));
    }
    // Held by the parent for the writing only: the parent's own children
    // stay as they are.
    if (parent != nullptr) {
        (void)model->SetParent(parent, slot);
    }
    made.guid = static_cast<uint16_t>(mNext++);
    made.packet = ObjectCreatePacket(*model, mObjects.GetTypeIndex(name), made.guid, false,
                                     stand != nullptr ? parentGuid : 0);
    if (parent != nullptr) {
        (void)model->SetParent(nullptr, 0);
    }
    mMadeTypes[made.guid] = type;
    mObjects.DestroyGameObject(model, true);
    if (stand != nullptr) {
        mObjects.DestroyGameObject(stand, true);
    }
    // The model's guid is free again before the next one is made.
    mObjects.ProcessFrame();
    return true;
}

}  // namespace testpeer
