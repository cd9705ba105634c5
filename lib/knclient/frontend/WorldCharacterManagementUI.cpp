/*
 * Fills and drives the character list screen. AddCharacter turns each character into a row of the
 * list's data source, and sorting, colouring and marking then work by rewriting properties on
 * those rows, while rank, empire and avatar state are looked up through FrontEndServices by the
 * object id kept as the row id. A selection runs through OnListboxSelect into
 * ShowSelectedCharacter, and playing goes through Play. Deleting takes a dialog, a request and
 * then OnListChanged, with mWaiting linking the last two. The lock fields decide together which
 * rows are playable, how they are coloured and whether the countdown shows. Widget pointers are
 * filled by AttachPage and dropped by Unhook, and a widget the page lacks stays null.
 */
#include "knclient/frontend/WorldCharacterManagementUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/frontend/CharacterCache.h"
#include "knclient/frontend/FrontEndData.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The tables here are indexed by empire number 0 to 2, so their entries must keep the same order.
// The dotted names are looked up relative to the page.
constexpr const char* kIncentiveTexts[] = {"EmpireIncentives.XP_AU", "EmpireIncentives.XP_OL",
                                           "EmpireIncentives.XP_ZU"};
constexpr const char* kIncentiveButtons[] = {
    "EmpireIncentives.TRIncentive", "EmpireIncentives.NCINcentive", "EmpireIncentives.VSIncentive"};
constexpr const char* kIncentiveBars[] = {
    "EmpireIncentives.TRProgress", "EmpireIncentives.NCProgress", "EmpireIncentives.VSProgress"};
constexpr const char* kBackgrounds[] = {"CharacterView.TRBackground", "CharacterView.NCBackground",
                                        "CharacterView.VSBackground"};
// Unlike the page-relative names above, these are full paths resolved through the UI's global
// object lookup.
constexpr const char* kMiniIcons[] = {"/Frontend.MiniTR", "/Frontend.MiniNC", "/Frontend.MiniVS"};

void Enable(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
    }
}

std::u16string Wide(const std::string& text) {
    return ToWideString(text);
}

// A null row or a missing property both give an empty string, so callers need no check of their
// own.
std::string Narrow(const UIBaseObject* row, const char* name) {
    std::string value;
    if (row != nullptr) {
        (void)row->GetPropertyNarrow(name, value);
    }
    return value;
}

// Text without a leading number parses as 0. A row with no such property, or no row at all,
// therefore reads as 0, and the callers use a CharacterId of 0 to mean "no playable character".
uint32_t Unsigned(const UIBaseObject* row, const char* name) {
    return static_cast<uint32_t>(std::strtoul(Narrow(row, name).c_str(), nullptr, 10));
}

// The clock counts milliseconds and the fraction is cut off: 125400 gives 125. Lock ends are
// stored and compared in these whole seconds.
uint32_t GameSeconds(const GameClock& clock) {
    return clock.now / 1000u;
}

}  // namespace FILE_LOCAL
}  // namespace

WorldCharacterManagementUI::WorldCharacterManagementUI(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

// Unhook does not touch the observer registration, so it is removed here when the page was never
// hidden before the end. Otherwise the object manager would keep a pointer to a destroyed object.
WorldCharacterManagementUI::~WorldCharacterManagementUI() {
    if (mObserving) {
        if (GameObjectManager* objects = mServices.GetObjectManager()) {
            objects->RemoveCodeObserver(this, kIncentivesCode);
        }
    }
    Unhook();
}

// Drops every pointer into the page along with the callbacks on the dialog buttons. It can run
// repeatedly, and with no page bound, because each step copes with empty state. The rows, the lock
// and mObserving are left alone.
void WorldCharacterManagementUI::Unhook() {
    mHooks.Release();
    mView.Detach(*this);
    ForgetDeleteDialog();
    mBoundPage = nullptr;
    mCreate = mDelete = mNext = mBack = nullptr;
    mList = nullptr;
    mIncentiveTexts.fill(nullptr);
    mIncentiveButtons.fill(nullptr);
    mIncentiveBars.fill(nullptr);
    mMapImage = nullptr;
    mEmpireBackgrounds.fill(nullptr);
    mPicture = nullptr;
    mLockPage = nullptr;
    mLockTimer = nullptr;
    mLockIcon = nullptr;
}

// Binds a new page, or only releases the old one when page is null. The old widgets must go first,
// since the pointers are overwritten below.
void WorldCharacterManagementUI::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    if (page == nullptr) {
        return;
    }
    mHooks.Hook(page);
    // The widgets whose events are handled here come through mHooks, so that Release in Unhook
    // lets go of them again. The ones fetched with the static Find are only written to.
    mCreate = mHooks.Take<UIButton>(page, "create", UITypeId::Button);
    mList = mHooks.Take<UIListbox>(page, "CharacterSelect.CharacterList", UITypeId::Listbox);
    mDelete = mHooks.Take<UIButton>(page, "delete", UITypeId::Button);
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mBack = mHooks.Take<UIButton>(page, "FrontendBasic.BackButton", UITypeId::Button);
    for (size_t i = 0; i < 3; ++i) {
        mIncentiveTexts[i] =
            ScreenHooks::Find<UIText>(page, FILE_LOCAL::kIncentiveTexts[i], UITypeId::Text);
        mIncentiveButtons[i] =
            ScreenHooks::Find<UIButton>(page, FILE_LOCAL::kIncentiveButtons[i], UITypeId::Button);
        mIncentiveBars[i] = ScreenHooks::Find<UIProgressbar>(page, FILE_LOCAL::kIncentiveBars[i],
                                                             UITypeId::Progressbar);
        mEmpireBackgrounds[i] =
            ScreenHooks::Find<UIImage>(page, FILE_LOCAL::kBackgrounds[i], UITypeId::Image);
    }
    mMapImage = ScreenHooks::Find<UIImage>(page, "CharacterView.MapImage", UITypeId::Image);
    mLockPage = ScreenHooks::Find<UIWidget>(page, "EmpireDisabled", UITypeId::Widget);
    mLockTimer = ScreenHooks::Find<UIText>(page, "EmpireDisabled.Timer", UITypeId::Text);
    mLockIcon = ScreenHooks::Find<UIImage>(page, "EmpireDisabled.EmpireIcon", UITypeId::Image);
    mView.Attach(*page, *this);
    // Must come after mList is set, because FindSource prefers the list's own source.
    UIDataSource* source = FindSource();
    if (mList != nullptr && source != nullptr && mList->GetDataSource() != source) {
        mList->SetDataSource(source);
    }
    UpdateEmpireIncentives();
    // Rows left from an earlier visit are removed before the resets below, which would otherwise
    // select and recolour them.
    if (source != nullptr) {
        source->Clear();
    }
    ResetEmpireLock();
    ResetSelection();
}

void WorldCharacterManagementUI::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

// Prefers the source the list already shows, so that rows are written where the player sees them.
// The shared "Characters" source is the fallback when there is no list or it has no source yet.
// Callers still check for null.
UIDataSource* WorldCharacterManagementUI::FindSource() {
    if (mList != nullptr && mList->GetDataSource() != nullptr) {
        return mList->GetDataSource();
    }
    return FindOrMakeDataSource(mUI, "Characters");
}

// The elapsed time is not used: the countdown is worked out from the game clock on each call, so
// skipped frames while the page is hidden cause no drift.
void WorldCharacterManagementUI::Update(uint32_t milliseconds) {
    (void)milliseconds;
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    UpdateLockTimer();
    mView.Step();
}

// The callback passes the widget concerned, and anything but the bound page is ignored.
void WorldCharacterManagementUI::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    ResetSelection();
    UpdateEmpireIncentives();
    if (!mObserving) {
        if (GameObjectManager* objects = mServices.GetObjectManager()) {
            // Keeps the result of the registration, so a failed attempt is tried again on the next
            // show, while a successful one is not repeated.
            mObserving = objects->AddCodeObserver(this, kIncentivesCode);
        }
    }
}

void WorldCharacterManagementUI::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr || !mObserving) {
        return;
    }
    if (GameObjectManager* objects = mServices.GetObjectManager()) {
        objects->RemoveCodeObserver(this, kIncentivesCode);
    }
    mObserving = false;
}

// Pushes new incentive values to the screen while it is shown. The message only triggers the
// refresh; the values themselves are read from the services.
void WorldCharacterManagementUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == kIncentivesCode) {
        UpdateEmpireIncentives();
    }
}

// kNoEmpire in mLock means that no lock is active and every empire may play. It is 3, one past the
// last valid index, so it can never be taken for a real empire.
bool WorldCharacterManagementUI::IsEmpireAllowed(int32_t empire) const {
    return mLock == kNoEmpire || empire == mAllowedEmpire;
}

// Reads the list's own source rather than calling FindSource, which may create one and is not
// const. Without a list or source the count is 0.
int32_t WorldCharacterManagementUI::GetCharacterCount() const {
    const UIDataSource* source = mList != nullptr ? mList->GetDataSource() : nullptr;
    return source != nullptr ? source->GetChildCount() : 0;
}

UIData* WorldCharacterManagementUI::SelectedRow() const {
    return mList != nullptr ? mList->GetSelectedItem() : nullptr;
}

int32_t WorldCharacterManagementUI::RowEmpire(const UIData* row) const {
    if (row == nullptr) {
        return kNoEmpire;
    }
    // The row id was set from a 16-bit object id in AddCharacter, so narrowing it back loses
    // nothing.
    const FrontEndServices::CharacterRecord record =
        mServices.GetCharacter(static_cast<uint16_t>(row->GetId()));
    return record.exists ? record.empire : kNoEmpire;
}

// True only for a row whose object is an avatar and whose empire the lock lets through. Double
// click, SelectByName and the Next button all rest on this rule.
bool WorldCharacterManagementUI::IsPlayableRow(const UIData* row) const {
    if (row == nullptr) {
        return false;
    }
    const FrontEndServices::CharacterRecord record =
        mServices.GetCharacter(static_cast<uint16_t>(row->GetId()));
    return record.avatar && IsEmpireAllowed(record.empire);
}

void WorldCharacterManagementUI::AddCharacter(uint32_t characterId, uint16_t objectId,
                                              uint32_t zoneId, uint32_t secondsSinceOnline) {
    UIDataSource* source = FindSource();
    if (source == nullptr) {
        return;
    }
    UIRef<UIData> row = MakeUIRef<UIData>();
    // The object id is the row's link to its record; the separate character id is what the server
    // requests and the character file use.
    row->SetId(objectId);
    const FrontEndServices::CharacterRecord record = mServices.GetCharacter(objectId);
    // The empire is known as soon as the record exists, even without an avatar, so such a row can
    // still be grouped by SortList.
    if (record.exists) {
        (void)row->SetProperty("Empire", FILE_LOCAL::Wide(EmpireCode(record.empire)));
    }
    // Without an avatar the row stays in the list but has no CharacterId. It then reads as 0, so
    // Play refuses it and MarkSelectedRow skips it.
    if (record.avatar) {
        (void)row->SetProperty("characterName", record.name);
        (void)row->SetProperty("CharacterName", record.name);
        (void)row->SetProperty("BR", FILE_LOCAL::Wide(std::to_string(record.battleRank)));
        (void)row->SetProperty("CR", FILE_LOCAL::Wide(std::to_string(record.commandRank)));
        (void)row->SetProperty("CharacterId", FILE_LOCAL::Wide(std::to_string(characterId)));
        (void)row->SetProperty("ZoneId", FILE_LOCAL::Wide(std::to_string(zoneId)));
        (void)row->SetProperty("CharacterNoob", zoneId == 0 ? u"true" : u"false");
        (void)row->SetProperty("selected", u"false");
        (void)row->SetProperty("SecondsSinceOnline",
                               FILE_LOCAL::Wide(std::to_string(secondsSinceOnline)));
    }
    (void)source->AddChild(row.Get());
    UpdateCreateButton();
    // The file is written again after every added row, with 0 because nothing is being played.
    UpdateCharacterCache(0);
    UpdateLockTimer();
}

// Call this once the rows are in. The keys have to be written before the source is told to sort by
// them.
void WorldCharacterManagementUI::SortList() {
    UpdateRowColours();
    ComputeSortKeys();
    if (UIDataSource* source = FindSource()) {
        source->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "SortKey");
    }
    if (mList != nullptr) {
        // Going through -1 makes the choice of row 0 a change of selection even when index 0 was
        // already selected, which matters because sorting may have put another row there.
        mList->SetSelectedItemIndex(-1);
        mList->SetSelectedItemIndex(0);
    }
}

// Puts the empire of the most recently used character first, then orders by time since online.
// With rows A/900, B/50 and A/100, B has the smallest value and becomes the main empire. The keys
// are "000000000050" for B and "A 000000000100" and "A 000000000900" for the others.
void WorldCharacterManagementUI::ComputeSortKeys() {
    UIDataSource* source = FindSource();
    if (source == nullptr) {
        return;
    }
    UIObjectList rows;
    source->GetChildren(rows);
    std::string mainEmpire = EmpireCode(kNoEmpire);
    bool found = false;
    uint32_t newest = 0;
    for (const UIBaseObject* row : rows) {
        std::string seconds;
        // Rows without a time must not take part, since they would read as 0 seconds and win as
        // the newest.
        if (!row->GetPropertyNarrow("SecondsSinceOnline", seconds)) {
            continue;
        }
        const uint32_t value = FILE_LOCAL::Unsigned(row, "SecondsSinceOnline");
        // The strict comparison keeps the first row on a tie. The found flag lets the first value
        // count whatever its size.
        if (!found || value < newest) {
            found = true;
            newest = value;
            mainEmpire = FILE_LOCAL::Narrow(row, "Empire");
        }
    }
    for (UIBaseObject* row : rows) {
        std::string key;
        const std::string empire = FILE_LOCAL::Narrow(row, "Empire");
        // Only the other empires get their code as a prefix. In a text sort digits come before
        // letters, so the unprefixed main empire leads and the rest stay together by code.
        if (empire != mainEmpire) {
            key = empire + " ";
        }
        char digits[24];
        // Zero padding makes text order agree with number order; unpadded, "1000" would sort
        // before "900". Twelve digits hold any 32-bit value, which needs at most ten.
        std::snprintf(digits, sizeof digits, "%012u",
                      FILE_LOCAL::Unsigned(row, "SecondsSinceOnline"));
        key += digits;
        (void)row->SetProperty("SortKey", FILE_LOCAL::Wide(key));
    }
}

void WorldCharacterManagementUI::UpdateRowColours() {
    UIDataSource* source = FindSource();
    if (source == nullptr) {
        return;
    }
    ColorManager& colours = mUI.Context().colours;
    UIObjectList rows;
    source->GetChildren(rows);
    for (UIBaseObject* row : rows) {
        const FrontEndServices::CharacterRecord record =
            mServices.GetCharacter(static_cast<uint16_t>(static_cast<UIData*>(row)->GetId()));
        // A row whose object has no record keeps the colour it had.
        if (!record.exists) {
            continue;
        }
        const int32_t colour = IsEmpireAllowed(record.empire) ? kAllowedColour : kLockedColour;
        (void)row->SetProperty("textcolor", colours.GetColorString(colour));
    }
}

// Selects the row of that name and enters the world with it. A match that is not playable stays
// selected while the search goes on, and false is returned if no playable one follows.
bool WorldCharacterManagementUI::SelectByName(const std::string& name) {
    UIDataSource* source = FindSource();
    if (source == nullptr || mList == nullptr) {
        return false;
    }
    const std::u16string wanted = FILE_LOCAL::Wide(name);
    for (int32_t i = 0; i < source->GetChildCount(); ++i) {
        UIData* row = source->GetChildByIndex(i);
        std::u16string rowName;
        if (!row->GetProperty("CharacterName", rowName) || rowName != wanted) {
            continue;
        }
        mList->SetSelectedItemIndex(i);
        if (IsPlayableRow(row)) {
            OnButtonPressed(mNext);
            return true;
        }
    }
    return false;
}

// Restricts play to one empire for the given number of seconds. Turning the lock off, or naming an
// empire outside 0 to 2, clears it instead.
void WorldCharacterManagementUI::SetEmpireLock(bool lock, uint32_t seconds, int32_t empire) {
    if (!lock || empire < 0 || empire >= kNoEmpire) {
        ResetEmpireLock();
        return;
    }
    mLock = empire;
    mAllowedEmpire = empire;
    // Stored as an end time, not a remaining time: at clock second 125 a lock of 3600 seconds ends
    // at 3725.
    mLockEnd = FILE_LOCAL::GameSeconds(mUI.Context().clock) + seconds;
    // The lock fields must already be set, because the colours, the Next button and the timer all
    // read them.
    UpdateRowColours();
    FILE_LOCAL::Enable(mNext, IsPlayableRow(SelectedRow()));
    UpdateLockTimer();
}

void WorldCharacterManagementUI::OnListChanged() {
    // Only the answer to a deletion sent from here is handled. Other list changes must not close a
    // dialog or empty the rows.
    if (!mWaiting) {
        return;
    }
    mUI.HideDialog();
    mWaiting = false;
    // The rows are emptied rather than patched; the list is filled again through AddCharacter.
    if (UIDataSource* source = FindSource()) {
        source->Clear();
    }
    ResetEmpireLock();
    ResetSelection();
    UpdateCreateButton();
    UpdateCharacterCache(0);
}

void WorldCharacterManagementUI::RefreshList() {
    if (UIDataSource* source = FindSource()) {
        source->Clear();
    }
    ResetEmpireLock();
    ResetSelection();
}

// Returns to the state with nothing chosen and then selects the first row again. The buttons are
// disabled before that, so a selection callback for row 0 can enable them for its character.
void WorldCharacterManagementUI::ResetSelection() {
    mSelected = -1;
    mView.DropObject();
    if (KorvaneUIInstantAction* instantAction = mUI.GetInstantAction()) {
        // Zero ids clear the character kept for instant action, so that it cannot enter with one
        // that is no longer selected.
        instantAction->SetCharacter(0, 0);
    }
    FILE_LOCAL::Enable(mDelete, false);
    FILE_LOCAL::Enable(mNext, false);
    FILE_LOCAL::Enable(mBack, true);
    if (mPicture != nullptr) {
        mPicture->SetVisible(false);
    }
    if (mList != nullptr) {
        mList->SetSelectedItemIndex(-1);
        mList->SetSelectedItemIndex(0);
    }
}

void WorldCharacterManagementUI::ResetEmpireLock() {
    // The lock fields are cleared first, since IsPlayableRow and UpdateRowColours below depend on
    // them.
    mLock = kNoEmpire;
    mAllowedEmpire = kNoEmpire;
    mLockEnd = 0;
    if (mLockTimer != nullptr) {
        mLockTimer->SetText(u"00:00:00");
    }
    if (mLockPage != nullptr) {
        mLockPage->SetVisible(false);
    }
    FILE_LOCAL::Enable(mNext, false);
    if (IsPlayableRow(SelectedRow())) {
        FILE_LOCAL::Enable(mNext, true);
    }
    UpdateRowColours();
}

void WorldCharacterManagementUI::UpdateLockTimer() {
    const UIData* row = SelectedRow();
    const FrontEndServices::CharacterRecord record =
        row != nullptr ? mServices.GetCharacter(static_cast<uint16_t>(row->GetId()))
                       : FrontEndServices::CharacterRecord{};
    // No selection, or a row without an avatar, counts as kNoEmpire. That never equals the allowed
    // empire, so the lock page also shows in those cases while a lock is active.
    const int32_t empire = record.avatar ? record.empire : kNoEmpire;
    const bool shown = mLock != kNoEmpire && empire != mAllowedEmpire;
    if (mLockPage != nullptr) {
        mLockPage->SetVisible(shown);
    }
    if (!shown) {
        return;
    }
    // The page can be shown without a valid empire, so the index is checked before it is used on
    // the icon table.
    if (mLockIcon != nullptr && empire >= 0 && empire < kNoEmpire) {
        if (auto* style = static_cast<UIImageStyle*>(
                mUI.FindUIObject(FILE_LOCAL::kMiniIcons[empire], UITypeId::ImageStyle))) {
            mLockIcon->SetStyle(style);
        }
    }
    // Signed 64-bit arithmetic makes a passed end time negative instead of wrapping to a huge
    // unsigned value.
    const int64_t left =
        static_cast<int64_t>(mLockEnd) - FILE_LOCAL::GameSeconds(mUI.Context().clock);
    // Once the time is up the text is left as it was. The lock itself is not lifted here; that
    // takes ResetEmpireLock.
    if (left <= 0 || mLockTimer == nullptr) {
        return;
    }
    char text[32];
    // Below 72 hours the time is shown exactly: 3725 seconds give 01:02:05. From there on days are
    // shown, rounded up, so 259200 seconds give "3 days" and 259201 give "4 days".
    if (left < 72 * 3600) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                      static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    } else {
        std::snprintf(text, sizeof text, "%d days", static_cast<int>((left + 86399) / 86400));
    }
    mLockTimer->SetText(FILE_LOCAL::Wide(text));
}

void WorldCharacterManagementUI::UpdateEmpireIncentives() {
    for (int32_t empire = 0; empire < 3; ++empire) {
        const FrontEndServices::Incentive incentive = mServices.GetEmpireIncentive(empire);
        // Experience is a fraction and is scaled to percent, so 0.25 shows as +25%. Health is
        // already in percent and is only rounded.
        const int experience = static_cast<int>(std::lround(incentive.experience * 100.0f));
        const int health = static_cast<int>(std::lround(incentive.health));
        if (UIButton* button = mIncentiveButtons[static_cast<size_t>(empire)]) {
            char text[64];
            // A health bonus brings up both numbers, even when experience is +0%. Experience
            // stands alone only when health rounds to zero.
            if (health != 0) {
                std::snprintf(text, sizeof text, "EXP %+d%%, HP %+d%%", experience, health);
                button->SetLocalText(FILE_LOCAL::Wide(text));
            } else if (experience != 0) {
                std::snprintf(text, sizeof text, "EXP %+d%%", experience);
                button->SetLocalText(FILE_LOCAL::Wide(text));
            } else {
                std::u16string none;
                mUI.Context().strings.CopyString("@EmpireIncentives_None", none);
                button->SetLocalText(none);
            }
        }
        // Adding 0.5 before the cut rounds to the nearest percent: 0.337 becomes 34.2 and then 34.
        // The clamp keeps the stored value within 0 to 100 for the label and the bar.
        const int percent =
            std::clamp(static_cast<int>(incentive.progress * 100.0f + 0.5f), 0, 100);
        // Stored even when no page is bound, so GetIncentivePercent does not depend on the
        // widgets.
        mIncentives[static_cast<size_t>(empire)] = percent;
        if (UIProgressbar* bar = mIncentiveBars[static_cast<size_t>(empire)]) {
            // Full at 50 percent.
            bar->SetProgress(static_cast<float>(percent) * 0.02f);
        }
        if (UIText* text = mIncentiveTexts[static_cast<size_t>(empire)]) {
            text->SetLocalText(FILE_LOCAL::Wide(std::to_string(percent) + "%"));
        }
    }
}

void WorldCharacterManagementUI::UpdateCreateButton() {
    const UIDataSource* source = FindSource();
    const int32_t count = source != nullptr ? source->GetChildCount() : 0;
    FILE_LOCAL::Enable(mCreate, count < kMaxCharacters);
}

// Hides the previous picture and remembers the new one without showing it; the caller makes it
// visible. Passing null leaves no picture.
void WorldCharacterManagementUI::ShowPicture(UIImage* picture) {
    if (mPicture != nullptr && mPicture != picture) {
        mPicture->SetVisible(false);
    }
    mPicture = picture;
}

void WorldCharacterManagementUI::ShowSelectedCharacter() {
    UIData* row = SelectedRow();
    if (row == nullptr) {
        return;
    }
    const uint16_t objectId = static_cast<uint16_t>(row->GetId());
    const FrontEndServices::CharacterRecord record = mServices.GetCharacter(objectId);
    // Nothing is changed for a row without an avatar, as there is no model or character to show.
    if (!record.avatar) {
        return;
    }
    // Instant action enters the world with the character shown here.
    if (KorvaneUIInstantAction* instantAction = mUI.GetInstantAction()) {
        instantAction->SetCharacter(objectId, FILE_LOCAL::Unsigned(row, "CharacterId"));
    }
    if (UIGameObjectView* view = mView.GetView()) {
        view->SetObject(mServices.PrepareCharacterModel(objectId));
    }
    // The old picture is hidden before the map image is restyled, because both may be the same
    // widget.
    ShowPicture(nullptr);
    const uint32_t zone = FILE_LOCAL::Unsigned(row, "ZoneId");
    UIImage* picture = nullptr;
    if (zone != kNoZonePicture && mMapImage != nullptr) {
        char path[64];
        const int32_t zoneNumber = static_cast<int32_t>(zone);
        // The training zones have named pictures and are tested first. Other zones use their
        // number with at least two digits, so zone 4 asks for Map04Style.
        if (IsVRShootingZone(zoneNumber)) {
            std::snprintf(path, sizeof path, "/Frontend.ZoneImages.TrainingSHStyle");
        } else if (IsVRDrivingZone(zoneNumber)) {
            std::snprintf(path, sizeof path, "/Frontend.ZoneImages.TrainingDRStyle");
        } else {
            std::snprintf(path, sizeof path, "/Frontend.ZoneImages.Map%02uStyle", zone);
        }
        // A zone without a style leaves picture null, which leads to the empire background below.
        if (auto* style =
                static_cast<UIImageStyle*>(mUI.FindUIObject(path, UITypeId::ImageStyle))) {
            mMapImage->SetStyle(style);
            // The widget is reused for every zone, so it takes the size of the new picture and is
            // centred again after that.
            mMapImage->SetSize(style->GetSize());
            mMapImage->Center();
            picture = mMapImage;
        }
    }
    // Reached when the zone has no picture, the style is missing or the page has no map image. The
    // range check guards the array index.
    if (picture == nullptr && record.empire >= 0 && record.empire < kNoEmpire) {
        picture = mEmpireBackgrounds[static_cast<size_t>(record.empire)];
    }
    ShowPicture(picture);
    if (mPicture != nullptr) {
        mPicture->SetVisible(true);
    }
    FILE_LOCAL::Enable(mDelete, true);
    // A character of a locked-out empire can be looked at and deleted, but not played.
    FILE_LOCAL::Enable(mNext, IsEmpireAllowed(record.empire));
    MarkSelectedRow();
}

void WorldCharacterManagementUI::MarkSelectedRow() {
    UIDataSource* source = FindSource();
    if (source == nullptr) {
        return;
    }
    const UIData* selected = SelectedRow();
    int32_t marked = 0;
    // The limit counts only rows that carry a character id; the rows skipped below do not use it
    // up.
    for (int32_t i = 0; i < source->GetChildCount() && marked < kMarkedRows; ++i) {
        UIData* row = source->GetChildByIndex(i);
        if (FILE_LOCAL::Unsigned(row, "CharacterId") == 0) {
            continue;
        }
        // Every counted row is written, not just the selected one, so the mark is also taken off
        // the row that had it before.
        ++marked;
        (void)row->SetProperty("selected", row == selected ? u"true" : u"false");
    }
}

void WorldCharacterManagementUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mList) {
        return;
    }
    mSelected = mList->GetSelectedItemIndex();
    ShowSelectedCharacter();
}

void WorldCharacterManagementUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mList) {
        return;
    }
    // A double click does not go through the Next button, so its disabled state offers no
    // protection and the rule is checked here.
    if (IsPlayableRow(SelectedRow())) {
        Play();
    }
}

// Ends this screen's interest in the open question. Clearing both pointers keeps a later press
// from being taken for an answer, and calling it with no dialog open does nothing.
void WorldCharacterManagementUI::ForgetDeleteDialog() {
    for (UIButton* button : {mDialogOk, mDialogCancel}) {
        if (button != nullptr) {
            button->SetEnabled(false);
            button->RemoveCallback(this);
        }
    }
    mDialogOk = mDialogCancel = nullptr;
}

// Enters the world with the selected character. The empire lock is not tested here; callers make
// sure of it through IsPlayableRow or the enabled state of Next.
void WorldCharacterManagementUI::Play() {
    mView.DropObject();
    const UIData* row = SelectedRow();
    const uint32_t characterId = FILE_LOCAL::Unsigned(row, "CharacterId");
    // A null row already read as id 0 above, so this covers both an empty selection and a row
    // without an avatar.
    if (row == nullptr || characterId == 0) {
        ResetSelection();
        return;
    }
    // Records the character as the last one played before the request goes out and loading begins.
    UpdateCharacterCache(characterId);
    mServices.SendCharacterPlay(characterId, false);
    mServices.BeginLoading();
    mUI.ApplyGameDisplayMode();
}

void WorldCharacterManagementUI::OnButtonPressed(UIWidget* button) {
    // This check is needed for the comparisons below: a null button would equal any member that is
    // null, such as mDialogOk with no dialog open.
    if (button == nullptr) {
        return;
    }
    if (button == mCreate) {
        mUI.ShowPage("SelectEmpire");
    } else if (button == mDelete) {
        // Lets go of the buttons of an earlier question first, so that their callbacks are not
        // left behind when the pointers are replaced.
        ForgetDeleteDialog();
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
        KorvaneUI::DialogParts parts;
        parts.ok = &ok;
        parts.cancel = &cancel;
        if (mUI.ShowMessageDialog(KorvaneUI::kDialogFrontEnd | KorvaneUI::kDialogOkCancel,
                                  "@ConfirmCharDeletion", nullptr, nullptr, parts)) {
            // The buttons are taken over only when the dialog opened. Either may still be null,
            // which the loop allows for.
            mDialogOk = ok;
            mDialogCancel = cancel;
            for (UIButton* answer : {mDialogOk, mDialogCancel}) {
                if (answer != nullptr) {
                    answer->AddCallback(this);
                    answer->SetEnabled(true);
                }
            }
        }
    } else if (button == mDialogOk) {
        ForgetDeleteDialog();
        mServices.SendCharacterDelete(FILE_LOCAL::Unsigned(SelectedRow(), "CharacterId"));
        (void)mUI.ShowMessageDialog(KorvaneUI::kDialogFrontEnd | KorvaneUI::kDialogPlain,
                                    "@CharDeleting", nullptr, nullptr, KorvaneUI::DialogParts{});
        // From here until OnListChanged the plain dialog stays up, and that call takes it down
        // again.
        mWaiting = true;
    } else if (button == mDialogCancel) {
        ForgetDeleteDialog();
    } else if (button == mNext) {
        Play();
    } else if (button == mBack) {
        if (UIManager* manager = UIManager::Find()) {
            manager->ExecuteScript(u"kncomm_disconnect", button);
        }
    }
}

std::string WorldCharacterManagementUI::WorldDisplayName() const {
    const std::string world = mServices.GetWorldName();
    const std::string key = "@" + world;
    const char16_t* text = mUI.Context().strings.Lookup(key);
    const std::u16string shown = text != nullptr ? std::u16string(text) : std::u16string();
    // Without an entry the table gives the key back.
    if (shown.empty() || shown == FILE_LOCAL::Wide(key)) {
        return world + " ";
    }
    return CharacterCache::FieldText(shown);
}

// Builds the file's rows from the whole list each time, so a partial change is never merged here.
// Rows without an avatar go in with an empty name and id 0.
void WorldCharacterManagementUI::UpdateCharacterCache(uint32_t playedId) {
    UIDataSource* source = FindSource();
    if (source == nullptr) {
        return;
    }
    std::vector<CharacterCache::Row> rows;
    for (int32_t i = 0; i < source->GetChildCount(); ++i) {
        const UIData* row = source->GetChildByIndex(i);
        std::u16string name;
        (void)row->GetProperty("CharacterName", name);
        CharacterCache::Row entry;
        entry.name = CharacterCache::FieldText(name);
        entry.empire = EmpireFromCode(FILE_LOCAL::Narrow(row, "Empire").c_str());
        entry.characterId = FILE_LOCAL::Unsigned(row, "CharacterId");
        rows.push_back(entry);
    }
    const std::string account = mServices.GetAccountName();
    // The account name becomes part of a file name, so one that fails this test stops the update
    // before any file is touched.
    if (!CharacterCache::IsSafeAccountName(account)) {
        // Once per account: every listed character would say it again.
        if (!mRefusedAccountLogged || account != mRefusedAccount) {
            klog::Warning("WorldCharacterManagementUI", "UpdateCharacterCache",
                          "The account name cannot name a character file; none is read or "
                          "written");
        }
        mRefusedAccount = account;
        mRefusedAccountLogged = true;
        return;
    }
    (void)CharacterCache::Update(mServices.GetCharacterCacheFolder(), account, WorldDisplayName(),
                                 mServices.GetWorldName(), rows, playedId);
}
