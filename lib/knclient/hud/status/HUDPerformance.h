#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "ui/UIRef.h"
#include "ui/widgets/UIText.h"

// The performance pane: ping, packet loss, frame rate and the traffic up
// and down, each a text whose colour says good (HUD colour 59), doubtful
// (60) or bad (61).  The world session pushes the network figures once a
// second, the HUD's frame the frame rate; the pane keeps no history.
// Whether it shows is kept in the layout file ("visible").  When the debug
// switch is on at attach the HUD also builds its statistics panel around
// the pane's own text.
class HUDPerformance : public HUDWindow {
public:
    // The HUD colour table's entries.
    static constexpr int32_t kGoodColour = 59;
    static constexpr int32_t kDoubtfulColour = 60;
    static constexpr int32_t kBadColour = 61;

    // The five texts under the pane, in the order of Figure.
    enum Figure : size_t { kPing, kLoss, kFrameRate, kUpstream, kDownstream, kFigureCount };
    static constexpr const char* kFigureNames[kFigureCount] = {"Ping", "Loss", "Framerate",
                                                               "Upstream", "Downstream"};

    explicit HUDPerformance(const ClientContext& context);
    ~HUDPerformance() override;

    // Milliseconds: bad above 500, doubtful above 300.
    void SetPing(int32_t milliseconds);
    // A fraction 0..1 shown in percent: bad above 0.02, doubtful above 0.005.
    void SetLoss(float fraction);
    // Bad below 20, doubtful below 40.
    void SetFrameRate(float framesPerSecond);
    // Bytes a second: bad above 2000, doubtful above 1500.
    void SetUpstream(int32_t bytesPerSecond);
    void SetDownstream(int32_t bytesPerSecond);
    // The text of a figure (null until attached, or when the markup has none).
    UIText* GetFigure(Figure figure) const { return mFigures[figure]; }

    // Finds and empties the five texts, keeps its placement when shown, and
    // reads the layout.
    bool AttachWidget(UIWidget* widget) override;
    // Writes a pending layout and forgets the texts; hiding the page on the
    // way out is no choice of the player's, so it is not remembered.
    void DetachWidget() override;
    // "visible" of the window's section (default false).
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    // Showing cuts the pane at its "AdvancedDivider" (bottom edge kept);
    // showing and hiding each write the layout at once.
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

    // Whether the debug statistics panel is switched on (the process's
    // setting).
    bool IsEnabled() const { return SwitchedOn(); }
    static void SetSwitchedOn(bool on) { SwitchedOn() = on; }
    // The text the statistics panel shows; made on first use.
    UIText* GetText() {
        if (!mText) {
            mText = MakeUIRef<UIText>();
        }
        return mText.Get();
    }

private:
    const ClientContext& mContext;
    // Sets the figure's text and the colour of its grade (0 good, 1
    // doubtful, 2 bad); nothing without the text.
    void Show(Figure figure, const char* text, int32_t grade);
    void SetTraffic(Figure figure, int32_t bytesPerSecond);

    static bool& SwitchedOn() {
        static bool on = false;
        return on;
    }
    UIRef<UIText> mText;
    std::array<UIText*, kFigureCount> mFigures{};
    // While the layout is read, showing the pane is the layout's own doing.
    bool mLoading = false;
};
