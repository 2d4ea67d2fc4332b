/*
 * Implements a view block reference as a block reference with an implementation object behind it:
 * the public methods check access or handle the host part, then pass the call on. Reading and
 * copying run the host side first, so that a failure there stops before the implementation object
 * is touched. Highlighting and marker queries ask that object for curve paths and fall back to the
 * base class when it gives none. In model space the drawing is held to the owner viewport.
 */
#include "output/TyDbViewRepBlockReference.h"

#include "TyDbImpViewRepBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbSubentId.h"
#include "gi/TyGiViewportDraw.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepBlockReference, TyDbBlockReference, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvEntityClassProxyFlags, u"TYDBVIEWREPBLOCKREFERENCE",
                        kTyHvClassAppName);

TyDbViewRepBlockReference::TyDbViewRepBlockReference() : mpImp(new TyDbImpViewRepBlockReference(this)) {}

TyDbViewRepBlockReference::TyDbViewRepBlockReference(const TyGePoint3d& position, TyDbObjectId blockTableRecordId)
    : TyDbBlockReference(position, blockTableRecordId), mpImp(new TyDbImpViewRepBlockReference(this))
{
}

TyDbViewRepBlockReference::~TyDbViewRepBlockReference()
{
    delete mpImp;
}

TyDbObjectId TyDbViewRepBlockReference::ownerViewportId() const
{
    assertReadEnabled();
    return mpImp->ownerViewportId();
}

void TyDbViewRepBlockReference::setOwnerViewportId(const TyDbObjectId& viewportId)
{
    assertWriteEnabled();
    mpImp->setOwnerViewportId(viewportId);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbBlockReference::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    return mpImp->copyFrom(pOther);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::audit(TyDbAuditInfo* pAuditInfo)
{
    return mpImp->audit(pAuditInfo);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The host part waits in a local until the implementation object has read its own fields and
    // calls back, so a record that breaks off halfway changes nothing. The callback holds the
    // local by reference and must run before this method returns.
    return mpImp->dwgInFields(pFiler, [&part, this] { storeHostPart(part); });
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return mpImp->dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return mpImp->dxfInFields(pFiler, [&part, this] { storeHostPart(part); });
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    return mpImp->dxfOutFields(pFiler);
}

TyGePoint3d TyDbViewRepBlockReference::position() const
{
    assertReadEnabled();
    return mpImp->position();
}

bool TyDbViewRepBlockReference::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    // False in model space leaves the picture to subViewportDraw, which can tell the viewports
    // apart. A reference without a database, or in another block, draws as a plain block
    // reference.
    if (database() && blockId() == database()->modelSpaceId())
        return false;
    return TyDbBlockReference::subWorldDraw(pWorldDraw);
}

void TyDbViewRepBlockReference::subViewportDraw(TyGiViewportDraw* pViewportDraw)
{
    if (pViewportDraw->viewportId() != mpImp->ownerViewportId())
        return;
    TyDbBlockReference::subViewportDraw(pViewportDraw);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::subGetGeomExtents(TyDbExtents& extents) const
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    // Reports success with the extents left as the caller passed them, so a suppressed view block
    // adds nothing to a total being gathered.
    if (pReactor && pReactor->suppressViewBlockExtents())
        return Tyrn::eOk;
    return TyDbBlockReference::subGetGeomExtents(extents);
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                                         TyArray<TyGsMarker>& markers) const
{
    TyArray<TyDbFullSubentPath> curvePaths;
    mpImp->getAllSubentPathToHighlight(path, curvePaths);
    if (curvePaths.isEmpty())
        return TyDbBlockReference::subGetGsMarkersAtSubentPath(path, markers);
    // Walks the curves from last to first: curves A, B, C append the markers C, B, A after
    // whatever the caller's array already holds. Each marker is the old-style id of the curve at
    // the end of its path.
    for (int i = curvePaths.length() - 1; i >= 0; --i)
        markers.append(TyGsMarker(curvePaths[i].objectIds().last().asOldId()));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style)
{
    TyArray<TyDbFullSubentPath> curvePaths;
    mpImp->getAllSubentPathToHighlight(path, curvePaths);
    if (curvePaths.isEmpty())
        return TyDbBlockReference::subPushHighlight(path, style);
    // The results of the single highlights are not passed on; once curves were found the call
    // reports success.
    for (const TyDbFullSubentPath& curvePath : curvePaths)
        TyDbBlockReference::subPushHighlight(curvePath, style);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepBlockReference::subPopHighlight(const TyDbFullSubentPath& path)
{
    TyArray<TyDbFullSubentPath> curvePaths;
    mpImp->getAllSubentPathToHighlight(path, curvePaths);
    if (curvePaths.isEmpty())
        return TyDbBlockReference::subPopHighlight(path);
    // Takes the highlights off in the reverse of the order in which subPushHighlight put them on.
    for (int i = curvePaths.length() - 1; i >= 0; --i)
        TyDbBlockReference::subPopHighlight(curvePaths[i]);
    return Tyrn::eOk;
}

bool IsDerivedFromViewRepBlockReference(const TyRxClass* pClass)
{
    // A null class, or a class descriptor that is itself null, answers false instead of being
    // followed.
    return pClass && TyDbViewRepBlockReference::desc() && pClass->isDerivedFrom(TyDbViewRepBlockReference::desc());
}
