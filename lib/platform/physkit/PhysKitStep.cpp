/*
 * Advances the world by one time step. Step applies damping torques and lets the constraints
 * prepare, then has ODE's space report pairs to Near, which filters them and finds their contact
 * points. Keep offers a contact to the pair's callback, and AddJoint turns an accepted one into a
 * contact joint. ODE then solves the world, the joints are thrown away and bodies at rest are
 * counted toward being disabled. The contact buffers and the intersection sit in Universe::Impl
 * and are overwritten pair by pair, so a callback must not hold on to them.
 */
#include <algorithm>
#include <cstring>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {
namespace {

bool Active(const Model* model) {
    return model->GetBody() != nullptr && model->GetBody()->IsEnabled();
}

// Compares bytes, so even -0.0 against 0.0 counts as a change and costs a rebuild of the mesh. An
// empty list skips memcmp, whose pointers could then be null.
bool SameTriangles(const std::vector<Triangle>& a, const Triangle* b, int count) {
    return a.size() == static_cast<size_t>(count) &&
           (count == 0 || std::memcmp(a.data(), b, sizeof(Triangle) * a.size()) == 0);
}

}  // namespace

float Intersection::PenetrationSum() const {
    float sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        sum -= points[i].separation;
    }
    return sum;
}

// The narrow phase of one pair and the contacts it keeps.  Friend access goes
// through Universe, so this is a member in all but name.
struct PairCollider {
    struct StepContext {
        Universe* universe;
        Universe::Impl* impl;
    };
    // Called by dSpaceCollide for geoms whose boxes may overlap. The tags set in Model::Rebuild
    // lead from a geom back to its model and element; two elements of one aggregate share a model
    // and are not tested against each other.
    static void Near(void* data, dGeomID o1, dGeomID o2) {
        auto* ctx = static_cast<StepContext*>(data);
        auto* t1 = static_cast<GeomTag*>(dGeomGetData(o1));
        auto* t2 = static_cast<GeomTag*>(dGeomGetData(o2));
        if (t1 == nullptr || t2 == nullptr || t1->model == t2->model) {
            return;
        }
        Model* m1 = t1->model;
        Model* m2 = t2->model;
        // Nothing moves in a pair of static or resting models.
        if (!Active(m1) && !Active(m2)) {
            return;
        }
        // A disabled pair never reaches the narrow phase.
        if (!ctx->universe->IsPairEnabled(m1, m2)) {
            return;
        }
        // GetGeometry is not null here: a model without a geometry has no geoms to be reported.
        const bool list1 = m1->GetGeometry()->Kind() == GeometryKind::kTriangleList;
        const bool list2 = m2->GetGeometry()->Kind() == GeometryKind::kTriangleList;
        if (list1 && list2) {
            return;
        }
        std::vector<dContactGeom>& scratch = ctx->impl->scratch;
        scratch.resize(kMaxPairContacts);
        int count = 0;
        if (list1 || list2) {
            Model* list = list1 ? m1 : m2;
            Model* other = list1 ? m2 : m1;
            dGeomID otherGeom = list1 ? o2 : o1;
            if (!FillMesh(*ctx, *list, *other)) {
                return;
            }
            // ODE's mesh is the second geom: its normals point toward the other.
            count = dCollide(otherGeom, list->impl_->mesh, kMaxPairContacts, scratch.data(),
                             sizeof(dContactGeom));
            const int32_t element = list1 ? t2->element : t1->element;
            // ODE's normal points toward the first geom passed to dCollide, and contacts here
            // point toward their first model. The call above passes the other model's geom first,
            // so when the list leads the pair the normals are turned round, in Gather for the
            // points and in Keep for the contact.
            Gather(*ctx, count, list1 ? *list : *other, list1 ? -1 : element,
                   list1 ? *other : *list, list1 ? element : -1, list1);
            for (int i = 0; i < count; ++i) {
                // side2 is the triangle's index in the mesh, which FillMesh builds in the
                // callback's record order, so it also indexes those records.
                const int triangle = scratch[static_cast<size_t>(i)].side2;
                Keep(*ctx, i, scratch[static_cast<size_t>(i)], *other, element, -1, *list, -1,
                     triangle, list1);
            }
            return;
        }
        count = dCollide(o1, o2, kMaxPairContacts, scratch.data(), sizeof(dContactGeom));
        Gather(*ctx, count, *m1, t1->element, *m2, t2->element, false);
        for (int i = 0; i < count; ++i) {
            Keep(*ctx, i, scratch[static_cast<size_t>(i)], *m1, t1->element, -1, *m2, t2->element,
                 -1, false);
        }
    }

    // The pair's intersection in the order the contacts report the models
    // (first, second); flip: ODE's normals point the other way.
    static void Gather(StepContext& ctx, int count, Model& first, int32_t firstElement,
                       Model& second, int32_t secondElement, bool flip) {
        std::vector<ContactPoint>& points = ctx.impl->points;
        points.clear();
        Vec3 sum;
        for (int i = 0; i < count; ++i) {
            const dContactGeom& geom = ctx.impl->scratch[static_cast<size_t>(i)];
            ContactPoint point;
            point.position = V(geom.pos);
            point.normal = V(geom.normal);
            if (flip) {
                point.normal = Scale(point.normal, -1.0f);
            }
            point.separation = -static_cast<float>(geom.depth);
            point.elements[0] = firstElement;
            point.elements[1] = secondElement;
            sum = Add(sum, point.normal);
            points.push_back(point);
        }
        Intersection& intersection = ctx.impl->intersection;
        intersection.models[0] = &first;
        intersection.models[1] = &second;
        // Taken after the last push_back, since growth can move the array. The pointer holds until
        // the next pair's Gather.
        intersection.points = points.data();
        intersection.count = count;
        intersection.pairNormal = Normalized(sum);
    }

    // The list's callback fills at most its maximum of triangle records; ODE's
    // mesh is built again only when they changed.
    static bool FillMesh(StepContext& ctx, Model& list, Model& other) {
        Geometry* geometry = list.GetGeometry();
        const int capacity = geometry->MaxTriangles();
        if (capacity <= 0 || geometry->callback_ == nullptr) {
            return false;
        }
        TriangleQuery query;
        query.listModel = &list;
        query.otherModel = &other;
        other.GetBSphere(query.centre, query.radius);
        std::vector<Triangle>& buffer = ctx.impl->triangleScratch;
        buffer.assign(static_cast<size_t>(capacity), Triangle{});
        int filled = geometry->callback_(query, buffer.data(), capacity, geometry->callbackUser_);
        // Keeps a callback's count within the buffer: with capacity 10, 12 becomes 10 and -1
        // becomes 0, which means no triangles.
        filled = std::clamp(filled, 0, capacity);
        if (filled == 0) {
            return false;
        }
        Model::Impl& impl = *list.impl_;
        // A list model has one mesh for all its partners. A single body at rest can find it
        // unchanged step after step, while two bodies over different triangles make it rebuild for
        // each in turn.
        if (impl.mesh != nullptr && SameTriangles(impl.triangles, buffer.data(), filled)) {
            return true;
        }
        impl.triangles.assign(buffer.begin(), buffer.begin() + filled);
        impl.vertices.clear();
        impl.indices.clear();
        for (const Triangle& t : impl.triangles) {
            for (const Vec3& p : {t.a, t.b, t.c}) {
                // Vertices are not shared: the index is the number of vertices stored so far, so
                // the first triangle gets 0, 1, 2 and the second, after 9 floats, starts at 9 / 3
                // = 3.
                impl.indices.push_back(static_cast<dTriIndex>(impl.vertices.size() / 3));
                impl.vertices.insert(impl.vertices.end(), {p.x, p.y, p.z});
            }
        }
        if (impl.meshData == nullptr) {
            impl.meshData = dGeomTriMeshDataCreate();
        }
        // ODE keeps pointers to these arrays instead of copying them, which is why they live in
        // the model and must not change without building the data again.
        dGeomTriMeshDataBuildSingle(impl.meshData, impl.vertices.data(), 3 * sizeof(float),
                                    static_cast<int>(impl.vertices.size() / 3), impl.indices.data(),
                                    static_cast<int>(impl.indices.size()), 3 * sizeof(dTriIndex));
        if (impl.mesh == nullptr) {
            impl.mesh = dCreateTriMesh(nullptr, impl.meshData, nullptr, nullptr, nullptr);
        } else {
            dGeomTriMeshSetData(impl.mesh, impl.meshData);
        }
        return true;
    }

    // One contact through its pair's callback; a kept one becomes a contact
    // joint while the buffer has room.  swap: the geom order was (other, list)
    // with the list first in the pair.
    static void Keep(StepContext& ctx, int index, const dContactGeom& geom, Model& a,
                     int32_t elementA, int32_t triangleA, Model& b, int32_t elementB,
                     int32_t triangleB, bool swap) {
        Universe& u = *ctx.universe;
        Contact contact;
        contact.intersection = &ctx.impl->intersection;
        contact.pointIndex = index;
        contact.firstOfGroup = index == 0;
        contact.position = V(geom.pos);
        contact.normal = V(geom.normal);
        contact.depth = static_cast<float>(geom.depth);
        contact.models[0] = &a;
        contact.models[1] = &b;
        contact.elements[0] = elementA;
        contact.elements[1] = elementB;
        contact.triangles[0] = triangleA;
        contact.triangles[1] = triangleB;
        if (swap) {
            // Report the pair in the space's order: the list first.
            std::swap(contact.models[0], contact.models[1]);
            std::swap(contact.elements[0], contact.elements[1]);
            std::swap(contact.triangles[0], contact.triangles[1]);
            contact.normal = Scale(contact.normal, -1.0f);
        }
        for (int side = 0; side < 2; ++side) {
            Body* body = contact.models[side]->GetBody();
            contact.bodies[side] = body;
            contact.velocities[side] =
                body != nullptr ? body->GetVelocityAtPoint(contact.position) : Vec3{};
        }
        const int32_t ma = contact.models[0]->GetMaterial();
        const int32_t mb = contact.models[1]->GetMaterial();
        ContactParams* params = u.GetContactParams(ma, mb);
        // A material outside the table falls back to the pair (0, 0), which exists because Create
        // insists on at least one material.
        if (params == nullptr) {
            params = u.GetContactParams(0, 0);
        }
        // A copy, so a change made to this contact's parameters does not reach the table that
        // other contacts read.
        contact.params = *params;
        const int32_t n = u.Sizes().materials;
        const int32_t lo = std::min(ma, mb), hi = std::max(ma, mb);
        Universe::Impl::PairCallback callback;
        // The index matches SetPairCallback, smaller material first: with n = 4, materials 3 and 1
        // read slot 1 * 4 + 3 = 7.
        if (lo >= 0 && hi < n) {
            callback = ctx.impl->callbacks[static_cast<size_t>(lo * n + hi)];
        }
        // Runs before the buffer check, so a callback also hears of contacts that are then dropped
        // for lack of room. A result of 0 refuses the contact; without a callback it is accepted.
        if (callback.callback != nullptr && callback.callback(contact, callback.user) == 0) {
            return;
        }
        // Contacts past the buffer are dropped.
        if (ctx.impl->kept >= u.GetContactBufferSize()) {
            return;
        }
        ++ctx.impl->kept;
        AddJoint(ctx, contact);
    }

    static void AddJoint(StepContext& ctx, const Contact& contact) {
        dContact c{};
        const ContactParams& p = contact.params;
        // With this flag ODE reads mu as a coefficient of the normal force; without it mu would be
        // a fixed force limit.
        c.surface.mode = dContactApprox1;
        switch (p.type) {
            case ContactType::kFrictionless:
                c.surface.mu = 0;
                break;
            case ContactType::kOneDirection:
                c.surface.mode |= dContactMu2;
                c.surface.mu = p.friction1;
                c.surface.mu2 = 0;
                break;
            case ContactType::kTwoDirections:
                c.surface.mode |= dContactMu2;
                c.surface.mu = p.friction1;
                c.surface.mu2 = p.friction2;
                break;
        }
        if (p.restitution > 0) {
            c.surface.mode |= dContactBounce;
            c.surface.bounce = p.restitution;
            // Impacts slower than 0.1 do not bounce, which keeps resting contacts from jittering.
            c.surface.bounce_vel = 0.1;
        }
        if (p.softness > 0) {
            c.surface.mode |= dContactSoftCFM;
            c.surface.soft_cfm = p.softness;
        }
        if (p.slip1 > 0) {
            c.surface.mode |= dContactSlip1;
            c.surface.slip1 = p.slip1;
        }
        if (p.slip2 > 0) {
            c.surface.mode |= dContactSlip2;
            c.surface.slip2 = p.slip2;
        }
        if (contact.hasPrimaryDirection) {
            c.surface.mode |= dContactFDir1;
            // ODE expects fdir1 at unit length; without the flag it picks the friction directions
            // itself.
            const Vec3 d = Normalized(contact.primaryDirection);
            c.fdir1[0] = d.x, c.fdir1[1] = d.y, c.fdir1[2] = d.z;
        }
        if (p.slide1 != 0) {
            c.surface.mode |= dContactMotion1;
            c.surface.motion1 = p.slide1;
        }
        if (p.slide2 != 0) {
            c.surface.mode |= dContactMotion2;
            c.surface.motion2 = p.slide2;
        }
        // Filled from the contact, not from ODE's record, so changes made to position, normal or
        // depth on the way reach the solver. The normal points toward models[0], whose body is
        // attached first below, as ODE expects.
        c.geom.pos[0] = contact.position.x, c.geom.pos[1] = contact.position.y;
        c.geom.pos[2] = contact.position.z;
        c.geom.normal[0] = contact.normal.x, c.geom.normal[1] = contact.normal.y;
        c.geom.normal[2] = contact.normal.z;
        c.geom.depth = contact.depth;
        dJointID joint = dJointCreateContact(ctx.impl->world, ctx.impl->contactGroup, &c);
        Body* b0 = contact.bodies[0];
        Body* b1 = contact.bodies[1];
        // A resting body touched by a moving one wakes up.
        if (b0 != nullptr && b1 != nullptr) {
            // Needs two bodies, so a static partner wakes nothing. It comes before Adhere, which
            // pushes enabled bodies alone, so a body woken here gets its share of the pull.
            if (b0->IsEnabled() && !b1->IsEnabled()) {
                b1->Enable();
            } else if (b1->IsEnabled() && !b0->IsEnabled()) {
                b0->Enable();
            }
        }
        dJointAttach(joint, b0 != nullptr ? b0->impl_->id : nullptr,
                     b1 != nullptr ? b1->impl_->id : nullptr);
        if (p.adhesion > 0) {
            Adhere(contact, p.adhesion);
        }
    }

    // ODE's contact rows only push.  The adhesive pull goes in as a force
    // that draws the two bodies together at the contact: it holds them up to
    // its size, and since it is pressed into the contact row, the friction
    // that row can give grows with it (ODE's friction reads the row's
    // normal force), so an adhesive body also holds on a steeper slope.
    static void Adhere(const Contact& contact, float pull) {
        // The normal points toward the first body, so -n draws it to the second. For a box on
        // static ground with n = (0, 0, 1) and pull 5, the box gets (0, 0, -5).
        const Vec3 n = Normalized(contact.normal);
        Body* first = contact.bodies[0];
        Body* second = contact.bodies[1];
        if (first != nullptr && first->IsEnabled()) {
            first->AddForceAtPosition(Scale(n, -pull), contact.position);
        }
        if (second != nullptr && second->IsEnabled()) {
            second->AddForceAtPosition(Scale(n, pull), contact.position);
        }
    }
};

void Universe::Step(float h) {
    if (!(h > 0)) {
        return;
    }
    impl_->h = h;
    impl_->kept = 0;
    for (Body* body : impl_->bodies) {
        const Body::Impl& b = *body->impl_;
        if (b.angularDamping > 0 && body->IsEnabled()) {
            const float smallest = std::min(b.inertia.x, std::min(b.inertia.y, b.inertia.z));
            // The torque -c * w takes the fraction c * h / inertia off the spin in one step, so c
            // is held to inertia / h, where the spin just stops; more would reverse it. With
            // inertia 0.4 and h = 1/60 the cap is 24. The smallest axis is used because it would
            // overshoot first.
            const float damping = std::min(b.angularDamping, smallest / h);
            body->AddTorque(Scale(body->GetAngularVelocity(), -damping));
        }
    }
    for (Constraint* c : impl_->constraints) {
        if (c->enabled_) {
            c->PreStep(h);
        }
    }
    PairCollider::StepContext ctx{this, impl_.get()};
    dSpaceCollide(impl_->space, &ctx, &PairCollider::Near);
    lastContacts_ = impl_->kept;
    dWorldStep(impl_->world, h);
    // Contact joints serve one step; left in place they would pile up and hold bodies at old
    // touching points.
    dJointGroupEmpty(impl_->contactGroup);

    // Resting bodies: ODE looks at velocities only; the layer adds the
    // accelerations, so a body at the top of its arc stays awake.
    for (Body* body : impl_->bodies) {
        Body::Impl& b = *body->impl_;
        const Vec3 linear = body->GetLinearVelocity();
        const Vec3 angular = body->GetAngularVelocity();
        const Vec3 la = Scale(Sub(linear, b.previousLinear), 1.0f / h);
        const Vec3 aa = Scale(Sub(angular, b.previousAngular), 1.0f / h);
        // Updated even for disabled bodies and with auto-disable off, so the next acceleration
        // measured spans one step and not a long gap.
        b.previousLinear = linear;
        b.previousAngular = angular;
        if (!impl_->autoDisable || !body->IsEnabled()) {
            b.idleSteps = 0;
            continue;
        }
        // The limits are squares, so a speed of 0.1 is tested as 0.01. The comparison is strict,
        // so a limit of 0 never lets a body rest.
        const bool resting = Dot(linear, linear) < impl_->linearVelocitySq &&
                             Dot(angular, angular) < impl_->angularVelocitySq &&
                             Dot(la, la) < impl_->linearAccelerationSq &&
                             Dot(aa, aa) < impl_->angularAccelerationSq;
        // The quiet steps must follow one another; at h = 1/60, ten of them take about a sixth of
        // a second.
        if (!resting) {
            b.idleSteps = 0;
        } else if (++b.idleSteps >= kIdleStepsToDisable) {
            body->Disable();
            body->Reset();
            b.idleSteps = 0;
        }
    }
}

}  // namespace physkit
