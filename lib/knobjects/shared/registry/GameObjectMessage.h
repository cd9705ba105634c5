#pragma once
#include <cstdint>
#include <utility>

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

// A notice with values of its own: the values are one plain struct, so each
// notice states its code and its fields once.  Built as
// `Notice message(subject, value, ...)` with the values in field order.
#if defined(__cpp_aggregate_paren_init)
template <uint32_t Code, class Payload>
class GameObjectNotice : public GameObjectMessage, public Payload {
public:
    template <class... Values>
    explicit GameObjectNotice(GameObject* subject, Values&&... values)
        : GameObjectMessage(Code, subject), Payload(std::forward<Values>(values)...) {}
};
#else
// Compilers without parenthesised aggregate initialisation (Clang before
// 16) build the payload with braces; each value converts to its field as
// the parentheses would convert it, narrowing included.
template <class Value>
struct GameObjectNoticeValue {
    Value&& value;
    template <class Field>
    operator Field() const {
        return static_cast<Field>(std::forward<Value>(value));
    }
};

template <uint32_t Code, class Payload>
class GameObjectNotice : public GameObjectMessage, public Payload {
public:
    template <class... Values>
    explicit GameObjectNotice(GameObject* subject, Values&&... values)
        : GameObjectMessage(Code, subject),
          Payload{GameObjectNoticeValue<Values>{std::forward<Values>(values)}...} {}
};
#endif

class DuplicateGuidMessage : public GameObjectMessage {
public:
    explicit DuplicateGuidMessage(uint16_t guid)
        : GameObjectMessage(Game_DuplicateGuid, nullptr), mGuid(guid) {}
    uint16_t mGuid;
};

struct GameObjectHealthChangedPayload {
    float mPreviousHealth;
};
using GameObjectHealthChangedMessage =
    GameObjectNotice<GameObject_HealthChanged, GameObjectHealthChangedPayload>;

struct GameObjectEmpireChangedPayload {
    int32_t mPreviousEmpire;
};
using GameObjectEmpireChangedMessage =
    GameObjectNotice<GameObject_EmpireChanged, GameObjectEmpireChangedPayload>;

struct DeconstructChangedPayload {
    int32_t mValue;
};
using DeconstructChangedMessage =
    GameObjectNotice<GameObject_DeconstructChanged, DeconstructChangedPayload>;

struct GameObjectControllerChangedPayload {
    GameObject* mPreviousController;
};
using GameObjectControllerChangedMessage =
    GameObjectNotice<GameObject_ControllerChanged, GameObjectControllerChangedPayload>;

// A child that came into or left one of the subject's slots.
struct GameObjectChildSlotPayload {
    GameObject* mChild;
    uint32_t mSlot;
};
template <uint32_t Code>
using GameObjectChildSlotMessage = GameObjectNotice<Code, GameObjectChildSlotPayload>;
using GameObjectChildAddedMessage = GameObjectChildSlotMessage<GameObject_ChildAdded>;
using GameObjectChildRemovedMessage = GameObjectChildSlotMessage<GameObject_ChildRemoved>;

struct GameObjectChildMovedPayload {
    GameObject* mChild;
    uint32_t mOldSlot;
    uint32_t mNewSlot;
};
using GameObjectChildMovedMessage =
    GameObjectNotice<GameObject_ChildMoved, GameObjectChildMovedPayload>;

struct GameObjectChildSlotChangedPayload {
    uint32_t mOldSlot;
    uint32_t mNewSlot;
};
using GameObjectChildSlotChangedMessage =
    GameObjectNotice<GameObject_SlotChanged, GameObjectChildSlotChangedPayload>;

struct UnexpectedExistingChildPayload {
    GameObject* mExistingChild;
    uint32_t mSlot;
};
using UnexpectedExistingChildMessage =
    GameObjectNotice<GameObject_UnexpectedChild, UnexpectedExistingChildPayload>;

struct GameObjectParentChangedPayload {
    GameObject* mOldParent;
    uint32_t mOldSlot;
    GameObject* mNewParent;
    uint32_t mNewSlot;
};
using GameObjectParentChangedMessage =
    GameObjectNotice<GameObject_ParentChanged, GameObjectParentChangedPayload>;

struct GameObjectDisabledPayload {
    bool mOn;
    int32_t mReason;
};
using GameObjectDisabledMessage =
    GameObjectNotice<GameObject_DisabledChanged, GameObjectDisabledPayload>;

struct GameObjectTargetChangingPayload {
    GameObject* mPreviousTarget;
    GameObject* mNewTarget;
};
using GameObjectTargetChanging =
    GameObjectNotice<GameObject_TargetChanging, GameObjectTargetChangingPayload>;

struct GameObjectTeleportedPayload {
    int32_t mKind;
    int32_t mValue;
};
using GameObjectTeleportedMessage =
    GameObjectNotice<GameObject_Teleported, GameObjectTeleportedPayload>;

struct VisibilityChangedPayload {
    bool mVisible;
};
using VisibilityChangedMessage =
    GameObjectNotice<GameObject_VisibilityChanged, VisibilityChangedPayload>;

struct GameObjectOwnerChangedPayload {
    GameObject* mOldOwner;
    GameObject* mNewOwner;
};
using GameObjectOwnerChangedMessage =
    GameObjectNotice<GameObject_OwnerChanged, GameObjectOwnerChangedPayload>;

struct GameObjectShieldStrengthChangedPayload {
    float mPreviousStrength;
};
using GameObjectShieldStrengthChangedMessage =
    GameObjectNotice<GameObject_ShieldStrengthChanged, GameObjectShieldStrengthChangedPayload>;

struct GameObjectStateChangedPayload {
    int32_t mKind;
    uint8_t mAdded;
};
using GameObjectStateChangedMessage =
    GameObjectNotice<GameObject_StateChanged, GameObjectStateChangedPayload>;

struct GameObjectSubStateChangedPayload {
    int32_t mKind;
    int32_t mValue;
};
using GameObjectSubStateChangedMessage =
    GameObjectNotice<GameObject_SubStateChanged, GameObjectSubStateChangedPayload>;

struct GameObjectHackedPayload {
    GameObject* mHacker;
};
using GameObjectHackedMessage = GameObjectNotice<GameObject_Hacked, GameObjectHackedPayload>;
