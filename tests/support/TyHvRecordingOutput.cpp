/*
 * Turns the calls of the output interface into counters and, in line mode, into text that a test
 * can compare. Each call first updates the counters and then stops if only counts are wanted, so
 * the counts are the same in both modes. Otherwise it builds one line with the formatting helpers
 * and appends it to the shared list. Edges also hand over their full curve and thread info, which
 * are kept next to the lines or freed on return.
 */
#include "TyHvRecordingOutput.h"

#include <cstdio>
#include <initializer_list>
#include <sstream>

namespace {

const char* kindName(TyGe::EntityId kind)
{
    switch (kind) {
    case TyGe::kCircArc2d: return "CircArc2d";
    case TyGe::kCircArc3d: return "CircArc3d";
    case TyGe::kEllipArc2d: return "EllipArc2d";
    case TyGe::kEllipArc3d: return "EllipArc3d";
    case TyGe::kLine2d: return "Line2d";
    case TyGe::kLine3d: return "Line3d";
    case TyGe::kLineSeg2d: return "LineSeg2d";
    case TyGe::kLineSeg3d: return "LineSeg3d";
    case TyGe::kPolyline2d: return "Polyline2d";
    case TyGe::kPolyline3d: return "Polyline3d";
    case TyGe::kNurbCurve2d: return "NurbCurve2d";
    case TyGe::kNurbCurve3d: return "NurbCurve3d";
    case TyGe::kCompositeCrv3d: return "CompositeCrv3d";
    // A kind without a case of its own still gives a readable line, but such kinds can't be told
    // apart in it.
    default: return "Curve";
    }
}

// Coordinates as %g prints them, so that a line reads like the values written.
std::string number(double value)
{
    char text[32];
    // Negative zero equals 0.0, so it is printed as "0" and not "-0", which would make equal
    // results differ as text. %g keeps six significant digits: 1234567 reads 1.23457e+06, and
    // smaller differences don't show.
    std::snprintf(text, sizeof text, "%g", value == 0.0 ? 0.0 : value);
    return text;
}

// Coordinates in parentheses, separated by commas.
std::string coordinatesText(std::initializer_list<double> coordinates)
{
    std::string text("(");
    for (double c : coordinates) {
        if (text.size() > 1)
            text.append(",");
        text.append(number(c));
    }
    return text.append(")");
}

std::string pointText(const TyGePoint3d& p)
{
    return coordinatesText({p.x, p.y, p.z});
}

std::string pointText(const TyGePoint2d& p)
{
    return coordinatesText({p.x, p.y});
}

std::string vectorText(const TyGeVector3d& v)
{
    return pointText(TyGePoint3d(v.x, v.y, v.z));
}

std::string matrixText(const TyGeMatrix3d& m)
{
    // The comparison uses a tolerance, so a matrix that differs from the identity by mere rounding
    // also gets the short word.
    if (m.isEqualTo(TyGeMatrix3d::kIdentity, TyGeTol()))
        return "identity";
    std::string text("[");
    for (int i = 0; i < 16; ++i)
        text.append(i ? "," : "").append(number(m.entry[i / 4][i % 4]));
    return text.append("]");
}

std::string guidText(const GUID& guid)
{
    char text[48];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

// One template serves 2D and 3D curves; the point type picks the matching pointText. The ends are
// written only if the curve has both, so an unbounded line shows just its kind.
template <class Curve, class Point>
std::string curveText(const Curve* pCurve)
{
    if (!pCurve)
        return "none";
    Point start;
    Point end;
    std::string text(kindName(pCurve->type()));
    if (pCurve->hasStartPoint(start) && pCurve->hasEndPoint(end))
        text.append(" ").append(pointText(start)).append("-").append(pointText(end));
    return text;
}

}

std::string TyHvRecordingOutput::describe(const TyGeCurve3d* pCurve)
{
    return curveText<TyGeCurve3d, TyGePoint3d>(pCurve);
}

std::string TyHvRecordingOutput::describe(const TyGeCurve2d* pCurve)
{
    return curveText<TyGeCurve2d, TyGePoint2d>(pCurve);
}

void TyHvRecordingOutput::beginBodyInstance(const tybr::DVO::BodyInstanceInfo& info)
{
    ++mCounts.bodies;
    if (mDetail == Detail::kCounts)
        return;
    std::ostringstream line;
    line << "begin body=" << info.mBodyId << " guid=" << guidText(info.mGuid) << " xform=" << matrixText(info.mTransform)
         << " path=[";
    for (int i = 0; i < info.mOccPath.length(); ++i)
        line << (i ? "," : "") << info.mOccPath[i];
    // The cast makes the flags print as a number; a byte type would be streamed as a character.
    line << "] flags=" << int(info.mFlags);
    mLines.push_back(line.str());
}

void TyHvRecordingOutput::endBodyInstance()
{
    ++mCounts.bodyEnds;
    if (mDetail == Detail::kLines)
        mLines.push_back("end");
}

void TyHvRecordingOutput::outputEdge(tybr::DVO::EdgeInfo& edge)
{
    ++mCounts.edges;
    // Segments without a curve are included here and counted once more in nullSegments, so the
    // segments with a curve are the difference of the two.
    mCounts.segments += edge.mSegments.length();
    for (const tybr::DVO::EdgeInfo::Segment& segment : edge.mSegments)
        if (!segment.first)
            ++mCounts.nullSegments;
    // Ownership is taken before the detail check, so that both objects are freed on the early
    // return too. The caller must not delete them afterwards. The segment curves are only read.
    std::unique_ptr<TyGeCurve3d> pFullCurve(edge.mpFullCurve);
    std::unique_ptr<tybr::DVO::ThreadInfo> pThread(edge.mpThreadInfo);
    if (mDetail == Detail::kCounts)
        return;
    std::ostringstream line;
    line << "edge index=" << edge.mEdgeIndex << " type=" << edge.mEdgeType << " feature=" << edge.mFeatureId
         << " bits=" << edge.mFeatureTypeBits << " full=" << describe(pFullCurve.get()) << " thread=";
    if (!pThread) {
        line << "none";
    } else {
        line << "face " << pThread->mFaceId << " pairs [";
        for (int i = 0; i < pThread->mPairs.length(); ++i)
            line << (i ? "," : "") << pThread->mPairs[i].first << ":" << pThread->mPairs[i].second;
        line << "] axis " << pointText(pThread->mAxisPoint) << " " << vectorText(pThread->mAxisDirection);
    }
    line << " segments=[";
    for (int i = 0; i < edge.mSegments.length(); ++i)
        line << (i ? "; " : "") << describe(edge.mSegments[i].first) << (edge.mSegments[i].second ? " visible" : " hidden");
    line << "]";
    mLines.push_back(line.str());
    // Nulls are stored as well, which keeps entry n of both lists on the n-th edge.
    mFullCurves.push_back(std::move(pFullCurve));
    mThreads.push_back(std::move(pThread));
}

void TyHvRecordingOutput::outputBodyHatch(const tybr::DVO::BodyHatch& hatch)
{
    ++mCounts.hatches;
    // Counts the curves of all loops at every depth: a hatch with one boundary of two regions,
    // each a single loop of four lines, adds 8.
    for (const tybr::DVO::HatchBoundary* pBoundary : hatch.mBoundaries)
        for (const tybr::DVO::HatchBoundary::Region& region : pBoundary->mRegions)
            for (const tybr::DVO::HatchBoundary::Loop& loop : region)
                mCounts.hatchCurves += loop.length();
    if (mDetail == Detail::kCounts)
        return;
    std::ostringstream line;
    line << "hatch body=" << hatch.mBodyId << " boundaries=[";
    for (int b = 0; b < hatch.mBoundaries.length(); ++b) {
        const tybr::DVO::HatchBoundary& boundary = *hatch.mBoundaries[b];
        // Brackets show the nesting, regions around loops around curves. One square loop reads
        // "normal (0,-1,0) regions [[[LineSeg2d (0,0)-(10,0), ...]]]".
        line << (b ? "; " : "") << "normal " << vectorText(boundary.mNormal) << " regions [";
        for (int r = 0; r < boundary.mRegions.length(); ++r) {
            line << (r ? " " : "") << "[";
            for (int l = 0; l < boundary.mRegions[r].length(); ++l) {
                line << (l ? " " : "") << "[";
                const tybr::DVO::HatchBoundary::Loop& loop = boundary.mRegions[r][l];
                for (int c = 0; c < loop.length(); ++c)
                    line << (c ? ", " : "") << describe(loop[c]);
                line << "]";
            }
            line << "]";
        }
        line << "]";
    }
    line << "]";
    mLines.push_back(line.str());
}
