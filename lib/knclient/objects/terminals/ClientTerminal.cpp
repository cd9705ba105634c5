/*
 * Builds the rows a terminal sells from its type's sale entries, splits them by empire, and fades
 * the "ambient" key with the terminal's condition and its building's power. Initialize fills the
 * catalogue; a later availability message or property refresh only marks it stale and sends a
 * notice, and the rebuild waits for the next RefreshItemList. The catalogue and requestRows own
 * their rows, while the other lists hold plain pointers, so those lists must be emptied whenever
 * the owners are. The bits of terminalState remember what is stale and what is shown, which keeps
 * notices and fades from repeating.
 */
#include "knclient/objects/terminals/ClientTerminal.h"

#include <string>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameItemAvailabilityMessage.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

// The engine's argument for "this mesh state itself".
constexpr int32_t kOwnMeshState = 9;
constexpr float kAmbientFadeIn = 0.1f;
constexpr float kAmbientFadeOut = 0.5f;
// Power state a building reports while offline.
constexpr int32_t kPowerOffline = 1;
// A terminal's start and stop sounds play once in 3-D.
constexpr uint32_t kOneShotPlayFlags = 0;

// Interned on the first call and not during static initialization, so it does not depend on the
// order in which other translation units are initialized.
const StringRef& AmbientKey() {
    static const StringRef key = InternName("ambient");
    return key;
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast yields null when the record is of another class, so code that reads terminalProperties
// has to test it first.
ClientTerminal::ClientTerminal(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties),
      terminalProperties(dynamic_cast<ClientTerminalProperties*>(properties)) {}

// The observer base drops the subscriptions; the owned rows go with the
// vectors.
ClientTerminal::~ClientTerminal() = default;

// A failure of the base ends the call with no catalogue and no subscription. The build and the
// split are virtual, so they are called from here: in the constructor a derived kind's overrides
// would not run.
bool ClientTerminal::Initialize() {
    const bool result = ClientMapObject::Initialize();
    if (!result) {
        return result;
    }
    ReadDebugOnly();
    BuildItemList();
    // Must follow the build, because it files pointers to the rows already in the catalogue.
    SortItemsByEmpire();
    ClientGameObjectManager* manager = GetClientManager();
    if (!catalogue.empty() && manager != nullptr) {
        (void)manager->AddCodeObserver(this, Game_ItemAvailabilityChanged);
    }
    return result;
}

void ClientTerminal::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_ItemAvailabilityChanged:
            OnItemAvailability(static_cast<GameItemAvailabilityMessage*>(message)->mTypeName);
            return;
        case GameObject_ParentChanged: {
            // Only the terminal's own move counts; a parent change of some other object is
            // ignored.
            if (message->mSubject != mGameObject) {
                return;
            }
            GameObject* parent = static_cast<GameObjectParentChangedMessage*>(message)->mNewParent;
            if (parent != nullptr && parent->IsKindOf(ObjectClassId::Building)) {
                (void)parent->AddObserver(this, Building_HackStateChanged);
                // The power notice comes from the building alone: without it
                // the ambient key would never follow the power.
                (void)parent->AddObserver(this, Building_PowerStateChanged);
            }
            // Runs for a null or non-building parent too, since leaving a building also changes
            // whether the terminal counts as powered.
            OnBuildingStateChanged();
            return;
        }
        case GameObject_Flag16Changed:
            if (message->mSubject == mGameObject) {
                OnBuildingStateChanged();
            }
            return;
        case Building_HackStateChanged:
        case Building_PowerStateChanged:
            OnBuildingStateChanged();
            return;
        default:
            return;
    }
}

void ClientTerminal::OnItemAvailability(StringRef typeName) {
    // One notice covers every change until the next rebuild: three availability messages in a row
    // send a single Terminal_ClientNotice.
    if ((terminalState & kCatalogueStale) != 0) {
        return;
    }
    for (const auto& item : catalogue) {
        // A row for which no type record was found never makes the catalogue stale.
        if (item->typeProperties != nullptr && item->typeName == typeName) {
            AnnounceStale();
            return;
        }
    }
}

void ClientTerminal::AnnounceStale() {
    // The bit is set before the message goes out, so a receiver that calls RefreshItemList in
    // answer finds the catalogue stale and rebuilds it.
    terminalState |= kCatalogueStale;
    mGameObject->SendMessage(Terminal_ClientNotice);
}

void ClientTerminal::OnBuildingStateChanged() {
    GameObject* root = mGameObject->GetRootParent();
    // While the building at the root is being captured, an intact terminal keeps its key as it is.
    // One that is no longer intact goes on, so its key can still fade out. The comparison with
    // mGameObject leaves out a terminal that is its own root.
    if (mGameObject->IsIntact() && root != mGameObject && root->IsKindOf(ObjectClassId::Building) &&
        static_cast<Building*>(root)->IsBeingCaptured()) {
        return;
    }
    UpdateAmbientKey();
}

void ClientTerminal::UpdateAmbientKey() {
    // A terminal outside any building has no power of its own to lose: it is
    // taken as powered.
    const GameObject* building = GetParentBuilding();
    const bool powered =
        building == nullptr ||
        static_cast<const Building*>(building)->GetPowerState() != FILE_LOCAL::kPowerOffline;
    const bool on =
        mGameObject->IsIntact() && powered && !mGameObject->TestFlag(GameObject::kFlag16);
    engine3d::Engine3d* engine = Engine();
    const E3DHandle state = MeshState();
    if (on) {
        // Without a mesh state the bit stays clear, so a later call can still fade the key in once
        // there is one.
        if (!state.IsNull() && (terminalState & kAmbientShown) == 0) {
            if (engine != nullptr) {
                (void)engine->FadeInKey(state, FILE_LOCAL::AmbientKey(), FILE_LOCAL::kAmbientFadeIn,
                                        FILE_LOCAL::kOwnMeshState);
            }
            terminalState |= kAmbientShown;
        }
    } else if ((terminalState & kAmbientShown) != 0) {
        if (engine != nullptr && !state.IsNull()) {
            (void)engine->FadeOutKey(state, FILE_LOCAL::AmbientKey(), FILE_LOCAL::kAmbientFadeOut,
                                     FILE_LOCAL::kOwnMeshState);
        }
        // Cleared even when no fade could be sent, so the next change to powered starts a new
        // fade-in. The mask removes bit 2 alone: 0x0C becomes 0x08 and the stale mark survives.
        terminalState &= static_cast<uint8_t>(~kAmbientShown);
    }
}

// Looks at the direct parent only, unlike OnBuildingStateChanged, which asks the root. A terminal
// mounted on some other object inside a building gets null here and so counts as powered.
GameObject* ClientTerminal::GetParentBuilding() const {
    GameObject* parent = mGameObject->GetParent();
    return parent != nullptr && parent->IsKindOf(ObjectClassId::Building) ? parent : nullptr;
}

void ClientTerminal::RefreshProperties() {
    ClientMapObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        terminalProperties = manager->GetClientTerminalProperties(mGameObject->GetClassName());
    }
    ReadDebugOnly();
    // The rows still carry what was read from the earlier record, so they are marked for a
    // rebuild. A catalogue already stale has had its notice.
    if ((terminalState & kCatalogueStale) == 0) {
        AnnounceStale();
    }
}

void ClientTerminal::ReadDebugOnly() {
    static const StringRef key = InternName("render_in_debug_only");
    StringRef value;
    bool on = false;
    // A missing key, a value that does not parse and a false value all give false, so the terminal
    // is drawn normally.
    renderInDebugOnly = mGameObject->LookupProperty(key, value) &&
                        Properties::ParseBoolean(value.c_str(), on) && on;
}

void ClientTerminal::Render(const ClientRenderContext& context) {
    if (!renderInDebugOnly) {
        ClientMapObject::Render(context);
        return;
    }
    const E3DHandle state = MeshState();
    engine3d::Engine3d* engine = Engine();
    if (!state.IsNull() && engine != nullptr) {
        (void)engine->HideMeshState(state);
    }
}

bool ClientTerminal::HasMeshNames() const {
    return terminalProperties != nullptr && terminalProperties->meshSequenceOverride;
}

bool ClientTerminal::IsUsable() const {
    // Without a type record only the mesh state can make the terminal usable.
    if (terminalProperties == nullptr) {
        return !MeshState().IsNull();
    }
    return terminalProperties->hasPopupDialog || !MeshState().IsNull() ||
           terminalProperties->meshSequenceOverride;
}

bool ClientTerminal::RunMeshStateAction(E3DHandle meshState) {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !meshState.IsNull() &&
           engine->SendMeshStateCommand(meshState, FILE_LOCAL::kOwnMeshState,
                                        StringRef::NullName());
}

bool ClientTerminal::SetMeshState(int32_t state) {
    const E3DHandle meshState = MeshState();
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !meshState.IsNull() &&
           engine->SendMeshStateCommand(meshState, state, StringRef::NullName());
}

const SoundEntry& ClientTerminal::GetActivateSound() const {
    static const StringRef key = InternName("activate");
    return GetSoundEntry(key);
}

const SoundEntry& ClientTerminal::GetActiveLoopSound() const {
    static const StringRef key = InternName("active");
    return GetSoundEntry(key);
}

const SoundEntry& ClientTerminal::GetDeactivateSound() const {
    static const StringRef key = InternName("deactivate");
    return GetSoundEntry(key);
}

void ClientTerminal::PlayTerminalSound(const SoundEntry& entry) const {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    (void)queue->QueueSound(SoundRequest(entry.name, 1, mGameObject->GetPosition(), entry.second,
                                         entry.first, FILE_LOCAL::kOneShotPlayFlags));
}

std::u16string ClientTerminal::Localize(const std::string& key) {
    return StringTable::GetInstance().GetString(key.c_str());
}

// --- the catalogue -------------------------------------------------------------

void ClientTerminal::BuildItemList() {
    // Rows are appended, never replaced, so the catalogue must be empty on entry; otherwise every
    // sale entry would appear twice.
    ClientGameObjectManager* manager = GetClientManager();
    if (terminalProperties != nullptr) {
        for (const auto& [name, sale] : terminalProperties->saleList) {
            auto item = std::make_unique<TerminalItem>();
            // A sale entry without an order type word is of no order type.
            item->orderType = sale.orderType.IsEmpty() ? StringRef::NullName() : sale.orderType;
            item->subtype = sale.armorId;
            item->typeName = name;
            item->displayName = Localize(std::string("@") + name.c_str());
            if (manager != nullptr) {
                ItemProperties* record = manager->GetGameObjectProperties(name);
                // The armor table is asked only when the first lookup finds nothing. If both fail
                // the row is kept with a null typeProperties.
                if (record == nullptr) {
                    record = manager->GetArmorProperties(name);
                }
                item->typeProperties = record;
            }
            // Each row has its own heap allocation, so pointers to it stay valid while the vector
            // grows.
            catalogue.push_back(std::move(item));
        }
    }
    terminalState &= static_cast<uint8_t>(~kCatalogueStale);
}

void ClientTerminal::SortItemsByEmpire() {
    for (const auto& item : catalogue) {
        // The type's mask wins over the row's own, which serves only rows without a record. Bit n
        // stands for list n: a mask of 5 (binary 101) files the row in lists 0 and 2, and bits
        // above 2 are ignored. A mask of 0 puts it in none.
        const uint32_t mask = item->typeProperties != nullptr
                                  ? item->typeProperties->purchaseEmpires
                                  : item->empireMask;
        for (size_t empire = 0; empire < empireItems.size(); ++empire) {
            if (((mask >> empire) & 1u) != 0) {
                empireItems[empire].push_back(item.get());
            }
        }
    }
}

void ClientTerminal::RefreshItemList(Avatar* user) {
    (void)user;
    // Nothing is touched while the catalogue is current, so row pointers handed out earlier remain
    // valid until a stale catalogue is refreshed.
    if ((terminalState & kCatalogueStale) == 0) {
        return;
    }
    ClearAllLists();
    BuildItemList();
    SortItemsByEmpire();
}

// The pointer lists are emptied before the catalogue that owns their rows, so none is left
// pointing at a deleted row.
void ClientTerminal::ClearAllLists() {
    resultRows.clear();
    ClearWorkingLists();
    for (Rows& rows : empireItems) {
        rows.clear();
    }
    catalogue.clear();
}

// Leaves resultRows alone: any request rows it holds are deleted here, so it must be cleared or
// joined again before it is read.
void ClientTerminal::ClearWorkingLists() {
    availableRows.clear();
    lockedRows.clear();
    requestRows.clear();
}

// The row is copied, so changes to the result do not reach the catalogue. The pointer survives
// further additions, because the vector moves only the owning pointers.
TerminalItem* ClientTerminal::AddRequestRow(const TerminalItem& row) {
    requestRows.push_back(std::make_unique<TerminalItem>(row));
    return requestRows.back().get();
}

// Valid indices are 0 to 2; others, such as -1 or 3, get a shared empty list, so callers can
// iterate without a test. The sign is checked before the cast, which would turn -1 into a huge
// index.
const ClientTerminal::Rows& ClientTerminal::GetEmpireItems(int32_t empire) const {
    static const Rows kNone;
    return empire >= 0 && empire < static_cast<int32_t>(empireItems.size())
               ? empireItems[static_cast<size_t>(empire)]
               : kNone;
}
