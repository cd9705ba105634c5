/*
 * Draws a joystick response curve as a line over a grid image and moves a text marker along it.
 * Bind looks the widgets up once and keeps references, and the drawing methods skip work whose
 * widgets are absent. Draw creates the line when it first needs it, while Release takes that line
 * off the page before letting the page go. GraphPoint and MovePositionMarker each map stick
 * position to the width and the size of the response to the height, so a change to one mapping
 * must be made in the other too.
 */
#include "knclient/options/JoystickResponseGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/UIPage.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Zero-based, so the line goes in front of the third child in the page's list; a page with two
// children or fewer gets it appended.
constexpr int32_t kLineChildPosition = 2;

UIFloatPoint GraphPoint(const std::pair<float, float>& pair) {
    return UIFloatPoint((pair.first + 1.0f) * 0.5f,
                        std::clamp(1.0f - std::fabs(pair.second), 0.0f, 1.0f));
}

}  // namespace FILE_LOCAL
}  // namespace

JoystickResponseGraph::JoystickResponseGraph() = default;
JoystickResponseGraph::~JoystickResponseGraph() = default;

void JoystickResponseGraph::Bind(UIPage* page) {
    mPage.Reset(page);
    // A null page clears only mPage; the other references stay as they were until Release.
    if (page == nullptr) {
        return;
    }
    mGrid.Reset(
        static_cast<UIImage*>(page->GetObjectFromPathTyped("GridBackground", UITypeId::Image)));
    for (int32_t k = 0; k < kSlots; ++k) {
        // Widget names count from 1, so slot 0 owns GraphConnector1A and GraphConnector1B.
        const std::string n = "GraphConnector" + std::to_string(k + 1);
        mConnectors[k][0].Reset(
            static_cast<UIImage*>(page->GetObjectFromPathTyped(n + "A", UITypeId::Image)));
        mConnectors[k][1].Reset(
            static_cast<UIImage*>(page->GetObjectFromPathTyped(n + "B", UITypeId::Image)));
    }
    mMarker.Reset(
        static_cast<UIText*>(page->GetObjectFromPathTyped("JoystickPosText", UITypeId::Text)));
    mNoDisplay.Reset(
        static_cast<UIText*>(page->GetObjectFromPathTyped("NoDisplayAvailable", UITypeId::Text)));
}

void JoystickResponseGraph::Release() {
    // The line is the one child this class added itself, so it must leave the page while both
    // references still hold; the other widgets are merely let go.
    if (mLine && mPage) {
        (void)mPage->RemoveChild(mLine.Get());
    }
    mLine.Reset();
    mGrid.Reset();
    for (auto& pair : mConnectors) {
        pair[0].Reset();
        pair[1].Reset();
    }
    mMarker.Reset();
    mNoDisplay.Reset();
    mPage.Reset();
}

// Needs mPage to be set, which Draw checks before calling.
void JoystickResponseGraph::MakeLine() {
    mLine = MakeUIRef<UIPolyLine>();
    (void)mLine->SetProperty("PackLocation", u"left,top");
    (void)mLine->SetProperty("PackSize", u"1,1");
    mLine->SetColor(UIColor(255, 255, 255, 255));
    mLine->SetOpacity(0.75f);
    mLine->SetEnabled(false);
    mLine->SetGetsInput(false);
    mLine->SetThickness(1.25f);
    mLine->SetVisible(true);
    // Drawn behind the widgets that follow it (the marker above all).
    UIObjectList children;
    mPage->GetChildren(children);
    if (children.size() > static_cast<size_t>(FILE_LOCAL::kLineChildPosition)) {
        (void)mPage->InsertChildBefore(mLine.Get(), children[FILE_LOCAL::kLineChildPosition]);
    } else {
        (void)mPage->AddChild(mLine.Get());
    }
}

std::vector<UIFloatPoint> JoystickResponseGraph::CurvePoints(const Curve& curve) {
    // The step for long curves keeps the number of points small: 40 pairs give step 1, while 100
    // pairs give step 11 and the ten indices 0, 11, up to 99.
    const size_t step = curve.size() <= kFullCurvePairs ? 1 : curve.size() / 10 + 1;
    std::vector<UIFloatPoint> used;
    for (size_t i = 0; i < curve.size(); i += step) {
        used.push_back(FILE_LOCAL::GraphPoint(curve[i]));
    }
    std::vector<UIFloatPoint> points;
    // Inner points are stored twice because each segment carries both of its ends: three used
    // points give 0, 1, 1, 2. Writing the test as i + 1 avoids the unsigned wrap of size() - 1 on
    // an empty curve; a single point gives no segment.
    for (size_t i = 0; i + 1 < used.size(); ++i) {
        points.push_back(used[i]);
        points.push_back(used[i + 1]);
    }
    return points;
}

void JoystickResponseGraph::Draw(const Curve* curve) {
    if (!mPage) {
        return;
    }
    if (!mLine) {
        MakeLine();
    }
    // The rectangle is read from the grid on each call, so the line follows a grid that was moved
    // or resized. Without a grid the line keeps its last rectangle.
    if (mGrid) {
        mLine->SetRect(UIRect(mGrid->GetLocation().x, mGrid->GetLocation().y,
                              mGrid->GetLocation().x + mGrid->GetWidth(),
                              mGrid->GetLocation().y + mGrid->GetHeight()));
    }
    // Cleared before the null test, so that switching to no curve does not leave the previous one
    // on screen.
    mLine->ClearPoints();
    if (curve == nullptr) {
        if (mNoDisplay) {
            mNoDisplay->SetVisible(true);
        }
        return;
    }
    for (const UIFloatPoint& point : CurvePoints(*curve)) {
        mLine->AddPoint(point);
    }
    if (mNoDisplay) {
        mNoDisplay->SetVisible(false);
    }
}

// Expects pairs in ascending order of x, as the loop takes the last pair lying below x and treats
// the next one as its right neighbour.
float JoystickResponseGraph::ResponseAt(const Curve& curve, float x) {
    if (curve.empty()) {
        return 0.0f;
    }
    size_t last = 0;
    bool below = false;
    for (size_t i = 0; i < curve.size(); ++i) {
        if (curve[i].first < x) {
            last = i;
            below = true;
        }
    }
    // Outside the curve the nearest end pair is used: the first when x is at or before it, the
    // last when x is beyond it.
    if (!below || last + 1 >= curve.size()) {
        return std::fabs(curve[last].second);
    }
    const auto& a = curve[last];
    const auto& b = curve[last + 1];
    const float ya = std::fabs(a.second);
    // Pairs that nearly share an x would make the division below blow up, so the left value stands
    // for both.
    if (b.first - a.first <= 0.001f) {
        return ya;
    }
    // Signs are dropped before interpolating. Between (0, 0.2) and (0.5, 0.6), x = 0.25 gives 0.2
    // + 0.4 * 0.25 / 0.5 = 0.4.
    return ya + (std::fabs(b.second) - ya) * (x - a.first) / (b.first - a.first);
}

void JoystickResponseGraph::MovePositionMarker(float position, const Curve* curve) {
    if (!mMarker || !mGrid) {
        return;
    }
    const float p = curve != nullptr ? position : 0.0f;
    const float r = curve != nullptr ? ResponseAt(*curve, p) : 0.0f;
    // Worked in floats so that halves survive until the final cast. With a 200 by 100 grid at (10,
    // 20), an 8 by 8 marker, p = 0.5 and r = 0.25, the marker's corner lands at (156, 91), which
    // centres it on the point (160, 95).
    const float x = static_cast<float>(mGrid->GetLocation().x);
    const float y = static_cast<float>(mGrid->GetLocation().y);
    const float w = static_cast<float>(mGrid->GetWidth());
    const float h = static_cast<float>(mGrid->GetHeight());
    const float mw = static_cast<float>(mMarker->GetWidth());
    const float mh = static_cast<float>(mMarker->GetHeight());
    // Truncated toward zero, as the marker sits on whole pixels.
    mMarker->SetLocationXY(static_cast<int32_t>(x + w / 2 + w * p / 2 - mw / 2),
                           static_cast<int32_t>(y + h - h * r - mh / 2));
}

void JoystickResponseGraph::RefreshConnectors(int32_t currentSlot, const bool slotVisible[kSlots]) {
    for (int32_t k = 0; k < kSlots; ++k) {
        // A currentSlot outside 0..kSlots - 1, such as -1, matches no slot and so hides all
        // connectors.
        const bool shown = k == currentSlot && slotVisible[k];
        for (const UIRef<UIImage>& connector : mConnectors[k]) {
            if (connector) {
                connector->SetVisible(shown);
            }
        }
    }
}
