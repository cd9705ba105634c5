/*
 * Carries an avatar's changes to listeners as typed notices: a GameObjectMessage whose code is
 * fixed as a template argument, plus one, two or three payload values. The sender builds the
 * notice with itself as subject and hands it to Deliver, and the payload is then read through the
 * getters. The aliases tie a code to its payload types, so sender and reader must agree on the
 * alias. Whether the payload is the old or the new value is the sender's choice: the battle
 * experience notice carries the old one, the maximum implants notice the new one.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/ShortcutTable.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

// Forward declarations are enough here because the payloads hold these types by pointer.
class Armor;
class GameObject;

// Notices of an avatar that carry a payload after the code.
template <uint32_t Code, typename T>
class AvatarValueMessage : public GameObjectMessage {
public:
    AvatarValueMessage(GameObject* subject, T value)
        : GameObjectMessage(Code, subject), mValue(std::move(value)) {}
    // The reference points into the notice itself. Senders build notices as locals, so a handler
    // that needs the value after delivery has to copy it.
    const T& GetValue() const { return mValue; }

private:
    // For pointer payloads this holds the bare pointer; the notice neither owns nor releases the
    // object.
    T mValue;
};

// Two values under one code. Since the code is part of the type, the inventory and vehicle
// favourite notices are distinct types although both carry an index and a name.
template <uint32_t Code, typename A, typename B>
class AvatarPairMessage : public GameObjectMessage {
public:
    AvatarPairMessage(GameObject* subject, A first, B second)
        : GameObjectMessage(Code, subject), mFirst(std::move(first)), mSecond(std::move(second)) {}
    const A& GetFirst() const { return mFirst; }
    const B& GetSecond() const { return mSecond; }

private:
    // The meaning of the pair is set where it is sent. The certification notice puts 1 here for a
    // gain and 0 for a loss, and the search criteria notice puts the first four criteria bytes
    // here and the other two in the second value.
    A mFirst;
    B mSecond;
};

// A slot with two further numbers. The implant state and implant notices share this layout and
// differ just in their code.
template <uint32_t Code>
class AvatarImplantTripleMessage : public GameObjectMessage {
public:
    AvatarImplantTripleMessage(GameObject* subject, int32_t slot, int32_t a, int32_t b)
        : GameObjectMessage(Code, subject), mSlot(slot), mA(a), mB(b) {}
    int32_t GetSlot() const { return mSlot; }
    int32_t GetFirst() const { return mA; }
    int32_t GetSecond() const { return mB; }

private:
    int32_t mSlot;
    int32_t mA;
    int32_t mB;
};

using GameObjectBallCarrierStateMessage =
    AvatarValueMessage<GameObject_BallCarrierChanged, uint32_t>;
using AvatarArmorChangedMessage = AvatarValueMessage<Avatar_ArmorChanged, Armor*>;
using ArmorIntegrityChangedMessage = AvatarValueMessage<Avatar_ArmorIntegrityChanged, float>;
using AvatarBattleExperienceChangedMessage =
    AvatarValueMessage<Avatar_BattleExperienceChanged, uint32_t>;
using AvatarBattleRankChangedMessage = AvatarValueMessage<Avatar_BattleRankChanged, uint32_t>;
using AvatarBFMFavoritesChangedMessage =
    AvatarPairMessage<Avatar_BFMFavoritesChanged, int32_t, std::u16string>;
using AvatarCertificationChangedMessage =
    AvatarPairMessage<Avatar_CertificationChanged, int32_t, StringRef>;
using AvatarCertificationPointsChangedMessage =
    AvatarValueMessage<Avatar_CertificationPointsChanged, int32_t>;
using AvatarCommandExperienceChangedMessage =
    AvatarValueMessage<Avatar_CommandExperienceChanged, uint32_t>;
using AvatarCommandRankChangedMessage = AvatarValueMessage<Avatar_CommandRankChanged, uint32_t>;
using AvatarControlledVehicleChanged =
    AvatarValueMessage<Avatar_ControlledVehicleChanged, GameObject*>;
using AvatarDatabaseIdChangedMessage = AvatarValueMessage<Avatar_DatabaseIdChanged, uint32_t>;
using AvatarDisplayedAwardChangedMessage =
    AvatarPairMessage<Avatar_DisplayedAwardChanged, int32_t, int32_t>;
using AvatarEquipmentLockTimeChangedMessage =
    AvatarValueMessage<Avatar_EquipmentLockTimeChanged, float>;
using AvatarFirstTimeEventAdded =
    AvatarPairMessage<Avatar_FirstTimeEventAdded, std::vector<StringRef>, int32_t>;
using AvatarGriefPointsChangedMessage = AvatarValueMessage<Avatar_GriefPointsChanged, float>;
using AvatarHeldObjectChangedMessage =
    AvatarPairMessage<Avatar_HeldObjectChanged, GameObject*, GameObject*>;
using AvatarImplantStateChangedMessage = AvatarImplantTripleMessage<Avatar_ImplantStateChanged>;
using AvatarImplantChangedMessage = AvatarImplantTripleMessage<Avatar_ImplantChanged>;
using AvatarImplantEnabledMessage = AvatarPairMessage<Avatar_ImplantEnabled, int32_t, bool>;
using AvatarImplantProbationMessage = AvatarValueMessage<Avatar_ImplantProbationChanged, bool>;
using AvatarInventoryFavoritesChangedMessage =
    AvatarPairMessage<Avatar_InventoryFavoritesChanged, int32_t, std::u16string>;
using AvatarMaxImplantsChangedMessage = AvatarValueMessage<Avatar_MaxImplantsChanged, uint32_t>;
using AvatarCompletedMissionMessage = AvatarValueMessage<Avatar_CompletedMission, StringRef>;
using AvatarPurchaseTimerChangedMessage =
    AvatarValueMessage<Avatar_PurchaseTimerChanged, StringRef>;
using AvatarSearchStateChangedMessage = AvatarValueMessage<Avatar_SearchStateChanged, bool>;
using AvatarSearchCriteriaChangedMessage =
    AvatarPairMessage<Avatar_SearchCriteriaChanged, uint32_t, uint16_t>;
using AvatarShortcutChangedMessage = AvatarValueMessage<Avatar_ShortcutChanged, Shortcut>;
using AvatarShortcutBankChangedMessage = AvatarValueMessage<Avatar_ShortcutBankChanged, uint32_t>;
using AvatarUplinkTimerChangedMessage =
    AvatarPairMessage<Avatar_UplinkTimerChanged, int32_t, uint32_t>;
using AvatarUsedObjectMessage = AvatarValueMessage<Avatar_UsedObject, GameObject*>;
using AvatarUseTimerChangedMessage = AvatarValueMessage<Avatar_UseTimerChanged, StringRef>;
using AvatarVehicleFavoritesChangedMessage =
    AvatarPairMessage<Avatar_VehicleFavoritesChanged, int32_t, std::u16string>;
