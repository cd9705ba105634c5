#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/SoldierPort.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {
namespace FILE_LOCAL {

ClientForceFieldManager* gInstance = nullptr;

constexpr uint32_t kCodeReset = Game_PlayerAvatarChanged;  // code 0
constexpr uint32_t kCodeActivated = GameObject_ActiveChanged;
constexpr uint32_t kCodeGoing = GameObject_Deleting;
constexpr int32_t kFieldVehicleKind = 0;
constexpr int32_t kCellsPerRow = 8192;
constexpr size_t kStartBuckets = 383;

bool IsShieldGenerator(const GameObject& object) {
    return object.GetTypeId() == ObjectClassId::ShieldGenerator;
}

float FieldRadius(const GameObject& field) {
    return IsShieldGenerator(field) ? static_cast<const ShieldGenerator&>(field).GetShieldRadius()
                                    : ClientForceFieldManager::kVehicleRadius;
}

float DistanceSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientForceFieldManager::ClientForceFieldManager(ClientGameObjectManager& manager,
                                                 SessionFace* session)
    : mManager(manager), mSession(session) {
    mCells.reserve(FILE_LOCAL::kStartBuckets);
    FILE_LOCAL::gInstance = this;
    // The client objects ask this manager from their visibility steps.
    mManager.GetServices().hiddenByField = [this](const ClientGameObject& object) {
        // The test stores the object's field in it; the objects are never
        // made const, only passed as such.
        return IsHiddenByField(const_cast<ClientGameObject&>(object));
    };
}

ClientForceFieldManager::~ClientForceFieldManager() {
    mManager.GetServices().hiddenByField = nullptr;
    for (GameObject* object : mFieldObjects) {
        mManager.RemoveObjectObserver(this, object, FILE_LOCAL::kCodeGoing);
    }
    mManager.RemoveCodeObserverAll(this, FILE_LOCAL::kCodeReset);
    mManager.RemoveCodeObserverAll(this, FILE_LOCAL::kCodeActivated);
    if (FILE_LOCAL::gInstance == this) {
        FILE_LOCAL::gInstance = nullptr;
    }
}

ClientForceFieldManager* ClientForceFieldManager::Instance() {
    return FILE_LOCAL::gInstance;
}

ClientObjectHost* ClientForceFieldManager::Host() const {
    return mSession != nullptr ? mSession->GetClientObjects() : nullptr;
}

uint16_t ClientForceFieldManager::PlayerField() const {
    return mSession != nullptr ? mSession->GetPlayerDomeGuid() : 0;
}

void ClientForceFieldManager::Listen() {
    (void)mManager.AddCodeObserver(this, FILE_LOCAL::kCodeReset);
    (void)mManager.AddCodeObserver(this, FILE_LOCAL::kCodeActivated);
}

void ClientForceFieldManager::Activate() {
    if (!mActive) {
        Listen();
    }
    mActive = true;
}

void ClientForceFieldManager::Deactivate() {
    mCells.clear();
    for (GameObject* object : mFieldObjects) {
        mManager.RemoveObjectObserver(this, object, FILE_LOCAL::kCodeGoing);
    }
    mFieldObjects.clear();
    mManager.RemoveCodeObserverAll(this, FILE_LOCAL::kCodeReset);
    mManager.RemoveCodeObserverAll(this, FILE_LOCAL::kCodeActivated);
    UnsubscribeAll();
    Listen();
    if (mSession != nullptr) {
        mSession->SetPlayerDomeGuid(0);
    }
    mVehicleCount = 0;
    mDomeCount = 0;
}

bool ClientForceFieldManager::IsFieldVehicle(GameObject& object) const {
    ClientObjectHost* host = Host();
    return object.GetTypeId() == ObjectClassId::Vehicle && host != nullptr &&
           host->VehicleOf(object).GetVehicleKind() == FILE_LOCAL::kFieldVehicleKind;
}

void ClientForceFieldManager::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* object = message->mSubject;
    switch (message->mCode) {
        case FILE_LOCAL::kCodeReset:
            if (mSession != nullptr) {
                mSession->SetPlayerDomeGuid(0);
            }
            Rebuild();
            break;
        case FILE_LOCAL::kCodeActivated:
            if (object != nullptr &&
                (IsFieldVehicle(*object) || FILE_LOCAL::IsShieldGenerator(*object)) &&
                mFieldObjects.insert(object).second) {
                mManager.AddObjectObserver(this, object, FILE_LOCAL::kCodeGoing);
            }
            break;
        case FILE_LOCAL::kCodeGoing:
            if (object != nullptr && mFieldObjects.erase(object) != 0) {
                mManager.RemoveObjectObserver(this, object, FILE_LOCAL::kCodeGoing);
            }
            break;
        default:
            break;
    }
}

int32_t ClientForceFieldManager::CellKey(float x, float y) {
    // Truncated to 16 bits as the grid has always keyed its cells.
    const auto cx = static_cast<int16_t>(static_cast<int32_t>(std::floor(x / kCellSize)));
    const auto cy = static_cast<int16_t>(static_cast<int32_t>(std::floor(y / kCellSize)));
    return static_cast<int32_t>(cx) + static_cast<int32_t>(cy) * FILE_LOCAL::kCellsPerRow;
}

uint16_t ClientForceFieldManager::GetCellField(int32_t key) const {
    auto found = mCells.find(key);
    return found != mCells.end() ? found->second : 0;
}

void ClientForceFieldManager::SetCell(float x, float y, uint16_t id) {
    mCells[CellKey(x, y)] = id;
}

void ClientForceFieldManager::AddField(GameObject& field) {
    const uint16_t id = field.GetGuid();
    const Vector3d& c = field.GetPosition();
    if (FILE_LOCAL::IsShieldGenerator(field)) {
        ++mDomeCount;
        const float r = FILE_LOCAL::FieldRadius(field);
        if (!(r > 0.0f)) {
            return;
        }
        const float extent = 2.0f * r + 0.5f;
        // One sample per cell at most: a coarser step left cells inside the
        // dome uncovered, and what stood there was hidden from those inside.
        const float step = std::min(2.0f * r * 0.33f, kCellSize);
        for (float u = extent; u >= 0.0f; u -= step) {
            for (float v = extent; v >= 0.0f; v -= step) {
                SetCell(c.x + u - r, c.y + v - r, id);
            }
        }
        return;
    }
    ++mVehicleCount;
    const float extent = 2.0f * kVehicleRadius + 0.5f;
    for (float u = extent; u >= 0.0f; u -= kCellSize) {
        for (float v = extent; v >= 0.0f; v -= kCellSize) {
            SetCell(c.x + u - kVehicleRadius, c.y + v - kVehicleRadius, id);
        }
    }
}

void ClientForceFieldManager::Rebuild() {
    mCells.clear();
    mVehicleCount = 0;
    mDomeCount = 0;
    ClientObjectHost* host = Host();
    for (GameObject* object : mFieldObjects) {
        const bool up = host != nullptr && host->ObjectOf(*object).IsForceFieldUp();
        if (FILE_LOCAL::IsShieldGenerator(*object)) {
            if (up) {
                AddField(*object);
            } else if (ClientGameObject* client = ClientGameObject::Of(object);
                       client != nullptr && client->GetForceFieldId() != 0) {
                client->SetForceFieldId(0);
            }
        } else if (up && !object->IsDestroyed()) {
            AddField(*object);
        }
    }
    GameObject* player = mSession != nullptr ? mSession->GetPlayerObject() : nullptr;
    ClientGameObject* client = ClientGameObject::Of(player);
    uint16_t id = 0;
    if (client != nullptr) {
        ClientGameObject* root = client->GetRootContainer();
        bool edge = false;
        id = FindFieldAt(root != nullptr ? *root : *client, edge);
        client->SetForceFieldId(static_cast<int16_t>(id));
        client->SetSeesThroughFields(edge);
    }
    if (mSession != nullptr) {
        mSession->SetPlayerDomeGuid(id);
    }
    // The engine's effects inside and outside the shields follow the player:
    // those in his shield show, the others' are kept out of it.
    if (engine3d::Engine3d* engine = mManager.GetEngine3d()) {
        (void)engine->LocateShieldSphere(player != nullptr ? player->GetPosition() : Vector3d());
    }
}

uint16_t ClientForceFieldManager::FindFieldAt(ClientGameObject& object, bool& edge) {
    edge = false;
    GameObject* shared = object.GetGameObject();
    if (shared == nullptr) {
        return 0;
    }
    const Vector3d& p = shared->GetPosition();
    const uint16_t id = GetCellField(CellKey(p.x, p.y));
    GameObject* field = id != 0 ? mManager.GetObject(id) : nullptr;
    if (field == nullptr) {
        return 0;
    }
    const float r = FILE_LOCAL::FieldRadius(*field);
    const float r2 = r * r;
    const float d2 = FILE_LOCAL::DistanceSquared(p, field->GetPosition());
    if (!(d2 < r2)) {
        return 0;
    }
    uint16_t result = id;
    if (shared != field) {
        ClientObjectHost* host = Host();
        if (shared->IsKindOf(ObjectClassId::Avatar) && host != nullptr &&
            host->SoldierOf(*shared).KeepsForceField()) {
            result = static_cast<uint16_t>(object.GetForceFieldId());
        } else {
            ClientGameObject* fieldClient = ClientGameObject::Of(field);
            const bool fieldOutside = fieldClient == nullptr || fieldClient->IsOutside();
            if (!(p.z < field->GetPosition().z + field->GetRadius()) ||
                object.IsOutside() != fieldOutside) {
                return 0;
            }
        }
    }
    if (result != 0) {
        edge = d2 > r2 - (r - kEdgeMargin);
    }
    return result;
}

bool ClientForceFieldManager::IsHiddenByField(ClientGameObject& object) {
    if (mVehicleCount + mDomeCount > 0 && object.ShowsMarker()) {
        uint16_t id = 0;
        bool edge = false;
        ClientGameObject* container = object.GetContainerObject();
        GameObject* containerShared = container != nullptr ? container->GetGameObject() : nullptr;
        if (containerShared != nullptr && !containerShared->IsKindOf(ObjectClassId::Building)) {
            id = static_cast<uint16_t>(container->GetForceFieldId());
            edge = container->TestFlag(ClientObjectFlags::kSeesThroughFields);
        } else {
            id = FindFieldAt(object, edge);
        }
        object.SetForceFieldId(static_cast<int16_t>(id));
        object.SetSeesThroughFields(edge);
        return id != PlayerField() && object.IsOutside() && !edge;
    }
    if (object.GetForceFieldId() != 0) {
        object.SetForceFieldId(0);
        object.SetSeesThroughFields(false);
    }
    return false;
}
