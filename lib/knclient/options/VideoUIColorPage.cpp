/*
 * Keeps one working colour in step across three sliders, three text inputs and a preview. Bind
 * looks the widgets up and lists them for the window, which passes their events back to the
 * handlers here. A colour comes in from the selected list row or from a swatch, is edited through
 * a slider or an input, and goes out through the accept button. The slots from 1 up to kColorSlots
 * - 1 are read from and written to the options, while other indices go straight to the colour
 * table.
 */
#include "knclient/options/VideoUIColorPage.h"

#include <string>

#include "core/text/TextConversion.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/OptionTable.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/ColorManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UITextbox.h"

namespace {

constexpr const char* kSliderNames[3] = {"PalettePage.RedSlider", "PalettePage.GreenSlider",
                                         "PalettePage.BlueSlider"};
constexpr const char* kInputNames[3] = {"PalettePage.RedInput", "PalettePage.GreenInput",
                                        "PalettePage.BlueInput"};

// Maps 0, 1 and 2 to red, green and blue, the order of kSliderNames and kInputNames. It returns a
// reference so that the handlers can write through it.
uint8_t& Component(UIColor& color, size_t i) {
    return i == 0 ? color.r : (i == 1 ? color.g : color.b);
}

// Alpha takes the top byte, then red, green and blue: r 255, g 128, b 0 with a 255 gives
// 0xFFFF8000. Widening before the shift keeps an alpha of 128 or more out of the sign bit of int.
uint32_t ToArgb(const UIColor& c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// The exact reverse of ToArgb; each cast keeps only the low byte after its shift, so 0xFFFF8000
// gives back 255, 128, 0 and alpha 255.
UIColor FromArgb(uint32_t argb) {
    return UIColor(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

}  // namespace

void VideoUIColorPage::Bind(UIPage* page, std::vector<UIWidget*>& handled) {
    // Drops the pointers of an earlier page first, so a null page leaves nothing bound.
    Clear();
    if (page == nullptr) {
        return;
    }
    ColorManager& colors = *mColours;
    for (int32_t i = 0; i < kSwatches; ++i) {
        const std::string name = "PalettePage.Color" + std::to_string(i) + "Toggle";
        UICheckbox* swatch = keymapui::Find<UICheckbox>(page, name);
        mSwatches[static_cast<size_t>(i)] = swatch;
        if (swatch != nullptr) {
            swatch->SetChecked(false);
            // Swatch i shows table colour kFirstSwatchColor + i, so Color0Toggle shows index 36
            // and Color15Toggle index 51.
            swatch->SetColor(colors.GetColor(kFirstSwatchColor + i));
            handled.push_back(swatch);
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        mSliders[i] = keymapui::Find<UISliderbar>(page, kSliderNames[i]);
        mInputs[i] =
            static_cast<UITextbox*>(keymapui::FindTyped(page, kInputNames[i], UITypeId::Textbox));
    }
    // The preview only displays, so it is not added to the handled widgets.
    mPreview = static_cast<UIWidget*>(
        keymapui::FindTyped(page, "PalettePage.ColorOutput", UITypeId::Widget));
    mList = keymapui::Find<UIListbox>(page, "ColorList");
    mAccept = keymapui::Find<UIButton>(page, "AcceptColor");
    mCancel = keymapui::Find<UIButton>(page, "CancelColor");
    // Handed to the window for handling, but no method of the page needs it again, so no pointer
    // is kept.
    auto* scroll = static_cast<UIWidget*>(keymapui::FindTyped(page, "Scroll", UITypeId::Widget));
    for (UIWidget* widget : std::initializer_list<UIWidget*>{mSliders[0], mSliders[1], mSliders[2],
                                                             mInputs[0], mInputs[1], mInputs[2],
                                                             mList, mAccept, mCancel, scroll}) {
        if (widget != nullptr) {
            handled.push_back(widget);
        }
    }
}

void VideoUIColorPage::BuildList() {
    UIDataSource* rows = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (rows == nullptr) {
        return;
    }
    for (const ColorOptionRow& option : kColorOptionRows) {
        // Only labels that start with '@' become rows; the rest of the label is the row's name. A
        // null or empty label is skipped as well.
        if (option.label == nullptr || option.label[0] != '@') {
            continue;
        }
        const std::string name = option.label + 1;
        // An existing row of that name is reused and only its properties are set again, so a
        // second call adds no duplicates.
        auto* row = static_cast<UIData*>(rows->GetChild(name));
        if (row == nullptr) {
            UIRef<UIData> made = MakeUIRef<UIData>();
            made->SetName(name);
            (void)rows->AddChild(made.Get());
            row = made.Get();
        }
        (void)row->SetProperty("actionname", ToWideString(option.label));
        (void)row->SetProperty("index", ToWideString(std::to_string(option.slot)));
    }
}

UIColor VideoUIColorPage::ColorOf(const Settings& settings, int32_t index) const {
    // The same split as in OnButton. If the two differed, an accepted colour would be read back
    // from a place it was not written to.
    if (index >= 1 && index < kColorSlots) {
        return FromArgb(settings.GetColorSlot(index));
    }
    return mColours->GetColor(index);
}

// Gives -1 without a list, without a selected row or when the row has no numeric index; callers
// take a negative result as nothing to do.
int32_t VideoUIColorPage::SelectedIndex() const {
    const UIData* row = mList != nullptr ? mList->GetSelectedItem() : nullptr;
    int32_t index = -1;
    if (row == nullptr || !row->GetPropertyLong("index", index)) {
        return -1;
    }
    return index;
}

void VideoUIColorPage::Refresh(const Settings& settings) {
    // White is the fallback: with no row selected LoadSelected returns early, and the last edit
    // would otherwise stay on show.
    mWorking = UIColor(255, 255, 255, 255);
    UIDataSource* rows = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (rows != nullptr) {
        UIObjectList children;
        rows->GetChildren(children);
        for (UIBaseObject* child : children) {
            int32_t index = -1;
            if (child->GetPropertyLong("index", index)) {
                (void)child->SetProperty("color", mColours->GetColorString(index));
            }
        }
    }
    ShowWorking(false);
    // Quietly: a refresh is no change of the player's.
    LoadSelected(settings, false);
}

void VideoUIColorPage::LoadSelected(const Settings& settings, bool fireSliders) {
    const int32_t index = SelectedIndex();
    if (index < 0) {
        return;
    }
    mWorking = ColorOf(settings, index);
    // Forced opaque, so an accepted colour is stored with alpha 255 whatever the slot held before.
    mWorking.a = 255;
    ShowWorking(fireSliders);
}

// With fireSliders the sliders' own change events fill the inputs through OnSlider; without it the
// inputs are written here, as no event will do it.
void VideoUIColorPage::ShowWorking(bool fireSliders) {
    if (mPreview != nullptr) {
        mPreview->SetBackgroundColor(mWorking);
    }
    for (size_t i = 0; i < 3; ++i) {
        if (mSliders[i] != nullptr) {
            mSliders[i]->SetValue(Component(mWorking, i), fireSliders);
        }
        // A fired slider writes its input itself.
        if (!fireSliders && mInputs[i] != nullptr) {
            std::u16string text;
            (void)UIUtils::FormatLong(Component(mWorking, i), text);
            mInputs[i]->SetLocalText(text);
        }
    }
}

bool VideoUIColorPage::OnSwatch(UIWidget* checkbox) {
    for (UICheckbox* swatch : mSwatches) {
        if (swatch == nullptr || swatch != checkbox) {
            continue;
        }
        // The swatch works as a push button: the press is undone at once so that it never stays
        // checked.
        swatch->SetChecked(false);
        mWorking = swatch->GetColor();
        mWorking.a = 255;
        ShowWorking(true);
        return true;
    }
    return false;
}

bool VideoUIColorPage::OnSlider(UIWidget* slider) {
    for (size_t i = 0; i < 3; ++i) {
        if (mSliders[i] == nullptr || mSliders[i] != slider) {
            continue;
        }
        const int32_t value = mSliders[i]->GetValue();
        // The widget is still the page's, so the answer is true although nothing is taken over.
        // The range check also keeps the cast below from wrapping, as 256 would become 0.
        if (value < 0 || value > 255 || mPreview == nullptr || mInputs[i] == nullptr) {
            return true;
        }
        std::u16string text;
        (void)UIUtils::FormatLong(value, text);
        mInputs[i]->SetLocalText(text);
        Component(mWorking, i) = static_cast<uint8_t>(value);
        mPreview->SetBackgroundColor(mWorking);
        return true;
    }
    return false;
}

bool VideoUIColorPage::OnInput(UIWidget* textbox) {
    for (size_t i = 0; i < 3; ++i) {
        if (mInputs[i] == nullptr || mInputs[i] != textbox) {
            continue;
        }
        int32_t value = 0;
        // Text that is no number or out of range, such as 300, leaves the working colour and the
        // slider as they are.
        if (!UIUtils::ParseLong(mInputs[i]->GetLocalText(), value) || value < 0 || value > 255) {
            return true;
        }
        Component(mWorking, i) = static_cast<uint8_t>(value);
        if (mSliders[i] != nullptr) {
            // Quiet, because a fired slider would rewrite the input while the player types in it:
            // 007 would turn into 7.
            mSliders[i]->SetValue(value, false);
        }
        if (mPreview != nullptr) {
            mPreview->SetBackgroundColor(mWorking);
        }
        return true;
    }
    return false;
}

bool VideoUIColorPage::OnListSelect(UIWidget* list, const Settings& settings) {
    // The null test is needed because mList is null when the markup lacks the list, and null would
    // then match null.
    if (list == nullptr || list != mList) {
        return false;
    }
    LoadSelected(settings, true);
    return true;
}

bool VideoUIColorPage::OnButton(UIWidget* button, Settings& settings) {
    if (button == nullptr) {
        return false;
    }
    // Cancel drops the edit by loading the selected row's stored colour again.
    if (button == mCancel) {
        LoadSelected(settings, true);
        return true;
    }
    if (button != mAccept) {
        return false;
    }
    const int32_t index = SelectedIndex();
    // Accepting with no row selected has no target, so the press is consumed and nothing is
    // stored.
    if (index < 0) {
        return true;
    }
    if (index >= 1 && index < kColorSlots) {
        // Through the options, so that the file and the snapshot see it.
        settings.SetColorSlot(index, ToArgb(mWorking));
    } else {
        (void)mColours->SetColor(index, mWorking);
    }
    // Follows the store, since the string is read back from the colour table. A valid index came
    // from a selected row, so mList is not null here.
    if (UIData* row = mList->GetSelectedItem()) {
        (void)row->SetProperty("color", mColours->GetColorString(index));
    }
    return true;
}
