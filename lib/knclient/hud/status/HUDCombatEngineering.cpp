/*
 * Keeps a limit and a count for each deployable and writes them as coloured texts, while a view
 * mode decides how much of the window shows. Values can come in through SetAttributeCounter, which
 * turns one index into a counter and a choice of limit or count. Between calls mViewMode holds the
 * view to apply next, not the one on screen, and the layout stores it in that form.
 */
#include "knclient/hud/status/HUDCombatEngineering.h"

#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/files/IniFile.h"
#include "knclient/ui/ColorManager.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kVisibleKey = "visible";
// The counter of each attribute offset: the attributes list jammer mines
// before spitfires and motion sensors.
constexpr size_t kAttributeCounters[HUDCombatEngineering::kCounterCount] = {0, 1, 4, 2, 3, 5,
                                                                            6, 7, 8, 9, 10};

// Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes 0x00E9,
// not 0xFFE9.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDCombatEngineering::HUDCombatEngineering(const ClientContext& context) : mContext(context) {}

HUDCombatEngineering::~HUDCombatEngineering() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
}

bool HUDCombatEngineering::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    const std::string volume = "Volume.";
    for (size_t i = 0; i < kCounterCount; ++i) {
        mTexts[i] = static_cast<UIText*>(
            widget->GetObjectFromPathTyped(volume + kCounterNames[i] + ".Text", UITypeId::Text));
    }
    // Icons and shadows are indexed from the first extra counter, so mIcons[0] belongs to counter
    // 4, JammerMines.
    for (size_t i = 0; i < kExtraCount; ++i) {
        const std::string base = volume + kCounterNames[kCompactCount + i];
        mIcons[i] =
            static_cast<UIImage*>(widget->GetObjectFromPathTyped(base + ".Icon", UITypeId::Image));
        mShadows[i] = static_cast<UIImage*>(
            widget->GetObjectFromPathTyped(base + ".IconShadow", UITypeId::Image));
    }
    // Counts start again at zero, while limits set earlier are kept and show in the new texts.
    for (size_t i = 0; i < kCounterCount; ++i) {
        mCounters[i].count = 0;
        WriteCounter(i);
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void HUDCombatEngineering::DetachWidget() {
    (void)SaveLayout();
    if (UIWidget* widget = GetWidget()) {
        widget->RemoveCallback(this);
    }
    mTexts.fill(nullptr);
    mIcons.fill(nullptr);
    mShadows.fill(nullptr);
    HUDWindow::DetachWidget();
}

bool HUDCombatEngineering::LoadWindowSettings(const char* section, const IniFile& file) {
    // A stored 2 becomes kFull (1), is applied, and the step at the end makes it 2 again, so an
    // untouched window saves what it loaded. A missing key reads as 0, which hides the window and
    // leaves compact as the next view.
    const auto stored = static_cast<int32_t>(file.ReadInt(section, FILE_LOCAL::kVisibleKey, 0));
    // The stored value is the next mode: 0 after hiding.
    mViewMode = stored >= 1 && stored <= 2 ? stored - 1 : kHidden;
    // As a cycle does, but the layout being read is not written back now:
    // the flag alone makes the detach write it.
    ApplyView();
    mViewMode = (mViewMode + 1) % 3;
    SetFlag(kPersistLayout, true);
    return true;
}

bool HUDCombatEngineering::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteInt(section, FILE_LOCAL::kVisibleKey, mViewMode);
    return true;
}

// Equality is tested first, so 0/0 is red. For a limit of 10 the threshold is 30 / 4 = 7: 6 is
// green and 7 yellow. For a limit of 1 it is 0, and the test for a zero count keeps 0/1 green. The
// product is taken in 64 bits so that a large limit cannot overflow.
int32_t HUDCombatEngineering::ColourOf(uint32_t count, uint32_t limit) {
    if (count == limit) {
        return kRedColour;
    }
    if (count != 0 && count >= static_cast<uint64_t>(limit) * 3 / 4) {
        return kYellowColour;
    }
    return kGreenColour;
}

void HUDCombatEngineering::WriteCounter(size_t counter) {
    UIText* text = counter < kCounterCount ? mTexts[counter] : nullptr;
    if (text == nullptr) {
        return;
    }
    const Counter& value = mCounters[counter];
    // Two ten-digit numbers, the slash and the terminator take 22 bytes, so no pair of values is
    // cut off.
    char line[32];
    std::snprintf(line, sizeof line, "%u/%u", value.count, value.limit);
    text->SetLocalText(FILE_LOCAL::Widen(line));
    text->SetTextColor(mContext.colours.GetColor(ColourOf(value.count, value.limit)));
}

void HUDCombatEngineering::SetLimit(size_t counter, uint32_t value) {
    if (counter < kCounterCount) {
        mCounters[counter].limit = value;
    }
}

void HUDCombatEngineering::SetCount(size_t counter, uint32_t value) {
    if (counter < kCounterCount) {
        mCounters[counter].count = value;
        WriteCounter(counter);
    }
}

// Index 13 gives offset 2, which the table maps to counter 4, JammerMines; being 11 or more, it
// sets the count. Index 2 sets the same counter's limit.
void HUDCombatEngineering::SetAttributeCounter(int32_t index, int32_t value) {
    if (index < 0 || index >= static_cast<int32_t>(2 * kCounterCount)) {
        return;
    }
    const auto offset = static_cast<size_t>(index) % kCounterCount;
    const size_t counter = FILE_LOCAL::kAttributeCounters[offset];
    if (static_cast<size_t>(index) < kCounterCount) {
        SetLimit(counter, static_cast<uint32_t>(value));
    } else {
        SetCount(counter, static_cast<uint32_t>(value));
    }
}

// Only the extra widgets are switched between the compact and full views; the first four texts are
// left as they are.
void HUDCombatEngineering::ApplyView() {
    const bool full = mViewMode == kFull;
    if (mViewMode != kHidden) {
        for (size_t i = 0; i < kExtraCount; ++i) {
            for (UIWidget* widget :
                 {static_cast<UIWidget*>(mIcons[i]), static_cast<UIWidget*>(mShadows[i]),
                  static_cast<UIWidget*>(mTexts[kCompactCount + i])}) {
                if (widget != nullptr) {
                    widget->SetVisible(full);
                }
            }
        }
        (void)SetVisible(true);
    } else {
        Hide();
    }
}

// From the initial kCompact, the first call shows the compact view, the second the full one, the
// third hides the window, and the fourth starts over.
void HUDCombatEngineering::CycleView() {
    ApplyView();
    mViewMode = (mViewMode + 1) % 3;
    if (!IsPersistent()) {
        SetPersistent(true);
    }
}
