/*
 * Builds the drawing objects that the view tests need and compares matrices with a readable
 * failure message. The add helpers set up an object, append it to model space, paper space or the
 * layer table, close it and hand back its id, so tests reopen objects by id and hold no raw
 * pointers. setCamera() goes further and links its object to the view under test. The tolerance of
 * a comparison is chosen by the caller.
 */
#include "ViewTransformsSupport.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbViewRepOrientation.h"

#include <cmath>
#include <sstream>

namespace {

std::string rowsOf(const TyGeMatrix3d& m)
{
    std::ostringstream out;
    // Seventeen significant digits identify a double exactly, so two entries that differ slightly
    // do not print alike.
    out.precision(17);
    for (int row = 0; row < 4; ++row) {
        out << "\n  [";
        for (int col = 0; col < 4; ++col)
            out << (col ? ", " : "") << m.entry[row][col];
        out << "]";
    }
    return out.str();
}

// Takes over a newly made entity: once appended it belongs to the database and is closed here, so
// callers must not use their pointer afterwards.
TyDbObjectId appendTo(TyDbObjectId blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

}

::testing::AssertionResult isSameMatrix(const TyGeMatrix3d& actual, const TyGeMatrix3d& expected, double tolerance)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Entries are compared by absolute difference, and the first one beyond the tolerance
            // ends the check with both matrices printed.
            if (std::fabs(actual.entry[row][col] - expected.entry[row][col]) > tolerance)
                return ::testing::AssertionFailure() << "the matrix" << rowsOf(actual) << "\nis not" << rowsOf(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

TyGeMatrix3d matrixOfRows(const double (&rows)[3][4])
{
    // Only three rows are filled in; the fourth stays as the default constructor leaves it.
    TyGeMatrix3d m;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            m.entry[row][col] = rows[row][col];
    }
    return m;
}

void ViewTransformsTest::TearDown()
{
    // The host lets go of the working database first, while the base class's state still stands.
    tydbHostApplicationServices()->setWorkingDatabase(nullptr);
    ViewRepStateTest::TearDown();
}

TyDbObjectId ViewTransformsTest::addBlockReference(const TyGeVector3d& position, double rotation, double scale)
{
    auto* pReference = new TyDbBlockReference;
    pReference->setPosition(TyGePoint3d::kOrigin + position);
    pReference->setRotation(rotation);
    pReference->setScaleFactors(TyGeScale3d(scale));
    return appendTo(mpDatabase->modelSpaceId(), pReference);
}

// Goes to paper space, with its settings made before the append.
TyDbObjectId ViewTransformsTest::addViewport(const ViewportSetting& setting)
{
    auto* pViewport = new TyDbViewport;
    EXPECT_EQ(pViewport->setCenterPoint(setting.center), Tyrn::eOk);
    EXPECT_EQ(pViewport->setViewCenter(setting.viewCenter), Tyrn::eOk);
    EXPECT_EQ(pViewport->setCustomScale(setting.scale), Tyrn::eOk);
    EXPECT_EQ(pViewport->setTwistAngle(setting.twist), Tyrn::eOk);
    EXPECT_EQ(pViewport->setUcs(setting.ucsOrigin, setting.ucsXAxis, setting.ucsYAxis), Tyrn::eOk);
    return appendTo(mpDatabase->paperSpaceId(), pViewport);
}

TyDbObjectId ViewTransformsTest::addLayer(const char16_t* name)
{
    TyDbObjectPointer<TyDbLayerTable> pLayers(mpDatabase->layerTableId(), TyDb::kForWrite);
    auto* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(name);
    TyDbObjectId id;
    EXPECT_EQ(pLayers->add(id, pLayer), Tyrn::eOk);
    pLayer->close();
    return id;
}

TyDbObjectId ViewTransformsTest::addBorder()
{
    return appendTo(mpDatabase->paperSpaceId(), new TyDbViewBorder);
}

// Each call adds a new orientation object and points the view at it. The object is added first
// because that yields the id, then it is given the view as its owner.
void ViewTransformsTest::setCamera(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector)
{
    auto* pOrientation = new TyDbViewRepOrientation(eye, target, upVector);
    TyDbObjectId id;
    EXPECT_EQ(mpDatabase->addTyDbObject(id, pOrientation), Tyrn::eOk);
    pOrientation->setOwnerId(mViewId);
    pOrientation->close();
    imp().setOrientationId(id);
}

void ViewTransformsTest::erase(TyDbObjectId id)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    EXPECT_EQ(pObject->erase(), Tyrn::eOk);
}

TyString ViewTransformsTest::layerOf(TyDbObjectId entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
    return pEntity->layer();
}
