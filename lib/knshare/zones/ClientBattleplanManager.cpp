/*
 * Holds the battle plans by owner and forwards the local player's editing calls to that player's
 * own plan. mPlans owns the plans, while mPlansByOwner and mLastPlan are plain pointers into it,
 * so each removal has to clear all three. Incoming messages reach a plan through its owner id;
 * editing calls go through LocalPlan, which first refreshes the identity shared by all managers.
 * Plans are made on demand by the factory and dropped when a message leaves them without a use.
 */
#include "knshare/zones/ClientBattleplanManager.h"

#include <algorithm>

ClientBattleplanManager::ClientBattleplanManager(ClientBattleplanFactory* factory)
    : mFactory(factory) {
    Services::Register<ClientBattleplanManager>(this);
}

// The plain pointers go before the plans they point to, and the manager stays registered until the
// plans are destroyed.
ClientBattleplanManager::~ClientBattleplanManager() {
    mPlansByOwner.clear();
    mLastPlan = nullptr;
    mPlans.clear();
    Services::Unregister<ClientBattleplanManager>(this);
}

ClientBattleplanManager::LocalIdentity& ClientBattleplanManager::Local() {
    return Services::Require<LocalPlayer>().identity;
}

void ClientBattleplanManager::SetLocalPlayerSource(const BattleplanLocalPlayer* source) {
    Services::Require<LocalPlayer>().source = source;
}

// Reads into temporaries and copies them only on success, so while there is no local avatar the
// last known id, rank and name stay in use.
void ClientBattleplanManager::RefreshLocalIdentity() {
    const BattleplanLocalPlayer* source = Services::Require<LocalPlayer>().source;
    if (source == nullptr) {
        return;
    }
    uint32_t id = 0;
    int32_t rank = 0;
    std::u16string name;
    if (source->GetLocalPlayer(id, rank, name)) {
        LocalIdentity& local = Local();
        local.characterId = id;
        local.commandRank = rank;
        local.name = name;
    }
}

// Tries the most recent plan first, then the map, and only then the factory. A miss leaves
// mLastPlan alone, so asking for an unknown owner does not lose the shortcut. With create false,
// or without a factory, an unknown owner gives null.
ClientBattleplan* ClientBattleplanManager::GetPlan(uint32_t characterId, bool create) {
    if (mLastPlan != nullptr && mLastPlan->GetOwnerId() == characterId) {
        return mLastPlan;
    }
    auto it = mPlansByOwner.find(characterId);
    if (it != mPlansByOwner.end()) {
        mLastPlan = it->second;
        return mLastPlan;
    }
    if (!create || mFactory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ClientBattleplan> made = mFactory->CreatePlan(characterId);
    if (made == nullptr) {
        return nullptr;
    }
    // The raw pointer is taken before ownership moves into mPlans, because made is empty
    // afterwards.
    ClientBattleplan* plan = made.get();
    mPlansByOwner[characterId] = plan;
    mPlans.push_back(std::move(made));
    mLastPlan = plan;
    return plan;
}

void ClientBattleplanManager::RemovePlan(ClientBattleplan* plan) {
    if (plan == nullptr) {
        return;
    }
    // The owner id must be read while the plan still exists. The pointer comparison keeps another
    // plan filed under the same owner from being dropped from the map.
    auto it = mPlansByOwner.find(plan->GetOwnerId());
    if (it != mPlansByOwner.end() && it->second == plan) {
        mPlansByOwner.erase(it);
    }
    if (mLastPlan == plan) {
        mLastPlan = nullptr;
    }
    // Only a plan of this manager is destroyed.
    mPlans.extract(plan);
}

void ClientBattleplanManager::Reset() {
    // The plans are moved out first, so the manager already looks empty while their destructors
    // run. The identity cleared at the end is the shared one; its source stays set, and the next
    // local call can fill it again.
    OwningVector<ClientBattleplan> plans = std::move(mPlans);
    mPlansByOwner.clear();
    mLastPlan = nullptr;
    plans.clear();
    Local() = LocalIdentity();
}

// A plan must not add or remove plans from within its Update, since the loop walks mPlans itself.
void ClientBattleplanManager::UpdatePlans(float seconds) {
    for (ClientBattleplan* plan : mPlans) {
        plan->Update(seconds);
    }
}

bool ClientBattleplanManager::AnyPlanSubscribed() const {
    return std::any_of(mPlans.begin(), mPlans.end(),
                       [](const ClientBattleplan* plan) { return plan->IsSubscribed(); });
}

void ClientBattleplanManager::HandleBattleplanMessage(uint32_t ownerId,
                                                      const BattleplanMessage& message) {
    ClientBattleplan* plan = GetPlan(ownerId, true);
    if (plan == nullptr) {
        return;
    }
    plan->ApplyMessage(message);
    // A message for an unknown owner may thus make a plan and destroy it again in the same call.
    // Pointers to a plan should not be kept across message handling.
    if (!plan->IsPublished() && !plan->IsSubscribed()) {
        RemovePlan(plan);
    }
}

uint32_t ClientBattleplanManager::GetLocalCharacterId() {
    RefreshLocalIdentity();
    return Local().characterId;
}

int32_t ClientBattleplanManager::GetLocalCommandRank() {
    RefreshLocalIdentity();
    return Local().commandRank;
}

void ClientBattleplanManager::GetLocalName(std::u16string& name) {
    RefreshLocalIdentity();
    name = Local().name;
}

// The identity is refreshed on each call, so a change of character switches to that character's
// plan with the next edit. Because the plan is created when needed, even a query such as GetTool
// can add one to mPlans.
ClientBattleplan* ClientBattleplanManager::LocalPlan() {
    RefreshLocalIdentity();
    const uint32_t id = Local().characterId;
    return id != 0 ? GetPlan(id, true) : nullptr;
}

void ClientBattleplanManager::SetTool(int32_t tool) {
    if (ClientBattleplan* plan = LocalPlan()) {
        plan->SetTool(tool);
    }
}

void ClientBattleplanManager::SetToolAndColour(int32_t tool, int32_t colour) {
    if (ClientBattleplan* plan = LocalPlan()) {
        plan->SetToolAndColour(tool, colour);
    }
}

// Without a local plan the answer is 0, which a caller cannot tell from a plan whose tool is 0.
int32_t ClientBattleplanManager::GetTool() {
    ClientBattleplan* plan = LocalPlan();
    return plan ? plan->GetTool() : 0;
}

int32_t ClientBattleplanManager::GetColour() {
    ClientBattleplan* plan = LocalPlan();
    return plan ? plan->GetColour() : 0;
}

// The editing calls from here on share one pattern: false when there is no local plan, otherwise
// the plan's own answer. Whether editing is allowed is left to the plan; the manager does not test
// CanEdit before forwarding.
bool ClientBattleplanManager::CanEdit() {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->CanEdit();
}

bool ClientBattleplanManager::BeginPlan(int32_t zone) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->BeginPlan(zone);
}

bool ClientBattleplanManager::ApplyStyle(int32_t zone) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->ApplyStyle(zone);
}

bool ClientBattleplanManager::AddLinePoint(int32_t zone, const BattleplanPoint& point) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->AddLinePoint(zone, point);
}

bool ClientBattleplanManager::FinishLines(int32_t zone) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->FinishLines(zone);
}

bool ClientBattleplanManager::BeginStroke(int32_t zone) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->BeginStroke(zone);
}

bool ClientBattleplanManager::AddStrokePoint(int32_t zone, const BattleplanPoint& point,
                                             int32_t value) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->AddStrokePoint(zone, point, value);
}

bool ClientBattleplanManager::PlaceMarker(int32_t zone, const BattleplanPoint& position,
                                          uint8_t kind, uint8_t colour,
                                          const std::u16string& text) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->PlaceMarker(zone, position, kind, colour, text);
}

bool ClientBattleplanManager::DeleteMarker(int32_t zone, int32_t slot) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->DeleteMarker(zone, slot);
}

// With no local plan, slot is left untouched, so it should be read only after a true result.
bool ClientBattleplanManager::FindFreeMarkerSlot(int32_t zone, int32_t& slot) {
    ClientBattleplan* plan = LocalPlan();
    return plan && plan->FindFreeMarkerSlot(zone, slot);
}

const BattleplanMarker* ClientBattleplanManager::GetMarker(int32_t zone, int32_t slot) {
    ClientBattleplan* plan = LocalPlan();
    return plan ? plan->GetMarker(zone, slot) : nullptr;
}

// Slot 0 is a real marker, hence -1 for no plan as well as for no hit.
int32_t ClientBattleplanManager::FindMarkerAt(int32_t zone, const BattleplanPoint& point) {
    ClientBattleplan* plan = LocalPlan();
    return plan ? plan->FindMarkerAt(zone, point) : -1;
}
