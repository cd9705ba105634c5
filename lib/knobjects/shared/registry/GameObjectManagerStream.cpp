// Objects made from an object block: the head names the type and the
// identifier, the object reads its state and its subtree.
#include "core/BitStream.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

// Builds an object, and through ReadFromStream its subtree, from a bit stream, reading type
// number, identifier and optional slot in that order. Failures from an unknown type, a refused
// creation, bad state or an early end of data all give null.
GameObject* GameObjectManager::CreateFromStream(BitStream& stream, bool detailed,
                                                GameObject* parent) {
    // Declared outside the try block so that the handler can destroy a half-read object.
    GameObject* object = nullptr;
    uint32_t slot = 0;
    try {
        // Eleven bits give type numbers from 0 to 2047.
        const uint32_t number = stream.ReadUInt32(11);
        const uint16_t guid = static_cast<uint16_t>(stream.ReadUInt32(16));
        if (parent != nullptr) {
            slot = GameObject::ReadSlotIndex(stream);
        }
        StringRef typeName;
        if (!FindTypeName(number, typeName)) {
            klog::Error("GameObjectManager", "CreateFromStream",
                        "Object %d has the unknown type number %u", static_cast<int>(guid), number);
            return nullptr;
        }
        object = CreateGameObject(typeName, guid, 0);
        if (object == nullptr) {
            return nullptr;
        }
        if (!object->ReadFromStream(stream, detailed, parent != nullptr)) {
            klog::Error("GameObjectManager", "CreateFromStream",
                        "Object %d of type %s could not be read", static_cast<int>(guid),
                        typeName.c_str());
            DestroyGameObject(object, true);
            return nullptr;
        }
    } catch (const BitStream::EBufferUnderflow&) {
        klog::Error("GameObjectManager", "CreateFromStream",
                    "Object block ends before its last field");
        // Still null if the data ended within the head, before anything was created.
        if (object != nullptr) {
            DestroyGameObject(object, true);
        }
        return nullptr;
    }
    if (parent != nullptr) {
        // Attached after a complete read, so a failed object never enters the parent's slot.
        parent->AddChild(object, slot);
    }
    return object;
}
