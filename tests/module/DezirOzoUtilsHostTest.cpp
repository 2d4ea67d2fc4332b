/*
 * Checks that the host holds a services object and that its projection call refuses a null entity.
 */
#include "md/TyDbDezirOzoUtilsServices.h"

#include <gtest/gtest.h>

namespace {

// The module's static initialisation installs its services object before any message.
TEST(DezirOzoUtilsHost, IsInstalledInTheHostFromLibraryLoad)
{
    const ITyDbDezirOzoUtilsServices* pHost = TyDbDezirOzoUtilsServices::host();
    ASSERT_NE(pHost, nullptr);
}

TEST(DezirOzoUtilsHost, AnEntityThatIsNoViewCurveHasNoProjectionAndTheOutputIsCleared)
{
    const ITyDbDezirOzoUtilsServices* pHost = TyDbDezirOzoUtilsServices::host();
    ASSERT_NE(pHost, nullptr);
    // The variable's own address serves as a non-null start value that is not dereferenced here,
    // so a null afterwards shows that the call cleared it.
    TyDbCurve* pCurve = reinterpret_cast<TyDbCurve*>(&pCurve);
    EXPECT_EQ(pHost->getOrthoProjectedCurve(nullptr, pCurve), Tyrn::eInvalidInput);
    EXPECT_EQ(pCurve, nullptr);
}

}
