/*
 * Presents a view border to the drawing as an entity and passes the work to the TyDbImpViewBorder
 * it owns, which holds the data. Calls that change the border are handed on without an access
 * check here, while many of the queries assert read access first. Copying, layer changes and
 * highlighting run the TyDbEntity step and go on to the border's own part only if that succeeds.
 * Reading keeps the entity's fields aside and lets the implementation store them through a
 * callback, once the border's record has proved usable.
 */
#include "border/TyDbViewBorder.h"

#include "TyHvViewBorderMath.h"
#include "border/TyDbImpViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbExtents.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHalvornRxEventReactor.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

// A border is an entity whose proxies are not kept.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewBorder, TyDbEntity, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvEntityClassProxyFlags, u"DRAWINGVIEW", kTyHvClassAppName);

namespace {

// The application-event reactor learns the version of the text drawing being read, with which
// it decides on the drawing's migration once the text input completes.
void noteTextInputVersion(TyDbDxfFiler* pFiler)
{
    // The version is noted per database, so without a reactor or a database there is nothing to
    // record.
    TyHalvornRxEventReactor* pReactor = TyHalvornRxEventReactor::instance();
    if (!pReactor || !pFiler->database())
        return;
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMReleaseCurrent;
    pReactor->setTextInputVersion(pFiler->database(), int32_t(pFiler->dwgVersion(maintenance)));
}

// Written before the border's own text groups and demanded at the same place on input. Changing it
// would make existing text drawings unreadable here.
constexpr const char16_t* kSubclassName = u"TyDbViewBorder";
const TyHvClassId kBorderClassId{0x20C0F557, 0xD9EF, 0x4732, {0xBC, 0x6A, 0x67, 0x89, 0x82, 0xF9, 0x54, 0x9C}};
const TyHvClassId kSubentClassId{0x5A624911, 0x2C70, 0x4403, {0xB8, 0x20, 0xFF, 0x93, 0x36, 0xEE, 0x12, 0x59}};

}

// One value shared by all borders, not a setting of a single one.
double TyDbViewBorder::sViewBoderOffset = 0.0;

// The implementation gets a pointer back to this entity, through which it reaches the database,
// the object id and the write assertion. It belongs to this object alone and is deleted with it.
TyDbViewBorder::TyDbViewBorder() : mpImp(new TyDbImpViewBorder(this)) {}

TyDbViewBorder::~TyDbViewBorder()
{
    delete mpImp;
}

TyDbObjectId TyDbViewBorder::viewportId() const
{
    assertReadEnabled();
    return mpImp->viewportId();
}

Tyrn::ErrorStatus TyDbViewBorder::setViewportId(const TyDbObjectId& viewportId)
{
    return mpImp->setViewportId(viewportId);
}

TyDbViewBorder::ViewStyleType TyDbViewBorder::viewStyleType() const
{
    assertReadEnabled();
    return mpImp->viewStyleType();
}

TyDbViewBorder::SourceType TyDbViewBorder::sourceType() const
{
    assertReadEnabled();
    return mpImp->sourceType();
}

TyString TyDbViewBorder::brontuleFileReference() const
{
    assertReadEnabled();
    return mpImp->brontuleFileReference();
}

bool TyDbViewBorder::isFirstAngleProjection() const
{
    assertReadEnabled();
    return mpImp->isFirstAngleProjection();
}

uint32_t TyDbViewBorder::shadedDPI() const
{
    assertReadEnabled();
    return mpImp->shadedDPI();
}

Tyrn::ErrorStatus TyDbViewBorder::getSize(TyGePoint3d& corner1, TyGePoint3d& corner2) const
{
    return mpImp->getSize(corner1, corner2);
}

Tyrn::ErrorStatus TyDbViewBorder::setSize(const TyGePoint3d& corner1, const TyGePoint3d& corner2)
{
    return mpImp->setSize(corner1, corner2);
}

TyGePoint2d TyDbViewBorder::centerPoint(bool usePosition) const
{
    return mpImp->centerPoint(usePosition);
}

TyGePoint3d TyDbViewBorder::centerPoint3d(bool usePosition) const
{
    const TyGePoint2d center = mpImp->centerPoint(usePosition);
    // The border lies in the plane z = 0, so the flat centre is simply lifted into 3D.
    return TyGePoint3d(center.x, center.y, 0.0);
}

TyGePoint3d TyDbViewBorder::insertionPoint() const
{
    assertReadEnabled();
    return mpImp->insertionPoint();
}

double TyDbViewBorder::height() const
{
    return mpImp->height();
}

double TyDbViewBorder::width() const
{
    return mpImp->width();
}

// Rotation and scale are two readings of one vector: its angle and its length. A direction of (0,
// 0.5) is a quarter turn at scale 0.5.
double TyDbViewBorder::rotationAngle() const
{
    assertReadEnabled();
    return tyhvAngleAboutZ(mpImp->direction());
}

double TyDbViewBorder::scale() const
{
    assertReadEnabled();
    return mpImp->direction().length();
}

Tyrn::ErrorStatus TyDbViewBorder::setScale(double scale)
{
    return mpImp->setScale(scale);
}

// These entities are drawn only while the border has no database, as a drag copy; worldDraw then
// shows them together with the frame.
void TyDbViewBorder::setTransientEnts(const TyArray<TyDbEntity*>& entities)
{
    mpImp->setTransientEnts(entities);
}

Tyrn::ErrorStatus TyDbViewBorder::recalculateBorder()
{
    return mpImp->recalculateBorder();
}

bool TyDbViewBorder::hitTest(const TyGePoint3d& point) const
{
    assertReadEnabled();
    return mpImp->hitTest(point);
}

// While set, subPopHighlight leaves the highlight on. The flag is not filed, and reading a record
// clears it.
void TyDbViewBorder::setDisableUnHighlight(bool disable)
{
    mpImp->setDisableUnHighlight(disable);
}

// For a border in a database the transforms have already gone into its viewport and frame, so
// nothing is left to apply. A drag copy gives the product of the transforms it has been through,
// the latest applied last.
TyGeMatrix3d TyDbViewBorder::transientXform() const
{
    return database() ? TyGeMatrix3d::kIdentity : mpImp->accumulatedTransform();
}

Tyrn::ErrorStatus TyDbViewBorder::getGripPoints(TyGePoint3dArray& gripPoints) const
{
    assertReadEnabled();
    return mpImp->getGripPoints(gripPoints);
}

Tyrn::ErrorStatus TyDbViewBorder::moveGripPointsAt(const TyArray<int>& indices, const TyGeVector3d& offset)
{
    return mpImp->moveGripPointsAt(indices, offset);
}

Tyrn::ErrorStatus TyDbViewBorder::getGripPoints(TyDbGripDataPtrArray&, double, int, const TyGeVector3d&, int) const
{
    assertReadEnabled();
    // Not built yet: the grip records of the border and its view's symbols; a border hands out
    // none in this form.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewBorder::moveGripPointsAt(const TyDbVoidPtrArray&, const TyGeVector3d& offset, int)
{
    // The records are not translated into indices; the implementation gets an empty index list and
    // the offset.
    return mpImp->moveGripPointsAt(TyArray<int>(), offset);
}

void TyDbViewBorder::gripStatus(TyDb::GripStat)
{
    // Not built yet: releasing the grip records handed out; none are handed out.
}

// Stretch points are the grip points, so an index means the same in both lists and
// moveStretchPointsAt can pass its indices to the grip code unchanged.
Tyrn::ErrorStatus TyDbViewBorder::getStretchPoints(TyGePoint3dArray& stretchPoints) const
{
    return getGripPoints(stretchPoints);
}

Tyrn::ErrorStatus TyDbViewBorder::moveStretchPointsAt(const TyArray<int>& indices, const TyGeVector3d& offset)
{
    return mpImp->moveGripPointsAt(indices, offset);
}

// A border offers no points to snap to, and intersectWith likewise refuses; both leave the
// caller's array as it was.
Tyrn::ErrorStatus TyDbViewBorder::getOsnapPoints(int, TyGsMarker, const TyGePoint3d&, const TyGePoint3d&,
                                                 const TyGeMatrix3d&, TyGePoint3dArray&) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::intersectWith(const TyDbEntity*, int, TyGePoint3dArray&) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getClassID(TyHvClassId& classId) const
{
    classId = kBorderClassId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentClassId(const TyDbFullSubentPath&, TyHvClassId& classId) const
{
    // The path is not looked at: every part of a border reports the same class id.
    classId = kSubentClassId;
    return Tyrn::eOk;
}

void TyDbViewBorder::list() const
{
    assertReadEnabled();
    mpImp->list();
}

void TyDbViewBorder::saveAs(TyGiWorldDraw* pWorldDraw, int saveType)
{
    mpImp->saveAs(pWorldDraw, saveType);
}

Tyrn::ErrorStatus TyDbViewBorder::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus es = TyDbEntity::audit(pAuditInfo);
    // The border's own audit needs both a database and the audit info; without either, the
    // entity's result stands.
    if (!database() || !pAuditInfo)
        return es;
    return mpImp->audit(pAuditInfo);
}

Tyrn::ErrorStatus TyDbViewBorder::setLayer(const char16_t* layerName, bool doSubents, bool allowHiddenLayer)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::setLayer(layerName, doSubents, allowHiddenLayer); es != Tyrn::eOk)
        return es;
    // The viewport is given the same layer as the border. The id is read back from the entity,
    // because the base call has by then turned the name into one.
    return mpImp->setLayerOfViewport(layerId(), doSubents, allowHiddenLayer);
}

Tyrn::ErrorStatus TyDbViewBorder::setLayer(TyDbObjectId layerId, bool doSubents, bool allowHiddenLayer)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::setLayer(layerId, doSubents, allowHiddenLayer); es != Tyrn::eOk)
        return es;
    // Reached only when the entity has accepted the layer, so a refused layer is not passed on to
    // the viewport.
    return mpImp->setLayerOfViewport(layerId, doSubents, allowHiddenLayer);
}

Tyrn::ErrorStatus TyDbViewBorder::copyFrom(const TyRxObject* pOther)
{
    // The entity's fields are copied first; if that fails, the border's own data stays as it was.
    if (const Tyrn::ErrorStatus es = TyDbEntity::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    mpImp->copyFrom(*TyDbViewBorder::cast(pOther)->mpImp);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewBorder::subTransformBy(const TyGeMatrix3d& transform)
{
    // Non-uniform scaling and mirroring are refused there with an error, before anything changes.
    return mpImp->transformBy(transform);
}

// Builds the box around the insertion point from half the width and half the height: a border 10
// by 6 at (5, 3) gives (0, 0) to (10, 6). The two points are added to what `extents` already
// holds.
Tyrn::ErrorStatus TyDbViewBorder::subGetGeomExtents(TyDbExtents& extents) const
{
    const TyGePoint3d position = mpImp->insertionPoint();
    const double halfWidth = mpImp->width() / 2.0;
    const double halfHeight = mpImp->height() / 2.0;
    extents.addPoint(TyGePoint3d(position.x - halfWidth, position.y - halfHeight, 0.0));
    extents.addPoint(TyGePoint3d(position.x + halfWidth, position.y + halfHeight, 0.0));
    return Tyrn::eOk;
}

bool TyDbViewBorder::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    return mpImp->worldDraw(pWorldDraw);
}

Tyrn::ErrorStatus TyDbViewBorder::subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::subPushHighlight(path, style); es != Tyrn::eOk)
        return es;
    return mpImp->highlight(path, style);
}

Tyrn::ErrorStatus TyDbViewBorder::subPopHighlight(const TyDbFullSubentPath& path)
{
    // Tested before the entity's own step, so the highlight stays on as a whole, and the caller
    // still gets eOk.
    if (mpImp->isUnhighlightDisabled())
        return Tyrn::eOk;
    if (const Tyrn::ErrorStatus es = TyDbEntity::subPopHighlight(path); es != Tyrn::eOk)
        return es;
    return mpImp->unhighlight(path);
}

Tyrn::ErrorStatus TyDbViewBorder::subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                              TyArray<TyGsMarker>& markers) const
{
    return mpImp->getGsMarkersAtSubentPath(path, markers);
}

Tyrn::ErrorStatus TyDbViewBorder::subGetSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                              const TyGePoint3d& pickPoint,
                                                              const TyGeMatrix3d& viewTransform,
                                                              TyArray<TyDbFullSubentPath>& paths,
                                                              const TyDbObjectIdArray& entityAndInsertStack) const
{
    return mpImp->getSubentPathsAtGsMarker(type, marker, pickPoint, viewTransform, paths, entityAndInsertStack);
}

Tyrn::ErrorStatus TyDbViewBorder::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return mpImp->dwgOutFields(pFiler);
}

// The entity's fields come first in the stream, so they must be read first, but they are only
// parked in `hostPart`. The implementation calls the lambda once its record has passed, which
// keeps a bad record from leaving the entity half changed.
Tyrn::ErrorStatus TyDbViewBorder::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // The lambda refers to the local `hostPart`, so it must be called before this method returns,
    // as the implementation does.
    return mpImp->dwgInFields(pFiler, [&] { storeHostPart(hostPart); });
}

Tyrn::ErrorStatus TyDbViewBorder::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Marks where the entity's groups end and the border's begin; dxfInFields looks for it before
    // it reads the border's record.
    pFiler->writeSubclassData(kSubclassName);
    return mpImp->dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewBorder::dxfInFields(TyDbDxfFiler* pFiler)
{
    // A filer of entity data lists cannot carry the border's record.
    if (pFiler->filerType() == TyDb::kBagFiler)
        return Tyrn::eNotImplementedYet;
    // Done before any group is read, so the version is noted even if this border's record then
    // fails.
    noteTextInputVersion(pFiler);
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // If the marker is missing, the input ends here with neither the entity part nor the border
    // changed.
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclassName); es != Tyrn::eOk)
        return es;
    // As with the binary input, the entity part is stored only when the record is good.
    return mpImp->dxfInFields(pFiler, [&] { storeHostPart(hostPart); });
}
