/*
 * Checks the conversions of a view's orientation number: between the engine's enum and the view's,
 * and from a view type plus orientation to one packed code and back. The sweeps run past both ends
 * of the valid numbers, so the fallback values are covered as well as the matches. Expected codes
 * come from a separate spelled-out function and table, and the last test joins packing and
 * unpacking. The tests use no fixture and share no state.
 */
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyDbViewRepUtilOrientation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The set has a gap: 9 and 14 belong to it, 10 to 13 do not.
bool isSharedOrientation(int64_t value)
{
    return (value >= 0 && value <= 9) || (value >= 14 && value <= 21);
}

TEST(ViewOrientationMaps, EngineOrientationsOutsideTheSharedSetReadAsDependent)
{
    for (int64_t engine = -3; engine <= 40; ++engine) {
        SCOPED_TRACE(engine);
        // The cast through uint32_t turns -3 into 4294967293, so the negative steps test very
        // large engine values.
        const auto read = TyDbViewRepUtil::getViewOrientTypeFromBrnToTyrn(
            tybr::ViewEnums::EViewOrientType(uint32_t(engine)));
        EXPECT_EQ(int64_t(read), isSharedOrientation(engine) ? engine : 20);
    }
}

TEST(ViewOrientationMaps, ViewOrientationsOutsideTheSharedSetWriteAsFront)
{
    for (int64_t view = -3; view <= 40; ++view) {
        SCOPED_TRACE(view);
        const auto written = TyDbViewRepUtil::getViewOrientTypeFromTyrnToBrn(TyDbViewRep::ViewOrientType(view));
        // The fallback differs by direction: 12 is written as 0, but read as 20.
        EXPECT_EQ(int64_t(written), isSharedOrientation(view) ? view : 0);
    }
}

TEST(ViewOrientationMaps, SharedOrientationsSurviveTheRoundTrip)
{
    for (int view = 0; view <= 21; ++view) {
        // Values outside the set cannot come back: 12 would be written as 0 and read as 0.
        if (!isSharedOrientation(view))
            continue;
        SCOPED_TRACE(view);
        const auto engine = TyDbViewRepUtil::getViewOrientTypeFromTyrnToBrn(TyDbViewRep::ViewOrientType(view));
        EXPECT_EQ(int(TyDbViewRepUtil::getViewOrientTypeFromBrnToTyrn(engine)), view);
    }
}

// The packed code of each pair, written out from the table of codes.
uint32_t expectedCode(int type, int orientation)
{
    // The type is tested first, because types 1 to 4 drop their orientation: type 3 with
    // orientation 5 gives 14.
    if (type >= 1 && type <= 4)
        return uint32_t(11 + type);
    if (type != 0)
        return 11;
    if (orientation >= 0 && orientation <= 9)
        return uint32_t(orientation);
    // The two ranges are shifted differently, 16 to 19 but 17 to 21, so packing never yields 16 or
    // 20.
    if (orientation >= 14 && orientation <= 16)
        return uint32_t(orientation + 3);
    if (orientation >= 17 && orientation <= 19)
        return uint32_t(orientation + 4);
    return orientation == 21 ? 10 : 11;
}

TEST(ViewTypeCode, PackingFollowsTheCodeTable)
{
    for (int type = -1; type <= 6; ++type) {
        for (int orientation = -1; orientation <= 23; ++orientation) {
            SCOPED_TRACE(::testing::Message() << "type " << type << ", orientation " << orientation);
            EXPECT_EQ(TyDbImpViewRep::packViewTypeCode(TyDbViewRep::ViewType(type),
                                                       TyDbViewRep::ViewOrientType(orientation)),
                      expectedCode(type, orientation));
        }
    }
}

TEST(ViewTypeCode, UnpackingFollowsTheCodeTable)
{
    struct Case { uint32_t code; int type; int orientation; };
    // Unpacking accepts more codes than packing yields: 16 and 20 read as orientations 0 and 3, 24
    // and 25 as 20, and anything from 26 up as 21.
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 1}, {5, 0, 5}, {9, 0, 9}, {10, 0, 21}, {11, 0, 20},
        {12, 1, 20}, {13, 2, 20}, {14, 3, 20}, {15, 4, 20},
        {16, 0, 0}, {17, 0, 14}, {18, 0, 15}, {19, 0, 16}, {20, 0, 3},
        {21, 0, 17}, {22, 0, 18}, {23, 0, 19}, {24, 0, 20}, {25, 0, 20},
        {26, 0, 21}, {1000, 0, 21}, {0xFFFFFFFF, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TyDbViewRep::ViewType type = TyDbViewRep::kProjectedView;
        TyDbViewRep::ViewOrientType orientation = TyDbViewRep::kTop;
        TyDbImpViewRep::unpackViewTypeCode(c.code, type, orientation);
        EXPECT_EQ(int(type), c.type);
        EXPECT_EQ(int(orientation), c.orientation);
    }
}

TEST(ViewTypeCode, EveryPairReadsBackAsItsKindWithAStoredOrientation)
{
    for (int type = 0; type <= 4; ++type) {
        for (int orientation = 0; orientation <= 21; ++orientation) {
            SCOPED_TRACE(::testing::Message() << "type " << type << ", orientation " << orientation);
            TyDbViewRep::ViewType readType;
            TyDbViewRep::ViewOrientType readOrientation;
            TyDbImpViewRep::unpackViewTypeCode(
                TyDbImpViewRep::packViewTypeCode(TyDbViewRep::ViewType(type), TyDbViewRep::ViewOrientType(orientation)),
                readType, readOrientation);
            EXPECT_EQ(int(readType), type);
            // Type 0 with orientation 15 packs to 18 and returns as 15; type 2 with 15 packs to 13
            // and returns as 20.
            const bool packed = type == 0 && (orientation <= 9 || (orientation >= 14 && orientation <= 19) || orientation == 21);
            // A dependent view, and a base orientation outside the packed set, read back as dependent.
            EXPECT_EQ(int(readOrientation), packed ? orientation : 20);
        }
    }
}

}
