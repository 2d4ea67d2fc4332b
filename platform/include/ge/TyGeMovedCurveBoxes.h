#pragma once
// The boxes of line segments and circular arcs moved by a transform, bit for bit the
// orthoBoundBlock of each curve's moved copy, without the copy: a segment's box is that of its
// two moved end points; all of an arc's box but its centre (the images of its in-plane axes and
// the points at which the box is reached, relative to the centre) follows from its normal,
// reference direction, radius and angles and the transform's linear part alone. The arcs of a
// drawing view mostly repeat a few shapes, so those of the last few arcs are kept, and an arc of
// a kept shape costs a point transform and a few sums.
#include "TyHostExport.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

#include <cstdint>

class TyGeCircArc3d;
class TyGeLineSeg3d;

// A matrix by columns, rows 0 and 1 of each column side by side and rows 2 and 3 likewise: the
// layout in which the library moves a point two rows at a time.
struct TyGeMatrixColumns {
    alignas(16) double upper[4][2];
    alignas(16) double lower[4][2];
};

// The points at which an arc's box is reached, as offsets from its centre along its two scaled
// in-plane axes (the point is centre + alongU + alongV): the two ends, then per coordinate the
// points in the sweep at which that coordinate turns.
struct TyGeArcBoxPoints {
    int count = 0;
    TyGeVector3d alongU[8];
    TyGeVector3d alongV[8];
};

class TYHOST_EXPORT TyGeMovedCurveBoxes {
public:
    // Boxes of curves moved by the identity.
    TyGeMovedCurveBoxes();

    // The move the boxes are taken after from now on; the kept arc shapes stay while the move
    // keeps its linear part.
    void setTransform(const TyGeMatrix3d& m);
    // The corners of the box of the moved curve, as the moved copy's orthoBoundBlock gives them.
    void getMinMaxPoints(const TyGeLineSeg3d& segment, TyGePoint3d& minPoint, TyGePoint3d& maxPoint) const;
    void getMinMaxPoints(const TyGeCircArc3d& arc, TyGePoint3d& minPoint, TyGePoint3d& maxPoint);

private:
    static constexpr int kShapeCount = 8;
    // An arc's normal, reference direction, radius and angles as they are stored, bit for bit:
    // a value equal to another but of the other sign of zero may give another box in its last bits.
    using ShapeKey = uint64_t[9];
    struct Shape {
        ShapeKey key;
        TyGeArcBoxPoints points;
    };

    // The kept shape of the key, or null.
    const Shape* findShape(const ShapeKey& key) const;
    // Keeps the shape of the moved arc under the key, in place of the oldest kept, and answers
    // the moved centre.
    const Shape& keepShape(const ShapeKey& key, const TyGeCircArc3d& arc, TyGePoint3d& center);

    TyGeMatrix3d mTransform;
    TyGeMatrixColumns mColumns;
    // The linear part of the move, bit for bit, under which the kept shapes were made.
    uint64_t mLinearPart[9] = {};
    int mShapesKept = 0;
    int mNextShape = 0;
    Shape mShapes[kShapeCount];
};
