#pragma once
// The boxes of line segments and circular arcs moved by a transform, bit for bit the
// orthoBoundBlock of each curve's moved copy, without the copy: a segment's box is that of its
// two moved end points; all of an arc's box but its centre (the images of its in-plane axes and
// the points at which the box is reached, relative to the centre) follows from its normal,
// reference direction, radius and angles and the transform's linear part alone. The arcs of a
// drawing view mostly repeat a few shapes, so those of the last few arcs are kept, and an arc of
// a kept shape costs a point transform and a few sums.
#include "TyHostExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

#include <cstdint>

class TyGeCircArc3d;
class TyGeLineSeg3d;
class TyGeMatrix3d;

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
    // The corners of the box of the curve moved by `m`, as the moved copy's orthoBoundBlock
    // gives them.
    static void getMinMaxPoints(const TyGeLineSeg3d& segment, const TyGeMatrix3d& m, TyGePoint3d& minPoint,
                                TyGePoint3d& maxPoint);
    void getMinMaxPoints(const TyGeCircArc3d& arc, const TyGeMatrix3d& m, TyGePoint3d& minPoint,
                         TyGePoint3d& maxPoint);

private:
    static constexpr int kShapeCount = 8;
    // An arc's normal, reference direction, radius and angles as they are stored, bit for bit:
    // a value equal to another but of the other sign of zero may give another box in its last bits.
    using ShapeKey = uint64_t[9];
    struct Shape {
        ShapeKey key;
        TyGeArcBoxPoints points;
    };

    // Forgets the shapes unless they were made under the linear part of `m`.
    void useLinearPartOf(const TyGeMatrix3d& m);
    // The kept shape of the key, or null.
    const Shape* findShape(const ShapeKey& key) const;
    // Keeps the shape of `arc` moved by `m` under the key, in place of the oldest kept, and answers
    // the moved centre.
    const Shape& keepShape(const ShapeKey& key, const TyGeCircArc3d& arc, const TyGeMatrix3d& m,
                           TyGePoint3d& center);

    uint64_t mLinearPart[9] = {};
    int mShapesKept = 0;
    int mNextShape = 0;
    Shape mShapes[kShapeCount];
};
