#pragma once
// The geometry library's serialised form of its values and curves, written to and read from a
// TyGeFiler. The layout is the library's own and is fixed per release; release 0.95 is:
//
//   point, vector    their coordinates as doubles (x, y and, in 3D, z); no tag
//   curve            a tag, the TyGe::EntityId of its kind (filer long), then its fields:
//     line segment   start point, end point
//     line           point on the line, direction vector
//     circular arc   3D: centre, normal, reference vector, radius, start angle, end angle
//                    2D: centre, reference vector, radius, start angle, end angle, clockwise (bool)
//     elliptical arc centre, major axis, minor axis, major radius, minor radius, start angle,
//                    end angle
//     polyline       point count (long), the points
//     NURBS curve    degree (long), rational (bool), periodic (bool), knot count (long), the knots
//                    (doubles), control point count (long), the control points, weight count
//                    (long: 0 for a polynomial curve, else the control point count), the weights
//     composite      curve count (long), then each curve in its tagged form (3D only)
//
// Counts are 32-bit. Reading checks every count against the bytes the filer still holds
// (TyGeFiler::bytesLeft, each element taking at least its raw size: 8 bytes a double, 24 a 3D
// point) before anything is sized to it, then checks the object itself (angles finite with a
// sweep of at most one turn, radii finite and not negative, polylines of two points or more,
// NURBS data as TyGeNurbCurve3d::set demands, composites nested at most kMaxNesting deep). A
// damaged object is refused with a status and the target is left as it was.
#include "TyHostExport.h"
#include "ge/TyGeStatus.h"

#include <cstddef>
#include <cstdint>

class TyGeCircArc3d;
class TyGeCurve2d;
class TyGeCurve3d;
class TyGeFiler;
class TyGeLineSeg3d;
class TyGePoint2d;
class TyGePoint3d;
class TyGeVector2d;
class TyGeVector3d;

// A release of the library's serialised form.
class TYHOST_EXPORT TyGeLibVersion {
public:
    constexpr TyGeLibVersion(uint8_t major, uint8_t minor) : mMajor(major), mMinor(minor) {}

    static const TyGeLibVersion kRelease0_95;

    constexpr uint8_t majorVersion() const { return mMajor; }
    constexpr uint8_t minorVersion() const { return mMinor; }
    constexpr bool operator==(const TyGeLibVersion& other) const = default;

private:
    uint8_t mMajor;
    uint8_t mMinor;
};

class TYHOST_EXPORT TyGeFileIO {
public:
    // How deep composites may hold composites in a stream.
    static constexpr int kMaxNesting = 8;

    // Writing answers the first failing status of the filer, or kInvalidInput for a release
    // the library has no layout for, and 0 otherwise.
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGePoint2d& point,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGePoint3d& point,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGeVector2d& vector,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGeVector3d& vector,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    // Any curve kind of the library; kWrongObjectType for one the layout does not hold.
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGeCurve3d& curve,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus outFields(TyGeFiler* pFiler, const TyGeCurve2d& curve,
                                       const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);

    // Reading answers 0, or kEndOfFile when the filer runs out inside the value, kInvalidInput
    // for a damaged object or an unknown release, kWrongObjectType when the tag names another
    // kind; the target is changed only on success.
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGePoint2d& point,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGePoint3d& point,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeVector2d& vector,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeVector3d& vector,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    // Reads a curve of the kind of `curve`, whose tag the stream must carry.
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeCurve3d& curve,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeCurve2d& curve,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    // Reads a curve of whichever kind its tag names into a new curve that the caller deletes;
    // `pNewCurve` is set only on success.
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeCurve3d*& pNewCurve,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(TyGeFiler* pFiler, TyGeCurve2d*& pNewCurve,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    // Reads a curve of the kind of `curve` in place from the `size` bytes at `pBytes` that hold
    // the layout in memory, little-endian, as from a filer lending them, with the same checks
    // and answers; `taken` is set to the bytes the curve took when it reads whole.
    static Tyrn::ErrorStatus inFields(const uint8_t* pBytes, size_t size, TyGeCurve3d& curve, size_t& taken,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(const uint8_t* pBytes, size_t size, TyGeCurve2d& curve, size_t& taken,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    // The same for the kinds of a fixed size most streams are made of, read by their own kind's
    // reader with no dispatch on the curve's kind: when the bytes hold the whole curve, they are
    // checked once as a whole and the tag and fields taken with no check of their own.
    static Tyrn::ErrorStatus inFields(const uint8_t* pBytes, size_t size, TyGeLineSeg3d& curve, size_t& taken,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
    static Tyrn::ErrorStatus inFields(const uint8_t* pBytes, size_t size, TyGeCircArc3d& curve, size_t& taken,
                                      const TyGeLibVersion& version = TyGeLibVersion::kRelease0_95);
};
