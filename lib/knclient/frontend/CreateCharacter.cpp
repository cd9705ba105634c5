/*
 * Runs the page on which the player picks gender, head, voice and name for a new character.
 * AttachPage collects the page's widgets and OnShow resets every choice; the button, checkbox,
 * grid and textbox events then change the members, and UpdateModel passes empire, gender and head
 * on to the preview avatar. Register sends the choices and blocks further sends until
 * OnCreateResult arrives. The widget pointers are borrowed from the bound page and are all null
 * while none is attached, so each use checks them first.
 */
#include "knclient/frontend/CreateCharacter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "core/text/WideFormat.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// Indexed by empire number: SetEmpire shows entry i for empire i, and an empire outside 0 to 2
// hides all three.
constexpr const char* kBackgrounds[] = {"CharacterView.TRBackground", "CharacterView.NCBackground",
                                        "CharacterView.VSBackground"};

std::u16string Localized(StringTable& strings, const char* key) {
    std::u16string text;
    strings.CopyString(key, text);
    return text;
}

// The "L" (column, row) of a head cell.
bool CellOf(const UIData* cell, UIPoint& out) {
    return cell != nullptr && cell->GetPropertyPoint("L", out);
}

}  // namespace FILE_LOCAL
}  // namespace

CreateCharacter::CreateCharacter(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

CreateCharacter::~CreateCharacter() {
    Unhook();
    mServices.DestroyPreviewAvatar();
}

// Everything that points into the page is dropped together. With mBoundPage null, OnShow, OnHide
// and Update do nothing, so late events cannot reach widgets of a page that has gone.
void CreateCharacter::Unhook() {
    mHooks.Release();
    mView.Detach(*this);
    mBoundPage = nullptr;
    mNext = mBack = mClose = mHelp = mOptions = nullptr;
    mBackgrounds.fill(nullptr);
    mNameBox = nullptr;
    mMale = mFemale = nullptr;
    mVoiceBoxes.fill(nullptr);
    mVoiceLabels.fill(nullptr);
    mHeads = nullptr;
}

// The old page is released before the new one is hooked, and a null page stops there. The closing
// OnShow call gives the page its starting state without waiting for a show event.
void CreateCharacter::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    if (page == nullptr) {
        return;
    }
    mHooks.Hook(page);
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mBack = mHooks.Take<UIButton>(page, "FrontendBasic.BackButton", UITypeId::Button);
    mClose = mHooks.Take<UIButton>(page, "FrontendBasic.CloseButton", UITypeId::Button);
    mHelp = mHooks.Take<UIButton>(page, "FrontendBasic.HelpButton", UITypeId::Button);
    mOptions = mHooks.Take<UIButton>(page, "FrontendBasic.OptionsButton", UITypeId::Button);
    for (size_t i = 0; i < 3; ++i) {
        mBackgrounds[i] =
            ScreenHooks::Find<UIImage>(page, FILE_LOCAL::kBackgrounds[i], UITypeId::Image);
    }
    mNameBox = mHooks.Take<UITextbox>(page, "CharacterView.Name", UITypeId::Textbox);
    mMale = mHooks.Take<UICheckbox>(page, "Male", UITypeId::Checkbox);
    mFemale = mHooks.Take<UICheckbox>(page, "Female", UITypeId::Checkbox);
    // Widget paths count voices from 0 while mVoice counts from 1, so "SoundPage.Voice0" stands
    // for voice 1.
    for (int32_t i = 0; i < kVoices; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "SoundPage.Voice%d", i);
        mVoiceBoxes[static_cast<size_t>(i)] =
            mHooks.Take<UICheckbox>(page, path, UITypeId::Checkbox);
        std::snprintf(path, sizeof path, "SoundPage.Voice%dText", i);
        mVoiceLabels[static_cast<size_t>(i)] = mHooks.Take<UIButton>(page, path, UITypeId::Button);
    }
    mHeads = mHooks.Take<UIGrid>(page, "Heads.HeadGrid", UITypeId::Grid);
    mView.Attach(*page, *this);
    RefreshVoiceButtons();
    if (mHeads != nullptr) {
        mHeads->SetSingleSelection(true);
        mHeads->SetSuppressTooltip(true);
    }
    OnShow(page);
}

void CreateCharacter::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

// Which characters a name may hold depends on the language, which is asked for on each call, so a
// changed language counts from the next check.
int32_t CreateCharacter::NameMode() const {
    return GetNameValidationMode(mServices.GetLanguage().c_str());
}

void CreateCharacter::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    // The prompt sits in mName like a real name; mPlaceholder is what tells them apart, keeping
    // Next disabled and letting the first accepted character replace the whole prompt.
    mName = FILE_LOCAL::Localized(mUI.Context().strings, "@EnterCharacterNameHere");
    mPlaceholder = true;
    if (mNameBox != nullptr) {
        mNameBox->SetLocalText(mName);
        mNameBox->SetCaret(static_cast<int32_t>(mName.size()));
        mNameBox->SetFocus();
    }
    UpdateNextButton();
    // The gender is set anew, so its grid and voice start over too.
    mGender = 0;
    SetGender(kMale);
    // This must come before the UpdateModel call below, which replaces it with the selected head's
    // code. The 1 remains only when no head is selected or there is no 3-D view.
    mHead = 1;
    mVoice = 1;
    RefreshVoiceButtons();
    UpdateModel();
}

void CreateCharacter::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    // The view lets go of its object before the avatar behind it is destroyed, so it never holds a
    // destroyed one.
    mView.DropObject();
    mServices.DestroyPreviewAvatar();
}

// Keeps the last typed character for OnTextboxChanged, which needs it while the prompt is showing.
// A key press clears it first, so a key that produces no character leaves 0 instead of an older
// letter.
bool CreateCharacter::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == mBoundPage) {
        if (message.kind == UIMessage::Character) {
            mLastTyped = static_cast<char16_t>(message.key);
        } else if (message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat) {
            mLastTyped = 0;
        }
    }
    return true;
}

void CreateCharacter::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mBack) {
        mUI.ShowPage("SelectEmpire");
    } else if (button == mNext) {
        Register();
    } else if (button == mClose) {
        mUI.CheckQuit();
    } else if (button == mHelp) {
        mServices.ShowHelpTopic("FrontendCreate");
    } else if (button == mOptions) {
        mUI.ShowOptions(KorvaneUI::kOptionsCurrentPage, true);
    } else {
        for (int32_t i = 0; i < kVoices; ++i) {
            if (button == mVoiceLabels[static_cast<size_t>(i)]) {
                SelectVoice(i + 1);
                return;
            }
        }
    }
}

void CreateCharacter::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mMale) {
        SetGender(kMale);
    } else if (checkbox == mFemale) {
        SetGender(kFemale);
    } else {
        for (int32_t i = 0; i < kVoices; ++i) {
            if (checkbox == mVoiceBoxes[static_cast<size_t>(i)]) {
                SelectVoice(i + 1);
                return;
            }
        }
    }
}

// The sample's name is built from gender and voice: male with voice 3 gives "VVW_male_03.wav".
void CreateCharacter::SelectVoice(int32_t voice) {
    mVoice = voice;
    RefreshVoiceButtons();
    char name[40];
    std::snprintf(name, sizeof name, "%s_%s_%02u.wav", "VVW", mGender == kMale ? "male" : "female",
                  static_cast<unsigned>(voice));
    // While the last sample plays nothing new starts.
    (void)mServices.PlayVoiceSample(name);
}

// Setting every box, not just the new one, makes them act as a single choice whatever state a
// click left them in. The labels change style only when both styles are found; otherwise they keep
// the one they have.
void CreateCharacter::RefreshVoiceButtons() {
    auto* selected = static_cast<UIButtonStyle*>(
        mUI.FindUIObject("/Buttons.FrontendButton.selected", UITypeId::ButtonStyle));
    auto* plain = static_cast<UIButtonStyle*>(
        mUI.FindUIObject("/Buttons.FrontendButton.style", UITypeId::ButtonStyle));
    for (int32_t i = 0; i < kVoices; ++i) {
        const bool chosen = i + 1 == mVoice;
        if (UICheckbox* box = mVoiceBoxes[static_cast<size_t>(i)]) {
            box->SetChecked(chosen);
        }
        if (UIButton* label = mVoiceLabels[static_cast<size_t>(i)];
            label != nullptr && selected != nullptr && plain != nullptr) {
            label->SetStyle(chosen ? selected : plain);
        }
    }
}

// The checkboxes and voice labels are refreshed on every call, but the head grid and the voice are
// reset only when the gender really changes, so clicking the current gender keeps the chosen head.
void CreateCharacter::SetGender(int32_t gender) {
    if (mMale != nullptr) {
        mMale->SetChecked(gender == kMale);
    }
    if (mFemale != nullptr) {
        mFemale->SetChecked(gender != kMale);
    }
    if (gender != mGender) {
        mGender = gender;
        if (mHeads != nullptr) {
            mHeads->SetCellCount(gender == kMale ? UIPoint(5, 11) : UIPoint(5, 10));
            auto* source = static_cast<UIDataSource*>(mUI.FindUIObject(
                gender == kMale ? "MaleHeads" : "FemaleHeads", UITypeId::DataSource));
            // The interface-wide lookup comes first; the page's own data source is the fallback.
            if (source == nullptr && mBoundPage != nullptr) {
                source = static_cast<UIDataSource*>(mBoundPage->GetObjectFromPathTyped(
                    gender == kMale ? "MaleHeads" : "FemaleHeads", UITypeId::DataSource));
            }
            mHeads->SetDataSource(source);
            // The old selection belongs to the other gender's heads, so it is cleared before the
            // first cell of the new source is selected.
            mHeads->ClearSelection();
            if (UIData* first = mHeads->GetItemAtCell(0, 0)) {
                mHeads->AddToSelection(first);
            }
            mHeads->SetScrollLocation(UIPoint(0, 0));
        }
        // The voice is set directly, not through SelectVoice, so changing gender plays no sample.
        mVoice = 1;
        RefreshVoiceButtons();
    }
    for (int32_t i = 0; i < kVoices; ++i) {
        if (UIButton* label = mVoiceLabels[static_cast<size_t>(i)]) {
            char key[32];
            // Text keys count from 0 and sample files from 1: "@MaleVoice0" labels the voice
            // played from "VVW_male_01.wav".
            std::snprintf(key, sizeof key, gender == kMale ? "@MaleVoice%d" : "@FemaleVoice%d", i);
            label->SetLocalText(FILE_LOCAL::Localized(mUI.Context().strings, key));
        }
    }
    UpdateModel();
}

void CreateCharacter::SetEmpire(int32_t empire) {
    if (empire == mEmpire) {
        return;
    }
    mEmpire = empire;
    for (int32_t i = 0; i < 3; ++i) {
        if (UIImage* background = mBackgrounds[static_cast<size_t>(i)]) {
            background->SetVisible(i == empire);
        }
    }
    UpdateModel();
}

// Scrolls just far enough to show the whole selected row. With rows 50 high, a grid 200 high and
// scroll 0, row 5 spans 250 to 300 and the scroll becomes 100; choosing row 1 after that moves it
// back to 50.
void CreateCharacter::OnGridSelect(UIWidget* grid) {
    if (grid == nullptr || grid != mHeads) {
        return;
    }
    UIPoint cell;
    if (FILE_LOCAL::CellOf(mHeads->GetFirstSelectedItem(), cell)) {
        const int32_t height = mHeads->GetCellSize().y;
        const int32_t top = cell.y * height;
        const int32_t bottom = (cell.y + 1) * height;
        UIPoint scroll = mHeads->GetScrollLocation();
        if (top < scroll.y) {
            scroll.y = top;
        } else if (bottom > scroll.y + mHeads->GetHeight()) {
            scroll.y = std::max(0, bottom - mHeads->GetHeight());
        }
        mHeads->SetScrollLocation(scroll);
    }
    UpdateModel();
}

// Passes the current choices to the preview. Without a selected head, appearance is -1 and mHead
// keeps its value; without a 3-D view nothing happens, and mHead is not updated either.
void CreateCharacter::UpdateModel() {
    if (mView.GetView() == nullptr) {
        return;
    }
    int32_t appearance = -1;
    UIPoint cell;
    if (mHeads != nullptr && FILE_LOCAL::CellOf(mHeads->GetFirstSelectedItem(), cell)) {
        // The row in the low four bits, the column in the next four.
        appearance = (cell.y & 0xF) | ((cell.x & 0xF) << 4);
        mHead = appearance;
    }
    UIGameObjectViewSubject* subject = nullptr;
    // The update has to run first, as it fills in subject for the comparison; the view is given
    // the object only when it differs from the one it shows.
    if (mServices.UpdatePreviewAvatar(mEmpire, mGender, appearance, subject) &&
        mView.GetView()->GetObject() != subject) {
        mView.GetView()->SetObject(subject);
    }
}

// While the prompt shows, the box holds prompt and keystroke mixed, so the candidate is the last
// typed character alone: typing K over the prompt tries "K". Later the whole box text is tried.
// Either way mName is written back, which undoes a refused edit and removes the prompt after an
// accepted one.
void CreateCharacter::OnTextboxChanged(UIWidget* textbox) {
    if (textbox == nullptr || textbox != mNameBox) {
        return;
    }
    std::u16string candidate;
    if (mPlaceholder) {
        if (mLastTyped != 0) {
            candidate.push_back(mLastTyped);
        }
    } else {
        candidate = mNameBox->GetLocalText();
    }
    if (IsValidCharacterName(candidate, NameMode())) {
        mName = candidate;
        mPlaceholder = false;
    }
    // Refused input goes at once.
    mNameBox->SetLocalText(mName);
    mNameBox->SetCaret(static_cast<int32_t>(mName.size()));
    UpdateNextButton();
}

void CreateCharacter::UpdateNextButton() {
    if (mNext == nullptr) {
        return;
    }
    // Disabled first, so a missing name box or a prompt still showing leaves it that way. The
    // finished name goes through IsValidName, a separate check from the IsValidCharacterName used
    // during typing.
    mNext->SetEnabled(false);
    if (mNameBox != nullptr && !mPlaceholder) {
        mNext->SetEnabled(IsValidName(mNameBox->GetLocalText(), NameMode(), false));
    }
}

// mRegistering stays set until OnCreateResult clears it, so pressing Next again meanwhile sends no
// second request.
void CreateCharacter::Register() {
    if (mRegistering) {
        return;
    }
    const std::u16string name = mNameBox != nullptr ? mNameBox->GetLocalText() : mName;
    (void)mUI.ShowMessageDialog(KorvaneUI::kDialogPlain, "@CharRegistering", nullptr, nullptr,
                                KorvaneUI::DialogParts{});
    mServices.SendCharacterCreate(name, mHead, mVoice, mGender, mEmpire);
    mRegistering = true;
}

// A result that no Register call is waiting for is ignored. Success refreshes the character list
// and returns without hiding the dialog here; a failure hides it first, so the error message takes
// its place.
void CreateCharacter::OnCreateResult(bool ok, int32_t type) {
    if (!mRegistering) {
        return;
    }
    mRegistering = false;
    if (ok) {
        if (KorvaneUICharacterList* characters = mUI.GetCharacterList()) {
            characters->RefreshList();
        }
        return;
    }
    mUI.HideDialog();
    // Types 1 and 2 have texts of their own; any other code is put as a number into the general
    // error text.
    if (type == 1 || type == 2) {
        (void)mUI.ShowMessageDialog(KorvaneUI::kDialogFrontEnd,
                                    type == 1 ? "@CharExists" : "@CharInvalid", nullptr, nullptr,
                                    KorvaneUI::DialogParts{});
        return;
    }
    const std::u16string format = FILE_LOCAL::Localized(mUI.Context().strings, "@CharUnknownError");
    std::u16string text;
    // The table's text is a format only when the checked formatter takes
    // the one code as its argument; otherwise it shows as stored.
    if (WideFormatAppend(text, format, type) < 0) {
        klog::Warning("CreateCharacter", "OnCreateResult",
                      "The text of @CharUnknownError does not take one number; shown as stored");
    }
    (void)mUI.ShowWideMessageDialog(KorvaneUI::kDialogFrontEnd, text, nullptr, nullptr,
                                    KorvaneUI::DialogParts{});
}

// The elapsed time is unused: the view moves one fixed step per call, and only while the page is
// visible.
void CreateCharacter::Update(uint32_t milliseconds) {
    (void)milliseconds;
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    // The preview's own frame comes with its client object; the view turns
    // and zooms while its buttons are held.
    mView.Step();
}
