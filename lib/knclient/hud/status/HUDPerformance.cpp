/*
 * Turns raw performance figures into coloured texts on a HUD pane and remembers whether the pane
 * is shown. Each setter formats its value, grades it 0 to 2 and hands both to Show, which needs
 * the text pointers found by AttachWidget. Visibility changes come back through OnShow and OnHide,
 * where mLoading separates those made while reading the layout from the rest.
 */
#include "knclient/hud/status/HUDPerformance.h"

#include <cstdio>

#include "core/files/IniFile.h"
#include "knclient/ui/ColorManager.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kDivider = "AdvancedDivider";
constexpr const char* kVisibleKey = "visible";

// 0 good, 1 doubtful, 2 bad for a figure where more is worse.
int32_t GradeAbove(double value, double doubtful, double bad) {
    // Both bounds are exclusive: with 300 and 500, a ping of 300 grades 0, 500 grades 1 and 501
    // grades 2.
    return value > bad ? 2 : value > doubtful ? 1 : 0;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDPerformance::~HUDPerformance() = default;

HUDPerformance::HUDPerformance(const ClientContext& context) : mContext(context) {}

void HUDPerformance::Show(Figure figure, const char* text, int32_t grade) {
    UIText* widget = mFigures[figure];
    if (widget == nullptr) {
        return;
    }
    std::u16string wide;
    for (const char* c = text; *c != '\0'; ++c) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended where char
        // is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    widget->SetLocalText(wide);
    // The grade is an offset, so the three colour entries must stay consecutive: grade 2 gives 59
    // + 2 = 61.
    widget->SetTextColor(mContext.colours.GetColor(kGoodColour + grade));
}

void HUDPerformance::SetPing(int32_t milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d ms", milliseconds);
    Show(kPing, text, FILE_LOCAL::GradeAbove(milliseconds, 300, 500));
}

void HUDPerformance::SetLoss(float fraction) {
    char text[32];
    if (fraction > 0.0f) {
        std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(fraction) * 100.0);
    } else {
        std::snprintf(text, sizeof text, "0 %%");
    }
    // The bounds as floats: a loss of exactly 0.005 or 0.02 reads as given.
    const int32_t grade = fraction > 0.02f ? 2 : fraction > 0.005f ? 1 : 0;
    Show(kLoss, text, grade);
}

void HUDPerformance::SetFrameRate(float framesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(framesPerSecond));
    // Lower is worse here, so GradeAbove does not fit. The grade uses the unrounded rate: 39.7 is
    // printed as 40 but still grades 1.
    const int32_t grade = framesPerSecond < 20.0f ? 2 : framesPerSecond < 40.0f ? 1 : 0;
    Show(kFrameRate, text, grade);
}

void HUDPerformance::SetTraffic(Figure figure, int32_t bytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%d B/s", bytesPerSecond);
    Show(figure, text, FILE_LOCAL::GradeAbove(bytesPerSecond, 1500, 2000));
}

void HUDPerformance::SetUpstream(int32_t bytesPerSecond) {
    SetTraffic(kUpstream, bytesPerSecond);
}

void HUDPerformance::SetDownstream(int32_t bytesPerSecond) {
    SetTraffic(kDownstream, bytesPerSecond);
}

bool HUDPerformance::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    for (size_t i = 0; i < kFigureCount; ++i) {
        mFigures[i] =
            static_cast<UIText*>(widget->GetObjectFromPathTyped(kFigureNames[i], UITypeId::Text));
        if (mFigures[i] != nullptr) {
            mFigures[i]->SetLocalText(std::u16string());
        }
    }
    SetFlag(kFixedPlacement, true);
    (void)LoadLayout();
    return true;
}

void HUDPerformance::DetachWidget() {
    (void)SaveLayout();
    // The base hides the page as it lets go: the callback goes first, so
    // that hiding is not taken for the player's.
    if (UIWidget* widget = GetWidget()) {
        widget->RemoveCallback(this);
    }
    // From here Show finds null for every figure and returns, so late updates do no harm.
    mFigures.fill(nullptr);
    HUDWindow::DetachWidget();
}

bool HUDPerformance::LoadWindowSettings(const char* section, const IniFile& file) {
    // SetVisible can lead to OnShow or OnHide; the flag keeps them from marking the layout as
    // changed just because it was read.
    mLoading = true;
    (void)SetVisible(file.ReadBool(section, FILE_LOCAL::kVisibleKey, false));
    mLoading = false;
    return true;
}

bool HUDPerformance::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, FILE_LOCAL::kVisibleKey, IsVisible());
    return true;
}

void HUDPerformance::OnShow(UIWidget* widget) {
    UIWidget* pane = GetWidget();
    if (pane == nullptr || widget != pane) {
        return;
    }
    if (auto* divider = static_cast<UIWidget*>(
            pane->GetObjectFromPathTyped(FILE_LOCAL::kDivider, UITypeId::Widget))) {
        const int32_t height = divider->GetLocation().y;
        // With the pane at y 100 and 300 high and the divider at y 180, lost is 120: the pane
        // becomes 180 high at y 220 and its bottom stays at 400. Showing it again finds lost at 0
        // and moves nothing, as long as the divider keeps its place.
        const int32_t lost = pane->GetHeight() - height;
        pane->SetSize(UIPoint(pane->GetWidth(), height));
        pane->SetLocation(UIPoint(pane->GetLocation().x, pane->GetLocation().y + lost));
        // The window's anchor follows, or the next layout pass would put
        // the top edge back.
        UpdateAlignment();
    }
    if (!mLoading) {
        SetPersistent(true);
    }
}

void HUDPerformance::OnHide(UIWidget* widget) {
    if (widget == GetWidget() && !mLoading) {
        SetPersistent(true);
    }
}
