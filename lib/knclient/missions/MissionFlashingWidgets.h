#pragma once
#include <map>
#include <string>

#include "ui/UIRef.h"
#include "ui/UIWidget.h"
#include "ui/effectors/InfiniteOpacityEffector.h"

// The widgets a running mission makes pulse to draw the eye: each one with
// its never-ending opacity pulse (a page's background pulses instead) and
// the opacity it had when its first pulse began, which it gets back when
// the pulse stops or the mission goes.
class MissionFlashingWidgets {
public:
    // The pulse: between half and full opacity, 1.8 s a swing.
    static constexpr float kLowOpacity = 0.5f;
    static constexpr float kHighOpacity = 2.0f;
    static constexpr float kFadeSeconds = 1.8f;

    MissionFlashingWidgets() = default;
    // Every widget gets its saved opacity back.
    ~MissionFlashingWidgets();
    MissionFlashingWidgets(const MissionFlashingWidgets&) = delete;
    MissionFlashingWidgets& operator=(const MissionFlashingWidgets&) = delete;

    // The widget at the path from the UI root starts (or restarts) to pulse;
    // a path that names no widget is ignored.
    void Start(const std::string& path);
    void StopByPath(const std::string& path);
    void Stop(UIWidget* widget);
    void StopAll();

    bool IsFlashing(const UIWidget* widget) const;
    size_t GetCount() const { return mWidgets.size(); }

    // The widget at the path from the UI manager's root page; null when it
    // names nothing or something that is no widget.
    static UIWidget* FindWidget(const std::string& path);

private:
    struct Flash {
        UIRef<InfiniteOpacityEffector> effector;
        UIRef<UIWidget> widget;
        float savedOpacity = 1.0f;
        bool background = false;
    };
    std::map<const UIWidget*, Flash> mWidgets;
};
