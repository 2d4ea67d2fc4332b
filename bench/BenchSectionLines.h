#pragma once
// What the section-line benchmarks share: the stepped section line they check, the bare
// pairwise crossing test that is their baseline, and the timing of their rounds.
#include "ge/TyGeArrays.h"
#include "ge/TyGePoint3d.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Right, up, right, up, ...: a section line that steps through the part without crossing itself.
inline TyGePoint3dArray staircase(int segmentCount)
{
    TyGePoint3dArray points;
    points.append(TyGePoint3d(0.0, 0.0, 0.0));
    for (int i = 0; i < segmentCount; ++i) {
        const TyGePoint3d last = points.last();
        points.append(i % 2 == 0 ? TyGePoint3d(last.x + 10.0, last.y, 0.0) : TyGePoint3d(last.x, last.y + 10.0, 0.0));
    }
    return points;
}

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The bare pairwise test of every segment of the points against every earlier one, on plain
// coordinates with no records, links or tolerances: how many proper crossings there are.
inline int plainCrossings(const TyGePoint3dArray& points)
{
    const auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    int crossings = 0;
    for (int j = 1; j < points.length(); ++j) {
        const TyGePoint3d& p = points[j - 1];
        const TyGePoint3d& q = points[j];
        for (int i = 1; i < j; ++i) {
            const TyGePoint3d& a = points[i - 1];
            const TyGePoint3d& b = points[i];
            const double d1 = cross(q.x - p.x, q.y - p.y, a.x - p.x, a.y - p.y);
            const double d2 = cross(q.x - p.x, q.y - p.y, b.x - p.x, b.y - p.y);
            const double d3 = cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
            const double d4 = cross(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y);
            crossings += (d1 * d2 < 0.0 && d3 * d4 < 0.0) ? 1 : 0;
        }
    }
    return crossings;
}

}
