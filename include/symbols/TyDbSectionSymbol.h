#pragma once
// The section line a section view leaves on its parent view: a polyline of section points in
// paper space (arc segments where a point carries a bulge), a label at each point, the arrows of
// the viewing direction and, for three points at a right angle, a half section. Filed as
// "SECTIONLINE"; drawn by the host's section draw context with the symbol's section view style.
#include "TyHvExport.h"
#include "ge/TyGeArrays.h"
#include "symbols/TyDbViewSymbol.h"

class TYHV_EXPORT TyDbSectionSymbol : public TyDbViewSymbol {
public:
    TYRX_DECLARE_MEMBERS(TyDbSectionSymbol);
    // Without points.
    TyDbSectionSymbol();
    ~TyDbSectionSymbol() override;

    int sectionPointsCount() const;
    void getSectionPoints(TyGePoint3dArray& points) const;
    // Replaces the points (z 0), all straight: an empty array clears them, one point is
    // eInvalidInput. Labels follow the count; offsets the user did not move are placed again.
    Tyrn::ErrorStatus setSectionPoints(const TyGePoint3dArray& points);
    // The same with a bulge per point; arrays of different sizes are eInvalidInput.
    Tyrn::ErrorStatus setSectionPoints(const TyGePoint3dArray& points, const TyGeDoubleArray& bulges);
    Tyrn::ErrorStatus addSectionPoint(const TyGePoint3d& point, double bulge);
    Tyrn::ErrorStatus removeSectionPointAt(int index);
    // An index outside the points is eInvalidInput for every indexed operation.
    Tyrn::ErrorStatus setSectionPointAt(int index, const TyGePoint3d& point, double bulge);
    Tyrn::ErrorStatus getSectionPointAt(int index, TyGePoint3d& point) const;
    Tyrn::ErrorStatus getBulgeAt(int index, double& bulge) const;
    void clearSectionPoints();

    bool isViewDirectionLeft() const;
    // Also places again the labels the user did not move.
    void setViewDirectionLeft(bool left);
    Tyrn::ErrorStatus getLabelNameAt(int index, TyString& label) const;
    // A text the style accepts, stored in upper case; index 0 relabels the others and marks the
    // section view's identifier changed. Null, empty or refused text: eInvalidInput.
    Tyrn::ErrorStatus setLabelNameAt(int index, const char16_t* label);
    // One label per point, as given.
    Tyrn::ErrorStatus setLabelNames(const TyArray<TyString>& labels);
    Tyrn::ErrorStatus getLabelOffsetAt(int index, TyGeVector3d& offset) const;
    Tyrn::ErrorStatus setLabelOffsetAt(int index, const TyGeVector3d& offset);
    void getLabelOffsets(TyArray<TyGeVector3d>& offsets) const;
    Tyrn::ErrorStatus setLabelOffsets(const TyArray<TyGeVector3d>& offsets);
    // Places the labels again; with `all` false the labels the user moved stay.
    void resetLabelOffsets(bool all);
    bool isHalfSection() const;
    void setIsHalfSection(bool halfSection);
    // Turns the viewing direction over and marks the flip for the view action.
    bool flipDirection();
    // The flip mark: the view action tells the user-interface side of the flip and clears it.
    bool isFlipPending() const;
    void clearFlipPending();
};
