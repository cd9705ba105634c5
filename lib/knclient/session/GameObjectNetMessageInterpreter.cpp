/*
 * Builds one game object from one create message in a fixed order: type number to type name,
 * creation through the manager, state from the stream, then attachment to the parent. A failure at
 * an early step skips the later ones, but every path that returns passes the final check that
 * leaves the stream at its end.
 */
#include "knclient/session/GameObjectNetMessageInterpreter.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {
constexpr const char* kCategory = "GameObjectNetMessageInterpreter";
constexpr const char* kSource = "OnReceive( ObjectCreateMessage & )";
}  // namespace FILE_LOCAL
}  // namespace

GameObject* GameObjectNetMessageInterpreter::OnReceive(ObjectCreateMessage& message) {
    using FILE_LOCAL::kCategory;
    using FILE_LOCAL::kSource;
    GameObject* object = nullptr;
    StringRef typeName;
    if (mManager == nullptr) {
        // Without a registry nothing is made; the stream is still consumed.
    } else if (!mManager->FindTypeName(message.mClassId, typeName)) {
        klog::Error(kCategory, kSource, "Unable to get game object class name from ID %u",
                    message.mClassId);
    } else {
        object = mManager->CreateGameObject(typeName, message.mObjectGuid, 0);
        if (object == nullptr) {
            klog::Error(kCategory, kSource, "Unable to create object of type %s", typeName.c_str());
        }
    }
    if (object != nullptr) {
        const bool hasParent = message.mParentGuid != 0;
        // The reader is told about a parent from the guid alone, before the parent is looked up,
        // so the read does not depend on whether that parent exists here.
        object->ReadFromStream(message.GetStream(), message.IsDetailed(), hasParent);
        if (hasParent) {
            // When the parent is not found, the object is still returned, unattached and without a
            // log line.
            if (GameObject* parent = mManager->GetObject(message.mParentGuid)) {
                const bool isAvatar = object->IsKindOf(Avatar::kTypeId);
                // An avatar may hang only under a vehicle; other objects may hang under any
                // parent. A refused avatar stays created and is returned without a parent.
                if (!isAvatar || parent->IsKindOf(Vehicle::kTypeId)) {
                    parent->AddChild(object, message.mParentSlot);
                } else {
                    klog::Error(
                        kCategory, kSource,
                        "Attempted to add avatar with Guid %d to non-vehicle object with Guid %d",
                        static_cast<int>(message.mObjectGuid),
                        static_cast<int>(message.mParentGuid));
                }
            }
        }
    }
    // Also reached when no object was made: the state is then still unread, so a creation error in
    // the log is normally followed by this one.
    if (!message.IsFullyRead()) {
        message.SkipToEnd();
        klog::Error(
            kCategory, kSource,
            "The entire stream was not read during object creation.  Class Name ID (%u), GUID "
            "(%u), Parent GUID (%u), Parent Slot Index (%u), Is Detailed (%s)",
            message.mClassId, static_cast<unsigned>(message.mObjectGuid),
            static_cast<unsigned>(message.mParentGuid), message.mParentSlot,
            message.IsDetailed() ? "true" : "false");
    }
    return object;
}
