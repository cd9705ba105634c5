#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessageCode.h"

class GameObject;

// A notice about an object (or the game when the subject is null).  Built by
// its sender as a local value and delivered at once; receivers copy what they
// need and never keep a pointer to it.  The code tells which subclass it is.
class GameObjectMessage {
public:
    GameObjectMessage(uint32_t code, GameObject* subject) : mSubject(subject), mCode(code) {}
    virtual ~GameObjectMessage() = default;

    GameObject* mSubject;
    uint32_t mCode;
};

class DuplicateGuidMessage : public GameObjectMessage {
public:
    explicit DuplicateGuidMessage(uint16_t guid)
        : GameObjectMessage(Game_DuplicateGuid, nullptr), mGuid(guid) {}
    uint16_t mGuid;
};

class GameObjectHealthChangedMessage : public GameObjectMessage {
public:
    GameObjectHealthChangedMessage(GameObject* subject, float previous)
        : GameObjectMessage(GameObject_HealthChanged, subject), mPreviousHealth(previous) {}
    float mPreviousHealth;
};

class GameObjectEmpireChangedMessage : public GameObjectMessage {
public:
    GameObjectEmpireChangedMessage(GameObject* subject, int32_t previous)
        : GameObjectMessage(GameObject_EmpireChanged, subject), mPreviousEmpire(previous) {}
    int32_t mPreviousEmpire;
};

class DeconstructChangedMessage : public GameObjectMessage {
public:
    DeconstructChangedMessage(GameObject* subject, int32_t value)
        : GameObjectMessage(GameObject_DeconstructChanged, subject), mValue(value) {}
    int32_t mValue;
};

class GameObjectControllerChangedMessage : public GameObjectMessage {
public:
    GameObjectControllerChangedMessage(GameObject* subject, GameObject* previous)
        : GameObjectMessage(GameObject_ControllerChanged, subject), mPreviousController(previous) {}
    GameObject* mPreviousController;
};

// A child that came into or left one of the subject's slots.
template <uint32_t Code>
class GameObjectChildSlotMessage : public GameObjectMessage {
public:
    GameObjectChildSlotMessage(GameObject* subject, GameObject* child, uint32_t slot)
        : GameObjectMessage(Code, subject), mChild(child), mSlot(slot) {}
    GameObject* mChild;
    uint32_t mSlot;
};
using GameObjectChildAddedMessage = GameObjectChildSlotMessage<GameObject_ChildAdded>;
using GameObjectChildRemovedMessage = GameObjectChildSlotMessage<GameObject_ChildRemoved>;

class GameObjectChildMovedMessage : public GameObjectMessage {
public:
    GameObjectChildMovedMessage(GameObject* subject, GameObject* child, uint32_t oldSlot,
                                uint32_t newSlot)
        : GameObjectMessage(GameObject_ChildMoved, subject),
          mChild(child),
          mOldSlot(oldSlot),
          mNewSlot(newSlot) {}
    GameObject* mChild;
    uint32_t mOldSlot;
    uint32_t mNewSlot;
};

class GameObjectChildSlotChangedMessage : public GameObjectMessage {
public:
    GameObjectChildSlotChangedMessage(GameObject* subject, uint32_t oldSlot, uint32_t newSlot)
        : GameObjectMessage(GameObject_SlotChanged, subject),
          mOldSlot(oldSlot),
          mNewSlot(newSlot) {}
    uint32_t mOldSlot;
    uint32_t mNewSlot;
};

class UnexpectedExistingChildMessage : public GameObjectMessage {
public:
    UnexpectedExistingChildMessage(GameObject* subject, GameObject* existing, uint32_t slot)
        : GameObjectMessage(GameObject_UnexpectedChild, subject),
          mExistingChild(existing),
          mSlot(slot) {}
    GameObject* mExistingChild;
    uint32_t mSlot;
};

class GameObjectParentChangedMessage : public GameObjectMessage {
public:
    GameObjectParentChangedMessage(GameObject* subject, GameObject* oldParent, uint32_t oldSlot,
                                   GameObject* newParent, uint32_t newSlot)
        : GameObjectMessage(GameObject_ParentChanged, subject),
          mOldParent(oldParent),
          mOldSlot(oldSlot),
          mNewParent(newParent),
          mNewSlot(newSlot) {}
    GameObject* mOldParent;
    uint32_t mOldSlot;
    GameObject* mNewParent;
    uint32_t mNewSlot;
};

class GameObjectDisabledMessage : public GameObjectMessage {
public:
    GameObjectDisabledMessage(GameObject* subject, bool on, int32_t reason)
        : GameObjectMessage(GameObject_DisabledChanged, subject), mOn(on), mReason(reason) {}
    bool mOn;
    int32_t mReason;
};

class GameObjectTargetChanging : public GameObjectMessage {
public:
    GameObjectTargetChanging(GameObject* subject, GameObject* previous, GameObject* target)
        : GameObjectMessage(GameObject_TargetChanging, subject),
          mPreviousTarget(previous),
          mNewTarget(target) {}
    GameObject* mPreviousTarget;
    GameObject* mNewTarget;
};

class GameObjectTeleportedMessage : public GameObjectMessage {
public:
    GameObjectTeleportedMessage(GameObject* subject, int32_t kind, int32_t value)
        : GameObjectMessage(GameObject_Teleported, subject), mKind(kind), mValue(value) {}
    int32_t mKind;
    int32_t mValue;
};

class VisibilityChangedMessage : public GameObjectMessage {
public:
    VisibilityChangedMessage(GameObject* subject, bool visible)
        : GameObjectMessage(GameObject_VisibilityChanged, subject), mVisible(visible) {}
    bool mVisible;
};

class GameObjectOwnerChangedMessage : public GameObjectMessage {
public:
    GameObjectOwnerChangedMessage(GameObject* subject, GameObject* oldOwner, GameObject* newOwner)
        : GameObjectMessage(GameObject_OwnerChanged, subject),
          mOldOwner(oldOwner),
          mNewOwner(newOwner) {}
    GameObject* mOldOwner;
    GameObject* mNewOwner;
};

class GameObjectShieldStrengthChangedMessage : public GameObjectMessage {
public:
    GameObjectShieldStrengthChangedMessage(GameObject* subject, float previous)
        : GameObjectMessage(GameObject_ShieldStrengthChanged, subject),
          mPreviousStrength(previous) {}
    float mPreviousStrength;
};

class GameObjectStateChangedMessage : public GameObjectMessage {
public:
    GameObjectStateChangedMessage(GameObject* subject, int32_t kind, uint8_t added)
        : GameObjectMessage(GameObject_StateChanged, subject), mKind(kind), mAdded(added) {}
    int32_t mKind;
    uint8_t mAdded;
};

class GameObjectSubStateChangedMessage : public GameObjectMessage {
public:
    GameObjectSubStateChangedMessage(GameObject* subject, int32_t kind, int32_t value)
        : GameObjectMessage(GameObject_SubStateChanged, subject), mKind(kind), mValue(value) {}
    int32_t mKind;
    int32_t mValue;
};

class GameObjectHackedMessage : public GameObjectMessage {
public:
    GameObjectHackedMessage(GameObject* subject, GameObject* hacker)
        : GameObjectMessage(GameObject_Hacked, subject), mHacker(hacker) {}
    GameObject* mHacker;
};
