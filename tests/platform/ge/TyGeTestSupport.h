/*
 * Gives geometry tests a common base class, printers for failure messages, and short ways to build
 * matrices and tolerances. GoogleTest finds the PrintTo overloads by argument-dependent lookup, so
 * they must stay in the namespace of the types they print. The functions are inline because
 * several test sources include this header.
 */
#pragma once
// Shared helpers of the geometry tests: readable values in failures, comparisons of whole
// values, and the global tolerance put back around every case.
#include "ge/TyGe.h"

#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

inline void PrintTo(const TyGeVector3d& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const TyGePoint3d& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }
inline void PrintTo(const TyGeVector2d& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const TyGePoint2d& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

inline void PrintTo(const TyGeMatrix3d& m, std::ostream* out)
{
    // Each row starts on a new line, so that the expected and actual matrices can be compared row
    // by row.
    for (int r = 0; r < 4; ++r)
        *out << "\n  [" << m.entry[r][0] << ", " << m.entry[r][1] << ", " << m.entry[r][2] << ", " << m.entry[r][3] << "]";
}

inline void PrintTo(const TyGeMatrix2d& m, std::ostream* out)
{
    for (int r = 0; r < 3; ++r)
        *out << "\n  [" << m.entry[r][0] << ", " << m.entry[r][1] << ", " << m.entry[r][2] << "]";
}

constexpr double kPi = std::numbers::pi;

// A tolerance loose enough for values computed through sines and cosines.
inline TyGeTol looseTol()
{
    TyGeTol tol;
    tol.setEqualPoint(1e-12);
    tol.setEqualVector(1e-12);
    return tol;
}

// Taking the array by reference to its full size makes the compiler reject a table with other
// dimensions.
inline TyGeMatrix3d matrix3dOf(const double (&rows)[4][4])
{
    TyGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = rows[r][c];
    return m;
}

inline TyGeMatrix2d matrix2dOf(const double (&rows)[3][3])
{
    TyGeMatrix2d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.entry[r][c] = rows[r][c];
    return m;
}

class GeTest : public ::testing::Test {
protected:
    // The tolerance is global state that some cases change. Resetting it on both sides keeps a
    // case from depending on those before it; a derived fixture that overrides these must call
    // them.
    void SetUp() override { TyGeContext::resetTolerance(); }
    void TearDown() override { TyGeContext::resetTolerance(); }
};
