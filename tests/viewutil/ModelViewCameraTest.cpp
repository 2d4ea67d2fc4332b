// The camera of the model space's current view: from the model layout's current view when the
// host keeps one, else from the "*Active" viewport record, against cameras worked out by hand.
#include "viewutil/TyDbViewRepUtilSubentPaths.h"

#include "ViewUtilTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewportTable.h"
#include "viewrep/TyDbViewRepCamera.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>

using namespace TyDbViewRepUtil;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// One set of view values, usable for the viewport record and for the layout alike. The direction
// points from the target to the eye, and the twist is in radians.
struct View {
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist;
};

class ModelViewCamera : public ViewUtilTest {
protected:
    // ASSERT_EQ leaves only this helper, not the calling test, which goes on with the view not
    // set. The object pointers close the table and the record on return, before the camera is
    // read.
    static void setActiveViewport(TyDbDatabase& database, const View& view)
    {
        TyDbObjectPointer<TyDbViewportTable> pTable(database.viewportTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        ASSERT_EQ(pTable->getAt(kTyDbActiveViewportName, recordId), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForWrite);
        pRecord->setTarget(view.target);
        pRecord->setViewDirection(view.direction);
        pRecord->setViewTwist(view.twist);
    }
    static void setModelLayoutView(TyDbDatabase& database, const View& view)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(database.modelSpaceId(), TyDb::kForRead);
        TyDbObjectPointer<TyDbLayout> pLayout(pModelSpace->getLayoutId(), TyDb::kForWrite);
        ASSERT_EQ(pLayout.openStatus(), Tyrn::eOk);
        pLayout->setCurrentView(view.target, view.direction, view.twist);
    }
};

TEST_F(ModelViewCamera, TheCameraLooksFromTheTargetPlusTheDirectionWithTheUpVectorTurnedBackByTheTwist)
{
    struct Case {
        const char* what;
        // An empty view leaves that source as a new database has it; with both empty the row
        // checks the defaults.
        std::optional<View> active;
        std::optional<View> layout;
        TyGePoint3d eye;
        TyGePoint3d target;
        TyGeVector3d up;
    };
    // In the second row the eye is (1,2,3) + (0,0,5) = (1,2,8). Seen along Z the untwisted up
    // vector is (0,1,0), and turning it back by a quarter gives (1,0,0). In the third row a zero
    // direction counts as (0,0,1), so the eye is one unit above the target. In the last row both
    // sources are set and the layout's wins.
    const Case cases[] = {
        {"the active viewport as a drawing begins", {}, {}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}},
        {"a direction of length 5, a quarter twist", View{{1, 2, 3}, {0, 0, 5}, kQuarterTurn}, {}, {1, 2, 8},
         {1, 2, 3}, {1, 0, 0}},
        {"a direction without length", View{{4, 4, 4}, {0, 0, 0}, 0.0}, {}, {4, 4, 5}, {4, 4, 4}, {0, 1, 0}},
        {"the layout's view before the viewport's", View{{1, 2, 3}, {0, 0, 5}, kQuarterTurn},
         View{{0, 0, 0}, {2, 0, 0}, 0.0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each row, since a view set for one row would otherwise still be there
        // for the next.
        TyDbDatabase database;
        if (c.active)
            setActiveViewport(database, *c.active);
        if (c.layout)
            setModelLayoutView(database, *c.layout);
        TyDbViewRepCamera camera;
        ASSERT_EQ(getCurrentModelViewCamera(&database, camera), Tyrn::eOk);
        // The cosine of kQuarterTurn comes out near 6e-17 rather than 0, so an exact comparison of
        // components could fail for the twisted row.
        EXPECT_TRUE(camera.eye().isEqualTo(c.eye));
        EXPECT_TRUE(camera.target().isEqualTo(c.target));
        EXPECT_TRUE(camera.upVector().isEqualTo(c.up)) << camera.upVector().x << " " << camera.upVector().y << " "
                                                         << camera.upVector().z;
    }
}

TEST_F(ModelViewCamera, ANullDatabaseHasNoCamera)
{
    TyDbViewRepCamera camera;
    EXPECT_EQ(getCurrentModelViewCamera(nullptr, camera), Tyrn::eInvalidInput);
}

}
