/*
 * Moves sphere bodies through time and reports what they touch. Simulate cuts the elapsed time
 * into steps; each Step calls the owners, keeps the grid, finds contacts, adds forces, solves
 * velocities, moves the bodies and then reports. SimulateAlone sends a scratch copy of one body
 * through the same stages by way of SingleStep, and GetContacts borrows only the contact search.
 * These paths share contacts_ and the grid, so gRuns keeps them from overlapping. Bodies released
 * during a run stay in bodies_ until Collect drops them at its end.
 */
#include <algorithm>
#include <cmath>

#include "game_engine/render/RenderSeams.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/WorldGeometry.h"

namespace engine3d {

namespace {
// Runs do not nest, across every factory.
int32_t gRuns = 0;
// One report serves every body of every factory, so a pointer from GetContacts holds its values
// only until the next successful call.
FastPhysicsContactReport gReport;
FastPhysicsContactReport::Entry gReportEntries[FastPhysicsFactory::kMaxReport];

// Compared with squared speeds: the limit is a speed of about 0.0079.
constexpr float kSmallSquared = 6.25e-5f;

// The upper limit is applied last, so it wins if the two limits ever cross.
float ClampHalfExtent(float v, float lo, float hi) {
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
}

// The part of v along n. Dividing by nn, the squared length of n, lets contact normals stay
// unnormalised; the caller must rule out a zero nn.
Vector3d Along(const Vector3d& v, const Vector3d& n, float nn) {
    return n * (v.Dot(n) / nn);
}

// Velocity v against target u along normal n with bounce b, friction mu and
// the body's last force change g.
Vector3d Respond(const Vector3d& v, const Vector3d& u, const Vector3d& n, float b, float mu,
                 const Vector3d& g) {
    // The response is worked out relative to the target u, which is added back at the end.
    const Vector3d w = v - u;
    Vector3d wn, wt = w, gn;
    const float nn = n.Dot(n);
    // With a zero normal, as when two centres coincide, the whole velocity counts as tangential
    // and nothing is reflected.
    if (nn >= 1e-30f) {
        wn = Along(w, n, nn);
        wt = w - wn;
        gn = Along(g, n, nn);
    }
    // Slow sliding is dropped entirely, so the body takes on the target's tangential velocity
    // instead of creeping.
    if (wt.Dot(wt) < kSmallSquared) {
        wt = {};
    }
    // Friction takes off up to mu times the force change along the normal. With mu 0.5, a normal
    // change of 0.2 and a sliding speed of 0.5, f is 0.1 and 0.4 remains; a speed of 0.1 or less
    // stops dead.
    if (wn.Dot(wn) >= kSmallSquared) {
        if (mu > 0.0f) {
            const float f = mu * gn.Length();
            const float length = wt.Length();
            wt = length <= f ? Vector3d{} : wt * ((length - f) / length);
        }
        wn = wn * -b;
        // A rebound weaker than the force pushing the body back is nearly cancelled, which lets it
        // settle. At a step of 1/60 gravity adds about 0.16; an impact of 0.3 with bounce 0.5
        // would rebound at 0.15, so it is cut to 0.000015.
        if (wn.Dot(gn) < 0.0f && gn.Dot(gn) > wn.Dot(wn)) {
            wn = wn * 1e-4f;
        }
    } else {
        // A slow approach turns into a tiny separating velocity, not zero, so Solve's approach
        // test tends to pass over this contact in the next pass.
        wn = wn * -1e-4f;
    }
    return wn + wt + u;
}

// The contact point when asked: the body's own position when it lies within
// the other's radius, else the point at that radius from the other's centre.
Vector3d CorrectedPoint(const Vector3d& a, const Vector3d& other, float otherRadius) {
    Vector3d d = a - other;
    const float length = d.Length();
    // Coinciding centres take this branch too, which keeps the division below from meeting a zero
    // length.
    if (length <= otherRadius) {
        return a;
    }
    return other + d * (otherRadius / length);
}
}  // namespace

std::unique_ptr<FastPhysicsFactory> FastPhysicsFactory::Create(bool withZone, int gridExponent,
                                                               Universe* universe) {
    auto factory = std::make_unique<FastPhysicsFactory>(gridExponent, universe);
    if (withZone) {
        factory->zone_ = std::make_unique<CollisionZone>(universe);
        // This is the 0x87 that a body's own zone gets, plus the bit zoneflag::kNoSmall.
        factory->zone_->SetState(0x97);
        factory->zone_->SetMaxTriangles(factory->maxTriangles_);
        factory->RefreshAcquireBox(true);
    }
    return factory;
}

// The exponent is held to 0..12 because the cell count is its square: 5 gives 32 a side and 1024
// cells, 12 gives over 16 million. The initialisers build on each other, so gridExponent_,
// gridSize_ and cells_ must stay declared in this order.
FastPhysicsFactory::FastPhysicsFactory(int gridExponent, Universe* universe)
    : gridExponent_(gridExponent < 0 ? 0 : (gridExponent > 12 ? 12 : gridExponent)),
      gridSize_(1 << gridExponent_),
      cells_(static_cast<size_t>(gridSize_) * static_cast<size_t>(gridSize_)),
      universe_(universe) {}

// bodies_ is the first member and would otherwise be destroyed last. Clearing it here lets the
// bodies go while the grid lists and the zone still exist.
FastPhysicsFactory::~FastPhysicsFactory() {
    bodies_.clear();
}

// SimulateAlone counts as a run as well as Simulate.
bool FastPhysicsFactory::RunInProgress() {
    return gRuns > 0;
}

// The scratch body of SimulateAlone and bodies waiting for Collect are left out.
int32_t FastPhysicsFactory::GetBodyCount() const {
    int32_t n = 0;
    for (const auto& b : bodies_) {
        n += (b.get() != scratch_ && !b->IsDying()) ? 1 : 0;
    }
    return n;
}

// The factory owns the body; the returned pointer is good until the body is released and
// collected. SimulateAlone makes its scratch body here too, so that one also uses up an order
// number.
FastPhysicsObject* FastPhysicsFactory::CreateObject() {
    auto body = std::make_unique<FastPhysicsObject>(this);
    body->order_ = nextOrder_++;
    // Without a shared zone the body gets one of its own, which WorldContacts and Move then use.
    if (zone_ == nullptr) {
        body->zone_ = std::make_unique<CollisionZone>(universe_);
        body->zone_->SetState(0x87);
        body->zone_->SetMaxTriangles(maxTriangles_);
        body->RefreshZoneBox({}, true);
    }
    FastPhysicsObject* raw = body.get();
    bodies_.push_back(std::move(body));
    Bin(*raw);
    return raw;
}

// Destroys the dying bodies. It does not look at gRuns itself, so callers must run it when no loop
// still holds body pointers.
void FastPhysicsFactory::Collect() {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [this](const std::unique_ptr<FastPhysicsObject>& b) {
                                     if (!b->IsDying()) {
                                         return false;
                                     }
                                     // The scratch body can be released from a path callback;
                                     // forgetting it here makes the next SimulateAlone create a
                                     // new one.
                                     if (b.get() == scratch_) {
                                         scratch_ = nullptr;
                                     }
                                     // The cells hold raw pointers, so the body must leave the
                                     // grid before it is destroyed.
                                     Unbin(*b);
                                     return true;
                                 }),
                  bodies_.end());
}

// A step of zero tells Simulate to take all the available time in one step. The minimum is the
// shortest time worth stepping; anything less is carried over.
void FastPhysicsFactory::SetStepTimes(float minimum, float step) {
    minStep_ = minimum < 0.0f ? 0.0f : minimum;
    stepSize_ = step < 0.0f ? 0.0f : step;
}

void FastPhysicsFactory::SetMaxTriangles(uint16_t n) {
    if (n == maxTriangles_) {
        return;
    }
    maxTriangles_ = n;
    // A shared zone takes the new limit at once; a body's own zone is given the limit in
    // CreateObject.
    if (zone_ != nullptr) {
        zone_->SetState(0x97);
        zone_->SetMaxTriangles(n);
    }
}

// The centre is written even when the result is false. Once the box is valid this returns the
// stored centre, which FindContacts refreshes.
bool FastPhysicsFactory::GetAcquireBox(Vector3d& centre) {
    if (!boxValid_) {
        RefreshAcquireBox(false);
    }
    centre = boxCentre_;
    return boxValid_;
}

// Fits a box around the enabled bodies and, when its size has changed enough, hands the shared
// zone a new gather region.
void FastPhysicsFactory::RefreshAcquireBox(bool force) {
    if (zone_ == nullptr) {
        return;
    }
    bool any = false;
    Vector3d lo, hi;
    for (const auto& b : bodies_) {
        // A body exactly at the origin is skipped, so one that has not been placed yet does not
        // stretch the box that far.
        if (b->IsDying() || !b->IsEnabled() || b->position_ == Vector3d{}) {
            continue;
        }
        const Vector3d r{b->radius_, b->radius_, b->radius_};
        const Vector3d bl = b->position_ - r, bh = b->position_ + r;
        if (!any) {
            lo = bl;
            hi = bh;
            any = true;
        } else {
            lo = {std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z)};
            hi = {std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z)};
        }
    }
    if (!any) {
        return;
    }
    // The centre is updated before the size test below, so the gather follows the bodies even when
    // the region keeps its size.
    boxCentre_ = (lo + hi) * 0.5f;
    boxValid_ = true;
    const Vector3d halfBox = (hi - lo) * 0.5f;
    const float h[3] = {ClampHalfExtent(halfBox.x + 0.5f, minLimits_.x, maxLimits_.x),
                        ClampHalfExtent(halfBox.y + 0.5f, minLimits_.y, maxLimits_.y),
                        ClampHalfExtent(halfBox.z + 0.5f, minLimits_.z, maxLimits_.z)};
    const float stored[3] = {boxHalfExtents_.x, boxHalfExtents_.y, boxHalfExtents_.z};
    // The stored size has 25 % to spare, and is kept while the need lies between 64 % and 100 % of
    // it. Limits aside, a need of 8 stores 10, and the region then stays until the need falls
    // below 6.4 or passes 10.
    if (!force) {
        bool within = true;
        for (int i = 0; i < 3; ++i) {
            within = within && h[i] >= stored[i] / (1.25f * 1.25f) && h[i] <= stored[i];
        }
        if (within) {
            return;
        }
    }
    boxHalfExtents_ = {ClampHalfExtent(h[0] * 1.25f, minLimits_.x, maxLimits_.x),
                       ClampHalfExtent(h[1] * 1.25f, minLimits_.y, maxLimits_.y),
                       ClampHalfExtent(h[2] * 1.25f, minLimits_.z, maxLimits_.z)};
    // The extra unit matches the re-acquire radius and height tolerance of 1: a gather made that
    // far from the present centre still covers the box.
    const Vector3d reach = boxHalfExtents_ + Vector3d{1, 1, 1};
    zone_->SetAcquireRegion(-reach, reach, 1.0f, 1.0f);
}

// Widens the bounds for the next layout, with 5 units to spare so that a drifting body does not
// move them each step. With a maximum x of 10, a body at 12 moves it to 17. Wider bounds alone do
// not force a layout, since CellOf puts outlying points in the edge cells.
void FastPhysicsFactory::Grow(const FastPhysicsObject& body) {
    if (!body.IsEnabled() || body.IsDying()) {
        return;
    }
    const Vector3d& p = body.position_;
    // A maximum below the minimum marks empty bounds, the state MaintainGrid resets them to.
    const bool empty = boundsMax_.x < boundsMin_.x;
    if (empty) {
        boundsMin_ = p - Vector3d{5, 5, 5};
        boundsMax_ = p + Vector3d{5, 5, 5};
    } else {
        if (p.x < boundsMin_.x)
            boundsMin_.x = p.x - 5;
        if (p.y < boundsMin_.y)
            boundsMin_.y = p.y - 5;
        if (p.z < boundsMin_.z)
            boundsMin_.z = p.z - 5;
        if (p.x > boundsMax_.x)
            boundsMax_.x = p.x + 5;
        if (p.y > boundsMax_.y)
            boundsMax_.y = p.y + 5;
        if (p.z > boundsMax_.z)
            boundsMax_.z = p.z + 5;
    }
    // A bigger radius does force a layout: cells too small for it would let touching bodies lie
    // more than one cell apart, where FindContacts does not look.
    if (body.radius_ > largestRadius_) {
        largestRadius_ = body.radius_;
        gridDirty_ = true;
    }
}

void FastPhysicsFactory::LayOut() {
    float e = std::max(boundsMax_.x - boundsMin_.x, boundsMax_.y - boundsMin_.y);
    // Empty bounds give an extent of -1.
    if (e < 0.0f) {
        e = 10.0f;
    }
    const float c = 2.2f * largestRadius_;
    const float n = static_cast<float>(gridSize_);
    float span = e;
    if (e >= n * c) {
        inverseCell_ = n / e;
    } else {
        inverseCell_ = 1.0f / c;
        span = n * c;
    }
    // Bounds of 0 to 20 with a span of 35.2 give an offset of 7.6, so the bodies fall between 7.6
    // and 27.6 in the grid.
    offsetX_ = -(boundsMin_.x + boundsMax_.x - span) / 2.0f;
    offsetY_ = -(boundsMin_.y + boundsMax_.y - span) / 2.0f;
    gridDirty_ = false;
    // The old cell numbers mean nothing under the new layout.
    Rebin();
}

int32_t FastPhysicsFactory::CellOf(const Vector3d& p) const {
    // Truncating conversion; touching bodies are never more than one cell
    // apart, so the rounding mode does not matter.
    auto index = [this](float v) {
        // The range is checked before the conversion because a float too large for an int has no
        // defined result. Points off the grid go to the nearest edge cell, which never moves two
        // neighbours further apart.
        const float f = v * inverseCell_;
        int32_t i = f > 1e9f ? gridSize_ - 1 : (f < 0.0f ? 0 : static_cast<int32_t>(f));
        return i > gridSize_ - 1 ? gridSize_ - 1 : i;
    };
    // Row by y, column by x; FindContacts takes the number apart again with / and %.
    return index(p.y + offsetY_) * gridSize_ + index(p.x + offsetX_);
}

// Keeps two rules: a cell_ of -1 means the body is in no cell, and nonEmpty_ lists exactly the
// cells that hold bodies.
void FastPhysicsFactory::Unbin(FastPhysicsObject& body) {
    if (body.cell_ < 0) {
        return;
    }
    auto& old = cells_[static_cast<size_t>(body.cell_)];
    old.erase(std::remove(old.begin(), old.end(), &body), old.end());
    if (old.empty()) {
        nonEmpty_.erase(std::remove(nonEmpty_.begin(), nonEmpty_.end(), body.cell_),
                        nonEmpty_.end());
    }
    body.cell_ = -1;
}

// Puts the body in the cell of its present position, or in none when it is disabled or dying. A
// body that stays in its cell keeps its place in the order.
void FastPhysicsFactory::Bin(FastPhysicsObject& body) {
    const int32_t cell = (body.IsEnabled() && !body.IsDying()) ? CellOf(body.position_) : -1;
    if (cell == body.cell_) {
        return;
    }
    Unbin(body);
    body.cell_ = cell;
    if (cell >= 0) {
        auto& now = cells_[static_cast<size_t>(cell)];
        // A cell that fills joins the head of the non-empty list, a body the
        // head of its cell.
        if (now.empty()) {
            nonEmpty_.insert(nonEmpty_.begin(), cell);
        }
        now.insert(now.begin(), &body);
    }
}

void FastPhysicsFactory::Rebin() {
    for (auto& cell : cells_) {
        cell.clear();
    }
    nonEmpty_.clear();
    for (FastPhysicsObject* b : ListOrder()) {
        // The cells were emptied behind the bodies' backs. With the old number left in place, Bin
        // would see no change and leave the body out of the grid.
        b->cell_ = -1;
        Bin(*b);
    }
}

// Starts the bounds and largest radius afresh every rebuildInterval_ of simulated time, so the
// grid can shrink again after bodies come together or large ones go. The timer starts at zero, so
// the first step builds the grid.
void FastPhysicsFactory::MaintainGrid(float h) {
    rebuildLeft_ -= h;
    if (rebuildLeft_ <= 0.0f) {
        rebuildLeft_ = rebuildInterval_;
        largestRadius_ = 0.5f;
        boundsMin_ = {0, 0, 0};
        boundsMax_ = {-1, -1, -1};
        gridDirty_ = true;
        for (const auto& b : bodies_) {
            Grow(*b);
        }
    }
    if (gridDirty_) {
        LayOut();
    }
}

void FastPhysicsFactory::WorldContacts(FastPhysicsObject& a, CollisionZone* zone, bool correct,
                                       std::vector<FastPhysicsContact>& out) {
    // Spheres and cylinders depend on this flag too: a body without kTriangles gets no world
    // contacts, even with kShapes set.
    if (zone == nullptr || !a.GetFlag(physflag::kTriangles)) {
        return;
    }
    const float r = a.radius_;
    auto add = [&](const Vector3d& point, bool triangle, bool edge) {
        FastPhysicsContact c;
        c.triangle = triangle;
        c.edgeOrVertex = edge;
        c.point = point;
        c.normal = a.position_ - point;
        c.bounce = a.bounce_;
        c.friction = a.friction_;
        c.a = &a;
        out.push_back(c);
    };
    for (int32_t i = zone->GetTriangleCount() - 1; i >= 0; --i) {
        const Vector3d* t = zone->GetCorners(i);
        bool edge = false;
        const Vector3d q = worldgeo::ClosestOnTriangle(t[0], t[1], t[2], a.position_, edge);
        const Vector3d sep = a.position_ - q;
        // Only the side the normal faces collides: a centre behind the triangle or exactly in its
        // plane makes no contact.
        if (sep.Dot(sep) <= r * r && sep.Dot(zone->GetNormal(i)) > 0.0f) {
            add(q, true, edge);
        }
    }
    if (!a.GetFlag(physflag::kShapes)) {
        return;
    }
    const auto& spheres = zone->GetSpheres();
    for (size_t i = spheres.size(); i-- > 0;) {
        const CollisionSphere& s = spheres[i];
        const Vector3d sep = a.position_ - s.centre;
        const float reach = r + s.radius;
        if (sep.Dot(sep) <= reach * reach) {
            // The point is left at zero unless asked for, because the solver needs only the
            // normal. The normal that add derives from the point is therefore replaced right
            // after.
            add(correct ? CorrectedPoint(a.position_, s.centre, s.radius) : Vector3d{}, false,
                false);
            out.back().normal = sep;
        }
    }
    const auto& cylinders = zone->GetCylinders();
    for (size_t i = cylinders.size(); i-- > 0;) {
        const CollisionCylinder& c = cylinders[i];
        // The cylinder stands on its centre, and the test uses the nearest point of its axis, so
        // its ends act as half spheres. With height 2, radius 0.5 and a body of radius 0.25,
        // contact reaches 2.75 above the centre.
        const Vector3d top = c.centre + Vector3d{0, 0, c.height};
        const Vector3d axis =
            c.height == 0.0f ? c.centre : worldgeo::ClosestOnSegment(c.centre, top, a.position_);
        const Vector3d sep = a.position_ - axis;
        const float reach = r + c.radius;
        if (sep.Dot(sep) <= reach * reach) {
            add(correct ? CorrectedPoint(a.position_, axis, c.radius) : Vector3d{}, false, false);
            out.back().normal = sep;
        }
    }
}

// Fills contacts_ for all bodies, or for one when single is given. Body contacts come first, then
// world contacts, up to kMaxContacts. Only GetContacts asks for corrected points.
void FastPhysicsFactory::FindContacts(FastPhysicsObject* single, bool correct) {
    if (zone_ != nullptr) {
        RefreshAcquireBox(false);
        zone_->Acquire(boxCentre_);
    } else {
        for (const auto& b : bodies_) {
            if ((single == nullptr || b.get() == single) && !b->IsDying() && b->IsEnabled() &&
                b->zone_ != nullptr && b->GetFlag(physflag::kTriangles)) {
                b->zone_->Acquire(b->position_);
            }
        }
    }
    std::vector<FastPhysicsContact> world;
    const int32_t n = gridSize_;
    auto bodyPass = [&](FastPhysicsObject& a) {
        a.faceContacts_.clear();
        a.edgeContacts_.clear();
        if (a.GetFlag(physflag::kBodies) && a.cell_ >= 0) {
            const int32_t row = a.cell_ / n, column = a.cell_ % n;
            // The cell size set by LayOut makes the body's own cell and its neighbours enough.
            for (int32_t y = std::max(row - 1, 0); y <= std::min(row + 1, n - 1); ++y) {
                for (int32_t x = std::max(column - 1, 0); x <= std::min(column + 1, n - 1); ++x) {
                    for (FastPhysicsObject* b : cells_[static_cast<size_t>(y * n + x)]) {
                        if (b == &a || b->IsDying() || !b->IsEnabled() ||
                            !b->GetFlag(physflag::kBodies)) {
                            continue;
                        }
                        // Each pair turns up from both sides, and the body created first keeps it.
                        // A single body meets each pair only from its own side, so the test must
                        // not apply then.
                        if (single == nullptr && b->order_ < a.order_) {
                            continue;
                        }
                        const Vector3d sep = a.position_ - b->position_;
                        const float reach = a.radius_ + b->radius_;
                        if (sep.Dot(sep) > reach * reach ||
                            static_cast<int32_t>(contacts_.size()) >= kMaxContacts) {
                            continue;
                        }
                        FastPhysicsContact c;
                        c.normal = sep;
                        c.bounce = (a.bounce_ + b->bounce_) * 0.5f;
                        c.friction = std::min(a.friction_, b->friction_);
                        // Zero for a single body makes the target velocity in Solve zero, as for a
                        // world contact, whatever the masses are.
                        c.inverseMassSum = single == nullptr ? 1.0f / (a.mass_ + b->mass_) : 0.0f;
                        if (correct) {
                            c.point = CorrectedPoint(a.position_, b->position_, b->radius_);
                        }
                        c.a = &a;
                        c.b = b;
                        contacts_.push_back(c);
                    }
                }
            }
        }
        // A body's own zone goes before the shared one.
        WorldContacts(a, a.zone_ != nullptr ? a.zone_.get() : zone_.get(), correct, world);
    };
    if (single != nullptr) {
        bodyPass(*single);
    } else {
        for (int32_t cell : nonEmpty_) {
            for (FastPhysicsObject* a : cells_[static_cast<size_t>(cell)]) {
                if (!a->IsDying()) {
                    bodyPass(*a);
                }
            }
        }
    }
    // World contacts follow the body contacts, the last found first.
    for (size_t i = world.size();
         i-- > 0 && static_cast<int32_t>(contacts_.size()) < kMaxContacts;) {
        contacts_.push_back(world[i]);
        // The body's lists hold indexes into contacts_, so they are filled only once the contact
        // has its final place.
        FastPhysicsObject& a = *contacts_.back().a;
        if (contacts_.back().triangle) {
            (contacts_.back().edgeOrVertex ? a.edgeContacts_ : a.faceContacts_)
                .push_back(contacts_.size() - 1);
        }
    }
    DropEdgesOnFaces();
}

// Drops an edge or corner contact that lies in the plane of a face contact of the same body.
// Otherwise a body sliding over the seam between two flat triangles would be pushed sideways by
// their shared edge.
void FastPhysicsFactory::DropEdgesOnFaces() {
    for (FastPhysicsContact& c : contacts_) {
        if (!c.triangle || !c.edgeOrVertex) {
            continue;
        }
        for (size_t face : c.a->faceContacts_) {
            const FastPhysicsContact& f = contacts_[face];
            const Vector3d d = c.point - f.point;
            const Vector3d& n = f.normal;
            const float scale = (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z)) *
                                (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
            // The ratio measures how far the point is off the plane, whatever the lengths of n and
            // d. With n (0, 0, 0.25), d (0.2, 0, 0) gives 0 and the edge goes; d (0.2, 0, 0.1)
            // gives 0.025 / 0.075, about 0.33, and it stays. Points almost on top of each other
            // count as in the plane, which also avoids dividing by zero.
            const float ratio = scale < 0.003f ? 0.0f : d.Dot(n) / scale;
            if (ratio > -0.003f && ratio < 0.003f) {
                c.enabled = false;
                break;
            }
        }
    }
    // Erasing shifts the contacts, so the indexes in faceContacts_ and edgeContacts_ are good only
    // up to here.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [](const FastPhysicsContact& c) { return !c.enabled; }),
                    contacts_.end());
}

void FastPhysicsFactory::ApplyForces(FastPhysicsObject& body, float h,
                                     std::vector<Vector3d>& after) {
    // Acceleration is scaled by the step and stays set; a kick is added whole and cleared, so it
    // acts in one step only. The velocity saved in after lets the caller tell the solver's change
    // from that of the forces.
    const Vector3d change = (gravity_ + body.acceleration_) * h + body.kick_;
    body.AddVelocity(change);
    body.forceChange_ = change;
    body.kick_ = {};
    after.push_back(body.velocity_);
}

// Goes through the contacts repeatedly, each seeing the velocities the earlier ones left, until a
// pass finds no approaching pair or the iterations run out.
void FastPhysicsFactory::Solve(FastPhysicsObject* single) {
    for (int32_t pass = 0; pass < iterations_; ++pass) {
        bool approached = false;
        for (FastPhysicsContact& c : contacts_) {
            FastPhysicsObject& a = *c.a;
            const Vector3d vb = c.b != nullptr ? c.b->velocity_ : Vector3d{};
            // The normal points towards a, so a negative product means the two are closing.
            if ((a.velocity_ - vb).Dot(c.normal) >= 0.0f) {
                continue;
            }
            approached = true;
            // The shared velocity that keeps momentum. Masses 1 and 3 at speeds 4 and 0 give 4 *
            // 0.25 = 1; with full bounce they leave at -2 and 2, and the total is still 4.
            const Vector3d u = c.b != nullptr
                                   ? (a.velocity_ * a.mass_ + vb * c.b->mass_) * c.inverseMassSum
                                   : Vector3d{};
            // Friction acts in the first pass only; otherwise a higher iteration count would brake
            // the body more.
            const float mu = pass == 0 ? c.friction : 0.0f;
            const Vector3d va = Respond(a.velocity_, u, c.normal, c.bounce, mu, a.forceChange_);
            // A run for one body leaves the others' velocities alone.
            if (c.b != nullptr && single == nullptr) {
                c.b->velocity_ = Respond(vb, u, c.normal, c.bounce, mu, c.b->forceChange_);
            }
            a.velocity_ = va;
        }
        if (!approached) {
            break;
        }
    }
}

void FastPhysicsFactory::Move(FastPhysicsObject& body, float h) {
    Vector3d d = body.velocity_ * h;
    body.RefreshZoneBox(d, false);
    const float r = body.radius_;
    // Only a move longer than half a radius could carry the centre through a triangle before
    // contacts catch it, so shorter ones skip the sweep.
    if (d.Dot(d) > (0.5f * r) * (0.5f * r) && body.GetFlag(physflag::kTriangles)) {
        CollisionZone* zone = zone_.get();
        if (zone == nullptr && body.zone_ != nullptr) {
            zone = body.zone_.get();
            zone->Acquire(body.position_);
        }
        bool hit = false;
        float best = 0.0f;
        Vector3d normal;
        for (int32_t i = 0; zone != nullptr && i < zone->GetTriangleCount(); ++i) {
            // Triangles the body moves along or leaves from behind cannot stop it.
            if (zone->GetNormal(i).Dot(d) >= 0.0f) {
                continue;
            }
            const Vector3d* t = zone->GetCorners(i);
            float s = 0.0f;
            if (worldgeo::RayTriangle(t[0], t[1], t[2], body.position_, d, s) &&
                (!hit || s < best)) {
                hit = true;
                best = s;
                normal = zone->GetNormal(i);
            }
        }
        if (hit) {
            const float length = d.Length();
            const float travel = length * best;
            // The centre stops half a radius before the surface. For a move of 1 with the hit at
            // 0.6 and a radius of 0.4, travel is 0.6 and the body moves 0.4.
            const float allowed = travel - 0.5f * r;
            if (allowed < length) {
                if (travel > 0.5f * r) {
                    d = d * (allowed / length);
                } else {
                    // Already too close, the body stays put and gets a velocity that carries it
                    // one radius along the normal in a next step of the same length. The force
                    // term is taken off because that step adds it again.
                    body.velocity_ = normal * r / h - (gravity_ + body.acceleration_) * h;
                    d = {};
                }
            }
        }
    }
    // Moves under 0.00001 are dropped, so a resting body keeps exactly the same position, which
    // the rest count below compares.
    if (d.Dot(d) > 1e-10f) {
        body.position_ += d;
    }
    Bin(body);
    Grow(body);
    // The count stops at 3, the value IsAtRest asks for.
    if (body.position_ == body.endPosition_) {
        body.restCount_ = static_cast<uint8_t>(std::min(body.restCount_ + 1, 3));
    } else {
        body.restCount_ = 0;
    }
    body.endPosition_ = body.position_;
}

// Tells both bodies of each contact, with the normal turned round for the second, then closes each
// body's step with one OnContactsDone. Dying is tested each time because a callback may release a
// body. The loops rely on GetContacts refusing during a run, as it would clear contacts_ under
// them.
void FastPhysicsFactory::Report() {
    for (const FastPhysicsContact& c : contacts_) {
        FastPhysicsObject* sides[2] = {c.a, c.b};
        FastPhysicsObject* others[2] = {c.b, c.a};
        const Vector3d normals[2] = {c.normal, -c.normal};
        for (int i = 0; i < 2; ++i) {
            FastPhysicsObject* body = sides[i];
            if (body == nullptr || body->IsDying()) {
                continue;
            }
            // The count returns to zero after each step, so this means the first contact of the
            // step, not of a lasting touch.
            if (body->contacts_ == 0 && body->owner_ != nullptr) {
                body->owner_->OnFirstContact(*body);
            }
            if (body->contacts_ < 255) {
                ++body->contacts_;
            }
            if (body->owner_ != nullptr) {
                body->owner_->OnContact(*body, others[i], normals[i]);
            }
        }
    }
    for (const FastPhysicsContact& c : contacts_) {
        for (FastPhysicsObject* body : {c.a, c.b}) {
            if (body == nullptr || body->IsDying() || body->contacts_ == 0) {
                continue;
            }
            if (body->owner_ != nullptr) {
                body->owner_->OnContactsDone(*body, body->contacts_,
                                             body->solveChange_ * body->mass_);
            }
            // The zero also keeps the body's remaining contacts from reporting it again.
            body->contacts_ = 0;
        }
    }
}

// Keeps the last ten steps. Their average, or the fixed step when both step times agree, is what
// SimulateAlone uses when it is given no step.
void FastPhysicsFactory::RecordStep(float h) {
    if (history_.size() == 10) {
        history_.erase(history_.begin());
    }
    history_.push_back(h);
    if (minStep_ == stepSize_ && stepSize_ > 0.0f) {
        averageStep_ = stepSize_;
    } else {
        float sum = 0.0f;
        for (float s : history_) {
            sum += s;
        }
        averageStep_ = sum / static_cast<float>(history_.size());
    }
}

std::vector<FastPhysicsObject*> FastPhysicsFactory::ListOrder() const {
    // The newest body heads the list.
    std::vector<FastPhysicsObject*> list;
    list.reserve(bodies_.size());
    for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
        list.push_back(it->get());
    }
    return list;
}

// A copy, so callbacks may create or release bodies while the caller walks it.
std::vector<FastPhysicsObject*> FastPhysicsFactory::Active() const {
    std::vector<FastPhysicsObject*> active;
    for (FastPhysicsObject* b : ListOrder()) {
        if (!b->IsDying() && b->IsEnabled()) {
            active.push_back(b);
        }
    }
    return active;
}

void FastPhysicsFactory::Step(float h) {
    RecordStep(h);
    for (FastPhysicsObject* b : Active()) {
        if (b->owner_ != nullptr && !b->IsDying()) {
            b->owner_->OnStep(*b, h);
        }
    }
    MaintainGrid(h);
    FindContacts(nullptr, false);
    // Taken again after the callbacks, which may have disabled or released bodies. The entries of
    // after match this list by index.
    const std::vector<FastPhysicsObject*> active = Active();
    std::vector<Vector3d> after;
    for (FastPhysicsObject* b : active) {
        ApplyForces(*b, h, after);
    }
    Solve(nullptr);
    // Every body is cleared, so one that sat out this step does not keep an old solver change.
    for (const auto& b : bodies_) {
        b->solveChange_ = {};
    }
    for (size_t i = 0; i < active.size(); ++i) {
        active[i]->solveChange_ = active[i]->velocity_ - after[i];
    }
    for (FastPhysicsObject* b : active) {
        if (!b->IsDying()) {
            Move(*b, h);
        }
    }
    Report();
    // The contacts point at bodies that Collect may destroy after the run.
    contacts_.clear();
}

int32_t FastPhysicsFactory::Simulate(float dt) {
    // Written this way round, the test also turns away a NaN.
    if (!(dt > 0.0f) || gRuns > 0) {
        return 0;
    }
    if (monitor_ != nullptr) {
        monitor_->StartCounter(perfcounter::kPhysics);
    }
    ++gRuns;
    float accumulated = dt + carried_;
    int32_t steps = 0;
    if (accumulated >= minStep_) {
        if (stepSize_ == 0.0f) {
            Step(accumulated);
            ++steps;
            accumulated = 0.0f;
        } else {
            // With a minimum of 0.01 and a step of 0.02, a time of 0.055 gives two full steps and
            // one of 0.015. A time of 0.045 leaves 0.005, too short to step, which is carried to
            // the next call.
            while (accumulated >= stepSize_) {
                Step(stepSize_);
                ++steps;
                accumulated -= stepSize_;
            }
            if (accumulated >= minStep_ && accumulated > 0.0f) {
                Step(accumulated);
                ++steps;
                accumulated = 0.0f;
            }
        }
    }
    carried_ = accumulated;
    // The share of the way the displayed position moves towards the simulated one. With minimum
    // and step 0.02, a first call of 0.01 takes no step and gives 0.01 / 0.02 = 0.5. Without a
    // minimum it is 1.
    alpha_ = dt / (dt + minStep_ - accumulated);
    UpdateDisplay(alpha_);
    if (afterSimulateHook_) {
        AfterSimulate(0);
    }
    --gRuns;
    // No loop holds body pointers any more, so bodies released in callbacks can go.
    Collect();
    if (monitor_ != nullptr) {
        monitor_->StopCounter(perfcounter::kPhysics);
    }
    return steps;
}

void FastPhysicsFactory::UpdateDisplay(float alpha) {
    for (const auto& b : bodies_) {
        if (alpha >= 1.0f || !interpolate_ || !(minStep_ > 0.0f)) {
            b->display_ = b->position_;
        } else if (alpha > 0.0f) {
            // The displayed position closes part of the gap on each call, so it trails the
            // simulated one smoothly.
            b->display_ += (b->position_ - b->display_) * alpha;
        }
    }
}

// One step of a path run. A BeforeStep result other than 2 ends it before anything moves. Later
// hooks are all called, and the lowest result wins, so 0 beats 1 and 1 beats 2.
int32_t FastPhysicsFactory::SingleStep(FastPhysicsObject& body, float h,
                                       FastPhysicsPathCallback* path) {
    int32_t result = path != nullptr ? path->BeforeStep(body, h) : 2;
    if (result != 2) {
        return result;
    }
    // The scratch body's position and state were set directly, without Bin, so its cell may be out
    // of date.
    Rebin();
    FindContacts(&body, false);
    std::vector<Vector3d> after;
    ApplyForces(body, h, after);
    Solve(&body);
    body.solveChange_ = body.velocity_ - after[0];
    Move(body, h);
    body.display_ = body.position_;
    if (!contacts_.empty() && path != nullptr) {
        result = std::min(result, path->OnPathHit(body));
        for (const FastPhysicsContact& c : contacts_) {
            result = std::min(result, path->OnPathContact(body, c.b, c.normal));
        }
        result = std::min(result, path->OnPathContacts(body, static_cast<int32_t>(contacts_.size()),
                                                       body.solveChange_ * body.mass_));
    }
    contacts_.clear();
    return result;
}

// Predicts this body's path without moving it, by stepping a scratch copy while the other bodies
// stand still. Returns 0 when it cannot run, 1 when the path runs to its end, or the result with
// which a callback stopped it.
int32_t FastPhysicsObject::SimulateAlone(float duration, float step, bool includeBodies,
                                         FastPhysicsPathCallback* callback, Vector3d* position,
                                         Vector3d* velocity) {
    if (factory_ == nullptr || IsDying() || gRuns > 0) {
        return 0;
    }
    FastPhysicsFactory& f = *factory_;
    ++gRuns;
    if (f.scratch_ == nullptr) {
        f.scratch_ = f.CreateObject();
    }
    FastPhysicsObject& s = *f.scratch_;
    s.acceleration_ = acceleration_;
    s.friction_ = friction_;
    s.kick_ = kick_;
    s.mass_ = mass_;
    s.position_ = position_;
    s.display_ = position_;
    s.endPosition_ = position_;
    s.bounce_ = bounce_;
    s.radius_ = radius_;
    s.velocity_ = velocity_;
    // The dying, enabled and body flags are not copied: the scratch body is always enabled, and
    // meets other bodies only when asked to.
    const uint8_t carried = physflag::kTriangles | physflag::kShapes | physflag::kZoneWater |
                            physflag::kZone40 | physflag::kZone10;
    s.state_ = static_cast<uint8_t>((state_ & carried) | physflag::kEnabled |
                                    (includeBodies ? physflag::kBodies : 0));
    const bool wasEnabled = IsEnabled();
    // Out of the grid, this body cannot collide with its own copy, which starts at the same place.
    state_ &= static_cast<uint8_t>(~physflag::kEnabled);
    f.Bin(*this);
    if (!(step > 0.0f)) {
        step = f.averageStep_;
    }
    if (callback != nullptr) {
        callback->OnBegin(s);
    }
    int32_t result = 2;
    // The last step is shortened to fit: 0.05 in steps of 0.02 runs 0.02, 0.02 and 0.01.
    for (float left = duration; left > 0.0f && result == 2; left -= step) {
        result = f.SingleStep(s, std::min(step, left), callback);
    }
    if (callback != nullptr) {
        callback->OnEnd(s, result);
    }
    if (result == 2) {
        result = 1;
    }
    if (position != nullptr) {
        *position = s.position_;
    }
    if (velocity != nullptr) {
        *velocity = s.velocity_;
    }
    if (wasEnabled) {
        state_ |= physflag::kEnabled;
    }
    // Disabled between runs, the scratch body takes no part in Simulate; the Rebin removes it from
    // the grid and puts this body back.
    s.state_ &= static_cast<uint8_t>(~physflag::kEnabled);
    f.Rebin();
    --gRuns;
    // Bodies released from the callbacks go now; this one may be among them.
    f.Collect();
    return result;
}

const FastPhysicsContactReport* FastPhysicsObject::GetContacts() const {
    if (factory_ == nullptr || IsDying() || gRuns > 0) {
        return nullptr;
    }
    FastPhysicsFactory& f = *factory_;
    // The search refills the body's contact index lists, though nothing about its motion changes.
    auto* self = const_cast<FastPhysicsObject*>(this);
    f.contacts_.clear();
    f.FindContacts(self, true);
    int32_t n = 0;
    for (const FastPhysicsContact& c : f.contacts_) {
        // Contacts beyond the size of the shared array are left out of the report.
        if (n == FastPhysicsFactory::kMaxReport) {
            break;
        }
        gReportEntries[n++] = {c.normal, c.point, c.b};
    }
    f.contacts_.clear();
    gReport.count = n;
    gReport.entries = gReportEntries;
    return &gReport;
}

}  // namespace engine3d
