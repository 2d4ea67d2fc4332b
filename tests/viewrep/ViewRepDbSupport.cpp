/*
 * Starts and stops the host around each test, gives the test a temporary folder, and carries
 * objects through a dictionary entry and a drawing file. An object goes in with addToDictionary,
 * reopened writes the drawing and reads it into a second database, and idAt finds the object there
 * by key, since an id from the first database does not serve in the second. Most steps are checked
 * with EXPECT, so a helper returns even after a failure.
 */
#include "ViewRepDbSupport.h"

#include "TyHvHost.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"

#include <cstdlib>
#include <filesystem>

namespace {

::testing::AssertionResult isSameTriple(const double (&actual)[3], const double (&expected)[3])
{
    // With ==, a NaN coordinate fails even against itself, while 0.0 and -0.0 count as equal.
    if (actual[0] == expected[0] && actual[1] == expected[1] && actual[2] == expected[2])
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") is not (" << expected[0] << ", " << expected[1] << ", "
                                         << expected[2] << ")";
}

}

::testing::AssertionResult isSamePoint(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    return isSameTriple({actual.x, actual.y, actual.z}, {expected.x, expected.y, expected.z});
}

::testing::AssertionResult isSameVector(const TyGeVector3d& actual, const TyGeVector3d& expected)
{
    return isSameTriple({actual.x, actual.y, actual.z}, {expected.x, expected.y, expected.z});
}

void ViewRepDbTest::SetUp()
{
    TyHvHost::start();
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/tyviewreptest.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
}

void ViewRepDbTest::TearDown()
{
    // Databases local to the test body are already destroyed when this runs.
    TyHvHost::stop();
    std::filesystem::remove_all(mFolder);
}

TyDbObjectId ViewRepDbTest::addToDictionary(TyDbDatabase& database, const char16_t* key, TyDbObject* pObject)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(database.namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pDictionary->setAt(key, pObject, id), Tyrn::eOk);
    pObject->close();
    return id;
}

std::unique_ptr<TyDbDatabase> ViewRepDbTest::reopened(TyDbDatabase& database, bool asText)
{
    // The name is fixed for each form, so a second call with the same form in one test writes to
    // the same path.
    const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.dxf" : "/drawing.dwg"));
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    if (asText) {
        EXPECT_EQ(database.dxfOut(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
    } else {
        EXPECT_EQ(database.saveAs(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
    }
    return pReopened;
}

TyDbObjectId ViewRepDbTest::idAt(TyDbDatabase& database, const char16_t* key)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(database.namedObjectsDictionaryId(), TyDb::kForRead);
    TyDbObjectId id;
    if (pDictionary.openStatus() != Tyrn::eOk)
        return id;
    pDictionary->getAt(key, id);
    return id;
}
