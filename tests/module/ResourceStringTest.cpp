#include "module/TyHvResourceLibrary.h"

#include <gtest/gtest.h>

namespace {

class ResourceStrings : public ::testing::Test {
protected:
    void TearDown() override { TyHvResourceLibrary::release(); }
};

TEST_F(ResourceStrings, AreEmptyWhileNoResourceLibraryIsLoaded)
{
    EXPECT_TRUE(tyhvLoadResourceString(530).isEmpty());
}

// The test program's folder holds the resource library, so the search by bare name finds it.
TEST_F(ResourceStrings, ComeFromTheLoadedResourceLibraryByIdUntilItIsReleased)
{
    ASSERT_TRUE(TyHvResourceLibrary::load());
    EXPECT_EQ(tyhvLoadResourceString(530), TyString(u"View Edge"));
    EXPECT_EQ(tyhvLoadResourceString(531), TyString(u"View Component"));
    EXPECT_TRUE(tyhvLoadResourceString(99999).isEmpty());

    TyHvResourceLibrary::release();
    EXPECT_TRUE(tyhvLoadResourceString(530).isEmpty());
}

}
