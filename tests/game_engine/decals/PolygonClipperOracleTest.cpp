// The clipped fans against Boost.Geometry's intersection of the triangle and
// the cell: an independent polygon clipper used only as a test oracle.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <vector>

#include "core/CRandom.h"
#include "game_engine/decals/PolygonClipper.h"

namespace engine3d {
namespace {

namespace bg = boost::geometry;
using OraclePoint = bg::model::d2::point_xy<double>;
using OraclePolygon = bg::model::polygon<OraclePoint>;
using OracleBox = bg::model::box<OraclePoint>;

// The position repeats the texture place at z 0. The areas below read just u and v.
ClipVertex Corner(float u, float v) {
    ClipVertex c;
    c.u = u;
    c.v = v;
    c.position = {u, v, 0};
    return c;
}

// Each triangle (p[0], p[k-1], p[k]) counts with its absolute area, so winding does not matter.
// That adds up to the polygon's area as long as the polygon is convex. Fewer than three vertices
// give 0.
double AreaOfFan(const std::vector<ClipVertex>& p) {
    double area = 0;
    for (size_t k = 2; k < p.size(); ++k) {
        area += 0.5 * std::fabs(double(p[k - 1].u - p[0].u) * double(p[k].v - p[0].v) -
                                double(p[k].u - p[0].u) * double(p[k - 1].v - p[0].v));
    }
    return area;
}

double OracleArea(const ClipVertex (&t)[3], const OracleBox& cell) {
    OraclePolygon triangle;
    for (const ClipVertex& c : t) {
        bg::append(triangle.outer(), OraclePoint(c.u, c.v));
    }
    // Boost's default polygon is closed, so the first corner is repeated at the end of the ring.
    bg::append(triangle.outer(), OraclePoint(t[0].u, t[0].v));
    // The drawn triangles wind either way, while the default ring runs clockwise. Without this, a
    // counter-clockwise one would have a negative area.
    bg::correct(triangle);
    std::vector<OraclePolygon> inside;
    bg::intersection(triangle, cell, inside);
    double area = 0;
    for (const OraclePolygon& p : inside) {
        area += bg::area(p);
    }
    return area;
}

// A draw of 0 gives low and a draw of kMax gives high.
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
            const ClipVertex t[3] = {Corner(Draw(random, -1, 2), Draw(random, -1, 2)),
                                     Corner(Draw(random, -1, 2), Draw(random, -1, 2)),
                                     Corner(Draw(random, -1, 2), Draw(random, -1, 2))};
            std::vector<ClipVertex> polygon;
            const PolygonClipper::Result r = clipper.ClipTriangle(t[0], t[1], t[2], polygon);
            // Stays 0 for kOutside, so the oracle must find no overlap there either.
            double area = 0;
            if (r == PolygonClipper::kInside) {
                // A triangle wholly inside is measured from its own corners, not from polygon.
                area = AreaOfFan({t[0], t[1], t[2]});
            } else if (r == PolygonClipper::kClipped) {
                area = AreaOfFan(polygon);
                ++clipped;
            }
            EXPECT_NEAR(area, OracleArea(t, cell), 2e-4)
                << "cell " << b.u0 << "," << b.v0 << " triangle " << i;
        }
    }
    // Of the 900 triangles, more than 100 must really be cut. Otherwise the comparison could pass
    // on the easy results alone.
    EXPECT_GT(clipped, 100);
}

}  // namespace
}  // namespace engine3d
