// The visual style a viewport's render mode stands for in a drawing.
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbVisualStyle.h"
#include "md/ShareDB.h"
#include "md/TyMdHost.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a render mode number becomes the id of a visual style in a given database. The
// fixture builds a default database after resetting runtime and host, and styleNamed reads the
// expected id straight from that database's visual style dictionary. One test walks the modes that
// map, the other the inputs that fail, where both the status and the cleared output id matter.
class RenderModeStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbResetHostForTests();
        tymdInitHost();
        mpDatabase = std::make_unique<TyDbDatabase>();
    }
    void TearDown() override
    {
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }

    TyDbObjectId styleNamed(const char16_t* name) const
    {
        TyDbObjectPointer<TyDbDictionary> pStyles(mpDatabase->visualStyleDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        // A non-fatal check is needed here, because the fatal ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(pStyles->getAt(name, id), Tyrn::eOk);
        return id;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(RenderModeStyles, EachModeTheHostKnowsMapsToItsStandardStyle)
{
    struct Case {
        int mode;
        const char16_t* style;
    };
    const Case cases[] = {
        {0, u"2D Wireframe"}, {1, u"Wireframe"}, {2, u"Hidden"}, {3, u"Shaded"}, {4, u"Realistic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TyDbObjectId id;
        ASSERT_EQ(ShareDB::mapRenderModeToVisualStyle(mpDatabase.get(), c.mode, id), Tyrn::eOk);
        EXPECT_EQ(id, styleNamed(c.style));
    }
}

TEST_F(RenderModeStyles, WhatCannotBeMappedAnswersItsStatusAndANullId)
{
    // Both extra databases are locals, so they are gone before TearDown resets the host.
    TyDbDatabase withoutStyles(false);
    TyDbDatabase withoutWireframe;
    {
        TyDbObjectPointer<TyDbDictionary> pStyles(withoutWireframe.visualStyleDictionaryId(), TyDb::kForWrite);
        ASSERT_EQ(pStyles->remove(kTyDbVisualStyle2DWireframe), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyDbDatabase* pDatabase;
        int mode;
        Tyrn::ErrorStatus expected;
    };
    // Modes 5 and -1 lie just outside the mapped range 0 to 4. The last two rows use the valid
    // mode 0, so their failure comes from the database alone.
    const Case cases[] = {
        {"no database", nullptr, 0, Tyrn::eNullObjectPointer},
        {"mode the host does not know", mpDatabase.get(), 5, Tyrn::eInvalidInput},
        {"negative mode", mpDatabase.get(), -1, Tyrn::eInvalidInput},
        {"drawing without visual styles", &withoutStyles, 0, Tyrn::eKeyNotFound},
        {"drawing without the style", &withoutWireframe, 0, Tyrn::eKeyNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The id starts as a real style, so a null id afterwards proves that the failing call
        // cleared it.
        TyDbObjectId id = styleNamed(u"Hidden");
        EXPECT_EQ(ShareDB::mapRenderModeToVisualStyle(c.pDatabase, c.mode, id), c.expected);
        EXPECT_TRUE(id.isNull());
    }
}

}
