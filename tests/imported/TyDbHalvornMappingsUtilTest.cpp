// The static interface in front of the mappings object: finding and making it, recording and
// forgetting sheets and views, and translating their ids.
#include "TyHvMappingsTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqSheetMapping.h"
#include "imported/TyDbBrqViewMapping.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "module/TyDezirOzoObjUtil.h"

#include <functional>
#include <vector>

using Util = TyDbHalvornMappingsUtil;

namespace {

// Packs a sheet id and a view index into one 64-bit view id, with the sheet in the upper half:
// viewIdOf(5, 1) is 5 * 4294967296 + 1 = 21474836481. The sheet id has to be widened before the
// shift, because shifting a 32-bit value by 32 is undefined.
constexpr uint64_t viewIdOf(uint32_t sheetId, uint32_t index)
{
    return (uint64_t(sheetId) << 32) | index;
}

// The ids below stay null until fill() runs, so a test that reads mLayout, mViewport or mView must
// call it first. Tests that start from a database without mappings leave it out.
class MappingsUtil : public MappingsTest {
protected:
    // Sheet 5 on a layout with two views: view 1 of a mechanical-design source with a viewport,
    // view 2 without viewport.
    void fill()
    {
        mLayout = addPlaceholder();
        mViewport = addPlaceholder();
        mView = addView(viewIdOf(5, 1), TyDbViewRep::kBrontuleSource);
        // The write pointer is local to fill(), so the object is no longer held through it when
        // the test goes on to call the static functions.
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId(), TyDb::kForWrite);
        TyDbBrqSheetMapping* pSheet = pMappings->addBrqSheetMapping(5, mLayout);
        pSheet->addBrqViewMapping(viewIdOf(5, 1), mViewport, mView);
        // This entry shares mView with view 1 but has a null viewport id, which is what makes it
        // count as stale in the test of invalid ids.
        pSheet->addBrqViewMapping(viewIdOf(5, 2), TyDbObjectId(), mView);
    }

    // Needs an existing mappings object, since listing the sheets answers eMissingCompanion
    // without one. The status check is an EXPECT because a fatal ASSERT can only be used in a
    // function returning void.
    int sheetCount()
    {
        std::vector<uint32_t> sheetIds;
        EXPECT_EQ(Util::getAllBrqSheetIdsFromMappings(db(), sheetIds), Tyrn::eOk);
        return int(sheetIds.size());
    }

    TyDbObjectId mLayout;
    TyDbObjectId mViewport;
    TyDbObjectId mView;
};

}

TEST_F(MappingsUtil, TheMappingsObjectIsMadeUnderItsKeyOnlyWhenAskedFor)
{
    // A null database gives a null id even when creation is requested.
    EXPECT_TRUE(Util::halvornMappingsId(nullptr, true).isNull());
    EXPECT_TRUE(Util::halvornMappingsId(db(), false).isNull());
    // The lookup without creation must not leave the enclosing root dictionary behind either.
    EXPECT_TRUE(Util::halvornRootDictId(db(), false).isNull());

    const TyDbObjectId made = Util::halvornMappingsId(db(), true);
    // Fatal, because the rest of the test opens the dictionary that this creation should have
    // produced.
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made.objectClass(), TyDbHalvornMappings::desc());
    // Both utilities must resolve to the same root dictionary, otherwise entries made through one
    // would not be found through the other.
    EXPECT_EQ(Util::halvornRootDictId(db(), false), TyDbViewRepStandardUtil::halvornRootDictId(db(), false));
    TyDbObjectPointer<TyDbDictionary> pRoot(Util::halvornRootDictId(db(), false), TyDb::kForRead);
    TyDbObjectId entry;
    EXPECT_EQ(pRoot->getAt(u"HV_MAPPINGS", entry), Tyrn::eOk);
    EXPECT_EQ(entry, made);
    // Ends the read access before the next calls look the object up again.
    pRoot.close();
    // Asking for creation a second time returns the existing object, so callers may pass true
    // without checking first.
    EXPECT_EQ(Util::halvornMappingsId(db(), true), made);
    EXPECT_EQ(Util::halvornMappingsId(db(), false), made);
}

TEST_F(MappingsUtil, ADatabaseWithoutMappingsObjectAnswersWithoutBeingGivenOne)
{
    // A real object id, so the expected errors come from the absent mappings object and not from a
    // null argument. The lambdas capture it by reference and several lookups use it as output, so
    // later rows see whatever value those calls left in it.
    TyDbObjectId id = addPlaceholder();
    uint32_t sheetId = 0;
    std::vector<uint32_t> sheetIds;
    std::vector<uint64_t> viewIds;
    TyArray<TyDbObjectId> ids;
    struct Case {
        const char* what;
        std::function<Tyrn::ErrorStatus()> call;
        Tyrn::ErrorStatus expected;
    };
    // Removing all sheets is the odd one out: it reports eNullBlockName where the other rows
    // report eMissingCompanion. The two add calls pass false for creation, as true would make the
    // object and spoil the rows after them.
    const Case cases[] = {
        {"remove view", [&] { return Util::removeBrqViewIdFromMappings(db(), viewIdOf(1, 1)); },
         Tyrn::eMissingCompanion},
        {"remove sheet", [&] { return Util::removeBrqSheetIdFromMappings(db(), 1); }, Tyrn::eMissingCompanion},
        {"remove all sheets", [&] { return Util::removeAllBrqSheetIdsFromMappings(db()); }, Tyrn::eNullBlockName},
        {"invalid ids", [&] { return Util::getInvalidIdsFromMappings(db(), sheetIds, viewIds); },
         Tyrn::eMissingCompanion},
        {"sheet of layout", [&] { return Util::getBrqSheetIdFromMappings(db(), id, sheetId); },
         Tyrn::eMissingCompanion},
        {"all sheets", [&] { return Util::getAllBrqSheetIdsFromMappings(db(), sheetIds); }, Tyrn::eMissingCompanion},
        {"view of imported view", [&] { return Util::getViewRepIdFromMappings(db(), viewIdOf(1, 1), id); },
         Tyrn::eMissingCompanion},
        {"viewport of imported view", [&] { return Util::getViewportIdFromMappings(db(), viewIdOf(1, 1), id); },
         Tyrn::eMissingCompanion},
        {"layout of sheet", [&] { return Util::getLayoutIdFromMappings(db(), 1, id); }, Tyrn::eMissingCompanion},
        {"all layouts", [&] { return Util::getLayoutIdsFromMappings(db(), ids); }, Tyrn::eMissingCompanion},
        {"add sheet without create", [&] { return Util::addBrqSheetIdToMappings(db(), id, 1, false); },
         Tyrn::eMissingCompanion},
        {"add view without create", [&] { return Util::addBrqViewIdToMappings(db(), id, id, false); },
         Tyrn::eMissingCompanion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.expected);
        // Checked after every row, so a call that creates the dictionary as a side effect is
        // caught at the row that did it.
        EXPECT_TRUE(Util::halvornRootDictId(db(), false).isNull());
    }
    // The yes-or-no queries have no status to return, so a missing mappings object simply reads as
    // false.
    EXPECT_FALSE(Util::hasBrontuleDezirOzoViews(db()));
    EXPECT_FALSE(TyDezirOzoObjUtil::hasBrontuleDezirOzoViews(db()));
    EXPECT_TRUE(Util::halvornMappingsId(db(), false).isNull());
}

TEST_F(MappingsUtil, EveryFunctionAnswersInvalidInputWithoutADatabase)
{
    TyDbObjectId id = addPlaceholder();
    uint32_t sheetId = 0;
    std::vector<uint32_t> sheetIds;
    std::vector<uint64_t> viewIds;
    TyArray<TyDbObjectId> ids;
    // Each lambda has its own type, so std::function is what lets them share one array. The add
    // calls ask for creation, which shows that the null database is rejected regardless of that
    // flag.
    const std::function<Tyrn::ErrorStatus()> calls[] = {
        [&] { return Util::addBrqViewIdToMappings(nullptr, id, id, true); },
        [&] { return Util::addBrqSheetIdToMappings(nullptr, id, 1, true); },
        [&] { return Util::removeBrqViewIdFromMappings(nullptr, 1); },
        [&] { return Util::removeBrqSheetIdFromMappings(nullptr, 1); },
        [&] { return Util::removeAllBrqSheetIdsFromMappings(nullptr); },
        [&] { return Util::getInvalidIdsFromMappings(nullptr, sheetIds, viewIds); },
        [&] { return Util::getBrqSheetIdFromMappings(nullptr, id, sheetId); },
        [&] { return Util::getAllBrqSheetIdsFromMappings(nullptr, sheetIds); },
        [&] { return Util::getViewRepIdFromMappings(nullptr, 1, id); },
        [&] { return Util::getViewportIdFromMappings(nullptr, 1, id); },
        [&] { return Util::getLayoutIdFromMappings(nullptr, 1, id); },
        [&] { return Util::getLayoutIdsFromMappings(nullptr, ids); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(call(), Tyrn::eInvalidInput);
    EXPECT_FALSE(Util::hasBrontuleDezirOzoViews(nullptr));
    EXPECT_FALSE(TyDezirOzoObjUtil::hasBrontuleDezirOzoViews(nullptr));
    // Filled beforehand to show that a failed unpack leaves the caller's path untouched. A null
    // first argument is reported here as eNoGeometry, not eInvalidInput.
    TyString path(u"kept");
    EXPECT_EQ(TyDezirOzoObjUtil::unpackBrontuleDrawingFile(nullptr, path), Tyrn::eNoGeometry);
    EXPECT_EQ(path, TyString(u"kept"));
}

TEST_F(MappingsUtil, ASheetIsRecordedOnce)
{
    const TyDbObjectId first = addPlaceholder();
    const TyDbObjectId second = addPlaceholder();
    EXPECT_EQ(Util::addBrqSheetIdToMappings(db(), first, 5, true), Tyrn::eOk);
    // Adding sheet 5 again with another layout succeeds but changes nothing: the first layout
    // stays recorded, so eOk does not prove that the given layout was stored.
    EXPECT_EQ(Util::addBrqSheetIdToMappings(db(), second, 5, true), Tyrn::eOk);
    EXPECT_EQ(sheetCount(), 1);
    TyDbObjectId layout;
    EXPECT_EQ(Util::getLayoutIdFromMappings(db(), 5, layout), Tyrn::eOk);
    EXPECT_EQ(layout, first);
    // A null layout is refused before sheet 6 is recorded, hence the count stays at 1.
    EXPECT_EQ(Util::addBrqSheetIdToMappings(db(), TyDbObjectId(), 6, true), Tyrn::eMissingCompanion);
    EXPECT_EQ(sheetCount(), 1);
}

TEST_F(MappingsUtil, AViewWithoutViewportIsNotRecorded)
{
    const TyDbObjectId layout = addPlaceholder();
    const TyDbObjectId view = addView(viewIdOf(5, 1), TyDbViewRep::kBrontuleSource);
    // The view exists but has no viewport, so the call fails. Creation was requested, though, and
    // the mappings object remains after the failure, which sheetCount() relies on below.
    EXPECT_EQ(Util::addBrqViewIdToMappings(db(), layout, view, true), Tyrn::eMissingCompanion);
    EXPECT_FALSE(Util::halvornMappingsId(db(), false).isNull());
    // Sheet 5 is not recorded either, so a failed add leaves no empty sheet entry behind.
    EXPECT_EQ(sheetCount(), 0);
    EXPECT_EQ(Util::addBrqViewIdToMappings(db(), TyDbObjectId(), view, true), Tyrn::eMissingCompanion);
    EXPECT_EQ(Util::addBrqViewIdToMappings(db(), layout, TyDbObjectId(), true), Tyrn::eMissingCompanion);
    // A null view id counts as missing, while an existing object of another class gets its own
    // error.
    EXPECT_EQ(Util::addBrqViewIdToMappings(db(), layout, addPlaceholder(), true), Tyrn::eNotThatKindOfClass);
}

TEST_F(MappingsUtil, TranslatesImportedViewIdsWhetherOrNotTheObjectsStillExist)
{
    fill();
    // Translation hands back the stored id without requiring a live object, so callers must be
    // ready for an id whose object is erased.
    erase(mView);
    TyDbObjectId id;
    EXPECT_EQ(Util::getViewRepIdFromMappings(db(), viewIdOf(5, 1), id), Tyrn::eOk);
    EXPECT_EQ(id, mView);
    EXPECT_EQ(Util::getViewportIdFromMappings(db(), viewIdOf(5, 1), id), Tyrn::eOk);
    EXPECT_EQ(id, mViewport);

    // The two ways to be unknown: view 3 is absent from the recorded sheet 5, and sheet 6 is not
    // recorded at all.
    for (uint64_t unknown : {viewIdOf(5, 3), viewIdOf(6, 1)}) {
        // Set to a non-null id before each lookup, so the null result proves that a failed lookup
        // resets its output.
        id = mLayout;
        EXPECT_EQ(Util::getViewRepIdFromMappings(db(), unknown, id), Tyrn::eMissingCompanion);
        EXPECT_TRUE(id.isNull());
        id = mLayout;
        EXPECT_EQ(Util::getViewportIdFromMappings(db(), unknown, id), Tyrn::eMissingCompanion);
        EXPECT_TRUE(id.isNull());
    }
}

TEST_F(MappingsUtil, TranslatesSheetsAndLayoutsWhileTheLayoutIsPresent)
{
    fill();
    uint32_t sheetId = 0;
    EXPECT_EQ(Util::getBrqSheetIdFromMappings(db(), mLayout, sheetId), Tyrn::eOk);
    EXPECT_EQ(sheetId, 5u);
    // A layout that exists but belongs to no sheet is told apart from a null layout id by its
    // status.
    EXPECT_EQ(Util::getBrqSheetIdFromMappings(db(), addPlaceholder(), sheetId), Tyrn::eNotApplicable);
    EXPECT_EQ(Util::getBrqSheetIdFromMappings(db(), TyDbObjectId(), sheetId), Tyrn::eMissingCompanion);
    TyDbObjectId layout;
    EXPECT_EQ(Util::getLayoutIdFromMappings(db(), 5, layout), Tyrn::eOk);
    EXPECT_EQ(layout, mLayout);
    TyArray<TyDbObjectId> layouts;
    EXPECT_EQ(Util::getLayoutIdsFromMappings(db(), layouts), Tyrn::eOk);
    EXPECT_EQ(layouts, TyArray<TyDbObjectId>{mLayout});

    // Unlike view translation, layout lookup depends on the object being present. The single
    // lookup now fails and nulls its output, while the list call still succeeds and skips the
    // erased layout. The array held one id before, so its being empty shows that it is refilled,
    // not appended to.
    erase(mLayout);
    EXPECT_EQ(Util::getLayoutIdFromMappings(db(), 5, layout), Tyrn::eMissingCompanion);
    EXPECT_TRUE(layout.isNull());
    EXPECT_EQ(Util::getLayoutIdsFromMappings(db(), layouts), Tyrn::eOk);
    EXPECT_TRUE(layouts.isEmpty());
}

TEST_F(MappingsUtil, ASheetOfIdZeroIsNoSheet)
{
    const TyDbObjectId layout = addPlaceholder();
    // Zero is accepted when recording, but the reverse lookup uses 0 to mean that no sheet was
    // found. The layout is therefore reported as unmapped, and the 9 set beforehand is overwritten
    // with 0.
    ASSERT_EQ(Util::addBrqSheetIdToMappings(db(), layout, 0, true), Tyrn::eOk);
    uint32_t sheetId = 9;
    EXPECT_EQ(Util::getBrqSheetIdFromMappings(db(), layout, sheetId), Tyrn::eNotApplicable);
    EXPECT_EQ(sheetId, 0u);
}

TEST_F(MappingsUtil, ForgettingAnswersOkWhetherOrNotAnythingWasRecorded)
{
    fill();
    EXPECT_EQ(Util::removeBrqViewIdFromMappings(db(), viewIdOf(5, 1)), Tyrn::eOk);
    TyDbObjectId id;
    EXPECT_EQ(Util::getViewRepIdFromMappings(db(), viewIdOf(5, 1), id), Tyrn::eMissingCompanion);
    // Removing view 1 leaves its sibling on the same sheet in place.
    EXPECT_EQ(Util::getViewRepIdFromMappings(db(), viewIdOf(5, 2), id), Tyrn::eOk);
    // Repeating a removal, or naming the unrecorded sheet 8, is still eOk. This holds once the
    // mappings object exists; without one the same calls report an error.
    EXPECT_EQ(Util::removeBrqViewIdFromMappings(db(), viewIdOf(5, 1)), Tyrn::eOk);
    EXPECT_EQ(Util::removeBrqViewIdFromMappings(db(), viewIdOf(8, 1)), Tyrn::eOk);
    EXPECT_EQ(Util::removeBrqSheetIdFromMappings(db(), 8), Tyrn::eOk);
    // The sheet goes although view 2 is still recorded under it.
    EXPECT_EQ(Util::removeBrqSheetIdFromMappings(db(), 5), Tyrn::eOk);
    EXPECT_EQ(sheetCount(), 0);
}

TEST_F(MappingsUtil, ForgettingEverySheetKeepsTheLayers)
{
    fill();
    TyDbObjectId layer;
    // The layer is created through the same utility first, so its survival can be checked after
    // the sheets are cleared.
    ASSERT_EQ(Util::getViewEdgeLayerId(db(), TyHalvornObj::kHiddenLayer, layer, true), Tyrn::eOk);
    EXPECT_EQ(Util::removeAllBrqSheetIdsFromMappings(db()), Tyrn::eOk);
    EXPECT_EQ(sheetCount(), 0);
    TyArray<TyDbObjectId> layers;
    EXPECT_EQ(Util::getViewEdgeLayerIds(db(), layers), Tyrn::eOk);
    EXPECT_EQ(layers, TyArray<TyDbObjectId>{layer});
}

TEST_F(MappingsUtil, StaleIdsAreAppendedToWhatTheListsHeld)
{
    fill();
    // Seed values that must still lead both lists afterwards, so callers wanting only fresh
    // results have to clear the lists themselves.
    std::vector<uint32_t> sheetIds{1};
    std::vector<uint64_t> viewIds{2};
    EXPECT_EQ(Util::getInvalidIdsFromMappings(db(), sheetIds, viewIds), Tyrn::eOk);
    EXPECT_EQ(sheetIds, std::vector<uint32_t>{1});
    // View 2 is stale because its viewport id is null, while sheet 5 is not listed as long as its
    // layout exists.
    EXPECT_EQ(viewIds, (std::vector<uint64_t>{2, viewIdOf(5, 2)}));
    erase(mLayout);
    EXPECT_EQ(Util::getInvalidIdsFromMappings(db(), sheetIds, viewIds), Tyrn::eOk);
    // Erasing the layout makes the sheet stale too, so {1} grows to {1, 5}.
    EXPECT_EQ(sheetIds, (std::vector<uint32_t>{1, 5}));
}

TEST_F(MappingsUtil, KnowsWhetherTheDrawingHoldsViewsOfAnImportedDrawing)
{
    fill();
    EXPECT_TRUE(Util::hasBrontuleDezirOzoViews(db()));
    EXPECT_TRUE(TyDezirOzoObjUtil::hasBrontuleDezirOzoViews(db()));
    // The mapping entries still name this view, but the query wants a live one, so the answer
    // turns false without any entry being removed.
    erase(mView);
    EXPECT_FALSE(Util::hasBrontuleDezirOzoViews(db()));
}
