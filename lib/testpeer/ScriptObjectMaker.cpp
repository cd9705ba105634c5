#include "testpeer/ScriptObjectMaker.h"

#include "core/StringRef.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "testpeer/ObjectCreatePacket.h"

namespace testpeer {

namespace {

// The model's guid: above what the peer hands out, and let go at once.
constexpr uint16_t kScriptModelGuid = 0xFFF2;

}  // namespace

ScriptObjectMaker::ScriptObjectMaker(GameObjectManager& objects, uint16_t firstGuid,
                                     uint16_t lastGuid)
    : mObjects(objects),
      mNext(firstGuid),
      mLast(lastGuid < kScriptModelGuid ? lastGuid : kScriptModelGuid - 1) {}

bool ScriptObjectMaker::Make(const std::string& type, const Vector3d& at, int32_t heading,
                             Made& made, std::string& error) {
    if (mNext > mLast) {
        error = "the world has no guid left for another object";
        return false;
    }
    const StringRef name = InternName(type.c_str());
    if (name.IsNull() || !mObjects.HasType(name)) {
        error = "unknown object type '" + type + "'";
        return false;
    }
    GameObject* model = mObjects.CreateGameObject(name, kScriptModelGuid, 0);
    if (model == nullptr) {
        error = "an object of type '" + type + "' cannot be made";
        return false;
    }
    model->SetPosition(at);
    model->SetOrientation(0, 0, heading);
    made.guid = static_cast<uint16_t>(mNext++);
    made.packet = ObjectCreatePacket(*model, mObjects.GetTypeIndex(name), made.guid);
    mObjects.DestroyGameObject(model, true);
    // The model's guid is free again before the next one is made.
    mObjects.ProcessFrame();
    return true;
}

}  // namespace testpeer
