#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class OverheadMapUI;
class UIPolyLine;
class UIText;

// The map's animations on the 16 ms step: the info text typed out one
// character a step and the lines that grow from one end to the other.  A
// face of the map window, which inherits it, so each is still named on the
// window; it keeps the typed text and the growing lines and needs nothing
// of the window.
class OverheadMapStep {
public:
    OverheadMapStep(const OverheadMapStep&) = delete;
    OverheadMapStep& operator=(const OverheadMapStep&) = delete;

    // The info text is revealed one character a step.
    void StartTypeOut(const std::u16string& text);
    const std::u16string& GetTypeOutString() const { return mTypeOutString; }
    size_t GetTypeOutIndex() const { return mTypeOutIndex; }
    UIText* GetTypeOutText() const { return mTypeOutText; }
    // A two-point line grows from one end to the other in 20 steps.
    void AnimateLine(UIPolyLine* line, bool reverse);
    void StopLineAnimation(UIPolyLine* line);
    void ClearLineAnimations(bool restore);
    size_t GetLineAnimationCount() const { return mLineAnimations.size(); }
    // The user option "game map edge scroll".
    static bool IsEdgeScrollOn();

protected:
    OverheadMapStep() = default;
    ~OverheadMapStep() = default;

private:
    friend class OverheadMapUI;
    struct LineAnimation {
        UIPolyLine* line = nullptr;
        float start[2] = {0.0f, 0.0f};
        float end[2] = {0.0f, 0.0f};
        float direction[2] = {0.0f, 0.0f};
        float progress = 0.0f;
        float length = 0.0f;
        bool reverse = false;
    };
    void StepTypeOut();
    void StepLines();
    UIText* mTypeOutText = nullptr;
    std::u16string mTypeOutString;
    size_t mTypeOutIndex = 0;
    std::vector<LineAnimation> mLineAnimations;
};
