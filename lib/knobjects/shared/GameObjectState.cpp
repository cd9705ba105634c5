/*
 * Keeps the timed states of an object, at most one per kind, and the objects those states watch.
 * The set owns its states: they enter through AddState, are advanced by Tick, and leave through
 * EndState or Clear. A bit mask mirrors the map for quick tests, so both must change together. The
 * owner receives a message when a state is added, ended or given a new sub-state, and its handlers
 * may change the set in turn.
 */
#include "knobjects/shared/GameObjectState.h"

#include <vector>

#include "knobjects/shared/GameObject.h"
#include "knobjects/shared/GameObjectMessage.h"

GameObjectState::GameObjectState(int32_t kind, const char* name) : mKind(kind), mName(name) {}

// Releases the two subscriptions AddTarget made for each watched object, so those objects must
// still be valid here.
GameObjectState::~GameObjectState() {
    if (mOwner != nullptr) {
        for (GameObject* watched : mWatched) {
            watched->RemoveObserver(mOwner, GameObject_Destroyed);
            watched->RemoveObserver(mOwner, GameObject_Deleting);
        }
    }
    mWatched.clear();
}

bool GameObjectState::Update(float seconds) {
    (void)seconds;
    // The default keeps the state alive, so Tick does not end a plain state by itself.
    return true;
}

void GameObjectState::SetSubState(int32_t subState) {
    // Stored before delivery so that handlers read the new value; without an owner it is only
    // stored.
    mSubState = subState;
    if (mOwner != nullptr) {
        GameObjectSubStateChangedMessage message(mOwner, mKind, subState);
        mOwner->Deliver(message);
    }
}

void GameObjectState::AddTarget(GameObject* object) {
    // One subscription per watched object, however often it is named, so
    // that the destructor's single release balances it.
    if (object == nullptr || mOwner == nullptr || !mWatched.insert(object).second) {
        return;
    }
    object->AddObserver(mOwner, GameObject_Destroyed);
    object->AddObserver(mOwner, GameObject_Deleting);
}

GameObjectStateSet::~GameObjectStateSet() {
    Clear();
}

// Empties the set before deleting, so code run by a state's destructor finds no half-deleted
// entries. Unlike EndState, it sends no state-changed messages.
void GameObjectStateSet::Clear() {
    std::map<int32_t, GameObjectState*> states;
    states.swap(mStates);
    mMask = 0;
    for (auto& [kind, state] : states) {
        delete state;
    }
}

bool GameObjectStateSet::Has(int32_t kind) const {
    // The range test comes first because shifting by a negative count is undefined. With mask 8,
    // only kind 3 is present.
    return kind >= 0 && kind < GameObjectState::kKindLimit && ((mMask >> kind) & 1u) != 0;
}

GameObjectState* GameObjectStateSet::FindState(int32_t kind) const {
    if (!Has(kind)) {
        return nullptr;
    }
    auto it = mStates.find(kind);
    return it == mStates.end() ? nullptr : it->second;
}

// Takes ownership even on failure: a state whose kind is out of range is deleted and null is
// returned.
GameObjectState* GameObjectStateSet::AddState(GameObjectState* state) {
    if (state == nullptr) {
        return nullptr;
    }
    const int32_t kind = state->mKind;
    if (kind < 0 || kind >= GameObjectState::kKindLimit) {
        delete state;
        return nullptr;
    }
    if (mOwner != nullptr) {
        mOwner->SendMessage(GameObject_StateUpdated);
    }
    // A state of the same kind is ended first, so the owner hears 0 for the old one and then 1 for
    // the new one.
    RemoveState(kind);
    state->mOwner = mOwner;
    mStates[kind] = state;
    state->OnAdded();
    // AddTarget needs the owner set above, and ignores a target that OnAdded has already named.
    if (mOwner != nullptr && state->mTarget != nullptr) {
        state->AddTarget(state->mTarget);
    }
    mMask |= 1u << kind;
    if (mOwner != nullptr) {
        GameObjectStateChangedMessage message(mOwner, kind, 1);
        mOwner->Deliver(message);
    }
    return state;
}

// Kind and pointer are copied first because erase invalidates the iterator. The state is unlinked
// before the message, so handlers no longer find it, and deleted after it.
void GameObjectStateSet::EndState(std::map<int32_t, GameObjectState*>::iterator it) {
    const int32_t kind = it->first;
    GameObjectState* state = it->second;
    mMask &= ~(1u << kind);
    mStates.erase(it);
    if (mOwner != nullptr) {
        GameObjectStateChangedMessage message(mOwner, kind, 0);
        mOwner->Deliver(message);
    }
    delete state;
}

void GameObjectStateSet::RemoveState(int32_t kind) {
    if (!Has(kind)) {
        return;
    }
    auto it = mStates.find(kind);
    if (it == mStates.end()) {
        // A bit without a map entry is cleared silently, since there is no state to end.
        mMask &= ~(1u << kind);
        return;
    }
    EndState(it);
}

GameObjectState* GameObjectStateSet::AddDummyState(int32_t kind) {
    return AddState(new GameObjectState(kind, "Dummy State"));
}

// Returns true if at least one state asked to stay: with kinds 2 and 5, where 2 finishes and 5
// continues, 2 is ended and the result is true.
bool GameObjectStateSet::Tick(float seconds) {
    if (mOwner == nullptr || mOwner->IsDestroyed()) {
        Clear();
        return false;
    }
    // Kinds taken first: an update may add or end states of the set.
    std::vector<int32_t> kinds;
    for (const auto& [kind, state] : mStates) {
        kinds.push_back(kind);
    }
    bool anyKept = false;
    mIterating = true;
    for (int32_t kind : kinds) {
        auto it = mStates.find(kind);
        if (it == mStates.end()) {
            continue;
        }
        GameObjectState* state = it->second;
        const bool keep = state->Update(seconds);
        // Looked up again because Update may have removed or replaced this state; the old pointer
        // is then only compared, not used.
        it = mStates.find(kind);
        if (it == mStates.end() || it->second != state) {
            continue;
        }
        // Added after Update, which therefore sees the time elapsed before this tick.
        state->mElapsed += seconds;
        if (keep) {
            anyKept = true;
        } else {
            EndState(it);
        }
    }
    mIterating = false;
    return anyKept;
}

// Ends the states that watch the object. Kinds are collected first because EndState erases from
// the map, and each is checked again because a handler may have changed the set meanwhile. The
// object must still be valid, as the state destructor unsubscribes from it.
void GameObjectStateSet::RemoveWatched(GameObject* object) {
    std::vector<int32_t> kinds;
    for (const auto& [kind, state] : mStates) {
        if (state->Watches(object)) {
            kinds.push_back(kind);
        }
    }
    mIterating = true;
    for (int32_t kind : kinds) {
        auto it = mStates.find(kind);
        if (it != mStates.end() && it->second->Watches(object)) {
            EndState(it);
        }
    }
    mIterating = false;
}
