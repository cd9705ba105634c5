#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Settings;
class UIPage;
class UIWidget;

// The widgets of the options window's general page: one check box or
// drop-down per game option, shown from and written to the options by the
// option's name.  A widget the markup lacks stays null.
class VideoUIGeneralPage {
public:
    static constexpr int32_t kRows = 25;

    // Looks the widgets up, lists those the window handles in handled and
    // hides the trade and outfit-benefit controls (their values still go
    // through the page).
    void Bind(UIPage* page, std::vector<UIWidget*>& handled);
    void Clear() { *this = VideoUIGeneralPage(); }
    bool Owns(const UIWidget* widget) const { return IndexOf(widget) >= 0; }

    void Refresh(const Settings& settings);
    void Apply(Settings& settings);
    // Writes the one widget's option (a press or a selection).
    void ApplyOne(Settings& settings, const UIWidget* widget);

private:
    int32_t IndexOf(const UIWidget* widget) const;
    void Write(Settings& settings, size_t row);

    std::array<UIWidget*, kRows> mWidgets{};
};
