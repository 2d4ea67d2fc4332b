#pragma once
// The host's drawing of a detail boundary, styled by a detail view style: a circle or a
// rectangle around the detailed area, its identifier and, for the model-edge types that have
// one, a border around the detail view's model edge.
//
// The geometric model, in paper units:
// - a circular boundary is the circle about the origin of radius half the larger of width and
//   height; a rectangular one the width x height rectangle about the origin, its width along the
//   direction;
// - the identifier is kIdentifierHeight tall and kIdentifierHeight * kIdentifierWidthRatio wide
//   per character, centred on origin + identifier offset, drawn when the display-identifier
//   flag is set;
// - a reset identifier offset stands outside the boundary for the outside placements (along
//   the diagonal (1, 1) / sqrt 2 at radius + kIdentifierHeight for a circle; at the corner
//   (width / 2, height / 2) plus kIdentifierHeight / 2 in both directions for a rectangle) and on
//   the boundary's top for the placements on the boundary ((0, radius) or (0, height / 2));
// - with flag bit 0 (the model-edge origin known) and bit 1 (a border), the model-edge border is
//   the boundary's box scaled by the scale ratio, about the model-edge origin, grown by
//   kModelEdgeMargin on every side; with bits 1 and 2 a connection line joins the boundary's
//   centre to the border's.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "md/TyDbDezirOzoSymbolDrawContext.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDetailViewStyle;
class TyDbEntity;
class TyDbExtents;
class TyGiWorldDraw;

class TYHOST_EXPORT TyDbDetailSymbolDrawContext : public TyDbDezirOzoSymbolDrawContext {
public:
    static constexpr double kIdentifierHeight = 5.0;
    static constexpr double kIdentifierWidthRatio = 0.7;
    static constexpr double kModelEdgeMargin = 2.0;
    // The boundary types.
    static constexpr int kCircularBoundary = 0;
    static constexpr int kRectangularBoundary = 1;
    // The flag word.
    static constexpr uint32_t kModelEdgeOriginKnown = 0x1;
    static constexpr uint32_t kModelEdgeBorder = 0x2;
    static constexpr uint32_t kModelEdgeConnectionLine = 0x4;

    // For the symbol with its style (read-enabled; the context keeps neither).
    TyDbDetailSymbolDrawContext(const TyDbEntity* pSymbol, const TyDbDetailViewStyle* pStyle, TyDbExtents* pExtents);

    void setNormal(const TyGeVector3d& normal) { mNormal = normal; }
    void setBoundaryType(int type) { mBoundaryType = type; }
    void setFlags(uint32_t flags) { mFlags = flags; }
    uint32_t flags() const { return mFlags; }
    void setOrigin(const TyGePoint3d& origin) { mOrigin = origin; }
    void setDirection(const TyGeVector3d& direction) { mDirection = direction; }
    void setSize(double width, double height)
    {
        mWidth = width;
        mHeight = height;
    }
    void setIdentifier(const TyString& identifier) { mIdentifier = identifier; }
    void setIdentifierOffset(const TyGeVector3d& offset) { mIdentifierOffset = offset; }
    const TyGeVector3d& identifierOffset() const { return mIdentifierOffset; }
    void setDisplayIdentifier(bool display) { mDisplayIdentifier = display; }
    // A TyDbDetailViewStyle::IdentifierPlacement.
    void setIdentifierPlacement(int placement) { mIdentifierPlacement = placement; }
    void setModelEdgeDirection(const TyGeVector3d& direction) { mModelEdgeDirection = direction; }
    // What a drag in progress moves (0 none); kept for the host's drag preview only.
    void setDragKind(int dragKind) { mDragKind = dragKind; }
    void setModelEdgeOrigin(const TyGePoint3d& origin) { mModelEdgeOrigin = origin; }
    // The detail view's scale divided by the scale of the view the boundary is drawn on.
    void setScaleRatio(double ratio) { mScaleRatio = ratio; }

    // The radius of a circular boundary: half the larger of width and height.
    double radius() const;
    // Draws the boundary, the identifier when shown and the model-edge border and connection
    // line when the flags ask for them; true. A boundary of an unknown type draws nothing.
    bool draw(TyGiWorldDraw* pWorldDraw) const;
    // Places the identifier as the model says, by the boundary type and the placement.
    void resetIdentifierOffset();
    // The model-edge border's box; eNotApplicable, extents untouched, without bits 0 and 1.
    Tyrn::ErrorStatus modelEdgeBorderExtents(TyDbExtents& extents) const;

private:
    // Half the boundary's box along x and y (the rectangle's unturned).
    double halfWidth() const;
    double halfHeight() const;

    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    int mBoundaryType = kCircularBoundary;
    uint32_t mFlags = 0;
    TyGePoint3d mOrigin;
    TyGeVector3d mDirection = TyGeVector3d::kXAxis;
    double mWidth = 0.0;
    double mHeight = 0.0;
    TyString mIdentifier;
    TyGeVector3d mIdentifierOffset;
    bool mDisplayIdentifier = true;
    int mIdentifierPlacement = 0;
    TyGeVector3d mModelEdgeDirection = TyGeVector3d::kXAxis;
    int mDragKind = 0;
    TyGePoint3d mModelEdgeOrigin;
    double mScaleRatio = 1.0;
};
