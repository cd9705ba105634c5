// The kit layer's step: a pile of boxes settling on a plane, and a sphere
// rolling over a triangle list whose callback hands back 2,000 triangles.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physkit/PhysKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Sets up the world both benchmarks start from. The sizes are capacities, well above the 200 boxes
// of the larger scene.
std::unique_ptr<physkit::Universe> MakeUniverse() {
    physkit::UniverseSizes sizes;
    sizes.dynamicBodies = 800;
    sizes.collisionModels = 800;
    sizes.constraints = 10000;
    sizes.collisionPairs = 10000;
    sizes.geometryInstances = 3000;
    sizes.materials = 100;
    auto universe = physkit::Universe::Create(sizes);
    universe->SetGravity({0, 0, -9.81f});
    universe->SetContactBufferSize(1000);
    universe->GetContactParams(0, 0)->SetFriction(0.8f);
    return universe;
}

void BoxesSettling(benchmark::State& state) {
    auto universe = MakeUniverse();
    physkit::Transform flat;
    universe->Insert(universe->CreateStaticModel(universe->CreatePlane(), flat));
    physkit::Geometry* box = universe->CreateBox(1, 1, 1);
    for (int i = 0; i < 200; ++i) {
        physkit::Body* body = universe->CreateBody();
        // One sixth is the moment of inertia of a unit cube of mass 1: (1 + 1) / 12.
        body->SetInertiaDiagonal({1.0f / 6, 1.0f / 6, 1.0f / 6});
        // Four layers of 10 x 5 boxes. Box 173 is in column 3, row 2, layer 3, at (4.5, 3, 3.8).
        // Layers are 1.1 apart, so unit boxes start with a gap of 0.1 and drop onto each other.
        body->SetPosition({static_cast<float>(i % 10) * 1.5f, static_cast<float>(i / 10 % 5) * 1.5f,
                           0.5f + static_cast<float>(i / 50) * 1.1f});
        physkit::Model* model = universe->CreateModel(box);
        model->SetBody(body);
        universe->Insert(model);
    }
    for (auto _ : state) {
        // The pile is never reset, so the first iterations see it falling and later ones see it at
        // rest.
        universe->Step(kStep);
    }
    state.counters["contacts"] = universe->LastStepContacts();
}
BENCHMARK(BoxesSettling)->Unit(benchmark::kMicrosecond);

// A 2,000-triangle grid (a 32 x 32 quad field, clipped to 2,000).
int GridCallback(const physkit::TriangleQuery&, physkit::Triangle* out, int capacity, void*) {
    int n = 0;
    for (int y = 0; y < 32 && n < capacity; ++y) {
        for (int x = 0; x < 32 && n < capacity; ++x) {
            const float x0 = static_cast<float>(x) - 16, y0 = static_cast<float>(y) - 16;
            // The right side is evaluated before n++, so the last value is the triangle's own
            // index.
            out[n++] = {{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, n};
            // Checked again because the first half may have filled the last place. At a capacity
            // of 2,000, 31 full rows give 1,984 triangles and 8 squares of the last row the other
            // 16.
            if (n < capacity) {
                out[n++] = {{x0, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}, n};
            }
        }
    }
    return n;
}

void SphereOverTriangleList(benchmark::State& state) {
    auto universe = MakeUniverse();
    physkit::Transform at;
    universe->Insert(universe->CreateStaticModel(
        universe->CreateTriangleList({-16, -16, -1}, {16, 16, 1}, 2000, &GridCallback, nullptr),
        at));
    physkit::Body* body = universe->CreateBody();
    body->SetPosition({0, 0, 0.5f});
    body->SetLinearVelocity({2, 1, 0});
    physkit::Model* sphere = universe->CreateModel(universe->CreateSphere(0.5f));
    sphere->SetBody(body);
    universe->Insert(sphere);
    for (auto _ : state) {
        universe->Step(kStep);
        // Sends the ball back before it leaves the patch, keeping its velocity. At its starting
        // speed a lap of 24 units takes 12 seconds, or 720 steps, in which y drifts by 12, still
        // inside the edge at 16.
        if (body->GetPosition().x > 12) {
            body->SetPosition({-12, 0, 0.5f});
        }
    }
}
BENCHMARK(SphereOverTriangleList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
