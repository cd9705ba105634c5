#pragma once
// Small steps the squad-definition pages share: widget look-up, texts,
// colours, the game's squad services and code-wide subscriptions.  Each
// skips a missing widget, row or service, so a partial page still works.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "ui/UIRef.h"

class Avatar;
class ClientSquadDefinitionManager;
class ClientSquadHandler;
class GameObjectObserver;
class HUDPlayerPane;
class UIData;
class UIDataSource;
class UIListbox;
class UIWidget;
class SquadDetailDefinition;
struct SquadMemberDetailDefinition;

namespace squaddefpage {

template <class T>
T* Find(UIWidget* under, const char* path, int32_t type);

// A path starting with "/" is looked up from the UI's root.
UIWidget* FindWidget(UIWidget* under, const char* path, int32_t type);

std::u16string Localized(const char* key);
std::u16string Decimal(int64_t value);
// A list's width less the columns in front, never below 0 (a narrow list
// must not wrap round to a huge unsigned width).
std::u16string WidthLess(const UIWidget* list, int32_t columns);
// The HUD colour table's entry as its text form.
std::u16string Colour(int32_t entry);
const char16_t* Bool(bool value);

void SetShown(UIWidget* widget, bool shown);
void SetEnabled(UIWidget* widget, bool enabled);
void SetState(UIWidget* widget, bool enabled, bool shown);
void Set(UIData* row, std::string_view name, const std::u16string& value);
std::u16string Property(const UIData* row, std::string_view name);
UIDataSource* Rows(const UIListbox* list);
// The row template takes the list's width and the list lays its rows again.
void StretchRows(UIListbox* list);

ClientSquadDefinitionManager* Manager();
ClientSquadHandler* SquadHandler();
Avatar* PlayerAvatar();
HUDPlayerPane* PlayerPane();
// The player is a member of a squad (state bit 0 with a squad id).
bool InSquad();

// Subscribes the observer to the codes for all objects, or drops them.
void SubscribeCodes(GameObjectObserver* observer, std::initializer_list<uint32_t> codes, bool on);

// The slot of a definition, or null past its slots.
const SquadMemberDetailDefinition* Slot(const SquadDetailDefinition& definition, int64_t slot);
// The required certifications' display names (default ones left out, in
// number order) joined with ", ".
std::u16string RequiredNames(const CertificationSet& required, int32_t empire);
// The avatar holds every certification of the set (false without a record).
bool Qualifies(const Avatar* avatar, const CertificationSet& required);

}  // namespace squaddefpage

template <class T>
T* squaddefpage::Find(UIWidget* under, const char* path, int32_t type) {
    return static_cast<T*>(FindWidget(under, path, type));
}
