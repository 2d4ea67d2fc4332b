#pragma once
// The boundary a detail view leaves on its parent view: a circle or a rectangle around the
// detailed area in paper space, with an identifier and, by the model-edge type, a border around
// the detail view's model edge and a line joining the two. Filed as "DETAILBOUNDARY"; drawn by
// the host's detail draw context with the symbol's detail view style.
#include "TyHvExport.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeVector2d.h"
#include "md/TyDbDetailViewStyle.h"
#include "symbols/TyDbViewSymbol.h"

class TYHV_EXPORT TyDbDetailSymbol : public TyDbViewSymbol {
public:
    TYRX_DECLARE_MEMBERS(TyDbDetailSymbol);

    enum BoundaryType : int32_t {
        kCircular = 0,
        kRectangular = 1,
    };
    // The properties that may differ from the style's; every one answers the model edge's mark.
    enum OverriddenProperty : int32_t {
        kModelEdgeProperty = 0,
    };

    // A circle of size zero at the origin, its model edge smooth with a border.
    TyDbDetailSymbol();
    ~TyDbDetailSymbol() override;

    BoundaryType boundaryType() const;
    // A rectangle takes the height of its width, a circle the larger of both as its diameter;
    // the definition entity of the symbol's sketch is made again in the new shape. An owning
    // view that does not open answers status 44, one without sketch manager eNullObjectPointer;
    // the shape has changed by then.
    Tyrn::ErrorStatus setBoundaryType(BoundaryType type);
    TyDbDetailViewStyle::ModelEdge modelEdgeType() const;
    // A type other than the style's marks the model edge overridden, for good.
    Tyrn::ErrorStatus setModelEdgeType(TyDbDetailViewStyle::ModelEdge type);
    bool isOverriddenProperty(OverriddenProperty property) const;

    // The centre of the boundary (stored with z 0).
    TyGePoint3d origin() const;
    Tyrn::ErrorStatus setOrigin(const TyGePoint3d& origin);
    // The x axis of the boundary: always the X axis.
    TyGeVector3d direction() const;
    // Width and height of a rectangle; for a circle x is the diameter. Stored as absolute values;
    // a zero size is eInvalidInput.
    TyGeVector2d boundarySize() const;
    Tyrn::ErrorStatus setBoundarySize(const TyGeVector2d& size);
    // The size from the centre and a point on the boundary (exactly two points, else
    // eInvalidInput); a zero size changes nothing. The centre stays.
    Tyrn::ErrorStatus setPickPoints(const TyGePoint3dArray& points);
    double detailViewScale() const;
    Tyrn::ErrorStatus setDetailViewScale(double scale);
    double owningViewScale() const;
    Tyrn::ErrorStatus setOwningViewScale(double scale);
    // The centre of the model-edge border (stored with z 0); setting it makes it known.
    TyGePoint3d modelEdgeOrigin() const;
    Tyrn::ErrorStatus setModelEdgeOrigin(const TyGePoint3d& origin);
    // Stored in the xy plane and made unit; a vector without (x, y) part is eInvalidInput.
    TyGeVector3d modelEdgeDirection() const;
    Tyrn::ErrorStatus setModelEdgeDirection(const TyGeVector3d& direction);

    TyGePoint3d identifierPosition() const;
    // Puts the identifier at the point, forgets that the user placed it, then lets the draw
    // context place it from there.
    Tyrn::ErrorStatus initializeIdentifierPositionAt(const TyGePoint3d& position);
    // Puts the identifier at the point; whether the user placed it is kept.
    Tyrn::ErrorStatus setIdentifierPosition(const TyGePoint3d& position);
    // Forgets that the user placed the identifier and places it automatically.
    Tyrn::ErrorStatus resetIdentifierPosition();
    bool displayIdentifier() const;
    Tyrn::ErrorStatus setDisplayIdentifier(bool display);
    // The mark a style's change of the model-edge kind leaves: the view action hands the new kind
    // to the detail view's record and clears it.
    bool isModelEdgeChangePending() const;
    void clearModelEdgeChangePending();
    // What a drag in progress moves, for the next drawing: 0 both borders, 1 the parent view's,
    // 2 the detail view's.
    int dragKind() const;
    void setDragKind(int dragKind);

    // The box of the model-edge border as the draw context computes it; without the style, eOk
    // with the extents untouched.
    Tyrn::ErrorStatus modelEdgeBorderExtents(TyDbExtents& extents) const;
};
