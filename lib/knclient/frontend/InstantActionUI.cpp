/*
 * Runs the page where a player chooses to enter the world at the sanctuary or at a hot spot.
 * SetCharacter stores whom to enter with, AttachPage finds the widgets, and Reset shows the
 * character and clears the choice, both on attaching and each time the page is shown. Clicks lead
 * to Choose, which records the mode and enables Next; Next or a double click on an option leads to
 * Enter, which sends the request. Update closes the sanctuary option while it is full, until mSent
 * marks the request as sent.
 */
#include "knclient/frontend/InstantActionUI.h"

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Indexed by empire number, so the order must match the empires 0, 1 and 2.
constexpr const char* kBackgrounds[] = {"CharacterView.TRBackground", "CharacterView.NCBackground",
                                        "CharacterView.VSBackground"};

}  // namespace FILE_LOCAL
}  // namespace

InstantActionUI::InstantActionUI(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

InstantActionUI::~InstantActionUI() {
    Unhook();
    if (mBoundPage != nullptr) {
        mBoundPage->RemoveCallback(this);
    }
}

// Forgets every widget of the page but keeps mBoundPage, the character and the mode. The widget
// pointers may be null from here on, which is why the other methods test them before use.
void InstantActionUI::Unhook() {
    mHooks.Release();
    mView.Detach(*this);
    mNext = mClose = mHelp = mBack = mOptions = mHeading = nullptr;
    mSanctuaryButton = mHotSpotButton = nullptr;
    mSanctuaryImage = mHotSpotImage = mMapImage = mBackground = nullptr;
    mDescription = nullptr;
    for (UIImage*& background : mEmpireBackgrounds) {
        background = nullptr;
    }
}

void InstantActionUI::AttachPage(UIPage* page) {
    if (page == nullptr) {
        return;
    }
    // The old page's hooks are dropped before the new page's are taken, so attaching twice does
    // not mix widgets of two pages.
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    page->AddCallback(this);
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mClose = mHooks.Take<UIButton>(page, "FrontendBasic.CloseButton", UITypeId::Button);
    mHelp = mHooks.Take<UIButton>(page, "FrontendBasic.HelpButton", UITypeId::Button);
    mBack = mHooks.Take<UIButton>(page, "FrontendBasic.BackButton", UITypeId::Button);
    mOptions = mHooks.Take<UIButton>(page, "FrontendBasic.OptionsButton", UITypeId::Button);
    mSanctuaryButton = mHooks.Take<UICheckbox>(page, "SanctuaryButton", UITypeId::Checkbox);
    mHotSpotButton = mHooks.Take<UICheckbox>(page, "InstantActionButton", UITypeId::Checkbox);
    mSanctuaryImage = ScreenHooks::Find<UIImage>(page, "SanctuaryImage", UITypeId::Image);
    mHotSpotImage = ScreenHooks::Find<UIImage>(page, "InstantActionImage", UITypeId::Image);
    mDescription = ScreenHooks::Find<UIText>(page, "Description.Text", UITypeId::Text);
    mHeading = ScreenHooks::Find<UIButton>(page, "CharacterView.Heading", UITypeId::Button);
    mMapImage = ScreenHooks::Find<UIImage>(page, "CharacterView.MapImage", UITypeId::Image);
    for (size_t i = 0; i < 3; ++i) {
        mEmpireBackgrounds[i] =
            ScreenHooks::Find<UIImage>(page, FILE_LOCAL::kBackgrounds[i], UITypeId::Image);
    }
    mView.Attach(*page, *this);
    // The map image counts as the background on show until Reset picks another, so that Reset
    // knows which image to hide.
    mBackground = mMapImage;
    Reset();
}

void InstantActionUI::DetachPage() {
    // The page and a chosen background keep the callback (adding it again
    // registers it once).
    Unhook();
    mBoundPage = nullptr;
    KNUIModule::DetachPage();
}

void InstantActionUI::SetCharacter(uint16_t objectId, uint32_t characterId) {
    mObjectId = objectId;
    // No object means no character: (0, 42) stores 0 for both, and Enter then sends nothing. The
    // page itself changes only at the next Reset.
    mCharacterId = objectId != 0 ? characterId : 0;
}

// Always makes the widget visible, so a false leaves it on the page but disabled.
void InstantActionUI::ShowAndEnable(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
        widget->SetVisible(true);
    }
}

void InstantActionUI::Reset() {
    if (UIGameObjectView* view = mView.GetView()) {
        // Emptied first, so a character that cannot be found leaves an empty view and not the one
        // shown before.
        view->SetObject(nullptr);
        const FrontEndServices::CharacterRecord record = mServices.GetCharacter(mObjectId);
        if (mObjectId != 0 && record.avatar) {
            view->SetObject(mServices.PrepareCharacterModel(mObjectId));
            if (mHeading != nullptr) {
                mHeading->SetLocalText(record.name);
            }
            if (mBackground != nullptr) {
                // The old background is hidden and gives up the callback before the new one takes
                // it, so just one of them is shown. If both are the same image, it is simply shown
                // again below.
                mBackground->SetVisible(false);
                mBackground->RemoveCallback(this);
                mBackground = nullptr;
            }
            // Empire 1 picks the second entry of kBackgrounds; 3, which means none, is out of
            // range and falls back to the map image. The range test also guards the array index.
            UIImage* chosen = record.empire >= 0 && record.empire < 3
                                  ? mEmpireBackgrounds[record.empire]
                                  : mMapImage;
            if (chosen != nullptr) {
                chosen->AddCallback(this);
                mBackground = chosen;
            }
            if (mBackground != nullptr) {
                mBackground->SetVisible(true);
            }
        }
    }
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mNext), static_cast<UIWidget*>(mBack),
          static_cast<UIWidget*>(mOptions), static_cast<UIWidget*>(mHotSpotButton),
          static_cast<UIWidget*>(mSanctuaryButton)}) {
        ShowAndEnable(widget, true);
    }
    ChooseHotSpot(false);
    ChooseSanctuary(false);
    // Choose ticks a box by its option alone, even when the choice is taken back, so both boxes
    // are cleared afterwards to start with neither ticked.
    if (mHotSpotButton != nullptr) {
        mHotSpotButton->SetChecked(false);
    }
    if (mSanctuaryButton != nullptr) {
        mSanctuaryButton->SetChecked(false);
    }
    SetDescription("@InstantActionDefaultDescription");
}

void InstantActionUI::Choose(uint8_t option, bool chosen) {
    const bool hotSpot = option == kHotSpot;
    // Taking back either option returns the mode to the sanctuary. kSanctuary alone therefore does
    // not prove that the player chose something; the enabled Next button shows that.
    mMode = chosen && hotSpot ? kHotSpot : kSanctuary;
    ShowAndEnable(mNext, chosen);
    if (mHotSpotButton != nullptr) {
        mHotSpotButton->SetChecked(hotSpot);
    }
    if (mSanctuaryButton != nullptr) {
        mSanctuaryButton->SetChecked(!hotSpot);
    }
    if (mHotSpotImage != nullptr) {
        mHotSpotImage->SetVisible(chosen && hotSpot);
    }
    if (mSanctuaryImage != nullptr) {
        mSanctuaryImage->SetVisible(chosen && !hotSpot);
    }
    const char* description = !chosen   ? "@InstantActionDefaultDescription"
                              : hotSpot ? "@InstantActionHotSpotDescription"
                                        : "@InstantActionSanctuaryDescription";
    SetDescription(description);
}

void InstantActionUI::SetDescription(const char* key) {
    if (mDescription == nullptr) {
        return;
    }
    std::u16string text;
    mUI.Context().strings.CopyString(key, text);
    mDescription->SetText(text);
    mDescription->SetEnabled(true);
    // Back to the top, so a position scrolled to in a longer text does not carry over to this one.
    mDescription->SetScrollLocation(UIPoint(0, 0));
}

void InstantActionUI::Enter() {
    // Without a character there is nothing to send, so the page just returns to its starting
    // state.
    if (mCharacterId == 0) {
        Reset();
        return;
    }
    mServices.BeginLoading();
    mServices.SendCharacterPlay(mCharacterId, mMode == kHotSpot);
    mUI.ApplyGameDisplayMode();
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mNext), static_cast<UIWidget*>(mBack),
          static_cast<UIWidget*>(mOptions), static_cast<UIWidget*>(mHotSpotButton),
          static_cast<UIWidget*>(mSanctuaryButton)}) {
        // These buttons are disabled so the request is not sent a second time from them; Close and
        // Help stay as they are.
        if (widget != nullptr) {
            widget->SetEnabled(false);
        }
    }
    mView.DropObject();
    // Keeps Update from enabling the sanctuary button again while the request is under way. OnShow
    // clears it.
    mSent = true;
}

bool InstantActionUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    // Null is refused because a button missing from the page is also held as null and would match
    // it below.
    if (message.kind != UIMessage::LeftDoubleClick || widget == nullptr) {
        return true;
    }
    if (widget == mHotSpotButton) {
        ChooseHotSpot(true);
        Enter();
        return false;
    }
    if (widget == mSanctuaryButton) {
        ChooseSanctuary(true);
        Enter();
        return false;
    }
    return true;
}

void InstantActionUI::OnShow(UIWidget* widget) {
    // The background images hold this callback too, and Reset shows one of them, so only the page
    // itself may start a reset. The second test covers a null widget while no page is bound.
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    Reset();
    mSent = false;
}

void InstantActionUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mNext) {
        Enter();
    } else if (button == mClose) {
        mUI.CheckQuit();
    } else if (button == mHelp) {
        mServices.ShowHelpTopic("InstantActionHelp");
    } else if (button == mBack) {
        // Forgets the character, so Enter does nothing but reset until SetCharacter names one
        // again.
        mCharacterId = 0;
        mUI.ShowPage("WorldCharacterManagement");
    } else if (button == mOptions) {
        mUI.ShowOptions(KorvaneUI::kOptionsCurrentPage, true);
    }
}

void InstantActionUI::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mHotSpotButton) {
        ChooseHotSpot(true);
    } else if (checkbox == mSanctuaryButton) {
        ChooseSanctuary(true);
    }
}

void InstantActionUI::Update(uint32_t milliseconds) {
    (void)milliseconds;
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    if (mObjectId != 0 && !mSent) {
        const FrontEndServices::CharacterRecord record = mServices.GetCharacter(mObjectId);
        bool full = false;
        // When the zone data give no answer, the button stays as it is.
        if (record.avatar && mServices.GetSanctuaryFull(record.empire, full)) {
            if (full) {
                // Only a sanctuary choice is taken back; a player who picked the hot spot keeps it
                // and can go on.
                if (mMode == kSanctuary) {
                    ChooseSanctuary(false);
                }
                if (mSanctuaryButton != nullptr) {
                    // Cleared after the choice is taken back, since Choose would leave this box
                    // ticked.
                    mSanctuaryButton->SetChecked(false);
                    mSanctuaryButton->SetEnabled(false);
                    mSanctuaryButton->SetVisible(false);
                }
            } else {
                ShowAndEnable(mSanctuaryButton, true);
            }
        }
    }
    mView.Step();
}
