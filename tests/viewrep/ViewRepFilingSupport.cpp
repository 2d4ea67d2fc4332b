/*
 * Builds a richly filled drawing view and files it, either alone into memory or with its whole
 * drawing through a file. populate creates the objects the view points to, sets its values and
 * returns the ids for later comparison. binaryRecord and textRecord file the view's implementation
 * object on its own, while reopenedAt and openView take the drawing through a file and open the
 * view again by its key. The two test classes defined here are registered in SetUp, before a test
 * can create or read objects of them.
 */
#include "ViewRepFilingSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbViewRepLogical.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepProjectionDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"
#include "viewutil/TyHvClassRegistration.h"

#include <cstdlib>
#include <filesystem>

TYRX_DXF_DEFINE_MEMBERS(TyHvTestLumbraSource, TyDbViewRepSource, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYHVTESTLUMBRASOURCE", kTyHvClassAppName);

// The kind is fixed by the class, so populate obtains a cloud source by creating this class in
// place of TyDbViewRepSource.
TyDbViewRep::SourceType TyHvTestLumbraSource::type() const
{
    // The object has to be open at least for read when its type is asked for.
    assertReadEnabled();
    return TyDbViewRep::kLumbraSource;
}

TYRX_DXF_DEFINE_MEMBERS(TyHvTestViewStyle, TyDbDezirOzoViewStyle, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYHVTESTVIEWSTYLE", kTyHvClassAppName);

void ViewRepFilingTest::SetUp()
{
    ViewRepStateTest::SetUp();
    // Both classes must be registered before the hierarchy is built, or it would not include them.
    TyHvTestLumbraSource::rxInit();
    TyHvTestViewStyle::rxInit();
    tyrxBuildClassHierarchy();
    char folder[] = "/tmp/tyviewrepfiling.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mDrawingFolder = folder;
}

void ViewRepFilingTest::TearDown()
{
    ViewRepStateTest::TearDown();
    std::filesystem::remove_all(mDrawingFolder);
}

// With a null ownerId no owner is set here. The order matters: the owner can be changed only while
// the object is still open, so closing comes last, and the caller's pointer is not to be used
// afterwards.
TyDbObjectId ViewRepFilingTest::addObject(TyDbDatabase& database, TyDbObject* pObject, TyDbObjectId ownerId)
{
    TyDbObjectId id;
    EXPECT_EQ(database.addTyDbObject(id, pObject), Tyrn::eOk);
    if (!ownerId.isNull()) {
        EXPECT_EQ(pObject->setOwnerId(ownerId), Tyrn::eOk);
    }
    pObject->close();
    return id;
}

// The view must already be in the database, because its object id becomes the owner of the
// orientation, the projection definition and both cut definitions. The cloudSource flag changes
// only the class of the source object.
PopulatedIds ViewRepFilingTest::populate(TyDbDatabase& database, TyDbViewRep* pView, bool cloudSource)
{
    const TyDbObjectId viewId = pView->objectId();
    TyDbImpViewRep& view = *TyDbImpViewRep::of(pView);
    PopulatedIds ids;
    // Plain Xrecords are enough for the block reference, border, image and curves, as only their
    // ids are handed to the view here.
    ids.blockReference = addObject(database, new TyDbXrecord);
    ids.border = addObject(database, new TyDbXrecord);
    ids.source = addObject(database, cloudSource ? new TyHvTestLumbraSource : new TyDbViewRepSource);
    ids.orientation = addObject(database, new TyDbViewRepOrientation, viewId);
    ids.orientationDef = addObject(database, new TyDbViewRepProjectionDef, viewId);
    ids.image = addObject(database, new TyDbXrecord);
    ids.imageViewport = addObject(database, new TyDbXrecord);
    ids.selectionSet = addObject(database, new TyDbXrecord);
    ids.viewStyle = addObject(database, new TyHvTestViewStyle);
    ids.firstCut = addObject(database, new TyDbViewRepSectionDefinition, viewId);
    ids.secondCut = addObject(database, new TyDbViewRepSectionDefinition, viewId);
    ids.visibleCurve = addObject(database, new TyDbXrecord);
    ids.hiddenCurve = addObject(database, new TyDbXrecord);
    ids.view = viewId;
    ids.sketchBlockReference = addObject(database, new TyDbXrecord);

    view.setViewType(TyDbViewRep::kSectionView);
    view.setViewOrientType(TyDbViewRep::kDependentOrient);
    view.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle3);
    view.setReferenceEdgeLineType(TyDbViewProp::kAsOff);
    view.setDpiResolutionType(TyDbViewRepStandard::kDPI_300);
    view.setProjectionType(TyDbViewRepStandard::kThirdAngleProjection);
    view.setIsShaded(true);
    view.setLabelVisibility(true);
    view.setTrailVisibility(true);
    view.setLabel(u"SECTION A-A");
    // The design view name contains a letter outside ASCII, so filing has to carry more than plain
    // characters.
    view.setDesignView(u"Design \u00e9tude");
    view.setBrontuleDrawingViewId(kBrontuleViewId);
    // These numbers, like the angle 0.75, have exact binary forms, so they can be compared without
    // a tolerance.
    view.setLocalViewBasePoint({12.5, -3.25});
    view.setLocalRotationAngle(0.75);
    view.setSourceId(ids.source);
    view.setOrientationId(ids.orientation);
    view.setOrientationDefId(ids.orientationDef);
    view.setSelSetObjId(ids.selectionSet);
    // This setter reports a status, so a style id that it refuses shows up here and not later as a
    // missing id in a record.
    EXPECT_EQ(view.setViewStyleId(ids.viewStyle), Tyrn::eOk);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(view, ids.blockReference);
    TyDbImpViewRepTestPeer::setViewBorderId(view, ids.border);
    TyDbImpViewRepTestPeer::setImageEntityId(view, ids.image);
    TyDbImpViewRepTestPeer::setImageViewportId(view, ids.imageViewport);
    // A null entry between the two cut definitions is neither counted nor filed.
    TyDbImpViewRepTestPeer::setCutDefinitionIds(view, {ids.firstCut, TyDbObjectId(), ids.secondCut});
    // The groups have different lengths, 2 and 3, so a record that mixed up their counts would not
    // read back the same.
    view.setExcludedCutBodies({{1, 2}, {3, 4, 5}});
    TyDbImpViewRepTestPeer::setSketchManager(view, new TyRxSketchManager(viewId, ids.sketchBlockReference));

    TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(view);
    // The logical part is a small tree: one body, one feature and two edges. The first edge has a
    // visible and a hidden segment, the second a single visible one.
    TyDbBodyInstanceRep* pBody = pLogical->addBodyInstanceRep(kBodyId);
    pBody->setGuid({0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}});
    pBody->setFlags(TyDbBodyInstanceRep::kShowHiddenLine | TyDbBodyInstanceRep::kAllowCut);
    pBody->setTransform(TyGeMatrix3d().setToTranslation({1.0, 2.0, 3.0}));
    pBody->setOccPath({10, 20, 30});
    TyDbFeatureRep* pFeature = pBody->addFeatureRep(kFeatureId);
    TyDbEdgeRep* pEdge = pFeature->addEdgeRep(kModelEdge);
    pEdge->setEdgeType(32);
    pEdge->setEdgeFeatureType(6);
    pEdge->addEdgeSegment({ids.visibleCurve, true});
    pEdge->addEdgeSegment({ids.hiddenCurve, false});
    // visibleCurve is used by both edges, so one curve id is reached from two edge records.
    pFeature->addEdgeRep(kSilhouette)->addEdgeSegment({ids.visibleCurve, true});
    return ids;
}

std::vector<uint8_t> ViewRepFilingTest::binaryRecord(const TyDbViewRep* pView, TyDb::FilerType type, int version)
{
    TyDbMemoryDwgFiler filer(pView->database(), type);
    // The version has to be set before the fields are written, as items filed earlier could not
    // follow it.
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    EXPECT_EQ(TyDbImpViewRep::of(pView)->dwgOutFields(&filer), Tyrn::eOk);
    // The bytes are copied out because the filer and its buffer end with this function.
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

TyString ViewRepFilingTest::textRecord(const TyDbViewRep* pView, TyDb::FilerType type, int version)
{
    TyDbMemoryDxfFiler filer(pView->database(), type);
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    EXPECT_EQ(TyDbImpViewRep::of(pView)->dxfOutFields(&filer), Tyrn::eOk);
    return filer.toText();
}

std::vector<int> ViewRepFilingTest::groupCodes(const TyDbMemoryDxfFiler& filer)
{
    std::vector<int> codes;
    // Counting starts at the filer's current position, so a caller that has read the base part
    // first gets only the codes after it: at position 3 of 7 items, four codes. The filer is const
    // and stays where it was.
    for (size_t i = filer.position(); i < filer.itemCount(); ++i)
        codes.push_back(filer.groupCodeAt(i));
    return codes;
}

// The version goes to the writer only; the reader is told nothing and has to take it from the
// file.
std::unique_ptr<TyDbDatabase> ViewRepFilingTest::reopenedAt(TyDbDatabase& database, bool asText, int version)
{
    const TyString path = tyFromPosixPath(mDrawingFolder + (asText ? "/drawing.dxf" : "/drawing.dwg"));
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    if (asText) {
        EXPECT_EQ(database.dxfOut(path.kwszPtr(), version), Tyrn::eOk);
        EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
    } else {
        EXPECT_EQ(database.saveAs(path.kwszPtr(), version), Tyrn::eOk);
        EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
    }
    return pReopened;
}

// The view comes back open for write, so the caller has to close it before it can be opened again.
TyDbViewRep* ViewRepFilingTest::openView(TyDbDatabase& database, const char16_t* key)
{
    TyDbViewRep* pView = nullptr;
    EXPECT_EQ(tydbOpenObject(pView, idAt(database, key), TyDb::kForWrite), Tyrn::eOk);
    return pView;
}
