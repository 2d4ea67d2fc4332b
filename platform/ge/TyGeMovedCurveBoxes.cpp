/*
 * Computes axis-aligned boxes of segments and arcs as they lie after a transform, which is set
 * first and then used for many curves. A segment's box comes straight from its moved ends. For an
 * arc, the points around its center are kept in a small ring of shapes, so that arcs differing
 * only in position need just their center moved. The shapes depend on the linear part of the
 * transform and are dropped when it changes. The arc query writes to this store, so calls on one
 * object must not overlap between threads.
 */
#include "ge/TyGeMovedCurveBoxes.h"

#include "TyGeArcMath.h"
#include "TyGePointMath.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"

#include <algorithm>
#include <bit>

namespace {

// Compares bit patterns, not numbers: 0.0 and -0.0 count as different, which costs no more than
// computing a shape again.
bool sameWords(const uint64_t (&a)[9], const uint64_t (&b)[9])
{
    for (int i = 0; i < 9; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void keyOf(const TyGeCircArc3d& arc, uint64_t (&key)[9])
{
    const TyGeVector3d& normal = arc.normal();
    const TyGeVector3d& refVec = arc.refVec();
    // The center is left out so that arcs in different places share a shape. Any further arc value
    // that came to affect the shape would have to join the key.
    const double values[9] = {normal.x, normal.y, normal.z, refVec.x,     refVec.y,
                              refVec.z, arc.radius(), arc.startAng(), arc.endAng()};
    for (int i = 0; i < 9; ++i)
        key[i] = std::bit_cast<uint64_t>(values[i]);
}

}

TyGeMovedCurveBoxes::TyGeMovedCurveBoxes()
{
    // Passes the member to itself so that the columns and the stored linear part are derived from
    // it.
    setTransform(mTransform);
}

void TyGeMovedCurveBoxes::setTransform(const TyGeMatrix3d& m)
{
    mTransform = m;
    mColumns = TyGePointMath::columnsOf(m);
    uint64_t linearPart[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            linearPart[3 * row + col] = std::bit_cast<uint64_t>(m.entry[row][col]);
    // With the same linear part only the translation can matter to the center, and the kept shapes
    // hold no center, so they stay usable.
    if (sameWords(linearPart, mLinearPart))
        return;
    std::copy(linearPart, linearPart + 9, mLinearPart);
    // Zeroing the count is enough to forget the shapes, as findShape looks no further than it; the
    // slots are overwritten later.
    mShapesKept = 0;
    mNextShape = 0;
}

void TyGeMovedCurveBoxes::getMinMaxPoints(const TyGeLineSeg3d& segment, TyGePoint3d& minPoint,
                                          TyGePoint3d& maxPoint) const
{
    TyGePoint3d start = segment.startPoint();
    TyGePoint3d end = segment.endPoint();
    TyGePointMath::movePoint(mColumns, start);
    TyGePointMath::movePoint(mColumns, end);
    // As a bound block takes its two corners.
    minPoint.set(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z));
    maxPoint.set(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
}

void TyGeMovedCurveBoxes::getMinMaxPoints(const TyGeCircArc3d& arc, TyGePoint3d& minPoint, TyGePoint3d& maxPoint)
{
    ShapeKey key;
    keyOf(arc, key);
    TyGePoint3d center = arc.center();
    const Shape* pShape = findShape(key);
    // On a hit the center is moved here. On a miss keepShape hands it back already moved, and
    // moving it again would apply the transform twice.
    if (pShape)
        TyGePointMath::movePoint(mColumns, center);
    else
        pShape = &keepShape(key, arc, center);
    TyGeArcMath::cornersOfPoints(center, pShape->points, minPoint, maxPoint);
}

const TyGeMovedCurveBoxes::Shape* TyGeMovedCurveBoxes::findShape(const ShapeKey& key) const
{
    for (int i = 0; i < mShapesKept; ++i)
        if (sameWords(key, mShapes[i].key))
            return &mShapes[i];
    return nullptr;
}

const TyGeMovedCurveBoxes::Shape& TyGeMovedCurveBoxes::keepShape(const ShapeKey& key, const TyGeCircArc3d& arc,
                                                                 TyGePoint3d& center)
{
    // The moved copy gives the shape as its own box takes it.
    TyGeCircArc3d image(arc);
    // Works on a copy, so the caller's arc stays unmoved, and the key still describes the arc
    // before the transform.
    image.transformBy(mTransform);
    const int slot = mNextShape;
    Shape& shape = mShapes[slot];
    std::copy(key, key + 9, shape.key);
    TyGeVector3d u;
    TyGeVector3d v;
    TyGeArcMath::circleAxes(image.normal(), image.refVec(), image.radius(), u, v);
    // Built from the axes and angles without the center, which is what lets a later arc elsewhere
    // reuse them.
    shape.points = TyGeArcMath::trigArcPoints(u, v, image.startAng(), image.endAng());
    // When the ring is full the oldest slot is overwritten, so a returned shape must be used
    // before further shapes are stored.
    mNextShape = (slot + 1) % kShapeCount;
    // The count rises to the ring size and stays there. With 4 slots, the fifth shape goes into
    // slot 0 and max(4, 1) keeps the count at 4.
    mShapesKept = std::max(mShapesKept, slot + 1);
    center = image.center();
    return shape;
}
