// What a fight and the player's deployments come to, in words and on the
// map: the damage feedback and deployment lines of the chat, component
// damage, bot actions, deploy requests, and the overhead map's icons of
// deployed objects.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "core/text/Utf8.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kActionTexts[] = {"@damaged", "@healed", "@repaired", "@revived"};
constexpr const char* kWhatTexts[] = {"@health", "@armor", "@shield", "@falling",
                                      "@personal_shield"};
enum FeedbackAction : uint32_t { kDamaged = 0, kHealed = 1, kRepaired = 2, kRevived = 3 };
enum DeployResult : uint32_t {
    kDeployed = 0,
    kLimitReached = 1,
    kInvalidDeployment = 2,
    kMineDeployed = 3,
    kMineDeployedToo = 4,
};
// The overhead map's layer of each deployable type, and the layers of range
// circles (motion sensors, sensor shields) and of type 3's second mark.
constexpr int32_t kIconLayers[KorvaneGame::kDeployableTypeCount] = {0, 1, 2,  4,  6,  9,
                                                                    7, 8, 11, 10, 12, 13};
constexpr int32_t kLayerCount = 14;
constexpr int32_t kRangeLayer = 3;
constexpr int32_t kSecondMarkLayer = 5;
constexpr uint32_t kMotionSensorType = 2;
constexpr uint32_t kMineType = 3;
constexpr uint32_t kHighlightedType = 9;
constexpr uint32_t kSensorShieldType = 11;
constexpr uint32_t kRangeColour = 0x80FFFFFF;
constexpr float kIconScale = 2.0f;
// The bot's action animations.
constexpr int32_t kBotActionCount = 23;

// A name that is part of a key ("@" followed by it): only word characters.
bool IsKeyName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

std::string KeyOf(const std::string& name) {
    return IsKeyName(name) ? "@" + name : std::string("@null");
}

uint32_t ToMapColour(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFFu;
    const uint32_t g = (rgb >> 8) & 0xFFu;
    const uint32_t b = rgb & 0xFFu;
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

void RemoveById(std::vector<MapIconItem>* layer, uint32_t id) {
    if (layer != nullptr) {
        std::erase_if(*layer, [id](const MapIconItem& item) { return item.id == id; });
    }
}

}  // namespace FILE_LOCAL
}  // namespace

std::string KorvaneGame::FeedbackName(bool byGuid, bool byName, uint16_t guid,
                                      const std::u16string& name, uint32_t typeNumber) const {
    using namespace FILE_LOCAL;
    if (byGuid) {
        GameObject* object = FindObjectByGuid(guid);
        if (object == nullptr) {
            return "@null";
        }
        if (object->IsKindOf(ObjectClassId::Avatar)) {
            return WideToUtf8(static_cast<Avatar*>(object)->GetNameText());
        }
        return KeyOf(object->GetClassName().c_str());
    }
    if (byName) {
        return WideToUtf8(name);
    }
    StringRef typeName;
    if (mObjectManager != nullptr && mObjectManager->FindTypeName(typeNumber, typeName)) {
        return KeyOf(typeName.c_str());
    }
    return "@null";
}

std::string KorvaneGame::FormatDamageFeedback(const DamageFeedbackMessage& message) {
    using namespace FILE_LOCAL;
    const std::string s =
        FeedbackName(message.mSourceIsObject != 0, message.mSourceIsText != 0, message.mSourceGuid,
                     message.mSourceName, message.mSourceClassId);
    const std::string t =
        FeedbackName(message.mTargetIsObject != 0, message.mTargetIsText != 0, message.mTargetGuid,
                     message.mTargetName, message.mTargetClassId);
    const uint32_t action = message.mAction;
    const std::string a = action < std::size(kActionTexts) ? kActionTexts[action] : "";
    // The field allows what values 5 to 7, which name nothing.
    const std::string w = message.mStat < std::size(kWhatTexts) ? kWhatTexts[message.mStat] : "";
    const std::string n = std::to_string(message.mAmount);
    const bool healing = action == kHealed || action == kRepaired;
    switch (message.mTemplate) {
        case 0:
            if (action == kDamaged) {
                return KeyWithArguments("@SelfHitDamageMessage", {a, n, w});
            }
            return healing ? KeyWithArguments("@SelfHitHealedMessage", {a, n, w, s}) : "";
        case 1:
            if (action == kDamaged) {
                return KeyWithArguments("@WereHitByDamagedMessage", {a, n, w, s});
            }
            return healing ? KeyWithArguments("@WereHitByHealedMessage", {a, n, w, s}) : "";
        case 2:
            return KeyWithArguments("@WereHitByAMessage", {t, n, s});
        case 3:
            return KeyWithArguments("@WereHitForMessage", {n, w});
        case 4:
            return KeyWithArguments("@YouHitMessage", {t, n, w});
        case 5:
            return KeyWithArguments("@YouHitTheMessage", {t, n});
        case 6:
            return KeyWithArguments("@YouHitYourMessage", {t, n});
        case 7:
            return KeyWithArguments(healing ? "@YourWasHealedMessage" : "@YourWasHitMessage",
                                    {t, a, n, w, s});
        case 8:
            return KeyWithArguments("@YouHaveBeenMessage", {a, s});
        default:
            return "";
    }
}

void KorvaneGame::OnReceive(const DamageFeedbackMessage& message) {
    if (mWorld != nullptr) {
        mWorld->ShowMissionDamageFeedback(message);
    }
    if (message.mAction == FILE_LOCAL::kDamaged && mHud != nullptr &&
        !mHud->chat->AreDamageLinesShown()) {
        return;
    }
    // Kinds without a text (0 and 1 with a revive, 9 and above) would only
    // add an empty line to the chat.
    const std::string line = FormatDamageFeedback(message);
    if (!line.empty()) {
        PrintChatLine(line);
    }
}

void KorvaneGame::OnReceive(const ObjectDeployedMessage& message) {
    using namespace FILE_LOCAL;
    if (mPlayerObject == nullptr || !mPlayerObject->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    // The server's word, whatever its result, ends the player's deployment.
    if (mClientObjects != nullptr) {
        mClientObjects->ObjectOf(*mPlayerObject).EndDeployBusy();
    }
    GameObject* object = FindObjectByGuid(message.mObjectGuid);
    const std::string item = KeyOf(message.mObjectName);
    const std::string count = std::to_string(std::min(message.mCount, message.mMaximum));
    const std::string limit = std::to_string(message.mMaximum);
    const auto location = [&]() {
        return mWorld != nullptr ? mWorld->GetBuildingName(mZone, *object) : std::string();
    };
    std::string line;
    switch (message.mResult) {
        case kDeployed:
            if (object != nullptr) {
                line = KeyWithArguments("@DeploySuccessfulDeployment",
                                        {item, count, limit, location()});
            }
            break;
        case kLimitReached:
            if (object != nullptr) {
                line = KeyWithArguments("@DeployFailureMaximumObjectsExceeded",
                                        {item, limit, limit, location()});
            }
            break;
        case kInvalidDeployment:
            line = KeyWithArguments("@DeployFailureInvalidDeployment", {item});
            break;
        case kMineDeployed:
        case kMineDeployedToo:
            line = KeyWithArguments("@DeploySuccessfulMineDeployment", {count, limit, item});
            break;
        default:
            break;
    }
    if (!line.empty()) {
        PrintChatLine(line);
    }
}

void KorvaneGame::OnReceive(const ObjectDeployedCountMessage& message) {
    GameObject* building = FindObjectByGuid(message.mBuildingGuid);
    if (IsOfClass(building, ObjectClassId::Building) && mClientObjects != nullptr) {
        mClientObjects->BuildingOf(*building).SetDeployedCounts(message.mCounts);
    }
}

void KorvaneGame::OnReceive(const DeployRequestMessage& message) {
    GameObject* vehicle = FindObjectByGuid(message.mGuid1);
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::Vehicle) ||
        mClientObjects == nullptr) {
        return;
    }
    GameObject* avatar = GetPlayerAvatar();
    const bool own = avatar != nullptr && avatar->GetGuid() == message.mGuid2;
    mClientObjects->SetDeployState(*vehicle, message.mDeployState, own);
}

void KorvaneGame::OnReceive(const ComponentDamageMessage& message) {
    GameObject* object = FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    if (message.mDamaged != 0) {
        object->SetComponentDamage(message.mComponentId, static_cast<uint16_t>(message.mDamageKind),
                                   message.mIntensity, message.mFlag != 0);
    } else {
        object->ClearComponentDamage(message.mComponentId);
    }
}

void KorvaneGame::OnReceive(const TriggerBotAction& message) {
    GameObject* bot = FindObjectByGuid(message.mObjectGuid);
    if (bot == nullptr || !bot->IsKindOf(ObjectClassId::AvatarBot) || mClientObjects == nullptr ||
        message.mValue1 != 0 || message.mValue2 != 0) {
        return;
    }
    const auto animation =
        static_cast<uint32_t>(CRandom::Global().Next() % FILE_LOCAL::kBotActionCount);
    mClientObjects->SoldierKitOf(*bot).PlayEmote(animation, false);
}

void KorvaneGame::AddDeployableIcon(uint16_t guid, float x, float y, uint32_t type,
                                    uint16_t ownerGuid) {
    using namespace FILE_LOCAL;
    if (type >= kDeployableTypeCount) {
        LogError("KorvaneGame", "AddDeployableIcon: deployable type %u is out of range", type);
        return;
    }
    std::vector<MapIconItem>* layer =
        mHud != nullptr ? mHud->map->GetMapLayer(mZone, kIconLayers[type]) : nullptr;
    if (layer == nullptr) {
        return;
    }
    RemoveDeployableIcon(guid, type);
    MapIconItem item;
    item.id = guid;
    item.x = x;
    item.y = y;
    item.scale = kIconScale;
    item.bounds[0] = -4.0f, item.bounds[1] = 4.0f, item.bounds[2] = -1.0f, item.bounds[3] = 1.0f;
    if (mPlayerObject != nullptr && ownerGuid == mPlayerObject->GetGuid()) {
        item.colour = ToMapColour(mHud->combat->GetOwnDeployableColour());
        item.id = guid | kOwnIconBit;
        item.highlighted = true;
    } else {
        item.highlighted = type == kHighlightedType;
    }
    layer->push_back(item);
    if (type != kMotionSensorType && type != kSensorShieldType) {
        return;
    }
    GameObjectProperties* record =
        mObjectManager != nullptr
            ? mObjectManager->GetGameObjectProperties(
                  type == kMotionSensorType ? "motionalarmsensor" : "sensor_shield")
            : nullptr;
    StringRef text;
    const float range = record != nullptr && record->GetProperty("range", text)
                            ? std::strtof(text.c_str(), nullptr)
                            : 0.0f;
    std::vector<MapIconItem>* circles = mHud->map->GetMapLayer(mZone, kRangeLayer);
    if (range > 0.0f && circles != nullptr) {
        MapIconItem circle;
        circle.id = guid;
        circle.x = x;
        circle.y = y;
        circle.colour = kRangeColour;
        circle.bounds[0] = -range, circle.bounds[1] = range;
        circle.bounds[2] = -range, circle.bounds[3] = range;
        circles->push_back(circle);
    }
}

void KorvaneGame::RemoveDeployableIcon(uint16_t guid, uint32_t type) {
    using namespace FILE_LOCAL;
    if (type >= kDeployableTypeCount || mHud == nullptr) {
        return;
    }
    const auto remove = [&](int32_t layerNumber) {
        std::vector<MapIconItem>* layer = mHud->map->GetMapLayer(mZone, layerNumber);
        RemoveById(layer, guid);
        RemoveById(layer, guid | kOwnIconBit);
    };
    remove(kIconLayers[type]);
    if (type == kMotionSensorType || type == kSensorShieldType) {
        remove(kRangeLayer);
    } else if (type == kMineType) {
        remove(kSecondMarkLayer);
    }
}

void KorvaneGame::ClearDeployableIcons() {
    for (int32_t number = 0; mHud != nullptr && number < FILE_LOCAL::kLayerCount; ++number) {
        if (std::vector<MapIconItem>* layer = mHud->map->GetMapLayer(mZone, number)) {
            layer->clear();
        }
    }
}

void KorvaneGame::RecolourOwnDeployableIcons() {
    if (mHud == nullptr) {
        return;
    }
    const uint32_t colour = FILE_LOCAL::ToMapColour(mHud->combat->GetOwnDeployableColour());
    for (int32_t number = 0; number < FILE_LOCAL::kLayerCount; ++number) {
        std::vector<MapIconItem>* layer = mHud->map->GetMapLayer(mZone, number);
        if (layer == nullptr) {
            continue;
        }
        for (MapIconItem& item : *layer) {
            if ((item.id & kOwnIconBit) != 0) {
                item.colour = colour;
            }
        }
    }
}
