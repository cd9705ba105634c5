/*
 * Draws a scroll bar and turns mouse input into scroll locations of the widget it controls.
 * ProcessMessage sorts a press into cap, track or thumb and records it in mPressFlags; Scroll
 * reads those flags, moves the control and announces the change; Notify calls Scroll again on
 * clock ticks while a cap or the track is held. Release clears the flags and ends the clock watch.
 * GetThumbGeometry serves drawing, hit testing and paging alike, so the thumb on screen is the one
 * a press is tested against. Without a style or a control, ProcessMessage returns false at once.
 */
#include "ui/widgets/UIScrollbar.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIScrollbarStyle.h"

namespace {

constexpr std::string_view kScrollArrowPressSound = "ArrowPressSound";
constexpr std::string_view kScrollArrowReleaseSound = "ArrowReleaseSound";
constexpr std::string_view kScrollThumbPressSound = "ThumbPressSound";
constexpr std::string_view kScrollThumbReleaseSound = "ThumbReleaseSound";

// The thumb is left out: it follows mouse moves, so clock ticks do not scroll for it.
constexpr uint8_t kRepeatingParts =
    UIScrollbar::kStartCapHeld | UIScrollbar::kEndCapHeld | UIScrollbar::kTrackHeld;

int32_t LengthOf(const UIImageStyle* image, bool vertical) {
    if (image == nullptr) {
        return 0;
    }
    return vertical ? image->GetHeight() : image->GetWidth();
}

}  // namespace

UIScrollbar::UIScrollbar() = default;

UIScrollbar::~UIScrollbar() {
    WatchClock(false);
}

const UIPropertyTable<UIScrollbar>& UIScrollbar::Properties() {
    using C = UIScrollbar;
    static const UIPropertyTable<C> table{
        // A widget that contains the bar is refused, its text not kept.
        {"Control",
         [](C& bar, std::string_view name, const std::u16string& value) {
             if (value.empty()) {
                 bar.mControl.Reset();
                 bar.UIBaseObject::RemoveProperty(name);
                 return true;
             }
             UIBaseObject* found = FindTypedChild(&bar, value, UITypeId::Widget);
             // A name that finds no widget is kept as property text. Once a widget is bound that
             // text is removed, so no stale name stays beside the live reference.
             if (found == nullptr) {
                 return bar.UIWidget::SetProperty(name, value);
             }
             if (!bar.SetControl(static_cast<UIWidget*>(found))) {
                 return false;
             }
             bar.UIBaseObject::RemoveProperty(name);
             return true;
         },
         [](const C& bar, std::u16string& out) {
             return UIStyleReference::Get(bar, bar.mControl.Get(), out);
         }},
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::ScrollbarStyle,
                                     &UIStyleReference::Get>("Style"),
        UIProperty::Stored<C>(kScrollArrowPressSound),
        UIProperty::Stored<C>(kScrollArrowReleaseSound),
        UIProperty::Stored<C>(kScrollThumbPressSound),
        UIProperty::Stored<C>(kScrollThumbReleaseSound),
    };
    return table;
}

UIBaseObject* UIScrollbar::GetStyle() const {
    return mStyle.Get();
}

void UIScrollbar::SetStyle(UIScrollbarStyle* style) {
    mStyle.Reset(style);
}

bool UIScrollbar::SetControl(UIWidget* control) {
    // A bar that scrolls a widget containing it would move itself.
    for (const UIBaseObject* at = this; at != nullptr; at = at->GetParent()) {
        if (at == control) {
            return false;
        }
    }
    mControl.Reset(control);
    return true;
}

bool UIScrollbar::IsVertical() const {
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    return style == nullptr || style->GetLayout() != 0;
}

int32_t UIScrollbar::Along(UIPoint point) const {
    return IsVertical() ? point.y : point.x;
}

int32_t UIScrollbar::BarLength() const {
    return Along(GetSize());
}

int32_t UIScrollbar::Track() const {
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    if (style == nullptr) {
        return BarLength();
    }
    // The result can be 0 or negative when the stops take up the whole bar, so code that divides
    // by it first tests for at least 1.
    return BarLength() - style->GetStartCapStopOffset() - style->GetEndCapStopOffset();
}

int32_t UIScrollbar::View() const {
    return mControl ? Along(mControl->GetSize()) : 0;
}

int32_t UIScrollbar::Extent() const {
    return mControl ? Along(mControl->GetScrollExtent()) : 0;
}

int32_t UIScrollbar::ScrollAt() const {
    return mControl ? Along(mControl->GetScrollLocation()) : 0;
}

void UIScrollbar::ScrollControlTo(int32_t along) {
    // Starting from the present location keeps the other axis where it is. mControl is not tested
    // here, so callers must have done so.
    UIPoint point = mControl->GetScrollLocation();
    (IsVertical() ? point.y : point.x) = along;
    mControl->ScrollToPoint(point);
}

// Maps the control's scroll state onto the track. With stops of 20 at both ends of a bar of 200
// the track is 160; a view of 100 in an extent of 400 gives a length of 40, and scroll 150 gives a
// start of 20 + 60 = 80. At the greatest scroll, 300, the thumb starts at 140 and ends at 180, the
// end of the track.
void UIScrollbar::GetThumbGeometry(int32_t& start, int32_t& length) const {
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    if (style == nullptr || !mControl) {
        start = 0;
        length = 0;
        return;
    }
    const int32_t layout = style->GetLayout();
    // For another layout the outputs stay untouched, which is why the callers here set both to 0
    // first.
    if (layout != 0 && layout != 1) {
        return;
    }
    const int32_t offset = style->GetStartCapStopOffset();
    const int32_t track = Track();
    const int32_t view = View();
    const int32_t extent = Extent();
    if (view > extent) {
        start = offset;
        length = track;
        return;
    }
    if (track < 1 || extent <= 0) {
        // Nothing to divide by: the thumb spans the bar.
        start = 0;
        length = BarLength();
        return;
    }
    // 64-bit products: long lists times tall bars pass 32 bits.
    length =
        std::max(static_cast<int32_t>(int64_t{view} * track / extent), style->GetThumbMinSize());
    const int64_t scrolled = int64_t{std::max(ScrollAt(), 0)} * track;
    // Adding extent - 1 rounds up, so even a scroll of 1 moves the thumb off its stop.
    start = offset + static_cast<int32_t>((scrolled + extent - 1) / extent);
    // The least size can make the thumb longer than its share: 60 instead of 40 at scroll 300
    // would end at 200, past 180, so the start is pulled back to 120.
    if (start + length > offset + track) {
        start = offset + track - length;
    }
}

void UIScrollbar::FireChange() {
    SendCallback(kOnScrollbarChanged, this, "OnChange");
}

void UIScrollbar::Scroll() {
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    if (!mControl || style == nullptr) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    UIPoint page;
    UIPoint line;
    mControl->GetScrollSizes(page, line);
    const int32_t view = View();
    const int32_t extent = Extent();
    const int32_t track = Track();
    // Kept at 0 or more because std::clamp needs a lower bound that is not above the upper one.
    const int32_t maxScroll = std::max(0, extent - view);
    int32_t s = ScrollAt();
    if ((mPressFlags & kStartCapHeld) != 0) {
        s -= Along(line);
    }
    if ((mPressFlags & kEndCapHeld) != 0) {
        s += Along(line);
    }
    if ((mPressFlags & kTrackHeld) != 0 && track >= 1 && extent > 0) {
        int32_t start = 0;
        int32_t length = 0;
        GetThumbGeometry(start, length);
        // The location that centres the thumb on the press point, computed in double because the
        // product may not fit 32 bits. With a track of 160 after a stop of 20, an extent of 400
        // and a thumb of 40, a press at 140 gives (140 - 20 - 20) * 400 / 160 = 250. One call
        // moves at most a view towards it: from 0 with a view of 100, the steps reach 100, 200 and
        // 250.
        const int32_t target = static_cast<int32_t>(
            static_cast<double>(mPressPoint - length / 2 - style->GetStartCapStopOffset()) *
            extent / track);
        if (mPressPoint < mThumbOffsetAtPress) {
            s = std::max(s - view, target);
        } else {
            s = std::min(s + view, target);
        }
    }
    // A held thumb changes nothing above, so its press only clamps the present location and
    // announces it.
    s = std::clamp(s, 0, maxScroll);
    ScrollControlTo(s);
    FireChange();
    // Each page waits the full delay again, whereas a held cap, once its delay has run out, steps
    // on every tick.
    if ((mPressFlags & kTrackHeld) != 0) {
        mRepeatCountdown = kRepeatDelay;
    }
}

void UIScrollbar::PlayNamedSound(std::string_view name) {
    std::string sound;
    if (!GetPropertyNarrow(name, sound) && mStyle) {
        (void)mStyle->GetPropertyNarrow(name, sound);
    }
    if (!sound.empty()) {
        UIManager::GetInstance()->PlaySound(sound);
    }
}

void UIScrollbar::Press(uint8_t flag, std::string_view sound) {
    mPressFlags |= flag;
    if (!sound.empty()) {
        PlayNamedSound(sound);
    }
}

void UIScrollbar::Release() {
    WatchClock(false);
    // The flags choose the release sound, so they are cleared only afterwards. A track press ends
    // silently.
    if ((mPressFlags & kThumbHeld) != 0) {
        PlayNamedSound(kScrollThumbReleaseSound);
    } else if ((mPressFlags & (kStartCapHeld | kEndCapHeld)) != 0) {
        PlayNamedSound(kScrollArrowReleaseSound);
    }
    mPressFlags = 0;
}

void UIScrollbar::WatchClock(bool on) {
    mWatchedClock = UIClock::Rewatch(mWatchedClock, this, on ? GetClock() : nullptr);
}

void UIScrollbar::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    (void)code;
    if (mWatchedClock == nullptr || server != mWatchedClock ||
        (mPressFlags & kRepeatingParts) == 0) {
        return;
    }
    // A countdown of 15 lets 15 ticks pass; the sixteenth scrolls.
    if (mRepeatCountdown > 0) {
        --mRepeatCountdown;
        return;
    }
    Scroll();
}

bool UIScrollbar::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    if (!mControl || style == nullptr) {
        return false;
    }
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    const bool vertical = IsVertical();
    const int32_t variant = IsEnabled() ? UIScrollbarStyle::kNormal : UIScrollbarStyle::kDisabled;
    // Images are indexed as state times part count plus part. Here they only give the lengths of
    // the caps.
    const UIImageStyle* startImage =
        style->GetImage(variant * UIScrollbarStyle::kPartCount + UIScrollbarStyle::kStartCap);
    const UIImageStyle* endImage =
        style->GetImage(variant * UIScrollbarStyle::kPartCount + UIScrollbarStyle::kEndCap);
    const int32_t at = Along(message.location);
    // A horizontal bar presses silently; both play their release sounds.
    const auto pressSound = [vertical](std::string_view name) {
        return vertical ? name : std::string_view();
    };
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
        case UIMessage::LeftDoubleClick: {
            WatchClock(true);
            // On a bar of 200 with cap images of 20, points below 20 hit the start cap and points
            // above 180 the end cap. A cap without an image cannot be hit.
            if (startImage != nullptr && at < LengthOf(startImage, vertical)) {
                Press(kStartCapHeld, pressSound(kScrollArrowPressSound));
            } else if (endImage != nullptr && at > BarLength() - LengthOf(endImage, vertical)) {
                Press(kEndCapHeld, pressSound(kScrollArrowPressSound));
            } else {
                int32_t start = 0;
                int32_t length = 0;
                GetThumbGeometry(start, length);
                // Both ends are exclusive: a thumb at 80 with length 40 is hit from 81 to 119, and
                // 80 itself counts as the track.
                if (start < at && at < start + length) {
                    Press(kThumbHeld, pressSound(kScrollThumbPressSound));
                } else {
                    Press(kTrackHeld, {});
                }
                mPressPoint = at;
                mThumbOffsetAtPress = start - style->GetStartCapStopOffset();
            }
            // The first step is taken at once; the delay set after it applies to the repeats.
            Scroll();
            mRepeatCountdown = kRepeatDelay;
            return true;
        }
        case UIMessage::LeftButtonUp:
            Release();
            return true;
        case UIMessage::MouseMove:
            if ((mPressFlags & kTrackHeld) != 0) {
                // The press point only moves farther from the recorded thumb offset, so the
                // comparison of the two in Scroll keeps its outcome for the whole press.
                if (mPressPoint < mThumbOffsetAtPress && at < mPressPoint) {
                    mPressPoint = at;
                } else if (mPressPoint > mThumbOffsetAtPress && at > mPressPoint) {
                    mPressPoint = at;
                }
            } else if ((mPressFlags & kThumbHeld) != 0) {
                const int32_t track = Track();
                if (track >= 1) {
                    // The thumb offset at the press plus the distance moved since. With offset 60,
                    // a press at 90 and the pointer at 106 it is 76, and with extent 400 and track
                    // 160 the location becomes 400 * 76 / 160 = 190. Measuring from the press
                    // keeps rounding from adding up over many moves.
                    const int32_t offset = mThumbOffsetAtPress - mPressPoint + at;
                    const int32_t extent = Extent();
                    int32_t s = static_cast<int32_t>(static_cast<double>(extent) * offset / track);
                    // The outer max comes last so that a view larger than the extent, which makes
                    // the upper limit negative, gives 0.
                    s = std::max(std::min(s, extent - View()), 0);
                    ScrollControlTo(s);
                    if (mUpdateContinuous) {
                        FireChange();
                    }
                }
            }
            return true;
        case UIMessage::MouseWheel:
            if (message.wheelDelta != 0) {
                // A wheel message is a cap press and release in one, so it moves by one line. The
                // flag is cleared at once, so no repeat follows.
                Press(message.wheelDelta < 0 ? kEndCapHeld : kStartCapHeld, kScrollArrowPressSound);
                Scroll();
                Release();
            }
            return true;
        default:
            return true;
    }
}

void UIScrollbar::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    const auto* style = static_cast<const UIScrollbarStyle*>(mStyle.Get());
    if (style == nullptr) {
        return;
    }
    const int32_t layout = style->GetLayout();
    // Any other layout gets the background only.
    if (layout != 0 && layout != 1) {
        return;
    }
    const bool enabled = IsEnabled();
    const int32_t variant = enabled ? UIScrollbarStyle::kNormal : UIScrollbarStyle::kDisabled;
    const auto image = [style](int32_t state, int32_t part) {
        return style->GetImage(state * UIScrollbarStyle::kPartCount + part);
    };
    const UIImageStyle* start = image(variant, UIScrollbarStyle::kStartCap);
    const UIImageStyle* middle = image(variant, UIScrollbarStyle::kBackground);
    const UIImageStyle* end = image(variant, UIScrollbarStyle::kEndCap);
    int32_t thumbState = variant;
    // A disabled bar keeps its disabled images even while a part is held. An enabled one shows at
    // most one part as pressed, and a held track shows none.
    if (enabled) {
        if ((mPressFlags & kStartCapHeld) != 0) {
            start = image(UIScrollbarStyle::kPressed, UIScrollbarStyle::kStartCap);
        } else if ((mPressFlags & kEndCapHeld) != 0) {
            end = image(UIScrollbarStyle::kPressed, UIScrollbarStyle::kEndCap);
        } else if ((mPressFlags & kThumbHeld) != 0) {
            thumbState = UIScrollbarStyle::kPressed;
        }
    }
    const UIImageStyle* thumbStart = image(thumbState, UIScrollbarStyle::kThumbStartCap);
    const UIImageStyle* thumbMiddle = image(thumbState, UIScrollbarStyle::kThumbBackground);
    const UIImageStyle* thumbEnd = image(thumbState, UIScrollbarStyle::kThumbEndCap);
    const bool vertical = layout == 1;
    if (vertical) {
        RenderVerticalStrip(canvas, GetHeight(), start, middle, end);
    } else {
        RenderHorizontalStrip(canvas, GetWidth(), start, middle, end);
    }
    canvas.CountDrawnWidget();
    // A vertical thumb needs room for its least length; a horizontal one
    // only a track.
    const int32_t room = vertical ? Track() - style->GetThumbMinSize() : Track();
    if (room <= 0) {
        return;
    }
    int32_t thumbAt = 0;
    int32_t thumbLength = 0;
    GetThumbGeometry(thumbAt, thumbLength);
    // The strip functions are given a length but no position, so the canvas is moved to the
    // thumb's start and restored afterwards.
    canvas.PushState();
    if (vertical) {
        canvas.Translate(0, thumbAt);
        RenderVerticalStrip(canvas, thumbLength, thumbStart, thumbMiddle, thumbEnd);
    } else {
        canvas.Translate(thumbAt, 0);
        RenderHorizontalStrip(canvas, thumbLength, thumbStart, thumbMiddle, thumbEnd);
    }
    canvas.PopState();
}
