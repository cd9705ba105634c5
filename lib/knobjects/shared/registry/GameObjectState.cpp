/*
 * Holds the states of one game object, at most one per kind, and sends messages through the owner
 * as they start and end. AddState replaces a state of the same kind, and Tick updates the states
 * and ends those whose Update returns false. mStates owns them while mMask repeats their kinds as
 * bits, so the two must change together. A state can also watch other objects, by subscribing its
 * owner to their destruction messages.
 */
#include "knobjects/shared/registry/GameObjectState.h"

#include <vector>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

GameObjectState::GameObjectState(int32_t kind, const char* name) : mKind(kind), mName(name) {}

GameObjectState::~GameObjectState() {
    if (mOwner != nullptr) {
        // Undoes the two subscriptions AddTarget made per object. The watched objects are called
        // through plain pointers, so they must still exist at this point.
        for (GameObject* watched : mWatched) {
            watched->RemoveObserver(mOwner, GameObject_Destroyed);
            watched->RemoveObserver(mOwner, GameObject_Deleting);
        }
    }
    mWatched.clear();
}

bool GameObjectState::Update(float seconds) {
    (void)seconds;
    // True means "keep": a plain state, such as one from AddDummyState, never ends through its own
    // Update.
    return true;
}

void GameObjectState::SetSubState(int32_t subState) {
    // Stored before the message, which goes out even if the value is the same as before.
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

void GameObjectStateSet::Clear() {
    StateMap states;
    // Set and mask are already empty when the states are destroyed, so a destructor that looks
    // into the set finds nothing. Unlike EndState, this sends no state-changed messages.
    states.swap(mStates);
    mMask = 0;
    states.clear();
}

bool GameObjectStateSet::Has(int32_t kind) const {
    // The range test must precede the shift, which is undefined for counts outside the mask. A
    // mask of binary 101 means kinds 0 and 2.
    return kind >= 0 && kind < GameObjectState::kKindLimit && ((mMask >> kind) & 1u) != 0;
}

GameObjectState* GameObjectStateSet::FindState(int32_t kind) const {
    if (!Has(kind)) {
        return nullptr;
    }
    auto it = mStates.find(kind);
    return it == mStates.end() ? nullptr : it->second.get();
}

GameObjectState* GameObjectStateSet::AddState(std::unique_ptr<GameObjectState> owned) {
    if (owned == nullptr) {
        return nullptr;
    }
    const int32_t kind = owned->mKind;
    // A refused state is destroyed on return, since the set took ownership with the argument.
    if (kind < 0 || kind >= GameObjectState::kKindLimit) {
        return nullptr;
    }
    GameObjectState* state = owned.get();
    if (mOwner != nullptr) {
        mOwner->SendMessage(GameObject_StateUpdated);
    }
    // Ending the old state first puts its end message (0) ahead of the new one's start message
    // (1).
    RemoveState(kind);
    // Must be set before OnAdded and AddTarget, as AddTarget does nothing without an owner.
    state->mOwner = mOwner;
    mStates[kind] = std::move(owned);
    state->OnAdded();
    if (mOwner != nullptr && state->mTarget != nullptr) {
        state->AddTarget(state->mTarget);
    }
    // Until this line Has and FindState deny the new kind, even when asked from OnAdded.
    mMask |= 1u << kind;
    if (mOwner != nullptr) {
        GameObjectStateChangedMessage message(mOwner, kind, 1);
        mOwner->Deliver(message);
    }
    return state;
}

void GameObjectStateSet::EndState(StateMap::iterator it) {
    // Copied first, because erasing the entry invalidates the iterator.
    const int32_t kind = it->first;
    // Destroyed after the notice, which may still look at it.
    std::unique_ptr<GameObjectState> ended = std::move(it->second);
    mMask &= ~(1u << kind);
    mStates.erase(it);
    if (mOwner != nullptr) {
        GameObjectStateChangedMessage message(mOwner, kind, 0);
        mOwner->Deliver(message);
    }
}

void GameObjectStateSet::RemoveState(int32_t kind) {
    if (!Has(kind)) {
        return;
    }
    auto it = mStates.find(kind);
    if (it == mStates.end()) {
        mMask &= ~(1u << kind);
        return;
    }
    EndState(it);
}

GameObjectState* GameObjectStateSet::AddDummyState(int32_t kind) {
    return AddState(std::make_unique<GameObjectState>(kind, "Dummy State"));
}

// Returns whether a state updated in this pass stays on. A kind that was not in the set at the
// start waits for the next Tick.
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
        GameObjectState* state = it->second.get();
        const bool keep = state->Update(seconds);
        it = mStates.find(kind);
        // Update may have removed or replaced this state. The old pointer may then dangle, so it
        // is only compared and not followed.
        if (it == mStates.end() || it->second.get() != state) {
            continue;
        }
        // Added after Update, which thus sees the time up to the previous tick.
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
        // Tested again because the message from an earlier EndState may have changed the set.
        if (it != mStates.end() && it->second->Watches(object)) {
            EndState(it);
        }
    }
    mIterating = false;
}
