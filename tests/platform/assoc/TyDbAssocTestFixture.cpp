/*
 * Provides what the association tests share: a small action body that files one integer, and a
 * fixture that sets up the runtime, a temporary folder and a drawing for each test. The body
 * writes its base class part first and its own value after it, and reads them back in the same
 * order. The fixture's helpers make actions and xrecords in the drawing, and reopen() sends the
 * drawing through a file into a second database.
 */
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocHost.h"
#include "assoc/TyDbAssocTestSupport.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <cstdlib>
#include <filesystem>

TYRX_DXF_DEFINE_MEMBERS(TyAssocTestBody, TyDbAssocParamBasedActionBody, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent,
                        0, u"TYASSOCTESTBODY", u"TyAssocTests");

namespace {

// In DXF the group codes 90 to 99 carry 32-bit integers, which suits writeInt32 and the rlong
// member read back.
constexpr int kValueGroup = 90;

}

int32_t TyAssocTestBody::value() const
{
    assertReadEnabled();
    return mValue;
}

void TyAssocTestBody::setValue(int32_t value)
{
    assertWriteEnabled();
    mValue = value;
}

Tyrn::ErrorStatus TyAssocTestBody::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocParamBasedActionBody::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // dwgInFields reads this 16-bit number as the version, ahead of the value. The two functions
    // must keep the same order and widths.
    pFiler->writeInt16(1);
    return pFiler->writeInt32(mValue);
}

Tyrn::ErrorStatus TyAssocTestBody::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The base part is read into a local and stored only once the whole record has been read, so a
    // read that fails halfway leaves the body as it was.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    int16_t version = 0;
    int32_t value = 0;
    pFiler->readInt16(&version);
    pFiler->readInt32(&value);
    // One check after both reads covers them together, before either the base part or the value is
    // stored.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(part);
    mValue = value;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyAssocTestBody::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocParamBasedActionBody::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyAssocTestBody");
    return pFiler->writeInt32(kValueGroup, mValue);
}

Tyrn::ErrorStatus TyAssocTestBody::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // If the marker is absent, an error of the filer itself takes precedence; otherwise the
    // missing field is reported.
    if (!pFiler->atSubclassData(u"TyAssocTestBody"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != kValueGroup)
        return Tyrn::eBadDxfSequence;
    storeHostPart(part);
    mValue = item.resval.rlong;
    return Tyrn::eOk;
}

// The order matters: the runtime is reset before the test body's class is registered, and the
// class hierarchy is built after that. The database comes last, when the classes and the host are
// in place.
void AssocTest::SetUp()
{
    tyrxInitRuntime();
    tyrxResetRuntimeForTests();
    tyassocInitHost();
    tydbResetHostForTests();
    tydbResetAssocForTests();
    TyAssocTestBody::rxInit();
    tyrxBuildClassHierarchy();
    // mkdtemp replaces the X characters in place, so the template must be a writable array. Each
    // test gets a folder of its own.
    char folder[] = "/tmp/tyassoctest.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
    mpDatabase = std::make_unique<TyDbDatabase>();
}

void AssocTest::TearDown()
{
    // The database goes first, while the classes and host services its objects rely on still
    // exist. The resets then run in the reverse of their order in SetUp.
    mpDatabase.reset();
    tydbResetAssocForTests();
    tydbResetHostForTests();
    tyrxResetRuntimeForTests();
    std::filesystem::remove_all(mFolder);
}

void AssocTest::makeAction(TyDbObjectId& actionId, TyDbObjectId& bodyId)
{
    ASSERT_EQ(TyDbAssocAction::createActionAndActionBody(db()->modelSpaceId(), TyAssocTestBody::desc(), actionId,
                                                         bodyId),
              Tyrn::eOk);
}

TyDbObjectId AssocTest::addXrecord(const char16_t* key)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbXrecord* pXrecord = new TyDbXrecord;
    TyDbObjectId id;
    EXPECT_EQ(pDictionary->setAt(key, pXrecord, id), Tyrn::eOk);
    // The dictionary has taken the new xrecord into the database, so it is closed here and not
    // deleted.
    pXrecord->close();
    return id;
}

void AssocTest::touch(TyDbObjectId xrecordId)
{
    TyDbObjectPointer<TyDbXrecord> pXrecord(xrecordId, TyDb::kForWrite);
    ASSERT_EQ(pXrecord.openStatus(), Tyrn::eOk);
    resbuf* pChain = tyutBuildList(1, u"changed", 0);
    ASSERT_EQ(pXrecord->setFromRbChain(*pChain), Tyrn::eOk);
    // The chain built above belongs to this function, which releases it once the xrecord has been
    // set from it.
    tyutRelRb(pChain);
}

// Writes the current drawing to the test's folder and reads it into a new database, as DXF text or
// in binary form. The original stays open, so a test can go on using it for comparison or undo.
std::unique_ptr<TyDbDatabase> AssocTest::reopen(bool asText)
{
    const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.tdx" : "/drawing.tyd"));
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    if (asText) {
        EXPECT_EQ(db()->dxfOut(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
    } else {
        EXPECT_EQ(db()->saveAs(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
    }
    return pReopened;
}
