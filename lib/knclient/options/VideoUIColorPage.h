#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "ui/UITypes.h"

class ColorManager;
class Settings;
class UIButton;
class UICheckbox;
class UIListbox;
class UIPage;
class UISliderbar;
class UITextbox;
class UIWidget;

// The options window's colour page: the list of named colours, sixteen
// palette swatches, red, green and blue sliders with their inputs, and a
// preview of the working colour.  Nothing is stored until AcceptColor.
class VideoUIColorPage {
public:
    static constexpr int32_t kSwatches = 16;
    static constexpr int32_t kFirstSwatchColor = 36;

    // Over the colour table the window's maker gives; it outlives the page.
    explicit VideoUIColorPage(ColorManager& colours) : mColours(&colours) {}

    void Bind(UIPage* page, std::vector<UIWidget*>& handled);
    void Clear() { *this = VideoUIColorPage(*mColours); }

    // The list's rows of the named colours (kept when present).
    void BuildList();
    void Refresh(const Settings& settings);

    // What the window's handlers hand on; true when the widget is the
    // page's (and, for swatches, a change to mark).
    bool OnSwatch(UIWidget* checkbox);
    bool OnSlider(UIWidget* slider);
    bool OnInput(UIWidget* textbox);
    bool OnListSelect(UIWidget* list, const Settings& settings);
    bool OnButton(UIWidget* button, Settings& settings);

    UIColor GetWorkingColor() const { return mWorking; }
    UIWidget* GetPreview() const { return mPreview; }

private:
    // The colour of the index as the options hold it (index 0 and the
    // swatches as the colour table holds them).
    UIColor ColorOf(const Settings& settings, int32_t index) const;
    void LoadSelected(const Settings& settings, bool fireSliders);
    void ShowWorking(bool fireSliders);
    int32_t SelectedIndex() const;

    ColorManager* mColours;
    std::array<UICheckbox*, kSwatches> mSwatches{};
    std::array<UISliderbar*, 3> mSliders{};
    std::array<UITextbox*, 3> mInputs{};
    UIWidget* mPreview = nullptr;
    UIListbox* mList = nullptr;
    UIButton* mAccept = nullptr;
    UIButton* mCancel = nullptr;
    UIColor mWorking{255, 255, 255, 255};
};
