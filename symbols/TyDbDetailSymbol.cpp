/*
 * Gives callers the detail boundary as a database entity, while the data and most of the logic sit
 * in the implementation object created with it. Getters read through fields() and plain setters
 * write through writableFields(), which assert that the entity is open for reading or for writing.
 * Calls that reach the implementation's transient state directly make that assertion here first.
 * Points are stored with z = 0, and setters with further rules, such as those for type, size and
 * direction, hand over to the implementation.
 */
#include "symbols/TyDbDetailSymbol.h"

#include "TyDbImpDetailSymbol.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

// A detail boundary is an entity whose proxies are not kept.
TYRX_DXF_DEFINE_MEMBERS(TyDbDetailSymbol, TyDbViewSymbol, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvEntityClassProxyFlags, u"DETAILBOUNDARY", kTyHvClassAppName)

namespace {

// The cast holds because the constructor below passes a TyDbImpDetailSymbol to the base class. A
// const symbol yields a writable implementation, so constness does not guard the fields; the
// open-mode assertions do.
TyDbImpDetailSymbol& detail(const TyDbDetailSymbol& symbol)
{
    return *static_cast<TyDbImpDetailSymbol*>(symbol.imp());
}

TyGePoint3d flat(const TyGePoint3d& point)
{
    return {point.x, point.y, 0.0};
}

}

TyDbDetailSymbol::TyDbDetailSymbol() : TyDbViewSymbol(new TyDbImpDetailSymbol(this)) {}

TyDbDetailSymbol::~TyDbDetailSymbol() = default;

TyDbDetailSymbol::BoundaryType TyDbDetailSymbol::boundaryType() const
{
    return BoundaryType(detail(*this).fields().mBoundaryType);
}

Tyrn::ErrorStatus TyDbDetailSymbol::setBoundaryType(BoundaryType type)
{
    return detail(*this).setBoundaryType(type, true);
}

TyDbDetailViewStyle::ModelEdge TyDbDetailSymbol::modelEdgeType() const
{
    return TyDbDetailViewStyle::ModelEdge(detail(*this).fields().mModelEdgeType);
}

Tyrn::ErrorStatus TyDbDetailSymbol::setModelEdgeType(TyDbDetailViewStyle::ModelEdge type)
{
    return detail(*this).setModelEdgeType(type);
}

bool TyDbDetailSymbol::isOverriddenProperty(OverriddenProperty) const
{
    // The answer is the model-edge bit whichever property is asked for, which is why the parameter
    // has no name.
    return detail(*this).fields().mOverrideBits & TyDbImpDetailSymbol::kModelEdgeOverridden;
}

TyGePoint3d TyDbDetailSymbol::origin() const
{
    return detail(*this).fields().mOrigin;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setOrigin(const TyGePoint3d& origin)
{
    detail(*this).writableFields().mOrigin = flat(origin);
    return Tyrn::eOk;
}

TyGeVector3d TyDbDetailSymbol::direction() const
{
    // The direction is fixed to the X axis and reads no field, so the open mode is asserted here
    // explicitly.
    assertReadEnabled();
    return TyGeVector3d::kXAxis;
}

TyGeVector2d TyDbDetailSymbol::boundarySize() const
{
    return detail(*this).fields().mSize;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setBoundarySize(const TyGeVector2d& size)
{
    return detail(*this).setBoundarySize(size);
}

Tyrn::ErrorStatus TyDbDetailSymbol::setPickPoints(const TyGePoint3dArray& points)
{
    return detail(*this).setPickPoints(points);
}

double TyDbDetailSymbol::detailViewScale() const
{
    return detail(*this).fields().mDetailViewScale;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setDetailViewScale(double scale)
{
    detail(*this).writableFields().mDetailViewScale = scale;
    return Tyrn::eOk;
}

double TyDbDetailSymbol::owningViewScale() const
{
    return detail(*this).fields().mOwningViewScale;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setOwningViewScale(double scale)
{
    detail(*this).writableFields().mOwningViewScale = scale;
    return Tyrn::eOk;
}

TyGePoint3d TyDbDetailSymbol::modelEdgeOrigin() const
{
    return detail(*this).fields().mModelEdgeOrigin;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setModelEdgeOrigin(const TyGePoint3d& origin)
{
    TyHvDetailSymbolFields& fields = detail(*this).writableFields();
    fields.mModelEdgeOrigin = flat(origin);
    // From here on the draw context also receives the model-edge origin and the scale ratio, which
    // fillContext() leaves out while the origin is unknown.
    fields.mModelEdgeOriginKnown = true;
    return Tyrn::eOk;
}

TyGeVector3d TyDbDetailSymbol::modelEdgeDirection() const
{
    return detail(*this).fields().mModelEdgeDirection;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setModelEdgeDirection(const TyGeVector3d& direction)
{
    return detail(*this).setModelEdgeDirection(direction);
}

bool TyDbDetailSymbol::isModelEdgeChangePending() const
{
    // The pending mark is raised by the implementation's updateFromStyle() and stays until
    // clearModelEdgeChangePending() is called.
    assertReadEnabled();
    return detail(*this).isModelEdgeChangePending();
}

void TyDbDetailSymbol::clearModelEdgeChangePending()
{
    assertWriteEnabled();
    detail(*this).clearModelEdgeChangePending();
}

int TyDbDetailSymbol::dragKind() const
{
    return detail(*this).dragKind();
}

void TyDbDetailSymbol::setDragKind(int dragKind)
{
    // The drag kind lasts for one drawing: the implementation sets it back to 0 once it has drawn
    // the symbol.
    assertWriteEnabled();
    detail(*this).setDragKind(dragKind);
}

TyGePoint3d TyDbDetailSymbol::identifierPosition() const
{
    return detail(*this).identifierPosition();
}

Tyrn::ErrorStatus TyDbDetailSymbol::initializeIdentifierPositionAt(const TyGePoint3d& position)
{
    TyDbImpDetailSymbol& imp = detail(*this);
    // The position is stored first because placeIdentifier() hands the stored offset to the draw
    // context before replacing it with the context's result. If the style cannot be opened, the
    // given position remains.
    imp.setIdentifierPosition(position);
    imp.writableFields().mOverrideBits &= ~TyDbImpDetailSymbol::kIdentifierPlacedByUser;
    imp.placeIdentifier();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDetailSymbol::setIdentifierPosition(const TyGePoint3d& position)
{
    detail(*this).setIdentifierPosition(position);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDetailSymbol::resetIdentifierPosition()
{
    TyDbImpDetailSymbol& imp = detail(*this);
    // With the bit still set, placeIdentifier() would return at once and the identifier would stay
    // where it is.
    imp.writableFields().mOverrideBits &= ~TyDbImpDetailSymbol::kIdentifierPlacedByUser;
    imp.placeIdentifier();
    return Tyrn::eOk;
}

bool TyDbDetailSymbol::displayIdentifier() const
{
    assertReadEnabled();
    return detail(*this).displayIdentifier();
}

Tyrn::ErrorStatus TyDbDetailSymbol::setDisplayIdentifier(bool display)
{
    assertWriteEnabled();
    detail(*this).setDisplayIdentifier(display);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDetailSymbol::modelEdgeBorderExtents(TyDbExtents& extents) const
{
    return detail(*this).modelEdgeBorderExtents(extents);
}
