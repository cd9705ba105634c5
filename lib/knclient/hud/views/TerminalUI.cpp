/*
 * Ties a terminal screen to three watched objects and closes the HUD's object views when one of
 * them ends the use. The constructor subscribes to the terminal, the setters move the player and
 * carrier subscriptions from the old object to the new one, and the destructor takes all three
 * back. NotifyObjectChanged receives the resulting messages, matches the subject against the three
 * pointers and decides whether to close. A pointer is non-null while its object is being watched,
 * so clearing it goes together with unsubscribing.
 */
#include "knclient/hud/views/TerminalUI.h"

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/hud/HUD.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

// NotifyObjectChanged compares against these same codes, so a code added to one of the lists also
// needs a branch there.
constexpr uint32_t kTerminalCodes[] = {HUDView::kCodeDeconstructChanged, HUDView::kCodeDestroyed,
                                       HUDView::kCodeAboutToDelete, TerminalUI::kCodeObjectAction};
constexpr uint32_t kPlayerCodes[] = {HUDView::kCodeDestroyed, HUDView::kCodeAboutToDelete,
                                     TerminalUI::kCodeParentChanged};
constexpr uint32_t kCarrierCodes[] = {
    TerminalUI::kCodeBuildingPower, TerminalUI::kCodeBuildingHack,
    HUDView::kCodeDestroyed,        HUDView::kCodeAboutToDelete,
    TerminalUI::kCodeEmpireChanged, TerminalUI::kCodeDeployStateChanged};

// Adding and removing walk the same list, so the two match code for code. A null object is
// skipped, which lets the setters pass an empty old or new side.
template <size_t N>
void Subscribe(GameObjectManager& objects, GameObjectObserver* observer, GameObject* object,
               const uint32_t (&codes)[N], bool on) {
    if (object == nullptr) {
        return;
    }
    for (uint32_t code : codes) {
        if (on) {
            objects.AddObjectObserver(observer, object, code);
        } else {
            objects.RemoveObjectObserver(observer, object, code);
        }
    }
}

// The player is kept as a client object, while subscriptions and message subjects use the
// GameObject behind it.
GameObject* SharedObjectOf(const ClientGameObject* object) {
    return object != nullptr ? object->GetGameObject() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

TerminalUI::TerminalUI(const ClientContext& context, GameObject* terminal)
    : HUDView(context, kModeTerminal, terminal), mTerminal(terminal) {
    if (GameObjectManager* objects = SessionObjects()) {
        FILE_LOCAL::Subscribe(*objects, this, mTerminal, FILE_LOCAL::kTerminalCodes, true);
    }
}

TerminalUI::~TerminalUI() {
    // The private non-virtual forms are used because overrides of derived screens no longer apply
    // during destruction.
    UnsubscribeTerminal();
    SetCarrierObjectHere(nullptr);
    SetPlayerObjectHere(nullptr);
}

void TerminalUI::UnsubscribeTerminal() {
    if (GameObjectManager* objects = SessionObjects()) {
        FILE_LOCAL::Subscribe(*objects, this, mTerminal, FILE_LOCAL::kTerminalCodes, false);
    }
    // Cleared so that a second call, such as the destructor's after a terminal message, finds
    // nothing to remove.
    mTerminal = nullptr;
}

ClientGameObject* TerminalUI::GetTerminalClientObject() const {
    return mTerminal != nullptr ? static_cast<ClientGameObject*>(mTerminal->GetClientObject())
                                : nullptr;
}

void TerminalUI::SetPlayerObject(ClientGameObject* object) {
    SetPlayerObjectHere(object);
}

void TerminalUI::SetCarrierObject(GameObject* object) {
    SetCarrierObjectHere(object);
}

void TerminalUI::SetPlayerObjectHere(ClientGameObject* object) {
    GameObjectManager* objects = SessionObjects();
    // The equality test keeps one object from being subscribed twice. Without a session the stored
    // pointer stays as it was.
    if (object == mPlayerObject || objects == nullptr) {
        return;
    }
    // The old object is released first, while mPlayerObject still points to it; the member changes
    // last.
    FILE_LOCAL::Subscribe(*objects, this, FILE_LOCAL::SharedObjectOf(mPlayerObject),
                          FILE_LOCAL::kPlayerCodes, false);
    FILE_LOCAL::Subscribe(*objects, this, FILE_LOCAL::SharedObjectOf(object),
                          FILE_LOCAL::kPlayerCodes, true);
    mPlayerObject = object;
}

void TerminalUI::SetCarrierObjectHere(GameObject* object) {
    GameObjectManager* objects = SessionObjects();
    if (object == mCarrierObject || objects == nullptr) {
        return;
    }
    FILE_LOCAL::Subscribe(*objects, this, mCarrierObject, FILE_LOCAL::kCarrierCodes, false);
    FILE_LOCAL::Subscribe(*objects, this, object, FILE_LOCAL::kCarrierCodes, true);
    mCarrierObject = object;
}

void TerminalUI::CloseAllViews() {
    if (HUD* hud = GetOwningHUD()) {
        hud->CloseAllObjectViews();
    }
}

void TerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    HUDView::NotifyObjectChanged(message);
    GameObject* subject = message->mSubject;
    const uint32_t code = message->mCode;
    // Terminal and carrier changes are collected here and acted on at the end, so the views are
    // closed after the last use of the members.
    bool close = false;
    if (mTerminal != nullptr && subject == mTerminal) {
        if (code == kCodeDeconstructChanged || code == kCodeDestroyed ||
            code == kCodeAboutToDelete) {
            UnsubscribeTerminal();
            close = true;
        } else if (code == kCodeObjectAction) {
            close = true;
        }
    }
    if (mCarrierObject != nullptr && subject == mCarrierObject) {
        if (code == kCodeDestroyed || code == kCodeAboutToDelete) {
            // Goes through the virtual setter, so a derived screen that overrides it also learns
            // that the carrier is gone.
            SetCarrierObject(nullptr);
            close = true;
        } else if (code == kCodeEmpireChanged || code == kCodeDeployStateChanged ||
                   code == kCodeBuildingHack || code == kCodeBuildingPower) {
            close = true;
        }
    }
    if (mPlayerObject != nullptr && subject == FILE_LOCAL::SharedObjectOf(mPlayerObject)) {
        if (code == kCodeDestroyed || code == kCodeAboutToDelete) {
            SetPlayerObject(nullptr);
            CloseAllViews();
        } else if (code == kCodeParentChanged) {
            CloseAllViews();
        }
        return;
    }
    if (close) {
        CloseAllViews();
    }
}
