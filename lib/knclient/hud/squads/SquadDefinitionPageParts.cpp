/*
 * Supplies the squad-definition pages with stateless helpers that turn paths, numbers, flags and
 * certification sets into widgets and display texts. The look-ups of managers, handler, avatar and
 * pane ask the running session, UI or service registry afresh on each call, so callers must test
 * the result and have no cached pointer to refresh. The widget and row helpers accept null and do
 * nothing then, which lets a look-up's result go straight into them. The certification helpers
 * work on sets indexed by certification number.
 */
#include "knclient/hud/squads/SquadDefinitionPageParts.h"

#include <vector>

#include "core/Services.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIWidget.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIListbox.h"

namespace squaddefpage {

// Climbs from the given widget to the topmost parent when the path starts with a slash, otherwise
// searches below the widget itself. The path must not be null. The type id must match what the
// caller casts to, because Find and this method use static_cast, which checks nothing.
UIWidget* FindWidget(UIWidget* under, const char* path, int32_t type) {
    UIBaseObject* from = under;
    if (from != nullptr && path[0] == '/') {
        // The dialogs live under the UI's root, not the page.
        while (from->GetParent() != nullptr) {
            from = from->GetParent();
        }
        // The slash only marks the starting point, so "/Dialogs.Note" is looked up as
        // "Dialogs.Note" from the top object.
        ++path;
    }
    return from != nullptr ? static_cast<UIWidget*>(from->GetObjectFromPathTyped(path, type))
                           : nullptr;
}

std::u16string Localized(const char* key) {
    return StringTable::GetInstance().GetString(key);
}

std::u16string Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    // to_string yields only ASCII digits and a minus sign, so widening character by character
    // gives valid UTF-16.
    return std::u16string(text.begin(), text.end());
}

// A null list counts as width 0. With 120 columns, a list 300 wide gives "180" and one 100 wide
// gives "0".
std::u16string WidthLess(const UIWidget* list, int32_t columns) {
    const int32_t width = list != nullptr ? list->GetWidth() : 0;
    return Decimal(width > columns ? width - columns : 0);
}

std::u16string Colour(int32_t entry) {
    return ColorManager::Instance().GetColorString(entry);
}

const char16_t* Bool(bool value) {
    return value ? u"true" : u"false";
}

void SetShown(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

void SetEnabled(UIWidget* widget, bool enabled) {
    if (widget != nullptr) {
        widget->SetEnabled(enabled);
    }
}

void SetState(UIWidget* widget, bool enabled, bool shown) {
    SetEnabled(widget, enabled);
    SetShown(widget, shown);
}

void Set(UIData* row, std::string_view name, const std::u16string& value) {
    if (row != nullptr) {
        (void)row->SetProperty(name, value);
    }
}

// A null row gives an empty text, so the caller can't tell a missing row from an empty property.
std::u16string Property(const UIData* row, std::string_view name) {
    std::u16string value;
    if (row != nullptr) {
        (void)row->GetProperty(name, value);
    }
    return value;
}

UIDataSource* Rows(const UIListbox* list) {
    return list != nullptr ? list->GetDataSource() : nullptr;
}

// Changes only the template's width and keeps its height. The cache is cleared after the resize,
// so that rows laid out again take the new width.
void StretchRows(UIListbox* list) {
    if (list == nullptr) {
        return;
    }
    if (UITemplate* row = list->GetRowTemplate()) {
        row->SetSize(list->GetWidth(), row->GetSize().y);
    }
    list->ClearCache();
}

ClientSquadDefinitionManager* Manager() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr;
}

ClientSquadHandler* SquadHandler() {
    return Services::Get<ClientSquadHandler>();
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

HUDPlayerPane* PlayerPane() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    const HUD* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    return hud != nullptr ? hud->GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane) : nullptr;
}

// Both the id and the flag are required: an id without the flag, or the flag with id 0, does not
// count as membership.
bool InSquad() {
    const ClientSquadHandler* squads = SquadHandler();
    return squads != nullptr && squads->GetSquadId() != 0 &&
           (squads->GetFlags() & ClientSquadHandler::kFlagInSquad) != 0;
}

// Nothing here records what was subscribed, so the caller must pass the same observer and codes to
// drop them again. Without a session or object manager the call has no effect in either direction.
void SubscribeCodes(GameObjectObserver* observer, std::initializer_list<uint32_t> codes, bool on) {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    for (uint32_t code : codes) {
        if (on) {
            (void)objects->AddCodeObserver(observer, code);
        } else {
            objects->RemoveCodeObserverAll(observer, code);
        }
    }
}

const SquadMemberDetailDefinition* Slot(const SquadDetailDefinition& definition, int64_t slot) {
    // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned index.
    if (slot < 0 || !definition.GetMembers().IsValidIndex(static_cast<uint32_t>(slot))) {
        return nullptr;
    }
    // The pointer leads into the definition's own member list, so it must not be used after the
    // definition is gone or its members change.
    return &definition.GetMembers().At(static_cast<uint32_t>(slot));
}

std::u16string RequiredNames(const CertificationSet& required, int32_t empire) {
    std::u16string out;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        const StringRef name = GetCertificationName(number);
        if (!required.test(static_cast<size_t>(number)) || IsDefaultCertification(name)) {
            continue;
        }
        // The separator goes in front of each name but the first, so one name has no comma and an
        // empty set gives an empty text.
        if (!out.empty()) {
            out += u", ";
        }
        out += CertificationDisplayName(name, empire);
    }
    return out;
}

// A missing avatar or record fails even for an empty set, because there is nothing to ask.
bool Qualifies(const Avatar* avatar, const CertificationSet& required) {
    const Certifications* held = avatar != nullptr ? avatar->GetCertifications() : nullptr;
    return held != nullptr && held->HoldsAllOf(required);
}

}  // namespace squaddefpage
