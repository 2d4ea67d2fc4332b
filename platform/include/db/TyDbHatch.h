#pragma once
// A hatch: closed loops in a plane (its normal, at its elevation along the normal), filled with a
// pattern of parallel lines. A loop is a closed polygon of points in the plane's own coordinates
// (the host's arbitrary axes of the normal). The stand-in's patterns are all of one family: lines
// at the pattern angle, kPatternSpacing times the pattern scale apart; "SOLID" fills instead of
// hatching. The lines are worked out by evaluateHatch, and again when the hatch is read.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbHatch : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbHatch);

    enum HatchPatternType : int16_t {
        kUserDefined = 0,
        kPreDefined = 1,
        kCustomDefined = 2,
    };
    // The loop kinds the host tells apart (bits of a loop's type).
    enum HatchLoopType : int32_t {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 0x10,
    };
    static constexpr double kPatternSpacing = 1.0;
    // The most lines evaluateHatch makes; a pattern that would need more is refused.
    static constexpr int kMaxPatternLines = 100000;

    // No loops, in the xy plane at elevation 0, pattern "ANSI31" predefined, scale 1, angle 0,
    // not associative.
    TyDbHatch();
    ~TyDbHatch() override;

    TyGeVector3d normal() const;
    double elevation() const;
    // Needs write-enabled; eInvalidInput for a zero-length normal or a non-finite elevation.
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    Tyrn::ErrorStatus setElevation(double elevation);
    bool associative() const;
    Tyrn::ErrorStatus setAssociative(bool associative);

    HatchPatternType patternType() const;
    TyString patternName() const;
    // A user-defined pattern has no name ("" is kept); the others need one (eInvalidInput).
    Tyrn::ErrorStatus setPattern(HatchPatternType type, const char16_t* name);
    double patternScale() const;
    // eInvalidInput for a scale that is not finite and above 0.
    Tyrn::ErrorStatus setPatternScale(double scale);
    double patternAngle() const;
    // eInvalidInput for a non-finite angle.
    Tyrn::ErrorStatus setPatternAngle(double angle);

    int numLoops() const;
    // eInvalidInput for fewer than three points or a point that is not finite.
    Tyrn::ErrorStatus appendLoop(int32_t loopType, const TyGePoint2dArray& vertices);
    // eInvalidIndex outside 0 .. numLoops() - 1.
    Tyrn::ErrorStatus getLoopAt(int index, int32_t& loopType, TyGePoint2dArray& vertices) const;
    Tyrn::ErrorStatus removeLoopAt(int index);

    // Works the pattern lines out again from the loops: each line of the pattern cut to the
    // inside of the loops (a point lies inside when an odd number of loops surround it). Needs
    // write-enabled. eInvalidInput when the pattern would need more than kMaxPatternLines lines;
    // the lines are then left as they were. `underEstimateNumLines` is accepted and not used.
    Tyrn::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    // The pieces of pattern line, start and end in the plane's coordinates, from the last
    // evaluation.
    int numPatternSegments() const;
    void getPatternSegment(int index, TyGePoint2d& start, TyGePoint2d& end) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // The loops, the pattern lines and the plane move with the matrix; the pattern scale grows by
    // the matrix's scale and the angle turns with it. eCannotScaleNonUniformly for a matrix that
    // does not keep shapes in the hatch's plane.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    // Each loop as a closed polyline, then each piece of pattern line.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;

private:
    Imp* mpImp;
};
