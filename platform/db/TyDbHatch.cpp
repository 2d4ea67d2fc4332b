/*
 * Keeps a hatch as closed loops of 2D vertices in a plane given by a normal and an elevation, and
 * works out the pattern lines that fill them. The loops and pattern settings are the filed state;
 * the segments are derived from them by Imp::evaluate, which runs on evaluateHatch and after each
 * successful read. The setters and loop edits leave the segments as they are, so a caller follows
 * them with evaluateHatch. Drawing, extents and transforms go through Imp::toWorld to reach world
 * space. Both readers fill a separate Imp and replace the hatch's own only once it has passed
 * isValid.
 */
#include "db/TyDbHatch.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbHatch, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"HATCH", u"TyDb");

namespace {

constexpr const char16_t* kSubclass = u"TyDbHatch";
constexpr const char16_t* kSolidPattern = u"SOLID";
// The host's arbitrary-axis rule: a normal this close to the z axis takes its x axis from the
// world y axis.
constexpr double kArbitraryAxisBound = 1.0 / 64.0;
// Used as it stands for scales up to 1 and in proportion to the scale above that, so that large
// transforms are not refused for rounding alone.
constexpr double kShapeTolerance = 1e-9;
// Bytes a filed loop and a filed vertex take at least.
constexpr size_t kLoopBytes = 8;
// The two sizes follow what dwgOutFields writes: a loop's type and vertex count at four bytes
// each, and a vertex's two doubles at eight.
constexpr size_t kVertexBytes = 16;
// The most loops and vertices a record read in text may hold.
constexpr int32_t kTextCountLimit = 1000000;

// Group codes shared by dxfOutFields and the text readers; they are part of the file form, so
// changing a value breaks the reading of files already written.
enum Group : int {
    kNameGroup = 2,
    kVertexGroup = 10,
    kElevationGroup = 40,
    kScaleGroup = 41,
    kAngleGroup = 52,
    kAssociativeGroup = 71,
    kPatternTypeGroup = 76,
    kLoopCountGroup = 91,
    kLoopTypeGroup = 92,
    kVertexCountGroup = 93,
    kNormalGroup = 210,
};

// A closed boundary in plane coordinates. The edge from the last vertex back to the first is
// implied, so a square holds four vertices, not five.
struct Loop {
    int32_t mType = 0;
    TyGePoint2dArray mVertices;
};

// One dash of the pattern, in the same plane coordinates as the loop vertices, so a transform must
// move both.
struct Segment {
    TyGePoint2d mStart;
    TyGePoint2d mEnd;
};

// Gives the plane an x axis that depends on the normal alone, so it need not be filed. For the
// normal (0,0,1) it is Y cross Z, the world x axis; for (1,0,0) it is Z cross X, the world y axis.
// The switch near z avoids a cross product of nearly parallel vectors.
TyGeVector3d arbitraryXAxis(const TyGeVector3d& normal)
{
    const TyGeVector3d axis = std::fabs(normal.x) < kArbitraryAxisBound && std::fabs(normal.y) < kArbitraryAxisBound
                                  ? TyGeVector3d::kYAxis.crossProduct(normal)
                                  : TyGeVector3d::kZAxis.crossProduct(normal);
    return axis.normal();
}

bool isFinite(const TyGePoint2d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Fewer than three vertices enclose no area, and a NaN or infinite coordinate would spoil the
// offsets that evaluate sorts and counts by.
bool isValidLoop(const TyGePoint2dArray& vertices)
{
    return vertices.length() >= 3 && std::all_of(vertices.begin(), vertices.end(), isFinite);
}

}

// Everything filed, read into a copy and stored whole; the pattern lines are worked out.
struct TyDbHatch::Imp {
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mElevation = 0.0;
    bool mAssociative = false;
    int16_t mPatternType = kPreDefined;
    TyString mPatternName = u"ANSI31";
    double mPatternScale = 1.0;
    double mPatternAngle = 0.0;
    std::vector<Loop> mLoops;
    // Derived by evaluate and never filed; holds the result of its last successful run, not
    // necessarily one for the current settings.
    std::vector<Segment> mSegments;

    // Applies to a whole record read from a file the limits that the setters apply one value at a
    // time. The scale must be positive because evaluate divides by a spacing made from it, and
    // only a user-defined pattern may go without a name.
    bool isValid() const
    {
        return !mNormal.isZeroLength() && std::isfinite(mElevation) && mPatternType >= kUserDefined
            && mPatternType <= kCustomDefined && (mPatternType == kUserDefined || !mPatternName.isEmpty())
            && std::isfinite(mPatternScale) && mPatternScale > 0.0 && std::isfinite(mPatternAngle)
            && std::all_of(mLoops.begin(), mLoops.end(), [](const Loop& loop) { return isValidLoop(loop.mVertices); });
    }

    TyGeVector3d xAxis() const { return arbitraryXAxis(mNormal); }
    // Normal cross x makes the axes right-handed: for the normal (0,0,1) this is the world y axis.
    TyGeVector3d yAxis() const { return mNormal.crossProduct(xAxis()).normal(); }

    // With the normal (0,0,1) and an elevation of 5, the plane point (2,3) becomes (2,3,5).
    TyGePoint3d toWorld(const TyGePoint2d& point) const
    {
        return TyGePoint3d::kOrigin + mNormal * mElevation + xAxis() * point.x + yAxis() * point.y;
    }

    // Ignores case, so a name read as "solid" counts too; such a hatch gets no pattern segments.
    bool isSolid() const { return mPatternName.compareNoCase(kSolidPattern) == 0; }

    // The parameters along the line of the given offset at which it crosses the loops' edges.
    std::vector<double> crossings(double offset, const TyGeVector2d& along, const TyGeVector2d& across) const
    {
        std::vector<double> parameters;
        for (const Loop& loop : mLoops) {
            const int count = loop.mVertices.length();
            for (int i = 0; i < count; ++i) {
                const TyGePoint2d& p = loop.mVertices[i];
                const TyGePoint2d& q = loop.mVertices[(i + 1) % count];
                const double op = p.asVector().dotProduct(across);
                const double oq = q.asVector().dotProduct(across);
                // An edge counts when exactly one end is at or below the line, so a vertex lying
                // on the line is not counted twice. For a square spanning offsets 0 to 4, the line
                // at 0 crosses both sides and the line at 4 crosses none. It also rules out op
                // equal to oq, and so a division by zero below.
                if ((op <= offset) == (oq <= offset))
                    continue;
                // The fraction of the edge at which the line meets it: from offset 0 to 4, a line
                // at 1 gives 0.25.
                const double t = (offset - op) / (oq - op);
                const TyGePoint2d at = p + (q - p) * t;
                parameters.push_back(at.asVector().dotProduct(along));
            }
        }
        // Crossings of all loops are sorted together, which lets evaluate pair them without
        // knowing which loop each came from.
        std::sort(parameters.begin(), parameters.end());
        return parameters;
    }

    // Cuts a family of parallel lines against the loops. The segments are built aside and stored
    // at the end, so a failure keeps the earlier ones.
    Tyrn::ErrorStatus evaluate()
    {
        std::vector<Segment> segments;
        // A solid fill or a hatch without loops succeeds with no segments, clearing those of an
        // earlier run. Past this point there is at least one loop, so low and high get real
        // values.
        if (isSolid() || mLoops.empty()) {
            mSegments = std::move(segments);
            return Tyrn::eOk;
        }
        const TyGeVector2d along(std::cos(mPatternAngle), std::sin(mPatternAngle));
        // The line direction turned a quarter left; a line is named by its distance from the
        // plane's origin along this vector.
        const TyGeVector2d across(-along.y, along.x);
        double low = INFINITY;
        double high = -INFINITY;
        for (const Loop& loop : mLoops) {
            for (const TyGePoint2d& vertex : loop.mVertices) {
                low = std::min(low, vertex.asVector().dotProduct(across));
                high = std::max(high, vertex.asVector().dotProduct(across));
            }
        }
        const double spacing = kPatternSpacing * mPatternScale;
        // Lines sit at whole multiples of the spacing from the plane's origin, not from the loops.
        // With spacing 2 and offsets from 1 to 7, first is 1 and last is 3, giving lines at 2, 4
        // and 6. With spacing 10, first is 1 and last is 0, so there are no lines and the result
        // is still eOk.
        const double first = std::ceil(low / spacing);
        const double last = std::floor(high / spacing);
        // Written as a negated comparison so that a NaN difference is refused too, along with an
        // infinite one. It bounds the work and memory that a tiny scale on a large boundary would
        // take.
        if (!(last - first < double(kMaxPatternLines)))
            return Tyrn::eInvalidInput;
        for (double k = first; k <= last; k += 1.0) {
            const double offset = k * spacing;
            const std::vector<double> parameters = crossings(offset, along, across);
            // Each closed loop is crossed an even number of times, so the sorted crossings pair up
            // as entry and exit. An outer loop crossed at 0 and 10 with an inner one at 3 and 6
            // gives 0 to 3 and 6 to 10, leaving the inner loop as a hole.
            for (size_t i = 0; i + 1 < parameters.size(); i += 2) {
                const TyGePoint2d base = TyGePoint2d::kOrigin + across * offset;
                segments.push_back({base + along * parameters[i], base + along * parameters[i + 1]});
            }
        }
        mSegments = std::move(segments);
        return Tyrn::eOk;
    }
};

TyDbHatch::TyDbHatch() : mpImp(new Imp) {}

TyDbHatch::~TyDbHatch()
{
    delete mpImp;
}

TyGeVector3d TyDbHatch::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

double TyDbHatch::elevation() const
{
    assertReadEnabled();
    return mpImp->mElevation;
}

// The loops keep their plane coordinates, so a new normal swings the whole hatch to the new plane
// instead of projecting it.
Tyrn::ErrorStatus TyDbHatch::setNormal(const TyGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNormal = normal.normal();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHatch::setElevation(double elevation)
{
    if (!std::isfinite(elevation))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mElevation = elevation;
    return Tyrn::eOk;
}

bool TyDbHatch::associative() const
{
    assertReadEnabled();
    return mpImp->mAssociative;
}

Tyrn::ErrorStatus TyDbHatch::setAssociative(bool associative)
{
    assertWriteEnabled();
    mpImp->mAssociative = associative;
    return Tyrn::eOk;
}

TyDbHatch::HatchPatternType TyDbHatch::patternType() const
{
    assertReadEnabled();
    return HatchPatternType(mpImp->mPatternType);
}

TyString TyDbHatch::patternName() const
{
    assertReadEnabled();
    return mpImp->mPatternName;
}

// A null name is taken as empty, which is accepted for a user-defined pattern only. The segments
// still show the old pattern until evaluateHatch runs.
Tyrn::ErrorStatus TyDbHatch::setPattern(HatchPatternType type, const char16_t* name)
{
    const TyString patternName(name ? name : u"");
    if (type < kUserDefined || type > kCustomDefined || (type != kUserDefined && patternName.isEmpty()))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPatternType = type;
    mpImp->mPatternName = patternName;
    return Tyrn::eOk;
}

double TyDbHatch::patternScale() const
{
    assertReadEnabled();
    return mpImp->mPatternScale;
}

Tyrn::ErrorStatus TyDbHatch::setPatternScale(double scale)
{
    // Zero is refused because the line spacing is a multiple of the scale and evaluate divides by
    // it.
    if (!std::isfinite(scale) || scale <= 0.0)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPatternScale = scale;
    return Tyrn::eOk;
}

double TyDbHatch::patternAngle() const
{
    assertReadEnabled();
    return mpImp->mPatternAngle;
}

Tyrn::ErrorStatus TyDbHatch::setPatternAngle(double angle)
{
    if (!std::isfinite(angle))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPatternAngle = angle;
    return Tyrn::eOk;
}

int TyDbHatch::numLoops() const
{
    assertReadEnabled();
    return int(mpImp->mLoops.size());
}

// Takes a loop as a plain vertex list without a repeated closing point; loopType is stored as
// given, without a check.
Tyrn::ErrorStatus TyDbHatch::appendLoop(int32_t loopType, const TyGePoint2dArray& vertices)
{
    if (!isValidLoop(vertices))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mLoops.push_back({loopType, vertices});
    return Tyrn::eOk;
}

// A bad index leaves both outputs untouched.
Tyrn::ErrorStatus TyDbHatch::getLoopAt(int index, int32_t& loopType, TyGePoint2dArray& vertices) const
{
    assertReadEnabled();
    if (index < 0 || index >= int(mpImp->mLoops.size()))
        return Tyrn::eInvalidIndex;
    loopType = mpImp->mLoops[size_t(index)].mType;
    vertices = mpImp->mLoops[size_t(index)].mVertices;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHatch::removeLoopAt(int index)
{
    if (index < 0 || index >= int(mpImp->mLoops.size()))
        return Tyrn::eInvalidIndex;
    assertWriteEnabled();
    // Loops after this one move down by one index, so a caller removing several should go from the
    // highest index to the lowest.
    mpImp->mLoops.erase(mpImp->mLoops.begin() + index);
    return Tyrn::eOk;
}

// The flag has no effect. When there would be too many lines, eInvalidInput comes back and the
// earlier segments stay.
Tyrn::ErrorStatus TyDbHatch::evaluateHatch(bool)
{
    assertWriteEnabled();
    return mpImp->evaluate();
}

int TyDbHatch::numPatternSegments() const
{
    assertReadEnabled();
    return int(mpImp->mSegments.size());
}

// Has no status to return: on a bad index start and end keep what the caller put in them, so check
// against numPatternSegments first.
void TyDbHatch::getPatternSegment(int index, TyGePoint2d& start, TyGePoint2d& end) const
{
    assertReadEnabled();
    if (index < 0 || index >= int(mpImp->mSegments.size()))
        return;
    start = mpImp->mSegments[size_t(index)].mStart;
    end = mpImp->mSegments[size_t(index)].mEnd;
}

// Carries the plane's axes through the transform, derives the new plane from them and re-expresses
// each 2D point in it. Refused transforms return before anything has changed.
Tyrn::ErrorStatus TyDbHatch::subTransformBy(const TyGeMatrix3d& transform)
{
    TyGeVector3d xAxis = mpImp->xAxis();
    TyGeVector3d yAxis = mpImp->yAxis();
    xAxis.transformBy(transform);
    yAxis.transformBy(transform);
    const double scale = xAxis.length();
    // The loops stay true to shape only if both axes keep equal length and a right angle. A
    // uniform scale of 2 gives lengths 2 and 2 and passes; doubling world x alone on a hatch in
    // the xy plane gives 2 and 1 and fails. Only the hatch's own plane is tested, so a stretch
    // along the normal passes.
    if (scale <= kShapeTolerance || std::fabs(yAxis.length() - scale) > kShapeTolerance * std::max(1.0, scale)
        || std::fabs(xAxis.dotProduct(yAxis)) > kShapeTolerance * std::max(1.0, scale * scale))
        return Tyrn::eCannotScaleNonUniformly;
    // Work goes on in a copy because inNewPlane still needs the old normal and elevation, through
    // mpImp, for every point.
    Imp moved = *mpImp;
    // Taken from the moved axes, so a mirror flips it: mirroring x turns (0,0,1) into (0,0,-1).
    moved.mNormal = xAxis.crossProduct(yAxis).normal();
    // Worked out afresh from the new normal; these may differ from the moved axes by a turn within
    // the plane, which the vertices and the pattern angle below take up.
    const TyGeVector3d newX = moved.xAxis();
    const TyGeVector3d newY = moved.yAxis();
    const auto inNewPlane = [&](const TyGePoint2d& point) {
        TyGePoint3d world = mpImp->toWorld(point);
        world.transformBy(transform);
        const TyGeVector3d v = world.asVector();
        // The part along the normal is dropped here, being the same for all points of the plane;
        // mElevation carries it.
        return TyGePoint2d(v.dotProduct(newX), v.dotProduct(newY));
    };
    TyGePoint3d origin = mpImp->toWorld(TyGePoint2d::kOrigin);
    origin.transformBy(transform);
    // A hatch at elevation 2 in the xy plane moved by (0,0,3) ends up at 5.
    moved.mElevation = origin.asVector().dotProduct(moved.mNormal);
    for (Loop& loop : moved.mLoops) {
        for (TyGePoint2d& vertex : loop.mVertices)
            vertex = inNewPlane(vertex);
    }
    for (Segment& segment : moved.mSegments) {
        segment.mStart = inNewPlane(segment.mStart);
        segment.mEnd = inNewPlane(segment.mEnd);
    }
    const TyGeVector3d patternDirection = xAxis * std::cos(mpImp->mPatternAngle) + yAxis * std::sin(mpImp->mPatternAngle);
    // Measures the moved line direction against the new axes. A quarter turn about z takes angle 0
    // to pi/2; results lie between -pi and pi, so a larger stored angle comes back wrapped.
    moved.mPatternAngle = std::atan2(patternDirection.dotProduct(newY), patternDirection.dotProduct(newX));
    moved.mPatternScale *= scale;
    assertWriteEnabled();
    *mpImp = std::move(moved);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHatch::subGetGeomExtents(TyDbExtents& extents) const
{
    // Without loops there is no point to measure, so the caller's extents are left alone.
    if (mpImp->mLoops.empty())
        return Tyrn::eInvalidExtents;
    extents = TyDbExtents();
    // The loop vertices are enough, since pattern segments run between points on the loops' edges.
    for (const Loop& loop : mpImp->mLoops) {
        for (const TyGePoint2d& vertex : loop.mVertices)
            extents.addPoint(mpImp->toWorld(vertex));
    }
    return Tyrn::eOk;
}

bool TyDbHatch::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    TyGiGeometry& geometry = pWorldDraw->geometry();
    for (const Loop& loop : mpImp->mLoops) {
        std::vector<TyGePoint3d> points;
        for (const TyGePoint2d& vertex : loop.mVertices)
            points.push_back(mpImp->toWorld(vertex));
        // Repeats the first vertex to draw the implied closing edge; front() relies on loops never
        // being empty, which isValidLoop ensures on every way in.
        points.push_back(points.front());
        // A true answer from the geometry ends the drawing early, skipping the remaining loops and
        // segments.
        if (geometry.polyline(uint32_t(points.size()), points.data(), &mpImp->mNormal))
            return true;
    }
    for (const Segment& segment : mpImp->mSegments) {
        const TyGePoint3d points[] = {mpImp->toWorld(segment.mStart), mpImp->toWorld(segment.mEnd)};
        if (geometry.polyline(2, points, &mpImp->mNormal))
            return true;
    }
    return true;
}

// The fields carry no tags, so their order and widths must match dwgInFields exactly. The segments
// are left out, as the reader derives them again.
Tyrn::ErrorStatus TyDbHatch::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeDouble(mpImp->mElevation);
    pFiler->writeBool(mpImp->mAssociative);
    pFiler->writeInt16(mpImp->mPatternType);
    pFiler->writeString(mpImp->mPatternName);
    pFiler->writeDouble(mpImp->mPatternScale);
    pFiler->writeDouble(mpImp->mPatternAngle);
    pFiler->writeInt32(int32_t(mpImp->mLoops.size()));
    for (const Loop& loop : mpImp->mLoops) {
        pFiler->writeInt32(loop.mType);
        pFiler->writeInt32(loop.mVertices.length());
        for (const TyGePoint2d& vertex : loop.mVertices)
            pFiler->writePoint2d(vertex);
    }
    return pFiler->filerStatus();
}

// Reads in the order dwgOutFields writes. The entity part and the hatch's own fields are both held
// aside until the end, so a failed read leaves the object unchanged.
Tyrn::ErrorStatus TyDbHatch::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Imp filed;
    pFiler->readVector3d(&filed.mNormal);
    pFiler->readDouble(&filed.mElevation);
    pFiler->readBool(&filed.mAssociative);
    pFiler->readInt16(&filed.mPatternType);
    pFiler->readString(filed.mPatternName);
    pFiler->readDouble(&filed.mPatternScale);
    pFiler->readDouble(&filed.mPatternAngle);
    int32_t loopCount = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, kLoopBytes, loopCount); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < loopCount; ++i) {
        Loop loop;
        int32_t vertexCount = 0;
        pFiler->readInt32(&loop.mType);
        if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, kVertexBytes, vertexCount); es != Tyrn::eOk)
            return es;
        // Makes room for all vertices at once, so the count has to pass tydbDwgInCount first.
        loop.mVertices.setLogicalLength(vertexCount);
        for (TyGePoint2d& vertex : loop.mVertices)
            pFiler->readPoint2d(&vertex);
        filed.mLoops.push_back(std::move(loop));
    }
    // The results of the single reads above are not looked at; this status check stands for them
    // before the values are used.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    // Too many pattern lines is no reason to lose the hatch: it loads with its loops and settings
    // and without segments.
    if (filed.evaluate() != Tyrn::eOk)
        filed.mSegments.clear();
    storeHostPart(hostPart);
    *mpImp = std::move(filed);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHatch::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, kSubclass);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    pFiler->writeDouble(kElevationGroup, mpImp->mElevation);
    pFiler->writeInt16(kAssociativeGroup, mpImp->mAssociative ? 1 : 0);
    pFiler->writeInt16(kPatternTypeGroup, mpImp->mPatternType);
    pFiler->writeString(kNameGroup, mpImp->mPatternName);
    pFiler->writeDouble(kScaleGroup, mpImp->mPatternScale);
    pFiler->writeDouble(kAngleGroup, mpImp->mPatternAngle);
    pFiler->writeInt32(kLoopCountGroup, int32_t(mpImp->mLoops.size()));
    for (const Loop& loop : mpImp->mLoops) {
        pFiler->writeInt32(kLoopTypeGroup, loop.mType);
        pFiler->writeInt32(kVertexCountGroup, loop.mVertices.length());
        for (const TyGePoint2d& vertex : loop.mVertices)
            pFiler->writePoint2d(kVertexGroup, vertex);
    }
    return pFiler->filerStatus();
}

namespace {

// Expects the type, the vertex count and then that many points. Vertices are appended as they
// arrive, so a large count with little behind it does not reserve memory up front; z is dropped.
Tyrn::ErrorStatus dxfInLoop(TyDbDxfFiler* pFiler, Loop& loop)
{
    int32_t vertexCount = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kLoopTypeGroup, loop.mType); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, kVertexCountGroup, kTextCountLimit, vertexCount);
        es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < vertexCount; ++i) {
        TyGePoint3d vertex;
        if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kVertexGroup, vertex); es != Tyrn::eOk)
            return es;
        loop.mVertices.append(TyGePoint2d(vertex.x, vertex.y));
    }
    return Tyrn::eOk;
}

}

// The text counterpart of dwgInFields, with the same rule that nothing is stored until all is read
// and valid. Fields are expected in the order dxfOutFields writes them.
Tyrn::ErrorStatus TyDbHatch::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    Imp filed;
    int16_t associative = 0;
    int32_t loopCount = 0;
    // From here each read runs only while es is still eOk, so the first failure is the one
    // returned.
    Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, filed.mNormal);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kElevationGroup, filed.mElevation);
    if (es == Tyrn::eOk)
        es = tydbDxfInInt16(pFiler, kAssociativeGroup, associative);
    if (es == Tyrn::eOk)
        es = tydbDxfInInt16(pFiler, kPatternTypeGroup, filed.mPatternType);
    if (es == Tyrn::eOk)
        es = tydbDxfInString(pFiler, kNameGroup, filed.mPatternName);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kScaleGroup, filed.mPatternScale);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kAngleGroup, filed.mPatternAngle);
    if (es == Tyrn::eOk)
        es = tydbDxfInCount(pFiler, kLoopCountGroup, kTextCountLimit, loopCount);
    for (int32_t i = 0; es == Tyrn::eOk && i < loopCount; ++i) {
        Loop loop;
        es = dxfInLoop(pFiler, loop);
        // A loop cut short by an error is added too, but the check below then drops the whole of
        // filed.
        filed.mLoops.push_back(std::move(loop));
    }
    if (es != Tyrn::eOk)
        return es;
    // Text carries the flag as a number, written as 1 or 0; any value other than 0 reads as true.
    filed.mAssociative = associative != 0;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    if (filed.evaluate() != Tyrn::eOk)
        filed.mSegments.clear();
    storeHostPart(hostPart);
    *mpImp = std::move(filed);
    return Tyrn::eOk;
}
