/*
 * Checks how an orientation's eye, target and up vector are held, filed in binary and text form,
 * edited in a database and carried through a saved drawing. The filing tests write a record into a
 * memory filer, rewind it and read it back with the orientation's own field readers. Hand-built
 * records begin with the TyDbObject fields, because the readers take those before their own part.
 * Failed reads run on an object preset to a camera that no record holds, so hasCamera can tell
 * whether anything leaked in.
 */
#include "ViewRepDbSupport.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRepOrientation.h"

namespace {

using ViewRepOrientation = ViewRepDbTest;

// Each coordinate of the eye differs from the same one of the target, so exchanged points cannot
// pass for each other. The up vector has unit length, as 0.36 + 0.64 = 1, and 0.6 and 0.8 have no
// exact binary form, so a rounded value would fail the exact comparison.
const TyGePoint3d kEye(1.5, -2.25, 10.125);
const TyGePoint3d kTarget(-0.5, 3.75, -4.0);
const TyGeVector3d kUp(0.0, 0.6, 0.8);

::testing::AssertionResult hasCamera(const TyDbViewRepOrientation& orientation, const TyGePoint3d& eye,
                                     const TyGePoint3d& target, const TyGeVector3d& up)
{
    // Checking stops at the first part that differs, and the suffix names that part in the failure
    // text.
    if (::testing::AssertionResult r = isSamePoint(orientation.eye(), eye); !r)
        return r << " (eye)";
    if (::testing::AssertionResult r = isSamePoint(orientation.target(), target); !r)
        return r << " (target)";
    if (::testing::AssertionResult r = isSameVector(orientation.upVector(), up); !r)
        return r << " (up vector)";
    return ::testing::AssertionSuccess();
}

// An orientation whose camera no record of these tests holds, to show what a failed read kept.
TyDbViewRepOrientation* untouchedOrientation()
{
    // The caller owns the object; the tests here put it into a unique_ptr, as it never enters a
    // database. A read that had stored just the eye of a cut record would show (1, 1, 1) in place
    // of (7, 7, 7).
    return new TyDbViewRepOrientation({7, 7, 7}, {8, 8, 8}, {0, 0, 1});
}

}

TEST_F(ViewRepOrientation, StartsAllZeroOrWithTheCameraItIsGiven)
{
    const TyDbViewRepOrientation empty;
    // The up vector starts at zero as well, so a new orientation has no usable up direction until
    // one is set.
    EXPECT_TRUE(hasCamera(empty, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    const TyDbViewRepOrientation given(kEye, kTarget, kUp);
    EXPECT_TRUE(hasCamera(given, kEye, kTarget, kUp));
}

TEST_F(ViewRepOrientation, BinaryFilingRoundTripsWithTheEyeFiledFirst)
{
    const TyDbViewRepOrientation source(kEye, kTarget, kUp);
    TyDbMemoryDwgFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    TyDbViewRepOrientation copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(hasCamera(copy, kEye, kTarget, kUp));
    // A reader that stopped early would leave bytes here and put whatever is filed after it out of
    // step.
    EXPECT_EQ(filer.bytesLeft(), 0u);

    // A round trip alone would still pass if writer and reader shared the same wrong order. This
    // record is written by hand with three distinct values, which ties the order to eye, target,
    // up vector.
    TyDbMemoryDwgFiler record;
    // The qualified call files the base class part alone; the orientation's own override would add
    // its camera too.
    source.TyDbObject::dwgOutFields(&record);
    record.writePoint3d({1, 1, 1});
    record.writePoint3d({2, 2, 2});
    record.writeVector3d({0, 1, 0});
    record.rewind();
    TyDbViewRepOrientation read;
    ASSERT_EQ(read.dwgInFields(&record), Tyrn::eOk);
    EXPECT_TRUE(hasCamera(read, {1, 1, 1}, {2, 2, 2}, {0, 1, 0}));
}

TEST_F(ViewRepOrientation, ADamagedBinaryRecordIsRefusedAndTheCameraKept)
{
    struct Case {
        const char* what;
        void (*ownPart)(TyDbDwgFiler&);
        Tyrn::ErrorStatus expected;
    };
    // Running out of data gives eEndOfFile, while an item of the wrong kind gives eFilerError. The
    // second case files a point with three valid coordinates where a vector belongs, so the
    // refusal rests on the kind of the item and not on its size.
    const Case cases[] = {
        {"cut short after the target",
         [](TyDbDwgFiler& f) { f.writePoint3d({1, 1, 1}); f.writePoint3d({2, 2, 2}); }, Tyrn::eEndOfFile},
        {"up vector filed as a point",
         [](TyDbDwgFiler& f) { f.writePoint3d({1, 1, 1}); f.writePoint3d({2, 2, 2}); f.writePoint3d({0, 1, 0}); },
         Tyrn::eFilerError},
        {"eye filed as a double", [](TyDbDwgFiler& f) { f.writeDouble(1.0); }, Tyrn::eFilerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps a camera taken over in one case from hiding or causing
        // a failure in the next.
        std::unique_ptr<TyDbViewRepOrientation> pOrientation(untouchedOrientation());
        TyDbMemoryDwgFiler record;
        pOrientation->TyDbObject::dwgOutFields(&record);
        c.ownPart(record);
        record.rewind();
        EXPECT_EQ(pOrientation->dwgInFields(&record), c.expected);
        EXPECT_TRUE(hasCamera(*pOrientation, {7, 7, 7}, {8, 8, 8}, {0, 0, 1}));
    }
}

TEST_F(ViewRepOrientation, TextFilingWritesItsMarkerThenEyeTargetAndUpVector)
{
    const TyDbViewRepOrientation source(kEye, kTarget, kUp);
    TyDbMemoryDxfFiler filer;
    ASSERT_EQ(source.dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    // The probe reads the base part only, which leaves the filer at the first item the orientation
    // wrote itself; that position is the base for the indexes below.
    TyDbViewRepOrientation probe;
    ASSERT_EQ(probe.TyDbObject::dxfInFields(&filer), Tyrn::eOk);
    const size_t own = filer.position();
    // This has to stop the test on failure, since the checks after it index four items from `own`.
    ASSERT_EQ(filer.itemCount() - own, 4u);
    EXPECT_EQ(filer.groupCodeAt(own), 100);
    EXPECT_EQ(filer.groupCodeAt(own + 1), 10);
    EXPECT_EQ(filer.groupCodeAt(own + 2), 10);
    EXPECT_EQ(filer.groupCodeAt(own + 3), 210);
    resbuf item{};
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(TyString(item.resval.rstring), TyString(u"TyDbViewRepOrientation"));
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    // Eye and target share group code 10, so only the value tells which came first: z is 10.125
    // for the eye and -4 for the target.
    EXPECT_EQ(item.resval.rpoint[2], kEye.z);

    // The probe and the two item reads have moved the filer on, so the full read needs it back at
    // the start.
    filer.rewind();
    TyDbViewRepOrientation copy;
    ASSERT_EQ(copy.dxfInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(hasCamera(copy, kEye, kTarget, kUp));
    EXPECT_TRUE(filer.atEOF());
}

TEST_F(ViewRepOrientation, TextReaderDemandsItsGroupsInOrder)
{
    struct Case {
        const char* what;
        void (*ownPart)(TyDbDxfFiler&);
        Tyrn::ErrorStatus expected;
        int nextGroup;   // the group the filer offers after the read; 0 at the end
    };
    const Case cases[] = {
        {"points swapped are read swapped",
         [](TyDbDxfFiler& f) {
             // Nothing in the record marks which point is the eye, so exchanged points are no
             // error: the first 10 becomes the eye.
             f.writeSubclassData(u"TyDbViewRepOrientation");
             f.writePoint3d(10, kTarget);
             f.writePoint3d(10, kEye);
             f.writeVector3d(210, kUp);
         },
         Tyrn::eOk, 0},
        {"missing subclass marker",
         [](TyDbDxfFiler& f) {
             f.writePoint3d(10, kEye);
             f.writePoint3d(10, kTarget);
             f.writeVector3d(210, kUp);
         },
         Tyrn::eMissingDxfField, 10},
        {"marker of another class",
         [](TyDbDxfFiler& f) {
             // This name starts with the expected one, so a comparison of the beginning only would
             // accept it. The refused marker is still the next item, group 100.
             f.writeSubclassData(u"TyDbViewRepOrientationDef");
             f.writePoint3d(10, kEye);
         },
         Tyrn::eMissingDxfField, 100},
        {"target under another code",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepOrientation");
             f.writePoint3d(10, kEye);
             // The eye has already been read when the 11 turns up, yet the camera must stay whole
             // and the 11 must still be on offer.
             f.writePoint3d(11, kTarget);
             f.writeVector3d(210, kUp);
         },
         Tyrn::eBadDxfSequence, 11},
        {"up vector under the point code",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepOrientation");
             f.writePoint3d(10, kEye);
             f.writePoint3d(10, kTarget);
             // The coordinates equal those of kUp, so the group code alone is what gets this item
             // refused.
             f.writePoint3d(10, TyGePoint3d(0, 0.6, 0.8));
         },
         Tyrn::eBadDxfSequence, 10},
        {"record ends after the eye",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepOrientation");
             // A missing item at the end of the record is told apart from a wrong one: eEndOfFile
             // and not eBadDxfSequence.
             f.writePoint3d(10, kEye);
         },
         Tyrn::eEndOfFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TyDbViewRepOrientation> pOrientation(untouchedOrientation());
        TyDbMemoryDxfFiler record;
        pOrientation->TyDbObject::dxfOutFields(&record);
        c.ownPart(record);
        record.rewind();
        EXPECT_EQ(pOrientation->dxfInFields(&record), c.expected);
        // The one case that succeeds is the swapped one, hence the target in the eye's place here.
        if (c.expected == Tyrn::eOk)
            EXPECT_TRUE(hasCamera(*pOrientation, kTarget, kEye, kUp));
        else
            EXPECT_TRUE(hasCamera(*pOrientation, {7, 7, 7}, {8, 8, 8}, {0, 0, 1}));
        if (c.nextGroup == 0) {
            EXPECT_TRUE(record.atEOF());
            continue;
        }
        // Reading one more item shows where the failed read stopped; a reader that swallowed the
        // refused item would offer a later one.
        resbuf item{};
        ASSERT_EQ(record.readItem(&item), Tyrn::eOk);
        EXPECT_EQ(item.restype, c.nextGroup);
    }
}

TEST_F(ViewRepOrientation, SettersChangeAWriteOpenedOrientationAndMarkItModified)
{
    // Declared before the object pointer, so the pointer is destroyed, and the orientation closed,
    // while the database still exists.
    TyDbDatabase database;
    const TyDbObjectId id = addToDictionary(database, u"ORIENTATION", new TyDbViewRepOrientation);
    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(id, TyDb::kForWrite);
    ASSERT_EQ(pOrientation.openStatus(), Tyrn::eOk);
    // Opening for write does not count as a change by itself; the flag has to come from the
    // setters.
    EXPECT_FALSE(pOrientation->isModified());
    pOrientation->setEye(kEye);
    pOrientation->setTarget(kTarget);
    pOrientation->setUpVector(kUp);
    EXPECT_TRUE(pOrientation->isModified());
    EXPECT_TRUE(hasCamera(*pOrientation, kEye, kTarget, kUp));
}

// The parameter is the asText argument of reopened: false goes through a .dwg file, true through a
// .dxf file.
class ViewRepOrientationDrawing : public ViewRepDbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewRepOrientationDrawing, ComesBackWholeFromASavedAndReopenedDrawing)
{
    TyDbDatabase database;
    addToDictionary(database, u"ORIENTATION", new TyDbViewRepOrientation(kEye, kTarget, kUp));
    // An all-zero camera has to survive too, so filing may neither refuse nor normalise a zero up
    // vector.
    addToDictionary(database, u"EMPTY", new TyDbViewRepOrientation);
    std::unique_ptr<TyDbDatabase> pReopened = reopened(database, GetParam());

    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(idAt(*pReopened, u"ORIENTATION"), TyDb::kForRead);
    ASSERT_EQ(pOrientation.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pOrientation->isA(), TyDbViewRepOrientation::desc());
    EXPECT_TRUE(hasCamera(*pOrientation, kEye, kTarget, kUp));
    TyDbObjectPointer<TyDbViewRepOrientation> pEmpty(idAt(*pReopened, u"EMPTY"), TyDb::kForRead);
    ASSERT_EQ(pEmpty.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(hasCamera(*pEmpty, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
}

// The generator gives the two runs readable names, ending in /Binary and /Text instead of /0 and
// /1.
INSTANTIATE_TEST_SUITE_P(Forms, ViewRepOrientationDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Text" : "Binary"); });
