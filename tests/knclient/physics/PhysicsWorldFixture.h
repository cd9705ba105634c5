/*
 * Lets a test run the real factory against scripted owners and a scripted session. World() builds
 * the factory from model text and hands it the session, so it comes first; Add() and Placed() then
 * create owners, which get their instances from the same factory. While stepping, the factory
 * calls back into the owners, and these count the call or store the contact before running the
 * test's own hook. Tests steer the answers by writing to the public fields between frames or
 * inside a hook.
 */
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "knclient/physics/PhysicsInstanceFixture.h"
#include "knclient/physics/PhysicsSession.h"

// An owner of the running world: it makes and releases its own instance
// through the factory, answers the activation queries as told and records
// the step hooks and the contacts it hears of.
class WorldOwner : public RecordingOwner {
public:
    explicit WorldOwner(Kind k = Kind::kObject, const char* model = "ams")
        : RecordingOwner(k), modelName(model) {
        hasShared = true;
    }
    // Does not release the instance; a test that wants it gone calls DestroyPhysics.
    ~WorldOwner() override = default;

    Physics_C* GetOwnPhysics() override { return physics; }
    // Expects no instance to be held, as the pointer is overwritten. The factory may refuse and
    // return null, and creations counts that attempt as well.
    void CreateOwnPhysics() override {
        physics = PhysicsFactory_C::Instance()->CreatePhysics({}, InternName(modelName));
        if (physics != nullptr) {
            physics->SetOwner(this);
        }
        ++creations;
    }
    // Forgets the pointer at once, even when the factory puts the release off until its sub-steps
    // end. Calls without an instance are counted too.
    void DestroyPhysics() override {
        if (physics != nullptr) {
            PhysicsFactory_C::Instance()->ReleasePhysics(physics);
            physics = nullptr;
        }
        ++destructions;
    }
    PhysicsOwner* GetContainerOwner() override { return container; }
    // Goes up one level only: a container inside another container is not followed.
    PhysicsOwner* GetRootOwner() override { return container != nullptr ? container : this; }
    bool TestStateBit(int32_t bit) override { return bits.count(bit) != 0; }
    void SetStateBit(int32_t bit, bool on) override {
        if (on) {
            bits.insert(bit);
        } else {
            bits.erase(bit);
        }
    }
    float GetPhysicsRadius() override { return radius; }
    bool HandlesContacts() override { return handlesContacts; }
    void BeforePhysicsStep() override { ++before; }
    void AfterPhysicsStep() override {
        ++after;
        // Calling an empty std::function throws, hence the test. The count is raised first, so a
        // hook already sees its own call included.
        if (afterHook) {
            afterHook();
        }
    }
    float GetSettleValue() override { return settle; }
    void ResetCollisionImpulses() override { ++impulseResets; }
    void OnWorldContact(StringRef cookie, int32_t code, bool first, const Vector3d&,
                        const Vector3d&, const Vector3d&, const Vector3d&, int32_t) override {
        // The cookie's text is copied into a std::string, so the record does not depend on the
        // caller's reference.
        worldContacts.push_back({cookie.c_str(), code, first});
        if (contactHook) {
            contactHook();
        }
    }
    struct ObjectContact {
        PhysicsOwner* other;
        Vector3d velocity;
        StringRef ownCookie;
        StringRef otherCookie;
        int32_t ownAggregate;
        int32_t otherAggregate;
    };
    void OnObjectContact(PhysicsOwner* other, bool, const Vector3d& velocity, const Vector3d&,
                         const Vector3d&, int32_t, int32_t, StringRef ownCookie,
                         StringRef otherCookie, int32_t ownAggregate,
                         int32_t otherAggregate) override {
        // Stored before the hook runs, so the hook finds the contact as the last entry. Arguments
        // left unnamed above are dropped.
        objectContacts.push_back(
            {other, velocity, ownCookie, otherCookie, ownAggregate, otherAggregate});
        if (contactHook) {
            contactHook();
        }
    }

    // Only the pointer is kept, so the name must outlive the owner; string literals do.
    const char* modelName;
    Physics_C* physics = nullptr;
    PhysicsOwner* container = nullptr;
    std::set<int32_t> bits;
    float radius = 1.0f;
    bool handlesContacts = true;
    // The negative default lets a crate lose its physics when far away; a test sets 0.5 for a
    // vehicle that has not settled.
    float settle = -1.0f;
    int creations = 0;
    int destructions = 0;
    int before = 0;
    int after = 0;
    int impulseResets = 0;
    std::function<void()> afterHook;
    std::function<void()> contactHook;
    struct WorldContact {
        std::string cookie;
        int32_t code;
        bool first;
    };
    std::vector<WorldContact> worldContacts;
    std::vector<ObjectContact> objectContacts;
};

// The game session as the physics reads it.
class SessionDouble : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return player; }
    bool HasObjectManager() override { return true; }
    bool IsDeveloperSwitchOn() override { return developer; }
    // Ignores centre and radius and appends to what out already holds, so filtering by distance is
    // left to the factory and can be tested.
    void FindOwnersInRadius(const Vector3d&, float, std::vector<PhysicsOwner*>& out) override {
        out.insert(out.end(), nearby.begin(), nearby.end());
    }

    // Null stands for a session without a player. Not owned, as with the owners in nearby.
    PhysicsOwner* player = nullptr;
    bool developer = false;
    std::vector<PhysicsOwner*> nearby;
};

// A factory whose models are small boxes and spheres, with the session
// handed over.
class PhysicsWorldFixture : public PhysicsInstanceFixture {
protected:
    // A name missing here makes CreatePhysics return null, so a test that places another model
    // must pass its own text to World().
    static constexpr const char* kModels =
        "phys_model ams\nphys_box root 10 1 1 1\n"
        "phys_model apc\nphys_box root 10 1 1 1\n"
        "phys_model player\nphys_box root 80 1 1 2\n";

    PhysicsFactory_C& World(const std::string& text = kModels, bool trace = false) {
        PhysicsFactory_C& factory = Models(text, trace);
        factory.SetGameSession(&session);
        return factory;
    }
    WorldOwner& Add(PhysicsOwner::Kind kind = PhysicsOwner::Kind::kObject,
                    const char* model = "ams") {
        return worlds.emplace_back(kind, model);
    }
    // An owner whose instance is made and active at the position.
    WorldOwner& Placed(const Vector3d& at, const char* model = "ams",
                       PhysicsOwner::Kind kind = PhysicsOwner::Kind::kObject) {
        WorldOwner& owner = Add(kind, model);
        // Set before the instance is made and activated, because this is the only way the position
        // reaches it.
        owner.sharedPosition = at;
        owner.CreateOwnPhysics();
        // ASSERT_NE would not compile in a function that returns a value, so the model name has to
        // be one the factory knows.
        EXPECT_NE(owner.physics, nullptr);
        owner.physics->ActivateModel();
        return owner;
    }
    SessionDouble session;
    // A deque, because tests hold references and instances hold their owner's address; adding at
    // the end of a deque leaves earlier elements where they are, while a vector could move them.
    std::deque<WorldOwner> worlds;
};
