// The boxes of moved line segments and circular arcs: bit for bit those of the moved copies,
// whether an arc's shape is met for the first time or again, and holding the moved curve and no
// more.
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMovedCurveBoxes.h"

#include "TyGeTestSupport.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Receives the two points that getMinMaxPoints writes, so the bare doubles can be compared without
// a box type in between.
struct Corners {
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
};

// Compares representations instead of values: 0.0 and -0.0 are equal under == but differ here in
// the sign bit, and a NaN matches a NaN of the same pattern.
bool sameBits(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x)
        && std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y)
        && std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
}

::testing::AssertionResult sameBox(const Corners& got, const TyGeCurve3d& movedCopy)
{
    // The reference result comes from the curve class itself, which computes the box of a copy
    // that was really moved.
    const TyGeBoundBlock3d box = movedCopy.orthoBoundBlock();
    if (sameBits(got.minPoint, box.minPoint()) && sameBits(got.maxPoint, box.maxPoint()))
        return ::testing::AssertionSuccess();
    // Hexadecimal output shows a double exactly; at the default decimal precision, two values that
    // differ in the last bit would print alike.
    return ::testing::AssertionFailure() << std::hexfloat << "got (" << got.minPoint.x << ", " << got.minPoint.y
                                         << ", " << got.minPoint.z << ") to (" << got.maxPoint.x << ", "
                                         << got.maxPoint.y << ", " << got.maxPoint.z << "), the moved copy's ("
                                         << box.minPoint().x << ", " << box.minPoint().y << ", " << box.minPoint().z
                                         << ") to (" << box.maxPoint().x << ", " << box.maxPoint().y << ", "
                                         << box.maxPoint().z << ")";
}

// None of its components is zero, so a circle about it is tilted against all three axes. At radius
// 2 its half extent along x is 2 * sqrt(13/14), about 1.93.
const TyGeVector3d kOblique = TyGeVector3d(1, 2, 3).normal();

struct ArcCase {
    const char* what;
    TyGeCircArc3d arc;
};

// Arcs whose boxes are reached at their ends, at the turns of their coordinates, or both.
std::vector<ArcCase> arcCases()
{
    // With this center, the half circle from pi to 2 pi reaches down to y = -5 at an interior
    // turn, while its top, y = -3, is met at both ends. The arc from 3.0 to 3.5 has ends at x =
    // 3.02 and 3.13, but passes x = 3 at pi between them, so a box made from the ends alone would
    // be too small.
    const TyGePoint3d center(5, -3, 2);
    return {
        {"full circle about z", TyGeCircArc3d(center, TyGeVector3d::kZAxis, 2.0)},
        {"full circle about an oblique normal", TyGeCircArc3d(center, kOblique, 2.0)},
        {"half circle below its centre", TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, kPi,
                                                       2 * kPi)},
        {"quarter ending exactly at the top", TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0,
                                                            0.0, kPi / 2)},
        {"arc starting exactly at the left", TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, kPi,
                                                           4.0)},
        {"arc across the turn at pi", TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 3.0, 3.5)},
        {"arc about x", TyGeCircArc3d(center, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 1.5, 0.5, 5.0)},
        {"arc about minus y", TyGeCircArc3d(center, -TyGeVector3d::kYAxis, TyGeVector3d::kZAxis, 1.5, -1.0, 2.0)},
        {"oblique arc over most of a turn", TyGeCircArc3d(center, kOblique, kOblique.perpVector(), 3.0, 0.3, 5.9)},
        {"tiny radius", TyGeCircArc3d(center, kOblique, kOblique.perpVector(), 1e-9, 0.1, 4.0)},
        {"huge radius", TyGeCircArc3d(center, kOblique, kOblique.perpVector(), 1e9, 0.1, 4.0)},
        {"on a centre of signed zeros", TyGeCircArc3d(TyGePoint3d(-0.0, 0.0, -0.0), TyGeVector3d::kZAxis,
                                                      TyGeVector3d::kXAxis, 1.0, 0.0, kPi)},
        {"a point of an arc", TyGeCircArc3d(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 1.0, 1.0)},
    };
}

struct MoveCase {
    const char* what;
    TyGeMatrix3d m;
};

// Each of these keeps angles and scales evenly, so a moved circular arc is still a circular arc.
// Products apply their right factor first: the drawing units case translates by (-4, 7, 0.5) and
// then scales, which takes the origin to (-40, 70, 5).
std::vector<MoveCase> moveCases()
{
    return {
        {"identity", TyGeMatrix3d()},
        {"drawing units and a move", TyGeMatrix3d::scaling(10.0) * TyGeMatrix3d::translation(TyGeVector3d(-4, 7, 0.5))},
        {"rotation about an oblique axis",
         TyGeMatrix3d::rotation(0.7, TyGeVector3d(1, -2, 3), TyGePoint3d(1, 0, -1)) * TyGeMatrix3d::scaling(0.39370078740157477)},
        {"quarter turn about z", TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kZAxis)},
        {"mirror", TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1))},
    };
}

// The caller passes the boxes object in, so whatever it has kept from earlier arcs carries over to
// this query. The transform is set again on every call, even if it is the same one, so repeated
// queries also cover that path.
Corners movedArcCorners(TyGeMovedCurveBoxes& boxes, const TyGeCircArc3d& arc, const TyGeMatrix3d& m)
{
    boxes.setTransform(m);
    Corners corners;
    boxes.getMinMaxPoints(arc, corners.minPoint, corners.maxPoint);
    return corners;
}

TyGeCircArc3d movedCopy(const TyGeCircArc3d& arc, const TyGeMatrix3d& m)
{
    // transformBy changes the curve in place, hence the copy; the caller's arc is needed again for
    // further queries.
    TyGeCircArc3d copy(arc);
    copy.transformBy(m);
    return copy;
}

// Changes the center only. Normal, reference vector, radius and angles are carried over, so the
// result has the same shape at another place.
TyGeCircArc3d shifted(const TyGeCircArc3d& arc, const TyGeVector3d& offset)
{
    return TyGeCircArc3d(arc.center() + offset, arc.normal(), arc.refVec(), arc.radius(), arc.startAng(), arc.endAng());
}

}

TEST(GeMovedCurveBoxes, AnArcsBoxIsItsMovedCopysBitForBitFirstTimeAndAgain)
{
    for (const MoveCase& move : moveCases()) {
        // One object serves the whole list of arcs under a move, so an arc meets the shapes kept
        // from those before it. A new object for the next move makes the first query there a first
        // meeting again.
        TyGeMovedCurveBoxes boxes;
        for (const ArcCase& c : arcCases()) {
            SCOPED_TRACE(std::string(move.what) + ", " + c.what);
            EXPECT_TRUE(sameBox(movedArcCorners(boxes, c.arc, move.m), movedCopy(c.arc, move.m))) << "first time";
            EXPECT_TRUE(sameBox(movedArcCorners(boxes, c.arc, move.m), movedCopy(c.arc, move.m))) << "again";
            // Only the center differs from the arc just queried, so a result remembered with its
            // old position would be off by the offset.
            const TyGeCircArc3d elsewhere = shifted(c.arc, TyGeVector3d(-30.25, 0.1, 7));
            EXPECT_TRUE(sameBox(movedArcCorners(boxes, elsewhere, move.m), movedCopy(elsewhere, move.m)))
                << "the same shape elsewhere";
        }
    }
}

// Fewer shapes than are kept and more, in turn under two moves that share their linear part and
// one that does not: a shape is never taken for another, nor kept across another linear part.
TEST(GeMovedCurveBoxes, KeptShapesNeverStandForOthers)
{
    const TyGeMatrix3d turn = TyGeMatrix3d::rotation(0.3, TyGeVector3d(0, 1, 1));
    // A translation on the left adds 100 to x in the result but leaves the linear part as it is,
    // so the first two moves differ only in position.
    const TyGeMatrix3d moves[] = {turn, TyGeMatrix3d::translation(TyGeVector3d(100, 0, 0)) * turn,
                                  TyGeMatrix3d::rotation(-1.1, TyGeVector3d(1, 0, 0))};
    for (int shapeCount : {5, 20}) {
        std::vector<TyGeCircArc3d> arcs;
        // Radius and start angle repeat with periods 11 and 7, so a pair recurs only after 77 arcs
        // and all shapes here differ. Some share one value: arcs 0 and 11 both have radius 1.0 but
        // start at 0 and 1.0, and arcs 0 and 7 both start at 0 but have radii 1.0 and 1.875.
        for (int i = 0; i < shapeCount; ++i)
            arcs.emplace_back(TyGePoint3d(i, 0, 0), kOblique, kOblique.perpVector(), 1.0 + 0.125 * (i % 11),
                              0.25 * (i % 7), 4.0);
        // Lives through all rounds and moves, since a new object would have no earlier shapes to
        // mistake for the current one.
        TyGeMovedCurveBoxes boxes;
        // From the second round on, the first move follows the third, so the linear part changes
        // back to one that was in use before.
        for (int round = 0; round < 3; ++round) {
            for (const TyGeMatrix3d& m : moves) {
                for (size_t i = 0; i < arcs.size(); ++i) {
                    SCOPED_TRACE(std::to_string(shapeCount) + " shapes, round " + std::to_string(round) + ", arc "
                                 + std::to_string(i));
                    EXPECT_TRUE(sameBox(movedArcCorners(boxes, arcs[i], m), movedCopy(arcs[i], m)));
                }
            }
        }
    }
}

TEST(GeMovedCurveBoxes, ASegmentsBoxIsItsMovedCopysBitForBit)
{
    // The first segment takes its corners from both ends: (-4, 2, 0.5) and (1, 5, 3) before any
    // move. The ends of the second differ only in the signs of their zeros; as neither zero is
    // less than the other, the sign that survives depends on the order of the comparisons. The
    // third has no length.
    const TyGeLineSeg3d segments[] = {
        TyGeLineSeg3d(TyGePoint3d(1, 2, 3), TyGePoint3d(-4, 5, 0.5)),
        TyGeLineSeg3d(TyGePoint3d(-0.0, 0.0, 1), TyGePoint3d(0.0, -0.0, 1)),
        TyGeLineSeg3d(TyGePoint3d(7, 7, 7), TyGePoint3d(7, 7, 7)),
    };
    TyGeMatrix3d perspective;
    // Makes w = 0.25z + 1, so the end (1, 2, 3) is divided by 1.75. This move is added for
    // segments only, as a circular arc need not stay circular under it.
    perspective.entry[3][2] = 0.25;
    std::vector<MoveCase> moves = moveCases();
    moves.push_back({"perspective", perspective});
    for (const MoveCase& move : moves) {
        for (const TyGeLineSeg3d& segment : segments) {
            SCOPED_TRACE(move.what);
            // A new object for each segment, so the result cannot rest on an earlier one.
            TyGeMovedCurveBoxes boxes;
            boxes.setTransform(move.m);
            Corners corners;
            boxes.getMinMaxPoints(segment, corners.minPoint, corners.maxPoint);
            TyGeLineSeg3d copy(segment);
            copy.transformBy(move.m);
            EXPECT_TRUE(sameBox(corners, copy));
        }
    }
}

// Against the curve itself: every point of the moved arc, sampled densely, lies in the box, and
// each side of the box is met by a sampled point within what the sampling can miss.
TEST(GeMovedCurveBoxes, AnArcsBoxHoldsTheMovedArcAndNoMore)
{
    constexpr int kSamples = 20001;
    for (const MoveCase& move : moveCases()) {
        TyGeMovedCurveBoxes boxes;
        for (const ArcCase& c : arcCases()) {
            SCOPED_TRACE(std::string(move.what) + ", " + c.what);
            const TyGeCircArc3d moved = movedCopy(c.arc, move.m);
            // Angles are taken from the moved copy because evalPoint below is called on that copy.
            const double sweep = moved.endAng() - moved.startAng();
            TyGePoint3d low = moved.startPoint();
            TyGePoint3d high = low;
            for (int k = 1; k < kSamples; ++k) {
                // Dividing by one less than the number of samples puts the last one at the end
                // angle, up to rounding. The loop starts at 1 because the start point has already
                // set low and high.
                const TyGePoint3d p = moved.evalPoint(moved.startAng() + sweep * k / (kSamples - 1));
                low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
            const double step = sweep / (kSamples - 1);
            // A turn of a coordinate lies at most half a step from a sample, and over that angle
            // the coordinate falls short by no more than radius * (1 - cos(step / 2)). For a full
            // circle of radius 2 that is about 2.5e-8; for the arc without sweep it is 0.
            const double missed = moved.radius() * (1.0 - std::cos(step / 2));
            // Rounding grows with the size of the numbers added, so the allowance does too: center
            // (5, -3, 2) and radius 2 give 12 and thus 1.2e-13, while the radius of 1e9 allows
            // about 1e-5. A fixed allowance would suit only one of them.
            const double scale = std::fabs(moved.center().x) + std::fabs(moved.center().y)
                + std::fabs(moved.center().z) + moved.radius();
            const double rounding = 1e-14 * scale;
            const Corners corners = movedArcCorners(boxes, c.arc, move.m);
            for (int k = 0; k < 3; ++k) {
                // The box has to hold the samples, with rounding as the only slack.
                EXPECT_LE(corners.minPoint[k], low[k] + rounding) << "coordinate " << k;
                EXPECT_GE(corners.maxPoint[k], high[k] - rounding) << "coordinate " << k;
                // The box must also be tight. The samples may stop short of the true extreme, so a
                // corner may lie beyond them by the missed amount, but not further.
                EXPECT_GE(corners.minPoint[k], low[k] - missed - rounding) << "coordinate " << k;
                EXPECT_LE(corners.maxPoint[k], high[k] + missed + rounding) << "coordinate " << k;
            }
        }
    }
}
