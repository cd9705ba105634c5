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

// Builds chat lines from damage and deployment reports, and keeps the overhead map's icons of
// deployed objects. For a chat line, names are resolved to plain text or "@" keys first and then
// placed in a fixed argument order behind a message key. The icon methods share the layer numbers
// in kIconLayers and the kOwnIconBit mark in an icon's id, by which the player's own icons are
// found again for recolouring. The other handlers pass deploy states, counts, component damage and
// bot animations on to the object that a guid names.
constexpr const char* kActionTexts[] = {"@damaged", "@healed", "@repaired", "@revived"};
constexpr const char* kWhatTexts[] = {"@health", "@armor", "@shield", "@falling",
                                      "@personal_shield"};
// These values also index kActionTexts, so the two must keep the same order.
enum FeedbackAction : uint32_t { kDamaged = 0, kHealed = 1, kRepaired = 2, kRevived = 3 };
// The numbers arrive in the message as mResult. The two mine results give the same chat line.
enum DeployResult : uint32_t {
    kDeployed = 0,
    kLimitReached = 1,
    kInvalidDeployment = 2,
    kMineDeployed = 3,
    kMineDeployedToo = 4,
};
// The overhead map's layer of each deployable type, and the layers of range
// circles (motion sensors, sensor shields) and of type 3's second mark.
constexpr int32_t kIconLayers[KorvaneGameDeployFeedback::kDeployableTypeCount] = {
    0, 1, 2, 4, 6, 9, 7, 8, 11, 10, 12, 13};
// Layers 0 to 13: the twelve in kIconLayers plus 3 and 5, which no type has as its own icon layer.
// Clearing and recolouring loop up to this count, so a new layer must raise it or both would pass
// it by.
constexpr int32_t kLayerCount = 14;
constexpr int32_t kRangeLayer = 3;
constexpr int32_t kSecondMarkLayer = 5;
constexpr uint32_t kMotionSensorType = 2;
constexpr uint32_t kMineType = 3;
constexpr uint32_t kHighlightedType = 9;
constexpr uint32_t kSensorShieldType = 11;
// The three colour bytes are equal, so swapping red and blue would change nothing and ToMapColour
// is not needed.
constexpr uint32_t kRangeColour = 0x80FFFFFF;
constexpr float kIconScale = 2.0f;
// The bot's action animations.
constexpr int32_t kBotActionCount = 23;

// A name that is part of a key ("@" followed by it): only word characters.
bool IsKeyName(const std::string& name) {
    // The empty test is needed because all_of is true for an empty range, which would make a bare
    // "@" a valid key. The cast below matters too: isalnum is undefined for a negative char.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

std::string KeyOf(const std::string& name) {
    // The name sensor_shield becomes "@sensor_shield", while a name with a space or another "@" in
    // it becomes "@null", so stray text cannot form a different key.
    return IsKeyName(name) ? "@" + name : std::string("@null");
}

// Swaps red and blue and sets the top byte to full: 0x112233 becomes 0xFF332211. Whatever the
// input holds in its top byte is dropped.
uint32_t ToMapColour(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFFu;
    const uint32_t g = (rgb >> 8) & 0xFFu;
    const uint32_t b = rgb & 0xFFu;
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

void RemoveById(std::vector<MapIconItem>* layer, uint32_t id) {
    if (layer != nullptr) {
        // Removes each item with this id, duplicates included. The null test lets callers hand
        // over the result of GetMapLayer unchecked.
        std::erase_if(*layer, [id](const MapIconItem& item) { return item.id == id; });
    }
}

}  // namespace FILE_LOCAL
}  // namespace

std::string KorvaneGameDeployFeedback::FeedbackName(bool byGuid, bool byName, uint16_t guid,
                                                    const std::u16string& name,
                                                    uint32_t typeNumber) const {
    using namespace FILE_LOCAL;
    // The guid flag wins over the name flag, and a guid that is not found gives "@null" without
    // falling back to the name or the type number.
    if (byGuid) {
        GameObject* object = mGame.FindObjectByGuid(guid);
        if (object == nullptr) {
            return "@null";
        }
        // An avatar gives its own name as plain text; other objects give their class name as a
        // key.
        if (object->IsKindOf(ObjectClassId::Avatar)) {
            return WideToUtf8(static_cast<Avatar*>(object)->GetNameText());
        }
        return KeyOf(object->GetClassName().c_str());
    }
    if (byName) {
        // Text from the message is used as it stands, without the key check that class and type
        // names go through.
        return WideToUtf8(name);
    }
    StringRef typeName;
    // With neither flag set, the type number is the last source of a name.
    if (mGame.mObjectManager != nullptr &&
        mGame.mObjectManager->FindTypeName(typeNumber, typeName)) {
        return KeyOf(typeName.c_str());
    }
    return "@null";
}

std::string KorvaneGameDeployFeedback::FormatDamageFeedback(const DamageFeedbackMessage& message) {
    using namespace FILE_LOCAL;
    const std::string s =
        FeedbackName(message.mSourceIsObject != 0, message.mSourceIsText != 0, message.mSourceGuid,
                     message.mSourceName, message.mSourceClassId);
    const std::string t =
        FeedbackName(message.mTargetIsObject != 0, message.mTargetIsText != 0, message.mTargetGuid,
                     message.mTargetName, message.mTargetClassId);
    const uint32_t action = message.mAction;
    // An action beyond the table gives an empty text instead of reading past its end.
    const std::string a = action < std::size(kActionTexts) ? kActionTexts[action] : "";
    // The field allows what values 5 to 7, which name nothing.
    const std::string w = message.mStat < std::size(kWhatTexts) ? kWhatTexts[message.mStat] : "";
    const std::string n = std::to_string(message.mAmount);
    // A revive is neither damage nor healing, so templates 0 and 1 return an empty line for it,
    // and template 7 treats it as a hit.
    const bool healing = action == kHealed || action == kRepaired;
    switch (message.mTemplate) {
        case 0:
            if (action == kDamaged) {
                // The argument order is fixed by the text behind each key. 25 points of damage to
                // armour give "@damaged", "25", "@armor"; the source is left out here but added as
                // a fourth argument when healing.
                return KorvaneGame::KeyWithArguments("@SelfHitDamageMessage", {a, n, w});
            }
            return healing ? KorvaneGame::KeyWithArguments("@SelfHitHealedMessage", {a, n, w, s})
                           : "";
        case 1:
            if (action == kDamaged) {
                return KorvaneGame::KeyWithArguments("@WereHitByDamagedMessage", {a, n, w, s});
            }
            return healing ? KorvaneGame::KeyWithArguments("@WereHitByHealedMessage", {a, n, w, s})
                           : "";
        // Templates 2 to 6 do not look at the action, so their wording is the same for damage and
        // healing.
        case 2:
            return KorvaneGame::KeyWithArguments("@WereHitByAMessage", {t, n, s});
        case 3:
            return KorvaneGame::KeyWithArguments("@WereHitForMessage", {n, w});
        case 4:
            return KorvaneGame::KeyWithArguments("@YouHitMessage", {t, n, w});
        case 5:
            return KorvaneGame::KeyWithArguments("@YouHitTheMessage", {t, n});
        case 6:
            return KorvaneGame::KeyWithArguments("@YouHitYourMessage", {t, n});
        case 7:
            return KorvaneGame::KeyWithArguments(
                healing ? "@YourWasHealedMessage" : "@YourWasHitMessage", {t, a, n, w, s});
        case 8:
            return KorvaneGame::KeyWithArguments("@YouHaveBeenMessage", {a, s});
        default:
            return "";
    }
}

void GameMessageReceiver::OnReceive(const DamageFeedbackMessage& message) {
    if (mGame.mWorld != nullptr) {
        // The world gets each report before the chat setting is tested, so hiding damage lines in
        // the chat does not keep them from it.
        mGame.mWorld->ShowMissionDamageFeedback(message);
    }
    // The setting hides damage only; healing, repairs and revives are still printed.
    if (message.mAction == FILE_LOCAL::kDamaged && mGame.mHud != nullptr &&
        !mGame.mHud->chat->AreDamageLinesShown()) {
        return;
    }
    // Kinds without a text (0 and 1 with a revive, 9 and above) would only
    // add an empty line to the chat.
    const std::string line = mGame.DeployFeedback().FormatDamageFeedback(message);
    if (!line.empty()) {
        mGame.PrintChatLine(line);
    }
}

void GameMessageReceiver::OnReceive(const ObjectDeployedMessage& message) {
    using namespace FILE_LOCAL;
    if (mGame.mPlayerObject == nullptr || !mGame.mPlayerObject->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    // The server's word, whatever its result, ends the player's deployment.
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*mGame.mPlayerObject).EndDeployBusy();
    }
    // May be null. The first two results then print nothing, while the invalid and mine results do
    // not need the object.
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    const std::string item = KeyOf(message.mObjectName);
    // The count shown never exceeds the maximum: 6 of 5 is printed as 5 of 5.
    const std::string count = std::to_string(std::min(message.mCount, message.mMaximum));
    const std::string limit = std::to_string(message.mMaximum);
    // Dereferences the object when there is a world, so it may be called only where the object has
    // been tested, as the first two cases do.
    const auto location = [&]() {
        return mGame.mWorld != nullptr ? mGame.mWorld->GetBuildingName(mGame.mZone, *object)
                                       : std::string();
    };
    std::string line;
    switch (message.mResult) {
        case kDeployed:
            if (object != nullptr) {
                line = KorvaneGame::KeyWithArguments("@DeploySuccessfulDeployment",
                                                     {item, count, limit, location()});
            }
            break;
        case kLimitReached:
            if (object != nullptr) {
                // The limit stands in for the count as well, so the line shows the maximum twice.
                line = KorvaneGame::KeyWithArguments("@DeployFailureMaximumObjectsExceeded",
                                                     {item, limit, limit, location()});
            }
            break;
        case kInvalidDeployment:
            line = KorvaneGame::KeyWithArguments("@DeployFailureInvalidDeployment", {item});
            break;
        case kMineDeployed:
        case kMineDeployedToo:
            // The mine text takes count and limit before the item and has no location, unlike the
            // other deployment lines.
            line = KorvaneGame::KeyWithArguments("@DeploySuccessfulMineDeployment",
                                                 {count, limit, item});
            break;
        default:
            break;
    }
    if (!line.empty()) {
        mGame.PrintChatLine(line);
    }
}

void GameMessageReceiver::OnReceive(const ObjectDeployedCountMessage& message) {
    GameObject* building = mGame.FindObjectByGuid(message.mBuildingGuid);
    // The class is tested before BuildingOf is used, so a guid that now names another kind of
    // object changes nothing.
    if (IsOfClass(building, ObjectClassId::Building) && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->BuildingOf(*building).SetDeployedCounts(message.mCounts);
    }
}

void GameMessageReceiver::OnReceive(const DeployRequestMessage& message) {
    GameObject* vehicle = mGame.FindObjectByGuid(message.mGuid1);
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::Vehicle) ||
        mGame.mClientObjects == nullptr) {
        return;
    }
    GameObject* avatar = mGame.GetPlayerAvatar();
    // Tells the host whether the player's own avatar is the one named in the request. The state is
    // applied to the vehicle in both cases.
    const bool own = avatar != nullptr && avatar->GetGuid() == message.mGuid2;
    mGame.mClientObjects->SetDeployState(*vehicle, message.mDeployState, own);
}

void GameMessageReceiver::OnReceive(const ComponentDamageMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    // A zero here means the component is whole again, and only its id is used; kind, intensity and
    // flag matter only when damage is set.
    if (message.mDamaged != 0) {
        object->SetComponentDamage(message.mComponentId, static_cast<uint16_t>(message.mDamageKind),
                                   message.mIntensity, message.mFlag != 0);
    } else {
        object->ClearComponentDamage(message.mComponentId);
    }
}

void GameMessageReceiver::OnReceive(const TriggerBotAction& message) {
    GameObject* bot = mGame.FindObjectByGuid(message.mObjectGuid);
    // Only a message with both values at zero starts an animation; others are ignored.
    if (bot == nullptr || !bot->IsKindOf(ObjectClassId::AvatarBot) ||
        mGame.mClientObjects == nullptr || message.mValue1 != 0 || message.mValue2 != 0) {
        return;
    }
    // The message does not say which animation to play. It is drawn at random here, so two clients
    // may show different ones for the same bot.
    const auto animation =
        static_cast<uint32_t>(CRandom::Global().Next() % FILE_LOCAL::kBotActionCount);
    mGame.mClientObjects->SoldierKitOf(*bot).PlayEmote(animation, false);
}

void KorvaneGameDeployFeedback::AddDeployableIcon(uint16_t guid, float x, float y, uint32_t type,
                                                  uint16_t ownerGuid) {
    using namespace FILE_LOCAL;
    // The type indexes kIconLayers below, so it must be checked first; a bad one is logged and
    // dropped.
    if (type >= kDeployableTypeCount) {
        KorvaneGame::LogError("KorvaneGame",
                              "AddDeployableIcon: deployable type %u is out of range", type);
        return;
    }
    std::vector<MapIconItem>* layer =
        mGame.mHud != nullptr ? mGame.mHud->map->GetMapLayer(mGame.mZone, kIconLayers[type])
                              : nullptr;
    if (layer == nullptr) {
        return;
    }
    // An earlier icon of the same guid and type goes first, in its own and its foreign form,
    // together with any range circle. A repeated message or a change of owner therefore leaves a
    // single icon.
    RemoveDeployableIcon(guid, type);
    MapIconItem item;
    item.id = guid;
    item.x = x;
    item.y = y;
    item.scale = kIconScale;
    item.bounds[0] = -4.0f, item.bounds[1] = 4.0f, item.bounds[2] = -1.0f, item.bounds[3] = 1.0f;
    if (mGame.mPlayerObject != nullptr && ownerGuid == mGame.mPlayerObject->GetGuid()) {
        item.colour = ToMapColour(mGame.mHud->combat->GetOwnDeployableColour());
        // The bit marks the icon as the player's own for RecolourOwnDeployableIcons. It must lie
        // outside the 16 bits of a guid, or a marked id could equal another object's plain one.
        item.id = guid | kOwnIconBit;
        item.highlighted = true;
    } else {
        // Icons of other owners are highlighted only for this one type, while the player's own are
        // highlighted whatever their type.
        item.highlighted = type == kHighlightedType;
    }
    layer->push_back(item);
    // Only motion sensors and sensor shields have a range circle; the other types are finished
    // here.
    if (type != kMotionSensorType && type != kSensorShieldType) {
        return;
    }
    GameObjectProperties* record =
        mGame.mObjectManager != nullptr
            ? mGame.mObjectManager->GetGameObjectProperties(
                  type == kMotionSensorType ? "motionalarmsensor" : "sensor_shield")
            : nullptr;
    StringRef text;
    // A missing record or property gives 0, and so does text that does not begin with a number;
    // the test below then leaves the circle out.
    const float range = record != nullptr && record->GetProperty("range", text)
                            ? std::strtof(text.c_str(), nullptr)
                            : 0.0f;
    // The HUD needs no new test: a layer was found above, which takes a HUD.
    std::vector<MapIconItem>* circles = mGame.mHud->map->GetMapLayer(mGame.mZone, kRangeLayer);
    if (range > 0.0f && circles != nullptr) {
        MapIconItem circle;
        // The circle keeps the plain guid even for the player's own sensor, so recolouring passes
        // it by and it stays in the range colour.
        circle.id = guid;
        circle.x = x;
        circle.y = y;
        circle.colour = kRangeColour;
        // The range is a half width: 30 gives bounds from -30 to 30 on both axes, 60 across.
        circle.bounds[0] = -range, circle.bounds[1] = range;
        circle.bounds[2] = -range, circle.bounds[3] = range;
        circles->push_back(circle);
    }
}

void KorvaneGameDeployFeedback::RemoveDeployableIcon(uint16_t guid, uint32_t type) {
    using namespace FILE_LOCAL;
    if (type >= kDeployableTypeCount || mGame.mHud == nullptr) {
        return;
    }
    // The caller does not say whose icon it is, so both forms of the id are removed. Only the
    // layers of the current zone are searched.
    const auto remove = [&](int32_t layerNumber) {
        std::vector<MapIconItem>* layer = mGame.mHud->map->GetMapLayer(mGame.mZone, layerNumber);
        RemoveById(layer, guid);
        RemoveById(layer, guid | kOwnIconBit);
    };
    remove(kIconLayers[type]);
    // The circle has to go along with the icon; otherwise it would stay on the map alone, and
    // adding the sensor again would lay a second one over it.
    if (type == kMotionSensorType || type == kSensorShieldType) {
        remove(kRangeLayer);
    } else if (type == kMineType) {
        remove(kSecondMarkLayer);
    }
}

void KorvaneGameDeployFeedback::ClearDeployableIcons() {
    // The HUD test sits in the loop condition, so without a HUD the body does not run at all.
    for (int32_t number = 0; mGame.mHud != nullptr && number < FILE_LOCAL::kLayerCount; ++number) {
        if (std::vector<MapIconItem>* layer = mGame.mHud->map->GetMapLayer(mGame.mZone, number)) {
            // Empties the whole layer, range circles and second marks included, whoever owns them.
            layer->clear();
        }
    }
}

void KorvaneGameDeployFeedback::RecolourOwnDeployableIcons() {
    if (mGame.mHud == nullptr) {
        return;
    }
    // Converted in the same way as in AddDeployableIcon, so old and newly added icons match.
    const uint32_t colour = FILE_LOCAL::ToMapColour(mGame.mHud->combat->GetOwnDeployableColour());
    for (int32_t number = 0; number < FILE_LOCAL::kLayerCount; ++number) {
        std::vector<MapIconItem>* layer = mGame.mHud->map->GetMapLayer(mGame.mZone, number);
        if (layer == nullptr) {
            continue;
        }
        for (MapIconItem& item : *layer) {
            // Icons without the mark keep their colour. Ownership is read from the id alone and
            // not checked again against the player.
            if ((item.id & kOwnIconBit) != 0) {
                item.colour = colour;
            }
        }
    }
}
