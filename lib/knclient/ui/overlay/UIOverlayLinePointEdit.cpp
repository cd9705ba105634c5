// Editing of the lines of one parent: simplification to a point budget and
// erasing inside a circle (the eraser of the drawing tools).
#include <algorithm>

#include <cmath>
#include "core/FileLocal.h"

#include "knclient/ui/overlay/UIOverlayLinePoint.h"

namespace {
namespace FILE_LOCAL {

// A cut point still to be created. EraseInCircle collects these while it scans and links them in
// afterwards, so the neighbours it reads are the ones the lines had before the cut.
struct Insertion {
    UIOverlayLinePoint* point;
    // True also makes the new point the start of a line; false makes it the last point before the
    // hole.
    bool before;  // in line order
    UIFloatPoint at;
};

// Where the segment from a (outside the circle) towards b first meets it;
// false when it never does within the segment.
bool Entry(UIFloatPoint a, UIFloatPoint b, UIFloatPoint centre, float radius, UIFloatPoint& out) {
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double fx = double(a.x) - centre.x;
    const double fy = double(a.y) - centre.y;
    const double qa = dx * dx + dy * dy;
    const double qb = 2.0 * (fx * dx + fy * dy);
    const double qc = fx * fx + fy * fy - double(radius) * radius;
    // The crossings are the roots of qa*t^2 + qb*t + qc = 0, with t running from 0 at a to 1 at b.
    const double disc = qb * qb - 4.0 * qa * qc;
    // A zero-length segment or one that passes the circle by.
    if (qa == 0.0 || disc < 0.0) {
        return false;
    }
    // The smaller root is the crossing nearer to a. From (0, 0) to (10, 0) with the circle at (5,
    // 0) and radius 2: qa 100, qb -100, qc 21, disc 1600, so t = (100 - 40) / 200 = 0.3 and the
    // point is (3, 0).
    const double t = (-qb - std::sqrt(disc)) / (2.0 * qa);
    // Below 0 the circle lies behind a, above 1 it lies beyond b.
    if (t < 0.0 || t > 1.0) {
        return false;
    }
    out = {static_cast<float>(a.x + t * dx), static_cast<float>(a.y + t * dy)};
    return true;
}

// Cosine of the turn at the middle point: 1 when the line runs straight on, 0 at a right angle, -1
// when it doubles back. A point lying on a neighbour counts as straight, which also keeps the
// division away from zero.
float Straightness(UIFloatPoint prev, UIFloatPoint at, UIFloatPoint next) {
    UIFloatPoint in{at.x - prev.x, at.y - prev.y};
    UIFloatPoint out{next.x - at.x, next.y - at.y};
    const float lin = in.Length();
    const float lout = out.Length();
    if (lin == 0.0f || lout == 0.0f) {
        return 1.0f;
    }
    return (in.x * out.x + in.y * out.y) / (lin * lout);
}

}  // namespace FILE_LOCAL
}  // namespace

std::vector<std::vector<UIOverlayLinePoint*>> UIOverlayLinePoint::CollectLines(
    UIOverlayObject* parent) {
    std::vector<std::vector<UIOverlayLinePoint*>> lines;
    for (UIOverlayLinePoint* p = GetFirstLinePoint(parent); p != nullptr;) {
        UIOverlayLinePoint* next = p->LaterVisible();
        // The first point found opens a line even without the flag, so lines.back() below has
        // something to refer to.
        if (p->mLineStart || lines.empty()) {
            lines.emplace_back();
        }
        lines.back().push_back(p);
        p = next;
    }
    return lines;
}

bool UIOverlayLinePoint::RemoveDuplicates(UIOverlayObject* parent, UIOverlayObject* pool) {
    bool changed = false;
    for (auto& line : CollectLines(parent)) {
        std::vector<UIOverlayLinePoint*> kept;
        for (UIOverlayLinePoint* p : line) {
            // Compared with the last point kept, so a run A A A B leaves A B. Equal points that
            // are not neighbours stay, and a closed outline keeps its end on its start.
            if (!kept.empty() && p->mPosition == kept.back()->mPosition) {
                ReleasePoint(p, pool);
                changed = true;
            } else {
                kept.push_back(p);
            }
        }
        // A single point has no segment to draw.
        if (kept.size() == 1) {
            ReleasePoint(kept.front(), pool);
            changed = true;
        }
    }
    return changed;
}

// The budget counts the points of all the parent's lines together, not those of one line.
bool UIOverlayLinePoint::SimplifyLines(UIOverlayObject* parent, int32_t maximumPoints,
                                       UIOverlayObject* pool) {
    if (maximumPoints < 1 || parent == nullptr) {
        return false;
    }
    // Goes first, so that repeated points neither use up the budget nor stand as neighbours when
    // the turns are measured.
    bool changed = RemoveDuplicates(parent, pool);
    std::vector<UIOverlayLinePoint*> all;
    for (auto& line : CollectLines(parent)) {
        for (size_t i = 0; i < line.size(); ++i) {
            // Line ends get -1, the bottom of the cosine range, which puts them at the back of the
            // sort. The values are measured once and not renewed as neighbours go.
            line[i]->mStraightness =
                i == 0 || i + 1 == line.size()
                    ? -1.0f
                    : FILE_LOCAL::Straightness(line[i - 1]->mPosition, line[i]->mPosition,
                                               line[i + 1]->mPosition);
            all.push_back(line[i]);
        }
    }
    if (all.size() <= static_cast<size_t>(maximumPoints)) {
        return changed;
    }
    // The most nearly collinear points go first, line ends last.
    std::stable_sort(all.begin(), all.end(), [](const auto* a, const auto* b) {
        return a->mStraightness > b->mStraightness;
    });
    // With 10 points and a budget of 6, the first 4 of the sorted list are released.
    const size_t excess = all.size() - static_cast<size_t>(maximumPoints);
    for (size_t i = 0; i < excess; ++i) {
        ReleasePoint(all[i], pool);
    }
    return true;
}

bool UIOverlayLinePoint::EraseInCircle(UIOverlayObject* parent, UIFloatPoint centre, float radius,
                                       UIOverlayObject* pool) {
    if (parent == nullptr) {
        return false;
    }
    // Removing duplicates alone already makes the result true, even when the circle touches no
    // line.
    bool changed = RemoveDuplicates(parent, pool);
    const float r2 = radius * radius;
    std::vector<FILE_LOCAL::Insertion> insertions;
    std::vector<UIOverlayLinePoint*> marked;
    for (auto& line : CollectLines(parent)) {
        for (size_t i = 0; i < line.size(); ++i) {
            UIOverlayLinePoint* p = line[i];
            const float dx = p->mPosition.x - centre.x;
            const float dy = p->mPosition.y - centre.y;
            // A point exactly on the edge counts as inside, so Entry is asked only about points
            // outside the circle.
            if (dx * dx + dy * dy <= r2) {
                p->mEraseMark = true;
                marked.push_back(p);
                continue;
            }
            UIFloatPoint at;
            // The part after the hole becomes a line of its own.
            if (i > 0 &&
                FILE_LOCAL::Entry(p->mPosition, line[i - 1]->mPosition, centre, radius, at)) {
                insertions.push_back({p, true, at});
            }
            // The line ends on the circle's edge.
            if (i + 1 < line.size() &&
                FILE_LOCAL::Entry(p->mPosition, line[i + 1]->mPosition, centre, radius, at)) {
                insertions.push_back({p, false, at});
            }
        }
    }
    for (const FILE_LOCAL::Insertion& insertion : insertions) {
        UIOverlayLinePoint* q = TakeFromPool(pool);
        q->CopySettingsFrom(*insertion.point);
        q->mPosition = insertion.at;
        // Set after CopySettingsFrom, so that the new point's place, line start and mark hold
        // whatever was copied from its neighbour.
        q->mLineStart = insertion.before;
        q->mEraseMark = false;
        // Earlier in line order is nearer the last child.
        parent->InsertChild(q, insertion.before ? kAfter : kBefore, insertion.point);
    }
    // The mark is cleared before the release, so a point does not enter the pool with it set.
    for (UIOverlayLinePoint* p : marked) {
        p->mEraseMark = false;
        ReleasePoint(p, pool);
    }
    return changed || !insertions.empty() || !marked.empty();
}
