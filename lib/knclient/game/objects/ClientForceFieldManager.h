#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "knobjects/shared/registry/GameObjectObserver.h"

class ClientGameObject;
class ClientGameObjectManager;
class ClientObjectHost;
class GameObject;
class SessionFace;

// Deployed spawn vehicles (a sphere of radius 12) and raised shield domes
// hide what is inside them from those outside and the other way round.  The
// manager keeps the objects that can carry a field, lays the standing fields
// on a flat grid of 8 x 8 cells at each rebuild, finds the field that holds
// an object and tells the client objects whether they are hidden.  The game
// session owns the one instance; while it lives it is the client objects'
// force-field test.
class ClientForceFieldManager : public GameObjectObserver {
public:
    static constexpr float kCellSize = 8.0f;
    static constexpr float kVehicleRadius = 12.0f;
    static constexpr float kEdgeMargin = 0.25f;

    ClientForceFieldManager(ClientGameObjectManager& manager, SessionFace* session);
    ~ClientForceFieldManager() override;

    // The session's manager; null while there is none.
    static ClientForceFieldManager* Instance();

    // Hears manager resets (code 0) and activations (code 33).
    void Activate();
    // Forgets every field and object and listens afresh.
    void Deactivate();
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Lays the standing fields on the grid and finds the player's field.
    void Rebuild();
    void AddField(GameObject& field);
    // The identifier of the field holding the object, 0 for none; `edge`
    // tells whether it stands within about half a unit of the boundary.
    uint16_t FindFieldAt(ClientGameObject& object, bool& edge);
    // Whether a field hides the object from the player; stores the object's
    // field and edge state in it.
    bool IsHiddenByField(ClientGameObject& object);
    bool IsHiddenByForceField(ClientGameObject& object) { return IsHiddenByField(object); }

    // The grid key of a point: cx + cy * 8192 of its cell, each taken as a
    // signed 16-bit value.
    static int32_t CellKey(float x, float y);
    // The field owning a cell, 0 for none.
    uint16_t GetCellField(int32_t key) const;
    size_t GetCellCount() const { return mCells.size(); }
    size_t GetFieldObjectCount() const { return mFieldObjects.size(); }
    int32_t GetVehicleFieldCount() const { return mVehicleCount; }
    int32_t GetDomeCount() const { return mDomeCount; }
    bool IsActive() const { return mActive; }

private:
    void Listen();
    void SetCell(float x, float y, uint16_t id);
    bool IsFieldVehicle(GameObject& object) const;
    ClientObjectHost* Host() const;
    uint16_t PlayerField() const;

    ClientGameObjectManager& mManager;
    SessionFace* mSession;
    bool mActive = false;
    std::unordered_map<int32_t, uint16_t> mCells;
    std::set<GameObject*> mFieldObjects;
    int32_t mVehicleCount = 0;
    int32_t mDomeCount = 0;
};
