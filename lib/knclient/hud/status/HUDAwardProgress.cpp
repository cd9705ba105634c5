/*
 * Builds one row per listed award from the property table into a shared pool and three per-empire
 * pools, then fills the listbox's data source from the shared pool and at most one of the others.
 * Award messages find their row by award id, rewrite its status, colour, progress and description,
 * and may raise a popup. Attaching must come first, as it finds the list and creates the pools.
 * While shown, the window also watches the player's avatar through the session's object manager;
 * hiding it ends that watch.
 */
#include "knclient/hud/status/HUDAwardProgress.h"

#include <strings.h>

#include "core/FileLocal.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/CharacterInfoParts.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/AwardProperties.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/AwardTables.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kPlayerAvatarChanged = 0;
constexpr uint32_t kGoingAway = 58;
// The message's notify codes.
constexpr uint32_t kNotifyShown = 1;
constexpr uint32_t kNotifyRemoved = 2;

// The headings by column: the row property and its sort key.
struct Column {
    const char* heading;
    const char* column;
    // The level and type keys are composites made in MakeRow, so rows equal in the picked column
    // fall back to the others: the level key joins level, name and type, which orders awards of
    // one level by name.
    const char* sortKey;
};
// The heading string serves twice: AttachWidget looks the button up by it and SortBy matches on
// it. The order here is also the index into mHeadings.
constexpr Column kColumns[3] = {
    {"NameHeading", "AwardName", "EntrySortKey1"},
    {"LevelHeading", "Level", "EntrySortKey2"},
    {"TypeHeading", "Type", "EntrySortKey3"},
};

GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

std::u16string Key(StringRef key) {
    return charinfo::Localized(key.c_str() != nullptr ? key.c_str() : "");
}

std::u16string Format(const std::u16string& format, const std::u16string& a,
                      const std::u16string& b = std::u16string(),
                      const std::u16string& c = std::u16string()) {
    std::u16string out;
    FormatText(out, format.c_str(), a.c_str(), b.c_str(), c.c_str());
    return out;
}

std::u16string Property(const UIData& row, const char* name) {
    std::u16string value;
    (void)row.GetProperty(name, value);
    return value;
}

// The row's id is the award's index in the property table, which lets OnAvatarAward find it again
// with GetChildById. The two counts are kept as properties because later rewrites of the
// description read them back from the row.
UIRef<UIData> MakeRow(int32_t id, const AwardProperties& award) {
    UIRef<UIData> row = MakeUIRef<UIData>();
    row->SetId(id);
    const std::u16string name = Key(award.displayName);
    const std::u16string level = charinfo::Localized(AwardLevelText(award.awardLevel));
    const std::u16string type = charinfo::Localized(AwardTypeText(award.awardType));
    const std::u16string qualification = charinfo::Decimal(award.qualificationCount);
    const std::u16string completion = charinfo::Decimal(award.completionCount);
    (void)row->SetProperty("AwardName", name);
    (void)row->SetProperty("Level", level);
    (void)row->SetProperty("Type", type);
    (void)row->SetProperty("ShowData", u"false");
    (void)row->SetProperty("Progress", charinfo::Localized("@AwardProgressNotQualified"));
    (void)row->SetProperty("Status", u"0");
    (void)row->SetProperty("Color", u"#808080");
    (void)row->SetProperty("Empire", charinfo::Decimal(award.empire));
    (void)row->SetProperty("CompletionCount", completion);
    (void)row->SetProperty("QualificationCount", qualification);
    (void)row->SetProperty("Reqs", Format(Key(award.requirementsText), qualification, completion));
    (void)row->SetProperty(
        "Desc", Format(Key(award.description), charinfo::Localized("@AwardPlayerNotQualified"),
                       qualification, completion));
    (void)row->SetProperty("EntrySortKey1", name + u"_");
    (void)row->SetProperty("EntrySortKey2", level + u"_" + name + u"_" + type);
    (void)row->SetProperty("EntrySortKey3", type + u"_" + name + u"_" + level);
    return row;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDAwardProgress::~HUDAwardProgress() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
    // Detaching does not touch the avatar observer, so it is taken off here; otherwise the object
    // manager could still call a destroyed window.
    Follow(nullptr);
}

HUDAwardProgress::HUDAwardProgress(const ClientContext& context) : mContext(context) {}

bool HUDAwardProgress::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    // A missing widget comes back as null and is tolerated. Everything but a text gets this window
    // as its callback, so DetachWidget must remove it from the same widgets.
    auto find = [widget, this](const char* path, int32_t type) {
        auto* found = static_cast<UIWidget*>(widget->GetObjectFromPathTyped(path, type));
        if (found != nullptr && type != UITypeId::Text) {
            found->AddCallback(this);
        }
        return found;
    };
    mCloseButton = find("CloseButton", UITypeId::Button);
    mHelpButton = find("HelpButton", UITypeId::Button);
    for (size_t i = 0; i < mHeadings.size(); ++i) {
        mHeadings[i] = find(FILE_LOCAL::kColumns[i].heading, UITypeId::Button);
    }
    mList = static_cast<UIListbox*>(find("AchievementsList", UITypeId::Listbox));
    mDescription = find("DescriptionText", UITypeId::Text);
    mAllEmpirePool = MakeUIRef<UIDataSource>();
    for (auto& pool : mEmpirePools) {
        pool = MakeUIRef<UIDataSource>();
    }
    if (mList != nullptr && mList->GetDataSource() != nullptr) {
        mList->GetDataSource()->Clear();
        // The list is only emptied here. Resetting the shown empire makes the next
        // SelectEmpirePool copy the pools in, even for the empire that was shown before a new
        // attach.
        mShownEmpire = kNothingShown;
        BuildRows();
    }
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

// The layout is saved first, while the window still has its widget, and the base class lets go
// last. The pools are released too, so the next attach has to build the rows again.
void HUDAwardProgress::DetachWidget() {
    (void)SaveLayout();
    for (UIWidget* widget : {static_cast<UIWidget*>(mList), mCloseButton, mHelpButton, mHeadings[0],
                             mHeadings[1], mHeadings[2]}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    mList = nullptr;
    mCloseButton = nullptr;
    mHelpButton = nullptr;
    mHeadings = {};
    mDescription = nullptr;
    mAllEmpirePool.Reset();
    for (auto& pool : mEmpirePools) {
        pool.Reset();
    }
    HUDWindow::DetachWidget();
}

// Sorts awards into pools by empire: 3 goes to the shared pool, 0 to 2 to that empire's own, and
// any other value is dropped. Awards without requirements get no row. Rows are appended, so the
// pools have to be empty beforehand.
void HUDAwardProgress::BuildRows() {
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    if (awards == nullptr) {
        return;
    }
    for (size_t i = 0; i < awards->GetAwardCount(); ++i) {
        const auto id = static_cast<int32_t>(i);
        const AwardProperties* award = awards->GetAwardProperties(id);
        if (award == nullptr || award->GetRequirementCount() == 0) {
            continue;
        }
        UIDataSource* pool = award->empire == 3 ? mAllEmpirePool.Get()
                             : award->empire >= 0 && award->empire < 3
                                 ? mEmpirePools[static_cast<size_t>(award->empire)].Get()
                                 : nullptr;
        if (pool != nullptr) {
            (void)pool->AddChild(FILE_LOCAL::MakeRow(id, *award).Get());
        }
    }
}

// Accepts null, so OnAvatarAward can pass on a failed lookup unchecked. The values match those
// MakeRow starts with.
void HUDAwardProgress::ResetRow(UIData* row) {
    if (row == nullptr) {
        return;
    }
    (void)row->SetProperty("ShowData", u"false");
    (void)row->SetProperty("Progress", charinfo::Localized("@AwardProgressNotQualified"));
    (void)row->SetProperty("Status", u"0");
    (void)row->SetProperty("Color", u"#808080");
}

// Rows already in the list are reset in place and the pools stay as they are. Only an empty list
// leads on to rebuilding the pools, and it then stays empty until the next SelectEmpirePool.
void HUDAwardProgress::ResetRows(bool clear) {
    UIDataSource* source = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (source == nullptr) {
        return;
    }
    if (clear) {
        source->Clear();
    }
    if (source->GetChildCount() > 0) {
        for (int32_t i = 0; i < source->GetChildCount(); ++i) {
            ResetRow(source->GetChildByIndex(i));
        }
        return;
    }
    // The pools are emptied before they are built again, so no award is
    // listed twice.
    mAllEmpirePool->Clear();
    for (auto& pool : mEmpirePools) {
        pool->Clear();
    }
    // Without this, SelectEmpirePool would take the empty list for one already showing that empire
    // and return early.
    mShownEmpire = kNothingShown;
    BuildRows();
}

// Empire 1 gives the rows of mAllEmpirePool and mEmpirePools[1], while kNoEmpire (3) fails the
// range test and gets the shared rows only. Asking again for the empire on show returns early, so
// OnAvatarAward can call this for each message without refilling the list.
void HUDAwardProgress::SelectEmpirePool(int32_t empire) {
    UIDataSource* source = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (empire == mShownEmpire || source == nullptr) {
        return;
    }
    source->Clear();
    auto addAll = [source](UIDataSource* pool) {
        for (int32_t i = 0; pool != nullptr && i < pool->GetChildCount(); ++i) {
            (void)source->AddChild(pool->GetChildByIndex(i));
        }
    };
    addAll(mAllEmpirePool.Get());
    if (empire >= 0 && empire < 3) {
        addAll(mEmpirePools[static_cast<size_t>(empire)].Get());
    }
    mShownEmpire = empire;
}

void HUDAwardProgress::SortBy(const std::string& heading, bool toggle) {
    UIDataSource* source = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (source == nullptr) {
        return;
    }
    for (const FILE_LOCAL::Column& column : FILE_LOCAL::kColumns) {
        if (heading != column.heading) {
            continue;
        }
        const bool same = strcasecmp(column.column, mSortColumn.c_str()) == 0;
        // The direction is 1 or 2. A new column, or a call without toggle, starts at 1, and the
        // same heading pressed again flips it: after OnShow's first sort by name, a press on the
        // name heading gives 2 and another gives 1.
        mSortDirection = !toggle || !same ? 1 : (mSortDirection == 2 ? 1 : 2);
        mSortColumn = column.column;
        // Grouped eligible, qualified, completed, not qualified; each group
        // by the column.
        source->SetSortKeys(UIDataSource::kSortDescending, UIDataSource::kSortInteger, "Status",
                            mSortDirection, UIDataSource::kSortText, column.sortKey);
        return;
    }
}

// The pool is selected first, because the row is looked up in the list and would be missed while
// the list is still unfilled. Without a list the row updates are skipped, yet a completed award
// can still raise its popup.
void HUDAwardProgress::OnAvatarAward(const AvatarAwardMessage& message) {
    SessionFace* game = HUDSession();
    if (mList != nullptr) {
        SelectEmpirePool(game != nullptr ? game->GetPlayerEmpire() : kNoEmpire);
    }
    const auto id = static_cast<int32_t>(message.GetAwardId());
    UIDataSource* source = mList != nullptr ? mList->GetDataSource() : nullptr;
    UIData* row = source != nullptr ? source->GetChildById(id) : nullptr;
    if (message.GetExtra() == FILE_LOCAL::kNotifyRemoved) {
        ResetRow(row);
        return;
    }
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    const AwardProperties* award = awards != nullptr ? awards->GetAwardProperties(id) : nullptr;
    // The texts below need the award's properties. The description is filled anew from its
    // template each time, since the row's Desc already has its places filled in.
    if (award == nullptr) {
        return;
    }
    if (row != nullptr) {
        const char* colour = "#FFFFFF";
        // The defaults describe a completed award and the other branches replace them. SortBy
        // groups by this number in descending order: 3 eligible, 2 qualified, 1 completed, 0 not
        // qualified.
        const char16_t* status = u"1";
        std::u16string progress;
        const char* statusKey = "@AwardPlayerCompleted";
        if (message.IsCompleted()) {
            progress = charinfo::Localized("@AwardProgressCompleted");
        } else if (message.IsQualified()) {
            status = u"2";
            statusKey = "@AwardPlayerQualified";
            // A qualified award's word after the flag counts its completions.
            progress = FILE_LOCAL::Format(charinfo::Localized("@AwardProgressQualified"),
                                          charinfo::Decimal(message.GetQualifiedTime()),
                                          charinfo::Decimal(award->completionCount));
        } else {
            colour = "#C0C0C0";
            status = u"3";
            statusKey = "@AwardPlayerEligible";
            progress = FILE_LOCAL::Format(charinfo::Localized("@AwardProgressEligible"),
                                          charinfo::Decimal(message.GetProgress()),
                                          charinfo::Decimal(message.GetTarget()));
        }
        (void)row->SetProperty("ShowData", u"true");
        (void)row->SetProperty("Color", ToWideString(colour));
        (void)row->SetProperty("Status", status);
        (void)row->SetProperty("Progress", progress);
        (void)row->SetProperty(
            "Desc",
            FILE_LOCAL::Format(FILE_LOCAL::Key(award->description), charinfo::Localized(statusKey),
                               FILE_LOCAL::Property(*row, "QualificationCount"),
                               FILE_LOCAL::Property(*row, "CompletionCount")));
    }
    if (message.GetExtra() != FILE_LOCAL::kNotifyShown) {
        return;
    }
    std::u16string text;
    if (message.IsCompleted()) {
        text = FILE_LOCAL::Format(charinfo::Localized("@AwardNotificationCompleted"),
                                  FILE_LOCAL::Key(award->displayName));
    } else if (row != nullptr) {
        text = FILE_LOCAL::Format(charinfo::Localized("@AwardNotificationQualified"),
                                  FILE_LOCAL::Key(award->displayName),
                                  FILE_LOCAL::Property(*row, "CompletionCount"));
    }
    if (auto* hud = GameHudOf(GetHUD())) {
        hud->ShowAwardPopup(text, message.IsCompleted());
    }
}

// Replaces the watched avatar. The old observer is removed before the pointer is dropped, since
// the removal needs it. Null, or an object that is not an avatar, just ends the watch.
void HUDAwardProgress::Follow(GameObject* avatar) {
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    if (mAvatar != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mAvatar, FILE_LOCAL::kGoingAway);
    }
    mAvatar = nullptr;
    if (avatar != nullptr && objects != nullptr && IsOfClass(avatar, ObjectClassId::Avatar)) {
        mAvatar = avatar;
        objects->AddObjectObserver(this, avatar, FILE_LOCAL::kGoingAway);
    }
}

void HUDAwardProgress::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    SessionFace* game = HUDSession();
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects()) {
        (void)objects->AddCodeObserver(this, FILE_LOCAL::kPlayerAvatarChanged);
    }
    Follow(game != nullptr ? game->GetPlayerAvatar() : nullptr);
    charinfo::SetText(mDescription, std::u16string());
    SelectEmpirePool(game != nullptr ? game->GetPlayerEmpire() : kNoEmpire);
    // The default sort runs at the first show only, so a column picked later survives hiding and
    // showing again.
    if (mSortPending) {
        mSortPending = false;
        SortBy("NameHeading", false);
    }
}

void HUDAwardProgress::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects()) {
        objects->RemoveCodeObserver(this, FILE_LOCAL::kPlayerAvatarChanged);
    }
    Follow(nullptr);
}

// A changed player avatar moves the watch to the message's subject. When the watched avatar goes
// away, the pointer is dropped so that it does not outlive the object.
void HUDAwardProgress::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == FILE_LOCAL::kPlayerAvatarChanged) {
        Follow(message->mSubject);
    } else if (message->mCode == FILE_LOCAL::kGoingAway && message->mSubject == mAvatar) {
        Follow(nullptr);
    }
}

// Without a game HUD nothing is handled, the headings included. A widget missing from the layout
// is a null member and matches nothing, as the button is known not to be null here.
void HUDAwardProgress::OnButtonPressed(UIWidget* button) {
    auto* hud = GameHudOf(GetHUD());
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        hud->HideAwardProgress();
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic("HUDAwardProgress");
    }
    for (size_t i = 0; i < mHeadings.size(); ++i) {
        if (button == mHeadings[i]) {
            SortBy(FILE_LOCAL::kColumns[i].heading, true);
        }
    }
}

// With nothing selected the description is emptied.
void HUDAwardProgress::OnListboxSelect(UIWidget* list) {
    if (list == nullptr || list != mList) {
        return;
    }
    UIData* row = mList->GetSelectedItem();
    charinfo::SetText(mDescription,
                      row != nullptr ? FILE_LOCAL::Property(*row, "Desc") : std::u16string());
}
