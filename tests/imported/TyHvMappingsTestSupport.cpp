#include "TyHvMappingsTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyHvViewEdgeLayerTable.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cstdlib>
#include <filesystem>

TYRX_DXF_DEFINE_MEMBERS(TyHvTestViewSource, TyDbViewRepSource, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYHVTESTVIEWSOURCE", u"TyHvMappingsTests");

TyDbViewRep::SourceType TyHvTestViewSource::type() const
{
    return mType;
}

void TyHvLayerNamingReactor::getViewEdgeLayerName(int32_t edgeStyleType, TyString& name)
{
    TyHvRecordingEventReactor::getViewEdgeLayerName(edgeStyleType, name);
    // The base call runs first, so a name it leaves in place wins; only an empty one is replaced,
    // for example by "VE3" for kind 3.
    if (name.isEmpty() && mNamesEachKind)
        name = TyString::format(u"VE%d", edgeStyleType);
}

void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

void MappingsTest::SetUp()
{
    TyHvHost::start();
    TyHvTestViewSource::rxInit();
    tyrxBuildClassHierarchy();
    // This first fill of the layer table runs before mReactor is installed, while a restartIn
    // called from a test runs with it in place.
    restartIn(false);
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mReactor);
    mpDatabase = std::make_unique<TyDbDatabase>();
    char folder[] = "/tmp/tyhvmappingstest.XXXXXX";
    // mkdtemp writes the unique name over the X's in the array itself, so the array must be
    // writable and is copied to mFolder only afterwards.
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
}

void MappingsTest::TearDown()
{
    // The manager was given the address of a member of this fixture, so it must let go before the
    // fixture is destroyed.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    mpDatabase.reset();
    TyHvHost::stop();
    std::filesystem::remove_all(mFolder);
}

TyDbDatabase* MappingsTest::newDb()
{
    mpDatabase = std::make_unique<TyDbDatabase>();
    return db();
}

void MappingsTest::restartIn(bool cloudDocument)
{
    // The document kind is set before the table is emptied and filled, so that the fill runs under
    // the new kind.
    tySetIsLumbraDoc(cloudDocument);
    TyHvViewEdgeLayerTable::resetForTests();
    TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo();
}

TyDbObjectId MappingsTest::addPlaceholder()
{
    TyDbXrecord* pRecord = new TyDbXrecord;
    TyDbObjectId id;
    EXPECT_EQ(db()->addTyDbObject(id, pRecord), Tyrn::eOk);
    pRecord->close();
    return id;
}

TyDbObjectId MappingsTest::addView(uint64_t brontuleViewId, TyDbViewRep::SourceType sourceType)
{
    // The source joins the drawing before the view is set up, because the view refers to it by the
    // id that addTyDbObject hands out.
    TyHvTestViewSource* pSource = new TyHvTestViewSource(sourceType);
    TyDbObjectId sourceId;
    EXPECT_EQ(db()->addTyDbObject(sourceId, pSource), Tyrn::eOk);
    pSource->close();
    TyDbViewRep* pView = new TyDbViewRep;
    TyDbImpViewRep::of(pView)->setSourceId(sourceId);
    pView->setBrontuleDrawingViewId(brontuleViewId);
    TyDbObjectId viewId;
    EXPECT_EQ(db()->addTyDbObject(viewId, pView), Tyrn::eOk);
    pView->close();
    return viewId;
}

void MappingsTest::erase(TyDbObjectId id)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
    ASSERT_EQ(pObject->erase(), Tyrn::eOk);
}

TyDbObjectId MappingsTest::mappingsId()
{
    return TyDbHalvornMappingsUtil::halvornMappingsId(db(), true);
}

std::unique_ptr<TyDbDatabase> MappingsTest::reopened(bool asText)
{
    const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.dxf" : "/drawing.dwg"));
    const Tyrn::ErrorStatus saved = asText ? db()->dxfOut(path) : db()->saveAs(path);
    // EXPECT rather than ASSERT, as this function returns a value: after a failed save or read the
    // caller still gets a database, not null.
    EXPECT_EQ(saved, Tyrn::eOk);
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    const Tyrn::ErrorStatus read = asText ? pReopened->dxfIn(path) : pReopened->readDwgFile(path);
    EXPECT_EQ(read, Tyrn::eOk);
    return pReopened;
}
