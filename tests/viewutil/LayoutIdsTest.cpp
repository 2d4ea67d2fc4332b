/*
 * Checks the helpers that read and write ids on layouts and views, and those that tie viewports
 * and entities to an exclusive display. The cases build real objects in the fixture's database,
 * call one helper and then read the stored data back through the database classes rather than
 * through the helper alone. Output arguments start with a recognisable value, so a case can tell
 * whether a refused call left them alone, cleared them or wrote to them. Helpers that rely on
 * process-wide state, such as the events interface, the working drawing or class extensions, are
 * tried both with and without it.
 */
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "ViewStateTestSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbViewport.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

// Releases the whole linked chain, not just its first node, so a chain is owned through its head
// alone.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

std::vector<TyDbObjectId> asVector(const TyDbObjectIdArray& ids)
{
    return std::vector<TyDbObjectId>(ids.begin(), ids.end());
}

// ----- The layout view list

class LayoutViewList : public ViewStateTest {
protected:
    void SetUp() override
    {
        ViewStateTest::SetUp();
        mLayoutId = addLayout(u"Sheet");
    }

    // Opened for write because the dictionary is created on first use. The layout is closed again
    // on return, so the helper under test can open it.
    TyDbObjectId dictionaryOfLayout()
    {
        TyDbObjectPointer<TyDbLayout> pLayout(mLayoutId, TyDb::kForWrite);
        if (pLayout->extensionDictionary().isNull()) {
            EXPECT_EQ(pLayout->createExtensionDictionary(), Tyrn::eOk);
        }
        return pLayout->extensionDictionary();
    }

    // The dictionary takes the record over in setAt, which is why it is closed here and not
    // deleted. Left open, it could block the helper's own reading.
    void putList(const char16_t* key, const resbuf& chain)
    {
        auto* pList = new TyDbXrecord;
        ASSERT_EQ(pList->setFromRbChain(chain), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryOfLayout(), TyDb::kForWrite);
        TyDbObjectId id;
        ASSERT_EQ(pDictionary->setAt(key, pList, id), Tyrn::eOk);
        pList->close();
    }

    static void nameOf(const TyDbObjectId& id, TyDbAdsName name) { tydbGetAdsName(name, id); }

    TyDbObjectId mLayoutId;
};

TEST_F(LayoutViewList, ListsTheNamedObjectsInOrderAndLeavesOutValuesThatNameNone)
{
    const TyDbObjectId first = addView(u"FIRST");
    const TyDbObjectId second = addView(u"SECOND");
    const TyDbObjectId third = addView(u"THIRD");
    TyDbAdsName firstName;
    TyDbAdsName secondName;
    TyDbAdsName thirdName;
    TyDbAdsName nullName;
    nameOf(first, firstName);
    nameOf(second, secondName);
    nameOf(third, thirdName);
    nameOf(TyDbObjectId(), nullName);
    // Codes 330, 340 and 360 carry object names here, while 1 and 70 carry a text and a number
    // that have to be skipped, as does the null name. What remains is second, first, third: the
    // order of the chain, not of creation. The closing 0 ends the argument list.
    const Chain chain(tyutBuildList(330, secondName, 1, u"not a name", 340, firstName, 70, 7, 330, nullName,
                                    360, thirdName, 0));
    ASSERT_NE(chain, nullptr);
    putList(kTyrnViewRepsKey, *chain);

    TyDbObjectIdArray viewIds;
    // Already holding a view, the array shows that the result replaces its content: appended to,
    // it would hold four ids and start with the third view.
    viewIds.append(third);
    EXPECT_EQ(getViewRepIdsFromLayoutExtensionDictionary(mLayoutId, viewIds), Tyrn::eOk);
    EXPECT_EQ(asVector(viewIds), (std::vector<TyDbObjectId>{second, first, third}));
}

TEST_F(LayoutViewList, ALayoutWithoutDictionaryOrListListsNothing)
{
    const TyDbObjectId view = addView(u"VIEW");
    TyDbObjectIdArray viewIds;
    viewIds.append(view);
    EXPECT_EQ(getViewRepIdsFromLayoutExtensionDictionary(mLayoutId, viewIds), Tyrn::eOk);
    EXPECT_TRUE(viewIds.isEmpty());

    // From here on the layout has an extension dictionary, but without the key looked for, so the
    // second of the two ways to find nothing is taken.
    TyDbAdsName name;
    nameOf(view, name);
    const Chain chain(tyutBuildList(330, name, 0));
    putList(u"OTHER_LIST", *chain);
    viewIds.append(view);
    EXPECT_EQ(getViewRepIdsFromLayoutExtensionDictionary(mLayoutId, viewIds), Tyrn::eOk);
    EXPECT_TRUE(viewIds.isEmpty());
}

TEST_F(LayoutViewList, RefusesANullLayoutAndWhatIsNoLayout)
{
    TyDbObjectIdArray viewIds;
    viewIds.append(addView(u"VIEW"));
    EXPECT_EQ(getViewRepIdsFromLayoutExtensionDictionary(TyDbObjectId(), viewIds), Tyrn::eInvalidInput);
    // Even a refused call empties the array, so a caller cannot mistake old ids for a result.
    EXPECT_TRUE(viewIds.isEmpty());
    EXPECT_EQ(getViewRepIdsFromLayoutExtensionDictionary(addEntity(), viewIds), Tyrn::eNotThatKindOfClass);
}

// ----- Sheet ids of layouts

class LayoutSheetId : public ViewStateTest {
protected:
    void SetUp() override
    {
        ViewStateTest::SetUp();
        mLayoutId = addLayout(u"Sheet");
    }

    bool isRegistered(const char16_t* appName)
    {
        TyDbObjectPointer<TyDbRegAppTable> pTable(db()->regAppTableId(), TyDb::kForRead);
        return pTable->has(appName);
    }

    void setData(const resbuf& data)
    {
        TyDbObjectPointer<TyDbLayout> pLayout(mLayoutId, TyDb::kForWrite);
        ASSERT_EQ(pLayout->setXData(&data), Tyrn::eOk);
    }

    // The caller owns the chain that xData returns, so it is wrapped at once. It is null when the
    // layout has no data under that name.
    Chain dataOf(const char16_t* appName)
    {
        TyDbObjectPointer<TyDbLayout> pLayout(mLayoutId, TyDb::kForRead);
        return Chain(pLayout->xData(appName));
    }

    TyDbObjectId mLayoutId;
};

TEST_F(LayoutSheetId, EverySheetIdComesBackAsWritten)
{
    // The id is stored in a signed 32-bit field, so the values from 0x80000000 up pass through
    // negative numbers: 0xFFFFFFFF is kept as -1 and must come back with the same bits.
    for (const uint32_t sheetId : {0u, 1u, 5u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(sheetId);
        ASSERT_EQ(setSheetIdToLayoutxData(mLayoutId, sheetId), Tyrn::eOk);
        // Starts one off the expected value, so a read that writes nothing is noticed. For
        // 0xFFFFFFFF the unsigned sum wraps to 0, which still differs.
        uint32_t read = sheetId + 1;
        EXPECT_EQ(getSheetIdFromLayoutxData(mLayoutId, read), Tyrn::eOk);
        EXPECT_EQ(read, sheetId);
    }
    EXPECT_TRUE(isRegistered(kBrnSheetIdAppName));
    const Chain data = dataOf(kBrnSheetIdAppName);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->rbnext, nullptr);
    EXPECT_EQ(data->rbnext->restype, 1071);
    // The chain is the application name followed by one value. After six writes, a missing third
    // node proves that each write replaced the one before.
    EXPECT_EQ(data->rbnext->rbnext, nullptr);
}

TEST_F(LayoutSheetId, ReadingAnswersWhatIsWrongWithTheData)
{
    // The name is registered beforehand, because the data that the cases attach directly is filed
    // under it.
    ASSERT_EQ(validateRegAppName(db(), kBrnSheetIdAppName, true), Tyrn::eOk);
    struct Case { const char* what; Chain data; Tyrn::ErrorStatus expected; };
    // The order matters: the first case attaches nothing and needs a layout still without sheet-id
    // data, while the later ones each leave theirs behind for the next to overwrite.
    Case cases[] = {
        {"no sheet-id data", nullptr, Tyrn::eKeyNotFound},
        {"a text in place of the id", Chain(tyutBuildList(1001, kBrnSheetIdAppName, 1000, u"5", 0)),
         Tyrn::eIllegalEntityType},
        {"a 16-bit integer in place of the id", Chain(tyutBuildList(1001, kBrnSheetIdAppName, 1070, 5, 0)),
         Tyrn::eIllegalEntityType},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.data)
            setData(*c.data);
        uint32_t sheetId = 77;
        EXPECT_EQ(getSheetIdFromLayoutxData(mLayoutId, sheetId), c.expected);
        // A failed read leaves the caller's number alone, so the status is the only sign of
        // failure.
        EXPECT_EQ(sheetId, 77u);
    }
}

TEST_F(LayoutSheetId, NullLayoutsAndOtherObjectsAreRefused)
{
    uint32_t sheetId = 77;
    // A null id is answered with eNullBlockName by these three, unlike the view list above, which
    // answers eInvalidInput. Callers that test for a certain status must not mix them up.
    EXPECT_EQ(getSheetIdFromLayoutxData(TyDbObjectId(), sheetId), Tyrn::eNullBlockName);
    EXPECT_EQ(setSheetIdToLayoutxData(TyDbObjectId(), 3), Tyrn::eNullBlockName);
    EXPECT_EQ(removeSheetIdFromLayoutxData(TyDbObjectId()), Tyrn::eNullBlockName);
    EXPECT_EQ(getSheetIdFromLayoutxData(addEntity(), sheetId), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(sheetId, 77u);
}

TEST_F(LayoutSheetId, RemovingTakesOnlyTheSheetIdAway)
{
    ASSERT_EQ(validateRegAppName(db(), u"OTHER_APP", true), Tyrn::eOk);
    // Data of a second application shares the layout, to show that neither writing nor removing
    // the sheet id disturbs it.
    const Chain other(tyutBuildList(1001, u"OTHER_APP", 1071, int32_t(9), 0));
    setData(*other);
    ASSERT_EQ(setSheetIdToLayoutxData(mLayoutId, 4), Tyrn::eOk);

    EXPECT_EQ(removeSheetIdFromLayoutxData(mLayoutId), Tyrn::eOk);
    uint32_t sheetId = 77;
    EXPECT_EQ(getSheetIdFromLayoutxData(mLayoutId, sheetId), Tyrn::eKeyNotFound);
    const Chain kept = dataOf(u"OTHER_APP");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->rbnext, nullptr);
    EXPECT_EQ(kept->rbnext->resval.rlong, 9);
}

TEST_F(LayoutSheetId, RemovingFromADrawingThatNeverRegisteredTheNameChangesNothing)
{
    TyDbObjectPointer<TyDbLayout> pOpenForRead(mLayoutId, TyDb::kForRead);
    // The layout stays open for read, so any attempt to write it would fail.
    EXPECT_EQ(removeSheetIdFromLayoutxData(mLayoutId), Tyrn::eOk);
    EXPECT_FALSE(isRegistered(kBrnSheetIdAppName));
}

// ----- Imported view ids

using ImportedViewId = ViewStateTest;

TEST_F(ImportedViewId, ReadsTheIdTheViewKeeps)
{
    // Sheet 5 in the upper 32 bits and 3 in the lower ones, 21474836483 in all. Both halves are
    // nonzero, so a value cut to 32 bits on the way would read back as 3.
    constexpr uint64_t kImportedId = (uint64_t(5) << 32) + 3;
    const TyDbObjectId viewId = addView(u"VIEW");
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        pView->setBrontuleDrawingViewId(kImportedId);
    }
    uint64_t read = 0;
    EXPECT_EQ(getViewIdFromViewRepId(viewId, read), Tyrn::eOk);
    EXPECT_EQ(read, kImportedId);
    EXPECT_EQ(getSheetIdFromViewId(read), 5u);
}

TEST_F(ImportedViewId, NullAndOtherObjectsAreRefusedWithoutWriting)
{
    uint64_t read = 42;
    EXPECT_EQ(getViewIdFromViewRepId(TyDbObjectId(), read), Tyrn::eNullBlockName);
    EXPECT_EQ(getViewIdFromViewRepId(addEntity(), read), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(read, 42u);
}

TEST(SheetIdOfImportedView, IsTheUpperHalf)
{
    struct Case { uint64_t viewId; uint32_t sheetId; };
    // The boundaries of the split: 0xFFFFFFFF fills just the lower half and gives sheet 0, five
    // times 2^32 plus 3 gives 5, and the largest value gives an upper half of ones.
    const Case cases[] = {
        {0, 0}, {0xFFFFFFFFu, 0}, {uint64_t(5) * (uint64_t(1) << 32) + 3, 5}, {UINT64_MAX, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewId);
        EXPECT_EQ(getSheetIdFromViewId(c.viewId), c.sheetId);
    }
}

// ----- The view record from the imported document

using ViewRecordFromImport = ViewStateTest;

TEST_F(ViewRecordFromImport, WithoutEventsInterfaceTheRecordIsLeftAsItWas)
{
    TyDbViewRepInfo info;
    info.setLayoutId(addLayout(u"Sheet"));
    EXPECT_EQ(getViewRepInfoFromBrq(addView(u"VIEW"), info), Tyrn::eOk);
    // The layout id set beforehand survives, so eOk does not tell a caller that the record was
    // filled.
    EXPECT_FALSE(info.layoutId().isNull());
}

TEST_F(ViewRecordFromImport, TheEventsInterfaceFillsTheRecordAndItsAnswerIsPassedOn)
{
    TyHvRecordingEventReactor reactor;
    // An error is chosen as the answer, because a success could not be told from the helper's own
    // default.
    reactor.answers.viewRepInfo = Tyrn::eInvalidIndex;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&reactor);
    const TyDbObjectId viewId = addView(u"VIEW");
    TyDbViewRepInfo info;
    EXPECT_EQ(getViewRepInfoFromBrq(viewId, info), Tyrn::eInvalidIndex);
    const auto calls = reactor.callsOf("getViewRepInfo");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ids, std::vector<TyDbObjectId>{viewId});
    // Comparing addresses shows that the caller's own record is handed over, not a copy whose
    // content would be lost.
    EXPECT_EQ(calls[0].pointers, std::vector<const void*>{&info});
}

// ----- The active layout

using ActiveLayout = ViewStateTest;

TEST_F(ActiveLayout, IsTheLayoutOfTheActiveBlockOfTheWorkingDrawing)
{
    const TyDbObjectId sheet = addLayout(u"Sheet");
    // The helper takes no database, so it finds the layout through the working one, which has to
    // be set first.
    tydbHostApplicationServices()->setWorkingDatabase(db());
    TyDbObjectId layoutId;
    EXPECT_EQ(getActiveLayoutId(layoutId), Tyrn::eOk);
    // Until another layout is made current, the model layout is the active one.
    EXPECT_EQ(layoutId, tydbLayoutManager()->findLayoutNamed(kTyDbModelLayoutName, db()));

    ASSERT_EQ(tydbLayoutManager()->setCurrentLayout(u"Sheet", db()), Tyrn::eOk);
    EXPECT_EQ(getActiveLayoutId(layoutId), Tyrn::eOk);
    EXPECT_EQ(layoutId, sheet);
}

TEST_F(ActiveLayout, WithoutWorkingDrawingTheIdIsLeftAsItWas)
{
    const TyDbObjectId sheet = addLayout(u"Sheet");
    TyDbObjectId layoutId = sheet;
    // The status is eOk even though nothing was found, so a caller has to give the id a null value
    // first to notice.
    EXPECT_EQ(getActiveLayoutId(layoutId), Tyrn::eOk);
    EXPECT_EQ(layoutId, sheet);
}

// ----- Exclusive viewports and entities

class ExclusiveDisplay : public ViewStateTest {
protected:
    void SetUp() override
    {
        ViewStateTest::SetUp();
        TyDbObjectId blockId;
        addLayout(u"Sheet", &blockId);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        auto* pViewport = new TyDbViewport;
        // The block takes the new viewport over and reports its id. It still has to be closed, or
        // the helpers could not open it for write.
        EXPECT_EQ(pBlock->appendTyDbEntity(mViewportId, pViewport), Tyrn::eOk);
        pViewport->close();
    }

    bool isExclusive()
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
        // The extension is looked up on the viewport class, not on this one object, so removing it
        // there affects viewports in general for as long as it is gone.
        auto* pExtension = TyDbViewportExclusiveViewportPE::cast(
            TyDbViewport::desc()->queryX(TyDbViewportExclusiveViewportPE::desc()));
        return pExtension->isExclusive(pViewport.object());
    }

    TyDbObjectId ownerViewportOf(const TyDbObjectId& entityId)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        auto* pExtension =
            TyDbEntityExclusiveViewportPE::cast(pEntity->queryX(TyDbEntityExclusiveViewportPE::desc()));
        return pExtension->ownerViewport(pEntity.object());
    }

    TyDbObjectId mViewportId;
};

TEST_F(ExclusiveDisplay, AViewportBecomesExclusiveAndIsResetAgain)
{
    // The second argument resets: false makes the viewport exclusive, true takes that back.
    EXPECT_EQ(makeViewportExclusive(mViewportId, false), Tyrn::eOk);
    EXPECT_TRUE(isExclusive());
    EXPECT_EQ(makeViewportExclusive(mViewportId, true), Tyrn::eOk);
    EXPECT_FALSE(isExclusive());
}

TEST_F(ExclusiveDisplay, WithoutTheViewportExtensionNothingIsOpenedOrChanged)
{
    // Extensions belong to the class and outlast the fixture, so the removed one is kept and put
    // back below. Otherwise later cases in the same process would run without it.
    TyRxObject* pExtension = TyDbViewport::desc()->delX(TyDbViewportExclusiveViewportPE::desc());
    ASSERT_NE(pExtension, nullptr);
    EXPECT_EQ(makeViewportExclusive(mViewportId, false), Tyrn::eOk);
    // A null id succeeds here, whereas with the extension present it gives eNullObjectId. The
    // extension is therefore asked for before anything is opened.
    EXPECT_EQ(makeViewportExclusive(TyDbObjectId(), false), Tyrn::eOk);
    TyDbViewport::desc()->addX(TyDbViewportExclusiveViewportPE::desc(), pExtension);
    EXPECT_FALSE(isExclusive());
}

TEST_F(ExclusiveDisplay, AnEntityShowsOnlyInTheViewportItIsGiven)
{
    const TyDbObjectId entityId = addEntity();
    EXPECT_EQ(setEntityExclusiveViewport(entityId, mViewportId), Tyrn::eOk);
    EXPECT_EQ(ownerViewportOf(entityId), mViewportId);
}

TEST_F(ExclusiveDisplay, WithoutTheEntityExtensionTheEntityIsRefused)
{
    const TyDbObjectId entityId = addEntity();
    TyRxObject* pExtension = TyDbEntity::desc()->delX(TyDbEntityExclusiveViewportPE::desc());
    ASSERT_NE(pExtension, nullptr);
    // Unlike the viewport helper, which then does nothing and answers eOk, this one reports the
    // missing extension as an error.
    EXPECT_EQ(setEntityExclusiveViewport(entityId, mViewportId), Tyrn::eNotApplicable);
    // Put back before ownerViewportOf is called, as that uses the extension without testing for
    // null.
    TyDbEntity::desc()->addX(TyDbEntityExclusiveViewportPE::desc(), pExtension);
    EXPECT_TRUE(ownerViewportOf(entityId).isNull());
}

TEST_F(ExclusiveDisplay, WhatCannotBeOpenedForWriteAnswersTheOpeningsStatus)
{
    EXPECT_EQ(makeViewportExclusive(TyDbObjectId(), false), Tyrn::eNullObjectId);
    EXPECT_EQ(setEntityExclusiveViewport(TyDbObjectId(), mViewportId), Tyrn::eNullObjectId);
    EXPECT_EQ(makeViewportExclusive(addEntity(), false), Tyrn::eNotThatKindOfClass);
    const TyDbObjectId entityId = addEntity();
    // This reader stays open to the end of the case, so opening the same entity for write has to
    // fail, and the helper must pass that status on unchanged.
    TyDbObjectPointer<TyDbEntity> pOpenForRead(entityId, TyDb::kForRead);
    EXPECT_EQ(setEntityExclusiveViewport(entityId, mViewportId), Tyrn::eWasOpenForRead);
}

}
