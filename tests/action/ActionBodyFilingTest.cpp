// The view action body in both filings: the flags a detail view files in a drawing, the
// round-trip section that carries its real flags, what undo keeps, older and damaged data.
#include "ActionSupport.h"

#include "TyHvAllocationSweep.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"

#include <functional>
#include <numbers>

namespace {

using Body = TyDbAssocViewRepActionBody;
using Peer = TyDbAssocViewRepActionBodyTestPeer;

// Files view action bodies, changes their state and reads them back, to show which flags, dirty
// bits and angles each kind of filing keeps. A detail view's file record says it has no alignment,
// so its real flags travel in a separate round-trip section that has to be written before the
// drawing is saved and is used up on reading. Other tests write records by hand to try old, newer
// and damaged data, where a refused read must leave the body as it was. The last test checks how
// the class is registered with its application name callback.
constexpr uint32_t kBrokenAndPending = Body::kAlignmentBroken | Body::kAlignmentChangeToReport;

// Every test starts with a base view and a detail view made from it, the two kinds whose flags are
// filed differently.
class BodyFiling : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mBase = makeView(TyDbViewRep::kBaseView);
        mDetail = makeView(TyDbViewRep::kDetailView, &mBase);
    }

    void setState(const TestView& view, uint32_t flags, uint32_t dirtyFlags)
    {
        setFlagsOf(view.bodyId, flags);
        TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForWrite);
        pBody->clearDirtyFlags();
        // Dirty bits are set one at a time after clearing, so the body ends up with exactly the
        // given set: 0x05 sets 0x01 and 0x04.
        for (const uint32_t bit : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u}) {
            if (dirtyFlags & bit)
                pBody->setDirtyFlag(Body::DirtyFlag(bit));
        }
    }

    // Files the body with a filer of that kind and reads it back into the body after its state
    // was changed, so that what reading restores shows.
    void fileAndReadBack(const TestView& view, TyDb::FilerType filerType)
    {
        // The filer outlives the block, while the body is closed at its end so that it can be
        // opened for write afterwards.
        TyDbMemoryDwgFiler filer(db(), filerType);
        {
            TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForRead);
            ASSERT_EQ(pBody->dwgOutFields(&filer), Tyrn::eOk);
        }
        // All six dirty bits are set between writing and reading, so the 0 or 0x05 a case expects
        // can only come from the read.
        setState(view, 0x10, 0x3f);
        filer.rewind();
        TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody->dwgInFields(&filer), Tyrn::eOk);
    }

    uint32_t dirtyFlagsOf(const TestView& view)
    {
        TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForRead);
        return Peer::dirtyFlags(*pBody.object());
    }

    // The body of the same handle in another drawing.
    TyDbObjectId sameObjectIn(TyDbDatabase& database, const TyDbObjectId& id)
    {
        TyDbObjectId found;
        // An object id belongs to one open drawing, while the handle is saved with the object. The
        // false argument keeps a missing handle from being given a new id.
        EXPECT_EQ(database.getTyDbObjectId(found, false, id.handle()), Tyrn::eOk);
        return found;
    }

    TestView mBase;
    TestView mDetail;
};

TEST_F(BodyFiling, StoredFlagsFollowTheViewKindAndTheFiler)
{
    struct Case {
        const char* what;
        bool detail;
        uint32_t flags;
        TyDb::FilerType filerType;
        uint32_t readFlags;
        uint32_t readDirtyFlags;
    };
    // The dirty bits are 0x05 before each filing: a file record drops them and reading gives 0, an
    // undo record gives 0x05 back. Flags come back unchanged except in a detail view's file
    // record, which holds kNoAlignment in their place.
    const Case cases[] = {
        {"base view, file", false, kBrokenAndPending, TyDb::kFileFiler, kBrokenAndPending, 0},
        {"detail view, file: no alignment in its place", true, kBrokenAndPending, TyDb::kFileFiler,
         Body::kNoAlignment, 0},
        {"detail view without alignment, file", true, Body::kNoAlignment, TyDb::kFileFiler, Body::kNoAlignment, 0},
        {"detail view, undo keeps flags and dirty bits", true, kBrokenAndPending, TyDb::kUndoFiler,
         kBrokenAndPending, 0x05},
        {"base view, undo", false, Body::kNeedBeErased | Body::kShowLabelOverride, TyDb::kUndoFiler,
         Body::kNeedBeErased | Body::kShowLabelOverride, 0x05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestView& view = c.detail ? mDetail : mBase;
        setState(view, c.flags, 0x05);
        fileAndReadBack(view, c.filerType);
        EXPECT_EQ(flagsOf(view.bodyId), c.readFlags);
        EXPECT_EQ(dirtyFlagsOf(view), c.readDirtyFlags);
    }
}

TEST_F(BodyFiling, OnlyADetailViewWithAlignmentStateWritesTheRoundTripSection)
{
    struct Case {
        const char* what;
        bool detail;
        uint32_t flags;
        Tyrn::ErrorStatus expected;
    };
    // A section is only written when the file record would lose something. A detail view without
    // alignment already files its true flags, and so does a base view.
    const Case cases[] = {
        {"detail view with broken alignment", true, kBrokenAndPending, Tyrn::eOk},
        {"detail view without alignment", true, Body::kNoAlignment, Tyrn::eNotApplicable},
        {"base view", false, kBrokenAndPending, Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestView& view = c.detail ? mDetail : mBase;
        setFlagsOf(view.bodyId, c.flags);
        TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForWrite);
        EXPECT_EQ(pBody->roundTripOut(), c.expected);
        resbuf* pSection = nullptr;
        // The chain taken here belongs to the caller, who releases it. The second case uses the
        // same body as the first and expects that no section is left.
        EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pBody.object(), Body::kRoundTripSectionName, pSection),
                  c.expected == Tyrn::eOk ? Tyrn::eOk : Tyrn::eKeyNotFound);
        tyutRelRb(pSection);
    }
}

TEST_F(BodyFiling, DetailViewFlagsSurviveASavedDrawingThroughTheRoundTripSection)
{
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        setFlagsOf(mDetail.bodyId, kBrokenAndPending);
        {
            TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForWrite);
            // The section must be in place before the save, since the detail view's own record
            // will only say that there is no alignment.
            ASSERT_EQ(pBody->roundTripOut(), Tyrn::eOk);
        }
        // The drawing is declared before the pointer to its body, so the body is closed first when
        // the iteration ends and the drawing is deleted after it.
        const std::unique_ptr<TyDbDatabase> pReopened = reopen(asText);
        TyDbObjectPointer<Body> pBody(sameObjectIn(*pReopened, mDetail.bodyId), TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        // The record alone would give kNoAlignment; these flags come out of the section, which
        // reading then removes from the body.
        EXPECT_EQ(Peer::flags(*pBody.object()), kBrokenAndPending);
        EXPECT_EQ(Peer::dirtyFlags(*pBody.object()), 0u);
        resbuf* pSection = nullptr;
        EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pBody.object(), Body::kRoundTripSectionName, pSection),
                  Tyrn::eKeyNotFound);
        EXPECT_EQ(pBody->viewRepId(), sameObjectIn(*pReopened, mDetail.viewId));
        // The section put aside for this save goes on being carried by the body in this drawing.
        TyDbObjectPointer<Body> pOriginal(mDetail.bodyId, TyDb::kForWrite);
        ASSERT_EQ(TyXrecRoundTrip::takeRoundTrip(pOriginal.object(), Body::kRoundTripSectionName, pSection),
                  Tyrn::eOk);
        tyutRelRb(pSection);
    }
}

TEST_F(BodyFiling, AFileReadFailingPartWayLeavesTheBodyAndItsRoundTripSectionAsTheyWere)
{
    // Differs from the filed flags by the pending bit, so that a body left alone can be told from
    // one that was read.
    constexpr uint32_t kFlagsBefore = Body::kAlignmentBroken;
    // Looks for the section in the extension dictionary instead of taking it, because taking it
    // would change the state being checked.
    auto holdsSection = [this] {
        TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForRead);
        TyDbObjectPointer<TyDbDictionary> pExtension(pBody->extensionDictionary(), TyDb::kForRead);
        return pExtension.openStatus() == Tyrn::eOk && pExtension->has(Body::kRoundTripSectionName);
    };
    auto recordOf = [this](TyDb::FilerType type) {
        TyDbMemoryDwgFiler filer(db(), type);
        TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForRead);
        EXPECT_EQ(pBody->dwgOutFields(&filer), Tyrn::eOk);
        return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
    };
    setFlagsOf(mDetail.bodyId, kBrokenAndPending);
    {
        TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody->roundTripOut(), Tyrn::eOk);
    }
    // Both records are made once and serve as input to every run below. They hold kNoAlignment for
    // the detail view, so a successful read depends on the section for its flags.
    const std::vector<uint8_t> binary = recordOf(TyDb::kFileFiler);
    TyDbMemoryDxfFiler textOut(db(), TyDb::kFileFiler);
    ASSERT_EQ(TyDbObjectPointer<Body>(mDetail.bodyId, TyDb::kForRead)->dxfOutFields(&textOut), Tyrn::eOk);
    const TyString text = textOut.toText();

    for (const bool asText : {false, true}) {
        // Repeats the sweep for each filing and each source of allocations, since the two readers
        // allocate in different places.
        for (const TyHvAllocationSweep::Source source : TyHvAllocationSweep::kSources) {
            SCOPED_TRACE(testing::Message() << (asText ? "text " : "binary ") << TyHvAllocationSweep::nameOf(source));
            std::vector<uint8_t> before;
            // The order matters: the section is written while the flags are broken and pending, so
            // it carries both, and only then are the flags lowered to kFlagsBefore. The section
            // has to be made anew because a read that succeeds removes it.
            auto prepare = [&] {
                setFlagsOf(mDetail.bodyId, kBrokenAndPending);
                {
                    TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForWrite);
                    ASSERT_EQ(pBody->roundTripOut(), Tyrn::eOk);
                }
                setFlagsOf(mDetail.bodyId, kFlagsBefore);
                // An undo record keeps the detail view's real flags and dirty bits, which a file
                // record would hide, so comparing two of them shows a partial change.
                before = recordOf(TyDb::kUndoFiler);
            };
            // The filer is filled inside the swept call, so a failure while the input is being
            // loaded must leave the body untouched as well.
            auto read = [&] {
                TyDbObjectPointer<Body> pBody(mDetail.bodyId, TyDb::kForWrite);
                if (!asText) {
                    TyDbMemoryDwgFiler filer(db(), TyDb::kFileFiler);
                    filer.setData(binary.data(), binary.size());
                    return pBody->dwgInFields(&filer);
                }
                TyDbMemoryDxfFiler filer(db(), TyDb::kFileFiler);
                if (const Tyrn::ErrorStatus es = filer.fromText(text); es != Tyrn::eOk)
                    return es;
                return pBody->dxfInFields(&filer);
            };
            const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, read, [&](uint64_t n, const auto& outcome) {
                SCOPED_TRACE(testing::Message() << "allocation " << n);
                // After a failure the section must still be there along with the old state, since
                // it is the only place that holds the detail view's real flags.
                if (outcome.failed()) {
                    EXPECT_EQ(recordOf(TyDb::kUndoFiler), before);
                    EXPECT_TRUE(holdsSection());
                    return;
                }
                EXPECT_EQ(flagsOf(mDetail.bodyId), kBrokenAndPending);
                EXPECT_FALSE(holdsSection());
            });
            // Without a single run none of the checks above would have been made, and the test
            // would pass without proving anything.
            EXPECT_GT(runs, 0u);
        }
    }
}

// Binary data of an older body: the base body's part, then version 0 with the legacy
// alignment type before the flags.
void writeVersion0(const Body& body, TyDbDwgFiler& filer, uint32_t legacyType, uint32_t flags)
{
    // Calls the base class's version by name, because the body's own dwgOutFields would add its
    // current layout after the base part.
    body.TyDbAssocParamBasedActionBody::dwgOutFields(&filer);
    // Version 0 has the legacy type between the view id and the flags, and no angle at the end.
    filer.writeUInt16(0);
    filer.writeHardOwnershipId(TyDbHardOwnershipId(body.viewRepId()));
    filer.writeUInt32(legacyType);
    filer.writeUInt32(flags);
}

TEST_F(BodyFiling, Version0DataTakesItsAlignmentFromTheLegacyType)
{
    constexpr double kOldAngle = 0.25;
    struct Case {
        uint32_t legacyType;
        uint32_t storedFlags;
        uint32_t readFlags;
        double readAngle;
    };
    // Types 1 and 2 set the angle to 0 and pi/2. Type 0 sets kNoAlignment and 7 clears it, both
    // leaving the angle alone. In the second row the broken flag stays while kNoAlignment is
    // removed, so the legacy type decides only whether there is an alignment.
    const Case cases[] = {
        {0, 0, Body::kNoAlignment, kOldAngle},
        {1, Body::kNoAlignment | Body::kAlignmentBroken, Body::kAlignmentBroken, 0.0},
        {2, Body::kNoAlignment, 0, std::numbers::pi / 2.0},
        {7, Body::kNoAlignment, 0, kOldAngle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacyType);
        TyDbObjectPointer<Body> pBody(mBase.bodyId, TyDb::kForWrite);
        // Peer changes the field directly, so the body is told about the coming change here, as a
        // setter would do.
        pBody->assertWriteEnabled();
        // 0.25 is neither of the angles that a legacy type sets, so it shows when the angle has
        // been left alone.
        Peer::setAlignmentAngle(*pBody.object(), kOldAngle);
        TyDbMemoryDwgFiler filer(db());
        writeVersion0(*pBody.object(), filer, c.legacyType, c.storedFlags);
        filer.rewind();
        ASSERT_EQ(pBody->dwgInFields(&filer), Tyrn::eOk);
        EXPECT_EQ(Peer::flags(*pBody.object()), c.readFlags);
        EXPECT_EQ(pBody->alignmentAngle(), c.readAngle);
        EXPECT_EQ(pBody->viewRepId(), mBase.viewId);
    }
}

TEST_F(BodyFiling, NewerBinaryVersionIsRefusedAndTheBodyKeepsItsState)
{
    setFlagsOf(mBase.bodyId, kBrokenAndPending);
    TyDbObjectPointer<Body> pBody(mBase.bodyId, TyDb::kForWrite);
    TyDbMemoryDwgFiler filer(db());
    pBody->TyDbAssocParamBasedActionBody::dwgOutFields(&filer);
    // Version 1 is the highest accepted. The fields after the number are well formed but differ
    // from the body's state, a null view id and zero flags, so anything taken from them would show
    // in the checks below.
    filer.writeUInt16(2);
    filer.writeHardOwnershipId(TyDbHardOwnershipId());
    filer.writeUInt32(0);
    filer.writeDouble(1.0);
    filer.rewind();
    EXPECT_EQ(pBody->dwgInFields(&filer), Tyrn::eVersionTooNew);
    EXPECT_EQ(Peer::flags(*pBody.object()), kBrokenAndPending);
    EXPECT_EQ(pBody->viewRepId(), mBase.viewId);
}

// Text data of a body: the base body's part, then the groups the case writes.
using GroupWriter = std::function<void(TyDbDxfFiler&, const TyDbObjectId&)>;

TEST_F(BodyFiling, TextReaderChecksEveryGroup)
{
    struct Case {
        const char* what;
        GroupWriter write;
        Tyrn::ErrorStatus expected;
        uint32_t readFlags;
        double readAngle;
    };
    // Every refused row expects flags 0x10 and angle 0.0, the values the body is given before each
    // read. A missing subclass marker has its own status; a wrong or missing group after the
    // marker gives eBadDxfSequence.
    const Case cases[] = {
        {"version 1",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             f.writeInt16(70, 1);
             f.writeObjectId(360, view);
             f.writeInt32(90, 0x03);
             f.writeDouble(40, 0.5);
         },
         Tyrn::eOk, 0x03, 0.5},
        {"version 0 with legacy type 2",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             f.writeInt16(70, 0);
             f.writeObjectId(360, view);
             // Version 0 uses group 90 twice, so only the order tells the two apart: first the
             // legacy type, where 2 means pi/2, then the flags, whose 0x04 is gone after reading.
             f.writeInt32(90, 2);
             f.writeInt32(90, 0x04);
         },
         Tyrn::eOk, 0, std::numbers::pi / 2.0},
        {"version 2",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             f.writeInt16(70, 2);
             f.writeObjectId(360, view);
         },
         Tyrn::eVersionTooNew, 0x10, 0.0},
        {"no subclass marker",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeInt16(70, 1);
             f.writeObjectId(360, view);
         },
         Tyrn::eMissingDxfField, 0x10, 0.0},
        {"version 0 without its second 90 group",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             f.writeInt16(70, 0);
             f.writeObjectId(360, view);
             f.writeInt32(90, 2);
             // The angle's group stands where the second 90 is due, so the reader must not take
             // the legacy type for the flags.
             f.writeDouble(40, 0.5);
         },
         Tyrn::eBadDxfSequence, 0x10, 0.0},
        {"another group where the angle belongs",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             f.writeInt16(70, 1);
             f.writeObjectId(360, view);
             f.writeInt32(90, 0x03);
             // By now the flags 0x03 have been read, yet the body must keep 0x10: values may only
             // be stored once the last group has proved right.
             f.writeInt32(91, 7);
         },
         Tyrn::eBadDxfSequence, 0x10, 0.0},
        {"the version missing",
         [](TyDbDxfFiler& f, const TyDbObjectId& view) {
             f.writeSubclassData(Body::className());
             // The view id comes where the version is due; the reader must not assume a version.
             f.writeObjectId(360, view);
         },
         Tyrn::eBadDxfSequence, 0x10, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFlagsOf(mBase.bodyId, 0x10);
        TyDbObjectPointer<Body> pBody(mBase.bodyId, TyDb::kForWrite);
        pBody->assertWriteEnabled();
        Peer::setAlignmentAngle(*pBody.object(), 0.0);
        TyDbMemoryDxfFiler filer(db());
        // The reader takes the base class's part first, so it has to come before the groups of the
        // case.
        pBody->TyDbAssocParamBasedActionBody::dxfOutFields(&filer);
        c.write(filer, mBase.viewId);
        EXPECT_EQ(pBody->dxfInFields(&filer), c.expected);
        EXPECT_EQ(Peer::flags(*pBody.object()), c.readFlags);
        EXPECT_EQ(pBody->alignmentAngle(), c.readAngle);
    }
}

TEST_F(BodyFiling, TextFilingRoundTripsTheBody)
{
    setFlagsOf(mBase.bodyId, kBrokenAndPending);
    TyDbObjectPointer<Body> pBody(mBase.bodyId, TyDb::kForWrite);
    pBody->assertWriteEnabled();
    Peer::setAlignmentAngle(*pBody.object(), 1.25);
    TyDbMemoryDxfFiler filer(db());
    ASSERT_EQ(pBody->dxfOutFields(&filer), Tyrn::eOk);
    // Clears the flags and angle after writing, so that the values checked below can only come
    // from the filer.
    Peer::setFlags(*pBody.object(), 0);
    Peer::setAlignmentAngle(*pBody.object(), 0.0);
    ASSERT_EQ(pBody->dxfInFields(&filer), Tyrn::eOk);
    EXPECT_EQ(Peer::flags(*pBody.object()), kBrokenAndPending);
    EXPECT_EQ(pBody->alignmentAngle(), 1.25);
    EXPECT_EQ(pBody->viewRepId(), mBase.viewId);
}

TEST_F(BodyFiling, NewBodyHasNoAlignmentAndAlwaysTakesItsViewId)
{
    Body body;
    EXPECT_EQ(Peer::flags(body), uint32_t(Body::kNoAlignment));
    EXPECT_EQ(body.alignmentAngle(), 0.0);
    // The body is not in any database here, and setting the view id must still succeed.
    EXPECT_EQ(body.setViewRepId(mBase.viewId), Tyrn::eOk);
    EXPECT_EQ(body.viewRepId(), mBase.viewId);
}

// Two different callbacks are needed to see which one the class holds; the test compares their
// addresses.
void renameForOldReleases(const TyRxClass*, TyString& newAppName, int)
{
    newAppName = u"TyOld";
}

void renameOtherwise(const TyRxClass*, TyString& newAppName, int)
{
    newAppName = u"TyOther";
}

TEST_F(BodyFiling, TheApplicationNameCallbackGoesToTheHostOnlyWithTheClassItRegisters)
{
    EXPECT_EQ(Body::desc()->appNameCallBack(), nullptr) << "the fixture registered the class without one";
    Body::rxInit(renameForOldReleases);
    EXPECT_EQ(Body::desc()->appNameCallBack(), nullptr) << "an already registered class is left as it is";

    // Removing the class is the only way in this test to have rxInit register it again, this time
    // with a callback.
    deleteTyRxClass(Body::desc());
    Body::rxInit(renameForOldReleases);
    ASSERT_NE(Body::desc(), nullptr);
    EXPECT_EQ(Body::desc()->appNameCallBack(), renameForOldReleases);
    // Registering a callback leaves the class's own application name as it is.
    EXPECT_EQ(Body::desc()->appName(), TyString(u"TyHalvornObjQMZ"));
    // A second call with another callback must not replace the first one.
    Body::rxInit(renameOtherwise);
    EXPECT_EQ(Body::desc()->appNameCallBack(), renameForOldReleases);
    // The class was removed and registered anew, so the hierarchy is rebuilt for the tests that
    // run after this one.
    tyrxBuildClassHierarchy();
}

}
