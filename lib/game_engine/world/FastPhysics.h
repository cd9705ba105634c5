#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"

namespace engine3d {

class CollisionZone;
class FastPhysicsFactory;
class FastPhysicsObject;
class PerformanceMonitorLink;
class Universe;

// The owner of a body hears of its steps and contacts.
class FastPhysicsCallback {
public:
    virtual ~FastPhysicsCallback() = default;
    virtual void OnStep(FastPhysicsObject&, float /*step*/) {}
    virtual void OnFirstContact(FastPhysicsObject&) {}
    virtual void OnContact(FastPhysicsObject&, FastPhysicsObject* /*other*/,
                           const Vector3d& /*normal*/) {}
    virtual void OnContactsDone(FastPhysicsObject&, int32_t /*count*/,
                                const Vector3d& /*momentumChange*/) {}
    virtual void OnDetach(FastPhysicsObject&) {}
};

// Results of a path run: 0 and 1 stop it with that result, 2 goes on.
class FastPhysicsPathCallback {
public:
    virtual ~FastPhysicsPathCallback() = default;
    virtual void OnBegin(FastPhysicsObject&) {}
    virtual void OnEnd(FastPhysicsObject&, int32_t& /*result*/) {}
    virtual int32_t BeforeStep(FastPhysicsObject&, float) { return 2; }
    virtual int32_t OnPathHit(FastPhysicsObject&) { return 2; }
    virtual int32_t OnPathContact(FastPhysicsObject&, FastPhysicsObject*, const Vector3d&) {
        return 2;
    }
    virtual int32_t OnPathContacts(FastPhysicsObject&, int32_t, const Vector3d&) { return 2; }
};

namespace physflag {
constexpr uint8_t kDying = 0x1, kEnabled = 0x2, kBodies = 0x4, kTriangles = 0x8, kShapes = 0x10,
                  kZoneWater = 0x20, kZone40 = 0x40, kZone10 = 0x80;
constexpr uint8_t kDefault = 0x1E;
}  // namespace physflag

// One contact of a step.
struct FastPhysicsContact {
    bool enabled = true;
    bool triangle = false;
    bool edgeOrVertex = false;
    Vector3d point;
    Vector3d normal;  // not normalised: from the other body or world point to the centre
    float bounce = 0;
    float friction = 0;
    float inverseMassSum = 0;
    FastPhysicsObject* a = nullptr;
    FastPhysicsObject* b = nullptr;
};

struct FastPhysicsContactReport {
    struct Entry {
        Vector3d normal;
        Vector3d point;
        FastPhysicsObject* other = nullptr;
    };
    int32_t count = 0;
    const Entry* entries = nullptr;
};

// A sphere with mass, bounce and friction, moved by its factory.
class FastPhysicsObject {
public:
    static constexpr float kVolumeFactor = 4.18879f;

    explicit FastPhysicsObject(FastPhysicsFactory* factory);
    ~FastPhysicsObject();
    FastPhysicsObject(const FastPhysicsObject&) = delete;
    FastPhysicsObject& operator=(const FastPhysicsObject&) = delete;

    // Marks the body dying; the factory drops it when no run is in progress.
    void Release();
    FastPhysicsFactory* GetFactory() const { return factory_; }
    void SetOwner(FastPhysicsCallback* owner);
    FastPhysicsCallback* GetOwner() const { return owner_; }

    void Teleport(const Vector3d& p) { SetPosition(p); }
    void SetPosition(const Vector3d& p);
    const Vector3d& GetPosition() const { return display_; }
    const Vector3d& GetSimulatedPosition() const { return position_; }
    void SetVelocity(const Vector3d& v) { velocity_ = v; }
    void AddVelocity(const Vector3d& v);
    const Vector3d& GetVelocity() const { return velocity_; }
    void SetKick(const Vector3d& v) { kick_ = v; }
    void AddKick(const Vector3d& v);
    const Vector3d& GetKick() const { return kick_; }
    void SetAcceleration(const Vector3d& v) { acceleration_ = v; }
    void AddAcceleration(const Vector3d& v);
    const Vector3d& GetAcceleration() const { return acceleration_; }
    void SetMass(float m);
    float GetMass() const { return mass_; }
    void SetDensity(float d);
    float GetDensity() const { return density_; }
    void SetRadius(float r);
    float GetRadius() const { return radius_; }
    void SetBounce(float b) { bounce_ = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }
    float GetBounce() const { return bounce_; }
    void SetFriction(float f) { friction_ = f < 0.0f ? 0.0f : f; }
    float GetFriction() const { return friction_; }
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void SetEnabled(bool on);
    bool IsEnabled() const { return (state_ & physflag::kEnabled) != 0; }
    void SetFlag(uint8_t bit, bool on);
    bool GetFlag(uint8_t bit) const { return (state_ & bit) != 0; }
    bool IsDying() const { return (state_ & physflag::kDying) != 0; }
    CollisionZone* GetCollisionZone() const;
    // Null while a run is in progress or the body is detached or dying.
    const FastPhysicsContactReport* GetContacts() const;
    bool IsAtRest() const { return restCount_ >= 3 && position_ == endPosition_; }
    bool IsAccelerating() const { return !(solveChange_ == Vector3d{}); }
    const Vector3d& GetSolveChange() const { return solveChange_; }
    int32_t SimulateAlone(float duration, float step, bool includeBodies,
                          FastPhysicsPathCallback* callback, Vector3d* position,
                          Vector3d* velocity);

private:
    friend class FastPhysicsFactory;

    void RefreshZoneBox(const Vector3d& displacement, bool force);
    void UpdateMass();

    FastPhysicsFactory* factory_;
    int32_t order_ = 0;  // creation order: pairs are tested once, lower first
    uint8_t contacts_ = 0;
    uint8_t restCount_ = 0;
    uint8_t state_ = physflag::kDefault;
    bool massFollowsDensity_ = false;
    FastPhysicsCallback* owner_ = nullptr;
    int32_t cell_ = -1;
    std::vector<size_t> faceContacts_, edgeContacts_;
    Vector3d display_, position_, endPosition_;
    Vector3d velocity_, kick_, acceleration_;
    float mass_ = 1.0f, density_ = 1.0f, radius_ = 0.25f, bounce_ = 0.5f, friction_ = 0.0f;
    std::unique_ptr<CollisionZone> zone_;
    Vector3d zoneHalfExtents_;
    Vector3d forceChange_, solveChange_;
};

// Steps its bodies with a fixed or variable step, finds contacts through a
// uniform grid, resolves them with an iterative velocity solver and moves
// the bodies with a swept test against the world's triangles.
class FastPhysicsFactory {
public:
    static constexpr int32_t kMaxContacts = 4000, kMaxReport = 256;

    // withZone: one zone gathers for every body; gridExponent k gives 2^k
    // cells a side.  Null when the zone cannot be made.
    static std::unique_ptr<FastPhysicsFactory> Create(bool withZone, int gridExponent,
                                                      Universe* universe);
    FastPhysicsFactory(int gridExponent, Universe* universe);
    virtual ~FastPhysicsFactory();
    FastPhysicsFactory(const FastPhysicsFactory&) = delete;
    FastPhysicsFactory& operator=(const FastPhysicsFactory&) = delete;

    // Null when the body's own zone cannot be made.
    FastPhysicsObject* CreateObject();
    int32_t Simulate(float dt);
    // With the hook on, every Simulate ends with AfterSimulate(0), a hook
    // that does nothing here and that a factory of the game's overrides.
    void SetAfterSimulateHook(bool on) { afterSimulateHook_ = on; }
    bool GetAfterSimulateHook() const { return afterSimulateHook_; }
    virtual void AfterSimulate(int32_t /*value*/) {}
    // The monitor whose physics timer each Simulate runs; none by default.
    void SetMonitor(PerformanceMonitorLink* monitor) { monitor_ = monitor; }
    void SetGravity(const Vector3d& g) { gravity_ = g; }
    const Vector3d& GetGravity() const { return gravity_; }
    void SetStepTimes(float minimum, float step);
    void GetStepTimes(float& minimum, float& step) const {
        minimum = minStep_;
        step = stepSize_;
    }
    void SetStepTime(float t) { SetStepTimes(t, t); }
    void SetSolverIterations(int32_t n) { iterations_ = n < 1 ? 1 : n; }
    int32_t GetSolverIterations() const { return iterations_; }
    void SetInterpolate(bool on) { interpolate_ = on; }
    bool GetInterpolate() const { return interpolate_; }
    void SetMaxTriangles(uint16_t n);
    uint16_t GetMaxTriangles() const { return maxTriangles_; }
    void SetAcquireLimits(const Vector3d& minimum, const Vector3d& maximum) {
        minLimits_ = minimum;
        maxLimits_ = maximum;
    }
    bool GetAcquireBox(Vector3d& centre);
    CollisionZone* GetCollisionZone() const { return zone_.get(); }
    float GetCarriedTime() const { return carried_; }
    float GetLastAlpha() const { return alpha_; }
    float GetAverageStep() const { return averageStep_; }
    const std::vector<float>& GetStepHistory() const { return history_; }
    int32_t GetBodyCount() const;
    // Whether a run of any factory is in progress.
    static bool RunInProgress();
    Universe* GetUniverse() const { return universe_; }

private:
    friend class FastPhysicsObject;

    void Step(float h);
    int32_t SingleStep(FastPhysicsObject& body, float h, FastPhysicsPathCallback* path);
    void RecordStep(float h);
    void ApplyForces(FastPhysicsObject& body, float h, std::vector<Vector3d>& after);
    void MaintainGrid(float h);
    void LayOut();
    void Grow(const FastPhysicsObject& body);
    int32_t CellOf(const Vector3d& p) const;
    void Rebin();
    void Bin(FastPhysicsObject& body);
    void Unbin(FastPhysicsObject& body);
    void FindContacts(FastPhysicsObject* single, bool correct);
    void WorldContacts(FastPhysicsObject& a, CollisionZone* zone, bool correct,
                       std::vector<FastPhysicsContact>& out);
    void DropEdgesOnFaces();
    void Solve(FastPhysicsObject* single);
    void Move(FastPhysicsObject& body, float h);
    void Report();
    void UpdateDisplay(float alpha);
    void RefreshAcquireBox(bool force);
    void Collect();
    // The bodies in list order (the newest first), and the enabled ones.
    std::vector<FastPhysicsObject*> ListOrder() const;
    std::vector<FastPhysicsObject*> Active() const;

    std::vector<std::unique_ptr<FastPhysicsObject>> bodies_;
    FastPhysicsObject* scratch_ = nullptr;
    int gridExponent_;
    int32_t gridSize_;
    bool gridDirty_ = true;
    float rebuildInterval_ = 4.0f, rebuildLeft_ = 0.0f;
    float largestRadius_ = 0.5f;
    Vector3d boundsMin_{0, 0, 0}, boundsMax_{-1, -1, -1};
    float inverseCell_ = 1.0f, offsetX_ = 0.0f, offsetY_ = 0.0f;
    std::vector<std::vector<FastPhysicsObject*>> cells_;
    // The cells holding bodies, the one that filled last first.
    std::vector<int32_t> nonEmpty_;
    uint16_t maxTriangles_ = 8192;
    Vector3d minLimits_{0.1f, 0.1f, 0.1f}, maxLimits_{512, 512, 512};
    bool boxValid_ = false;
    Vector3d boxCentre_, boxHalfExtents_{1, 1, 1};
    std::unique_ptr<CollisionZone> zone_;
    Vector3d gravity_{0, 0, -9.81f};
    float minStep_ = 0.0f, stepSize_ = 0.0f, carried_ = 0.0f;
    std::vector<float> history_;
    float averageStep_ = 0.1f;
    float alpha_ = 1.0f;
    int32_t iterations_ = 25;
    bool interpolate_ = false;
    bool afterSimulateHook_ = false;
    PerformanceMonitorLink* monitor_ = nullptr;
    Universe* universe_;
    std::vector<FastPhysicsContact> contacts_;
    int32_t nextOrder_ = 0;
};

using FastPhysicsFactory_C = FastPhysicsFactory;
using FastPhysicsObject_C = FastPhysicsObject;

}  // namespace engine3d
