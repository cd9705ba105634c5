// The outfit pane's dialogs: founding an outfit and inviting a player (the
// standard text dialog), giving a rank, choosing the logo, and editing the
// rank titles and the message of the day.  Text typed that breaks the rules
// is not taken: the box shows the last valid text again.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knshare/social/NameValidation.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// The default text dialog (OK, Cancel and a text box) and the OK/Cancel one.
constexpr int32_t kTextEntryDialog = 4;
constexpr int32_t kConfirmDialog = 2;
// The same prefix is spelled out again in the sscanf pattern of FillLogoGrid, so the two must
// change together.
constexpr const char* kLogoPrefix = "oi_decal";
// The name checks' mode follows the client's language.
int32_t NameMode() {
    return GetNameValidationMode(ClientSettings::Get().language.c_str());
}

// A null row gives an empty text, so callers can compare the result or check its length without
// testing the row first.
std::u16string RowText(const UIData* row, const char* property) {
    std::u16string value;
    if (row != nullptr) {
        (void)row->GetProperty(property, value);
    }
    return value;
}

// Selects from 0 to the text's length with the caret at the end, so the next key typed replaces
// the whole text. The box must not be null.
void SelectAllOf(UITextbox* box) {
    const auto end = static_cast<int32_t>(box->GetLocalText().size());
    box->SetCaret(end);
    box->SetSelection(0, end);
}

// The default source of logo names, used by FillLogoGrid unless the pane holds its own lister.
// Without an engine, or when nothing is found, the list is empty.
std::vector<std::string> EngineMaterialNames(const char* prefix) {
    std::vector<std::string> names;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    int32_t count = 0;
    const StringRef* found = engine != nullptr ? engine->ListMaterials(prefix, count) : nullptr;
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        // Each name is copied into a std::string, so the result does not depend on the engine's
        // array.
        names.emplace_back(found[i].c_str());
    }
    return names;
}

// The two-letter suffix a player of the empire takes; null for none.
const char* LogoSuffixOf(int32_t empire) {
    switch (empire) {
        case 0:
            return "au";
        case 1:
            return "ol";
        case 2:
            return "zu";
        default:
            return nullptr;
    }
}

// Compares without regard to letter case, so "ZU" matches "zu".
bool LogoSuffixMatches(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // Setting bit 0x20 maps an ASCII capital to its small letter: 'Z' (0x5A) becomes 'z'
        // (0x7A).
        if ((*a | 0x20) != (*b | 0x20)) {
            return false;
        }
    }
    // The loop stops at the end of the shorter text. Equal here means that both ended together, so
    // "z" does not match "zu".
    return *a == *b;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- create and invite ---------------------------------------------------------------------------

void HUDOutfitPane::ShowCreateDialog() {
    ShowTextDialog(TextDialog::kCreate);
}

// Opens the shared text dialog for either purpose. The kind kept in mTextDialog later decides
// which rules OnTextboxChanged applies and which request FinishTextDialog sends.
void HUDOutfitPane::ShowTextDialog(TextDialog kind) {
    KorvaneUI* ui = mContext.ui;
    if (ui == nullptr) {
        return;
    }
    // This must come before the members below are overwritten, because the widgets of an earlier
    // dialog can no longer be reached through them afterwards.
    CloseTextDialog();
    // A first text that is refused then falls back to an empty box, not to a name left from the
    // previous dialog.
    mLastName.clear();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIWidget* input = nullptr;
    const char* key = kind == TextDialog::kCreate ? "@OutfitCreate" : "@OutfitInvitePlayer";
    if (!ui->ShowStandardDialog(FILE_LOCAL::kTextEntryDialog, key, nullptr, nullptr, nullptr,
                                KorvaneUI::DialogParts{&ok, &cancel, nullptr, &input})) {
        return;
    }
    // The members are set only once the dialog is really shown; the early return above leaves them
    // as CloseTextDialog left them.
    mTextDialog = kind;
    mTextOk = ok;
    mTextCancel = cancel;
    mTextInput = As<UITextbox>(input);
    if (mTextInput != nullptr) {
        mTextInput->SetLocalText(std::u16string());
        FILE_LOCAL::SelectAllOf(mTextInput);
        mTextInput->SetFocus();
    }
    SetWidgetsListening({mTextOk, mTextCancel, mTextInput}, this, true);
    if (mTextOk != nullptr) {
        // The box starts empty, so OK stays disabled until OnTextboxChanged sees a complete valid
        // name.
        mTextOk->SetEnabled(false);
    }
}

// Sends the request that belongs to the dialog's kind. The text is checked again here, so a name
// that fails the final check sends nothing even if OK was pressed.
void HUDOutfitPane::FinishTextDialog(bool ok) {
    // The kind and the text are copied before CloseTextDialog, so nothing below depends on what
    // closing does to the members.
    const TextDialog kind = mTextDialog;
    const std::u16string typed = mTextInput != nullptr ? mTextInput->GetLocalText() : u"";
    CloseTextDialog();
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (!ok || outfits == nullptr) {
        return;
    }
    if (kind == TextDialog::kCreate) {
        std::u16string name;
        if (NormalizeName(typed, name, FILE_LOCAL::NameMode())) {
            // The normalized form goes out, not the raw typing.
            outfits->CreateOutfit(name);
        }
    } else if (kind == TextDialog::kInvite && IsValidName(typed, FILE_LOCAL::NameMode(), true)) {
        // The name goes out as typed. It passed the same IsValidName call, with the same last
        // argument, that enables OK in OnTextboxChanged.
        outfits->RequestInvite(typed);
    }
}

// --- typing --------------------------------------------------------------------------------------

int32_t HUDOutfitPane::TitleInputRank(const UIWidget* textbox) const {
    // Ranks 0 to 7 index mTitleInputs directly. The null test keeps a null argument from matching
    // a rank whose box was not found.
    for (int32_t rank = 0; rank < 8; ++rank) {
        if (textbox != nullptr && textbox == mTitleInputs[rank]) {
            return rank;
        }
    }
    return -1;
}

// Handles every box of the pane by the same scheme: a valid text becomes the new fallback, an
// invalid one is replaced by the fallback. The fallbacks are mLastName, mLastTitles and
// mLastMessage.
void HUDOutfitPane::OnTextboxChanged(UIWidget* textbox) {
    auto* box = As<UITextbox>(textbox);
    if (box == nullptr) {
        return;
    }
    const std::u16string& text = box->GetLocalText();
    if (box == mTextInput) {
        const bool create = mTextDialog == TextDialog::kCreate;
        // This test is for a text still being typed. Whether the name is complete is judged
        // separately below, by IsValidName, and only controls the OK button.
        const bool fits = create ? IsValidNameText(text, FILE_LOCAL::NameMode())
                                 : IsValidOutfitName(text, FILE_LOCAL::NameMode());
        if (fits) {
            mLastName = text;
        } else {
            box->SetLocalText(mLastName);
        }
        if (mTextOk != nullptr) {
            // Read again from the box, because the text may just have been put back to mLastName.
            const std::u16string& now = box->GetLocalText();
            mTextOk->SetEnabled(create ? IsValidName(now, FILE_LOCAL::NameMode())
                                       : IsValidName(now, FILE_LOCAL::NameMode(), true));
        }
    } else if (const int32_t rank = TitleInputRank(box); rank >= 0) {
        if (IsValidNameText(text, FILE_LOCAL::NameMode())) {
            mLastTitles[rank] = text;
        } else {
            box->SetLocalText(mLastTitles[rank]);
        }
        // One title can block the whole editor, so OK is worked out again over all eight boxes
        // after each change.
        UpdateTitleEditorOk();
    } else if (box == mMessageInput) {
        if (IsValidMessageLength(text)) {
            mLastMessage = text;
        } else {
            // The 257th character, or a zero one, is not taken.
            box->SetLocalText(mLastMessage);
        }
    }
}

void HUDOutfitPane::OnTextboxGotFocus(UIWidget* textbox) {
    // Only the title boxes select their text on focus; the other boxes keep their caret and
    // selection.
    if (TitleInputRank(textbox) >= 0) {
        FILE_LOCAL::SelectAllOf(static_cast<UITextbox*>(textbox));
    }
}

// Tidies a title when its box is left: the text is filtered, and a title with nothing left turns
// into the rank's default, so no box is left blank by this step.
void HUDOutfitPane::OnTextboxLostFocus(UIWidget* textbox) {
    const int32_t rank = TitleInputRank(textbox);
    if (rank < 0) {
        return;
    }
    UITextbox* box = mTitleInputs[rank];
    std::u16string normal;
    (void)FilterName(box->GetLocalText(), normal, FILE_LOCAL::NameMode());
    if (normal.empty()) {
        const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
        normal = GetTitleText(outfits != nullptr ? outfits->GetOwnOutfit() : nullptr, rank, true);
    }
    // The fallback is stored before the box is written, so a change event raised by that write
    // already finds the new title in mLastTitles.
    mLastTitles[rank] = normal;
    if (box->GetLocalText() != normal) {
        box->SetLocalText(normal);
    }
}

// --- promoting -----------------------------------------------------------------------------------

void HUDOutfitPane::OnListboxSelect(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mListbox) {
        // A new member choice changes which ranks may be given and the name in the prompt.
        // RefreshTitleList and UpdatePromoteText both read it through GetSelectedMember.
        UpdateButtons();
        RefreshTitleList();
        UpdatePromoteText();
    } else if (listbox != nullptr && listbox == mTitleListbox) {
        OnTitleSelect();
    }
}

// Without a selected member, or with one whose name is empty, the prompt is blanked. The text is
// written only when it differs.
void HUDOutfitPane::UpdatePromoteText() {
    if (mPromoteText == nullptr) {
        return;
    }
    const ClientOutfitMember* member = GetSelectedMember();
    std::u16string text;
    if (member != nullptr && !member->GetName().empty()) {
        text = KorvaneUI::FormatText(mContext.strings.Lookup("@OutfitPromoteText"),
                                     std::vector<std::u16string>{member->GetName()});
    }
    if (mPromoteText->GetLocalText() != text) {
        mPromoteText->SetLocalText(text);
    }
}

// Accepts or undoes a choice in the rank list. The "Enabled" text compared here is the one
// RefreshTitleList writes, so both must use the exact word "true".
void HUDOutfitPane::OnTitleSelect() {
    const UIData* row = mTitleListbox->GetSelectedItem();
    const bool enabled = FILE_LOCAL::RowText(row, "Enabled") == u"true";
    if (row != nullptr && !enabled) {
        // A rank that may not be given cannot be chosen.
        mTitleListbox->SetSelectedItemIndex(mTitleSelection);
        return;
    }
    mTitleSelection = mTitleListbox->GetSelectedItemIndex();
    if (mPromoteOk != nullptr) {
        // With no row selected, enabled is false as well, and OK is turned off.
        mPromoteOk->SetEnabled(row != nullptr && enabled);
    }
}

// The dialog is hidden first, whatever is selected; a missing or odd row then simply changes
// nothing.
void HUDOutfitPane::OnPromoteOk() {
    if (KorvaneUI* ui = mContext.ui) {
        ui->HideDialog();
    }
    const UIData* row = mTitleListbox != nullptr ? mTitleListbox->GetSelectedItem() : nullptr;
    const std::u16string id = FILE_LOCAL::RowText(row, "TitleID");
    // Exactly one digit from 0 to 7 counts as a rank: "5" gives 5, while "8", "12" and an empty
    // text are ignored.
    if (id.size() == 1 && id[0] >= u'0' && id[0] <= u'7') {
        ConfirmRankChange(id[0] - u'0');
    }
}

// Asks before changing the selected member's rank. Nothing is sent for a member here; the rank and
// the member's id are only noted as pending. An invited player is the exception, see below.
void HUDOutfitPane::ConfirmRankChange(int32_t rank) {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = mContext.ui;
    const ClientOutfitMember* member = GetSelectedMember();
    // Giving the rank the member already has is no change, and a character id of 0 is not accepted
    // as a member.
    if (outfits == nullptr || member == nullptr || member->GetTitleIndex() == rank ||
        member->GetCharacterId() == 0) {
        return;
    }
    // Someone who has not accepted yet has no rank to change, so any other rank chosen withdraws
    // the invitation, without a question.
    if (!member->IsAccepted()) {
        outfits->RequestCancelInvitation(member->GetCharacterId());
        return;
    }
    if (ui == nullptr) {
        return;
    }
    // The leader rank is tested first because reaching it would also count as a promotion. From
    // rank 3, choosing 5 asks to promote and choosing 1 asks to demote.
    const char* key = rank == ClientOutfitManager::kLeaderRank ? "@OutfitPromoteLeaderConfirm"
                      : rank > member->GetTitleIndex()         ? "@OutfitPromoteConfirm"
                                                               : "@OutfitDemoteConfirm";
    // The name and the title are only ever arguments of our own text.
    const std::u16string text = KorvaneUI::FormatText(
        mContext.strings.Lookup(key),
        {member->GetName(), GetTitleText(outfits->GetOwnOutfit(), rank, false)});
    CloseRankDialog();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    // Without an OK button the question could not be answered, so nothing becomes pending in that
    // case.
    if (ui->ShowWideMessageDialog(FILE_LOCAL::kConfirmDialog, text, nullptr, nullptr,
                                  KorvaneUI::DialogParts{&ok, &cancel, nullptr, nullptr}) &&
        ok != nullptr) {
        mRankOk = ok;
        mRankCancel = cancel;
        mPendingRank = rank;
        // The member is kept by id, not by pointer or by list selection, so the answer still
        // refers to the same player if the list changes while the question is open.
        mPendingMemberId = member->GetCharacterId();
        SetWidgetsListening({mRankOk, mRankCancel}, this, true);
    }
}

// --- the logo ------------------------------------------------------------------------------------

void HUDOutfitPane::FillLogoGrid() {
    UIDataSource* source = mLogoGrid->GetDataSource();
    if (source == nullptr) {
        UIRef<UIDataSource> made = MakeUIRef<UIDataSource>();
        mLogoGrid->SetDataSource(made.Get());
        // The raw pointer is used after the local reference is gone, so this relies on the grid
        // holding its own reference to the source.
        source = made.Get();
    }
    source->Clear();
    // At least one column, because the cell positions below divide by this number.
    const int32_t columns = std::max(1, mLogoGrid->GetCellCount().x);
    const SessionFace* game = HUDSession();
    const Avatar* player = game != nullptr ? game->PlayerAvatar() : nullptr;
    const int32_t empire = player != nullptr ? player->GetEmpire() : -1;
    // Without a player, the empire is -1 and the suffix null; then only logos without a suffix are
    // offered.
    const char* wanted = FILE_LOCAL::LogoSuffixOf(empire);
    int32_t index = 0;
    const auto addCell = [&](uint32_t number, const std::string& artwork) {
        UIRef<UIData> cell = MakeUIRef<UIData>();
        cell->SetId(static_cast<int32_t>(number));
        char at[32];
        // Cells fill row by row as "column,row": with 4 columns, index 6 lands at "2,1".
        std::snprintf(at, sizeof at, "%d,%d", index % columns, index / columns);
        (void)cell->SetProperty("L", ToWideString(at));
        (void)cell->SetProperty("E", u"1,1");
        (void)cell->SetProperty("T", u"/Icons.outfitlogo");
        if (!artwork.empty()) {
            (void)cell->SetProperty("artwork", ToWideString(artwork.c_str()));
        }
        (void)source->AddChild(cell.Get());
        ++index;
    };
    // The first cell has id 0 and no artwork. ShowLogoDialog selects it when there is no own
    // outfit or its decal is 0.
    addCell(0, std::string());
    // The conditional yields a temporary, and binding it to the const reference keeps it alive to
    // the end of the function.
    const MaterialLister& lister =
        mMaterialLister ? mMaterialLister : MaterialLister(&FILE_LOCAL::EngineMaterialNames);
    for (const std::string& name : lister(FILE_LOCAL::kLogoPrefix)) {
        unsigned number = 0;
        char suffix[3] = {};
        // "oi_decal12" reads one field and is offered to everyone; "oi_decal12_zu" reads two and
        // is offered only to the empire with that suffix. Names without a number read none and are
        // skipped.
        const int fields = std::sscanf(name.c_str(), "oi_decal%u_%2s", &number, suffix);
        const bool plain = fields == 1;
        const bool own =
            fields == 2 && wanted != nullptr && FILE_LOCAL::LogoSuffixMatches(suffix, wanted);
        if (plain || own) {
            addCell(number, name);
        }
    }
    // The row count rounds up: 9 cells in 4 columns need (9 + 3) / 4 = 3 rows.
    mLogoGrid->SetCellCount(UIPoint(columns, (index + columns - 1) / columns));
    mLogoGridFilled = true;
}

// The grid is filled on the first opening and reused later; only the selection is set anew each
// time, to the outfit's present logo.
void HUDOutfitPane::ShowLogoDialog() {
    if (mLogoGrid != nullptr) {
        if (!mLogoGridFilled) {
            FillLogoGrid();
        }
        const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
        const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
        const auto logo = static_cast<int32_t>(own != nullptr ? own->GetDecal() : 0);
        mLogoGrid->ClearSelection();
        if (UIDataSource* source = mLogoGrid->GetDataSource()) {
            // The cell's id is the number parsed from the material name, so it can be looked up by
            // the decal number. A decal that was not offered leaves nothing selected.
            if (UIData* cell = source->GetChildById(logo)) {
                mLogoGrid->AddToSelection(cell);
            }
        }
    }
    if (KorvaneUI* ui = mContext.ui) {
        (void)ui->ShowDialog("OutfitLogoSelection");
    }
}

// --- titles and the message of the day -----------------------------------------------------------

void HUDOutfitPane::ShowTitleEditor() {
    KorvaneUI* ui = mContext.ui;
    UIWidget* page = GetWidget();
    if (ui == nullptr || page == nullptr) {
        return;
    }
    (void)ui->ShowDialog("OutfitTitleEditor");
    CloseTitleEditor();
    mTitleOk = static_cast<UIButton*>(
        page->GetObjectFromPathTyped("/Dialogs.OutfitTitleEditor.OkButton", UITypeId::Button));
    mTitleCancel = static_cast<UIButton*>(
        page->GetObjectFromPathTyped("/Dialogs.OutfitTitleEditor.CancelButton", UITypeId::Button));
    SetWidgetsListening({mTitleOk, mTitleCancel}, this, true);
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    for (int32_t rank = 0; rank < 8; ++rank) {
        const std::u16string title = GetTitleText(own, rank, false);
        // Stored before the box is written, so that a change event refusing the text would fall
        // back to this title and not to one from an earlier opening.
        mLastTitles[rank] = title;
        if (mTitleLabels[rank] != nullptr) {
            mTitleLabels[rank]->SetLocalText(title);
        }
        if (mTitleInputs[rank] != nullptr) {
            mTitleInputs[rank]->SetLocalText(title);
        }
    }
    if (mTitleInputs[ClientOutfitManager::kLeaderRank] != nullptr) {
        mTitleInputs[ClientOutfitManager::kLeaderRank]->SetFocus();
    }
    UpdateTitleEditorOk();
}

// OK is enabled only if every title box that exists holds a valid title; boxes that were not found
// do not block it.
void HUDOutfitPane::UpdateTitleEditorOk() {
    if (mTitleOk == nullptr) {
        return;
    }
    bool all = true;
    for (const UITextbox* input : mTitleInputs) {
        all = all && (input == nullptr || IsValidTitle(input->GetLocalText(), 1));
    }
    mTitleOk->SetEnabled(all);
}

// Sends all eight titles in one request, indexed by rank, after filtering each box's text once
// more. Cancel sends nothing.
void HUDOutfitPane::FinishTitleEditor(bool ok) {
    CloseTitleEditor();
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (!ok || outfits == nullptr) {
        return;
    }
    std::u16string titles[8];
    for (int32_t rank = 0; rank < 8; ++rank) {
        if (mTitleInputs[rank] == nullptr) {
            continue;
        }
        (void)FilterName(mTitleInputs[rank]->GetLocalText(), titles[rank], FILE_LOCAL::NameMode());
        // Only custom titles are kept: the rank's default goes out empty.
        if (titles[rank] == GetTitleText(outfits->GetOwnOutfit(), rank, true)) {
            titles[rank].clear();
        }
    }
    outfits->RequestSetTitles(titles);
}

void HUDOutfitPane::ShowMessageEditor() {
    KorvaneUI* ui = mContext.ui;
    UIWidget* page = GetWidget();
    if (ui == nullptr || page == nullptr) {
        return;
    }
    // Cleared up front so that no message from an earlier opening stays as the fallback when the
    // input box is missing.
    mLastMessage.clear();
    (void)ui->ShowDialog("OutfitMessageEditor");
    CloseMessageEditor();
    mMessageOk = static_cast<UIButton*>(
        page->GetObjectFromPathTyped("/Dialogs.OutfitMessageEditor.Ok", UITypeId::Button));
    mMessageCancel = static_cast<UIButton*>(
        page->GetObjectFromPathTyped("/Dialogs.OutfitMessageEditor.Cancel", UITypeId::Button));
    SetWidgetsListening({mMessageOk, mMessageCancel}, this, true);
    if (mMessageInput != nullptr) {
        // The editor starts from the text in the pane's own field, which SetMessageOfTheDay fills,
        // and not from the outfit itself.
        const auto* shown =
            static_cast<UIText*>(page->GetObjectFromPathTyped("MessageOfTheDay", UITypeId::Text));
        mLastMessage = shown != nullptr ? shown->GetLocalText() : std::u16string();
        mMessageInput->SetLocalText(mLastMessage);
        mMessageInput->SetFocus();
    }
    if (mMessageOk != nullptr) {
        mMessageOk->SetEnabled(mMessageInput != nullptr);
    }
}

// Cancel, a missing manager or a missing box sends nothing. An empty text is sent like any other.
void HUDOutfitPane::FinishMessageEditor(bool ok) {
    CloseMessageEditor();
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (ok && outfits != nullptr && mMessageInput != nullptr) {
        std::u16string text;
        (void)NormalizeText(mMessageInput->GetLocalText(), text);
        outfits->RequestSetMessageOfTheDay(text);
    }
}
