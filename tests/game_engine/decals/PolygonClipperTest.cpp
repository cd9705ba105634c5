#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <vector>

#include "core/math/ApproxSqrt.h"
#include "core/math/CRandom.h"
#include "core/math/Vector3d.h"
#include "game_engine/decals/PolygonClipper.h"

namespace engine3d {
namespace {

namespace bg = boost::geometry;
using OraclePoint = bg::model::d2::point_xy<double>;
using OraclePolygon = bg::model::polygon<OraclePoint>;
using OracleBox = bg::model::box<OraclePoint>;

ClipVertex At(float u, float v) {
    ClipVertex c;
    c.u = u;
    c.v = v;
    c.position = {u, v, 0};
    return c;
}

// Shoelace area of a fan's triangles in texture space.
float FanArea(const std::vector<ClipVertex>& p) {
    float area = 0;
    for (size_t k = 2; k < p.size(); ++k) {
        area += 0.5f * std::fabs((p[k - 1].u - p[0].u) * (p[k].v - p[0].v) -
                                 (p[k].u - p[0].u) * (p[k - 1].v - p[0].v));
    }
    return area;
}

TEST(PolygonClipperTest, TrianglesInsideOutsideAndAcrossTheCell) {
    PolygonClipper clipper;
    clipper.SetBounds(0, 0, 1, 1);
    struct Case {
        ClipVertex a, b, c;
        PolygonClipper::Result result;
        float area;  // of the part inside the unit cell, worked out by hand
    };
    const Case cases[] = {
        // Wholly inside: used as it is.
        {At(0.1f, 0.1f), At(0.9f, 0.1f), At(0.1f, 0.9f), PolygonClipper::kInside, 0.32f},
        // Beyond one bound on every corner.
        {At(1.2f, 0.1f), At(1.9f, 0.1f), At(1.2f, 0.9f), PolygonClipper::kOutside, 0},
        // Past u = 1: inside lies the trapezoid under v = 1 - u / 2, area 0.75.
        {At(0, 0), At(2, 0), At(0, 1), PolygonClipper::kClipped, 0.75f},
        // A triangle covering the whole cell.
        {At(-1, -1), At(4, -1), At(-1, 4), PolygonClipper::kClipped, 1.0f},
        // Corners outside on different sides, none inside the cell.
        {At(-1, 2), At(2, 2), At(2, 3), PolygonClipper::kOutside, 0},
    };
    for (const Case& c : cases) {
        std::vector<ClipVertex> polygon;
        const PolygonClipper::Result r = clipper.ClipTriangle(c.a, c.b, c.c, polygon);
        EXPECT_EQ(r, c.result) << c.a.u << "," << c.a.v;
        if (r == PolygonClipper::kClipped) {
            EXPECT_NEAR(FanArea(polygon), c.area, 1e-5f);
            for (const ClipVertex& v : polygon) {
                EXPECT_GE(v.u, -1e-6f);
                EXPECT_LE(v.u, 1 + 1e-6f);
                EXPECT_GE(v.v, -1e-6f);
                EXPECT_LE(v.v, 1 + 1e-6f);
                // Positions follow the texture place along the cut edges.
                EXPECT_NEAR(v.position.x, v.u, 1e-5f);
                EXPECT_NEAR(v.position.y, v.v, 1e-5f);
            }
        }
    }
}

TEST(PolygonClipperTest, AQuarterCellTakesOnlyItsQuarter) {
    PolygonClipper clipper;
    clipper.SetBounds(0.25f, 0.5f, 0.5f, 0.75f);
    std::vector<ClipVertex> polygon;
    ASSERT_EQ(clipper.ClipTriangle(At(0, 0), At(1, 0), At(0, 1), polygon),
              PolygonClipper::kClipped);
    // The cell under the hypotenuse u + v = 1: the square less the corner
    // triangle above it (u from 0.25 to 0.5, v from 0.5 to 0.75).
    EXPECT_NEAR(FanArea(polygon), 0.0625f - 0.5f * 0.25f * 0.25f, 1e-6f);
}

TEST(PolygonClipperTest, FaceNormalsAndTheNormalisers) {
    EXPECT_EQ(FaceNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), (Vector3d{0, 0, 1}));
    EXPECT_EQ(FaceNormal({0, 0, 0}, {1, 1, 0}, {1, 0, 0}), (Vector3d{0, 0, -1}));
    EXPECT_EQ(FaceNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), (Vector3d{0, 0, 0}));
    // The table root of 0 is a tiny positive length: a zero vector stays zero.
    Vector3d none;
    EXPECT_GT(none.FastNormalize(), 0.0f);
    EXPECT_EQ(none, (Vector3d{0, 0, 0}));
    Vector3d light{2, 0, 10};
    light.RoughNormalize();
    EXPECT_NEAR(light.x, 0.19047619f, 1e-6f);
    EXPECT_NEAR(light.z, 0.95238095f, 1e-6f);
    Vector3d up{0, 0, 4};
    EXPECT_EQ(up.FastNormalize(), 4.0f);
    EXPECT_EQ(up, (Vector3d{0, 0, 1}));
}

// Boost.Geometry's intersection of triangle and cell: an independent
// polygon clipper, used only as a test oracle.
double OracleArea(const ClipVertex (&t)[3], const OracleBox& cell) {
    OraclePolygon triangle;
    for (const ClipVertex& c : t) {
        bg::append(triangle.outer(), OraclePoint(c.u, c.v));
    }
    bg::append(triangle.outer(), OraclePoint(t[0].u, t[0].v));
    bg::correct(triangle);
    std::vector<OraclePolygon> inside;
    bg::intersection(triangle, cell, inside);
    double area = 0;
    for (const OraclePolygon& p : inside) {
        area += bg::area(p);
    }
    return area;
}

float Draw(CRandom& random, float low, float high) {
    return low + (high - low) * float(random.Next()) / float(CRandom::kMax);
}

TEST(PolygonClipperOracleTest, ClippedAreasMatchAnIndependentClipper) {
    CRandom random(7);
    const struct {
        float u0, v0, u1, v1;
    } cells[] = {{0, 0, 1, 1}, {0.25f, 0.5f, 0.5f, 0.75f}, {-0.5f, 0.2f, 0.1f, 1.3f}};
    int clipped = 0;
    for (const auto& b : cells) {
        PolygonClipper clipper;
        clipper.SetBounds(b.u0, b.v0, b.u1, b.v1);
        const OracleBox cell(OraclePoint(b.u0, b.v0), OraclePoint(b.u1, b.v1));
        for (int i = 0; i < 300; ++i) {
            const ClipVertex t[3] = {At(Draw(random, -1, 2), Draw(random, -1, 2)),
                                     At(Draw(random, -1, 2), Draw(random, -1, 2)),
                                     At(Draw(random, -1, 2), Draw(random, -1, 2))};
            std::vector<ClipVertex> polygon;
            const PolygonClipper::Result r = clipper.ClipTriangle(t[0], t[1], t[2], polygon);
            double area = 0;
            if (r == PolygonClipper::kInside) {
                area = FanArea({t[0], t[1], t[2]});
            } else if (r == PolygonClipper::kClipped) {
                area = FanArea(polygon);
                ++clipped;
            }
            EXPECT_NEAR(area, OracleArea(t, cell), 2e-4)
                << "cell " << b.u0 << "," << b.v0 << " triangle " << i;
        }
    }
    EXPECT_GT(clipped, 100);
}

}  // namespace
}  // namespace engine3d
