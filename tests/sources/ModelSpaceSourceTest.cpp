// The model-space source: the selection sets it owns, how they go when nobody refers to them,
// and how their ids are filed, through round-trip sections for drawings older than version 30.
#include "ModelSpaceTestSupport.h"
#include "TyHvCaseFolder.h"
#include "TyHvRecordingEventReactor.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <string>

namespace {

using Source = TyDbObjectPointer<TyDbViewRepModelSpaceSource>;

// Gives each case one closed source and three closed solids in model space. Cases change the
// source through its own methods and then look at the outcome from outside: through the stored
// ids, the erased state of the sets and the calls recorded by the event reactor.
class ModelSpaceSourceTest : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
        mSourceId = addObject(new TyDbViewRepModelSpaceSource);
        // Cases expect sorted results such as {mSolids[0], mSolids[2]}, which relies on the ids
        // ascending in the order of creation.
        for (int i = 0; i < 3; ++i)
            mSolids.append(appendToModelSpace(new TyDb3dSolid));
    }

    void TearDown() override
    {
        // The recorder is a member of the fixture, so the manager must let go of it before the
        // fixture is destroyed.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        ModelSpaceTest::TearDown();
    }

    TyDbObjectIdArray storedIds(const TyDbObjectId& selSetId)
    {
        TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForRead);
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // recorded here and an empty array is returned instead of dereferencing the pointer.
        EXPECT_EQ(pSelSet.openStatus(), Tyrn::eOk);
        return pSelSet.openStatus() == Tyrn::eOk ? std::as_const(*pSelSet).selectedObjIds() : TyDbObjectIdArray();
    }

    TyDbObjectIdArray selSetsOf(const TyDbObjectId& sourceId)
    {
        // Opens the source for read, so a case closes its own write-open pointer before calling
        // this.
        Source pSource(sourceId, TyDb::kForRead);
        return std::as_const(*pSource).selSetObjIds();
    }

    // The ids reported erased, call by call.
    std::vector<TyDbObjectIdArray> reportedErased() const
    {
        // Keeps one array per call instead of joining them, so two reports of one id each differ
        // from one report of two ids.
        std::vector<TyDbObjectIdArray> reported;
        for (const auto& call : mEvents.callsOf("onModelSpaceSelectionErased"))
            reported.push_back(call.idArrays.at(0));
        return reported;
    }

    TyHvRecordingEventReactor mEvents;
    TyDbObjectId mSourceId;
    TyDbObjectIdArray mSolids;
};

// The ids within a set are sorted, but the sets themselves are listed in the order they were
// added: {mSolids[2], mSolids[0]} is stored as {mSolids[0], mSolids[2]}, while the source's list
// stays {first, second}.
TEST_F(ModelSpaceSourceTest, AddedSelectionSetsAreOwnedSortedAndListedInOrder)
{
    Source pSource(mSourceId, TyDb::kForWrite);
    const TyDbObjectId first = pSource->addSelSet({mSolids[2], mSolids[0]});
    // A set without ids is listed by the source just like a filled one.
    const TyDbObjectId second = pSource->addSelSet({});
    pSource.close();
    EXPECT_EQ(selSetsOf(mSourceId), (TyDbObjectIdArray{first, second}));
    EXPECT_EQ(storedIds(first), (TyDbObjectIdArray{mSolids[0], mSolids[2]}));
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(first, TyDb::kForRead);
    EXPECT_EQ(pSelSet->ownerId(), mSourceId);
}

// Counts the openings for change of one object.
struct ChangeCounter : TyDbDatabaseReactor {
    // The counter is registered for exactly its own lifetime, so it must be destroyed before the
    // database it points to.
    ChangeCounter(TyDbDatabase* pDb, const TyDbObjectId& id) : mpDb(pDb), mId(id) { mpDb->addReactor(this); }
    ~ChangeCounter() override { mpDb->removeReactor(this); }
    void objectOpenedForModify(const TyDbDatabase*, const TyDbObject* pObject) override
    {
        // The database reports the opening of other objects too, so only those with the watched id
        // are counted.
        count += pObject->objectId() == mId ? 1 : 0;
    }
    TyDbDatabase* mpDb;
    TyDbObjectId mId;
    int count = 0;
};

// The flag given to updateSelSet() decides whether a set should exist: with false an existing set
// is erased and a null id comes back, with true a missing set is created and an existing one keeps
// its id. The cases in between check when the existing set is opened for change.
TEST_F(ModelSpaceSourceTest, UpdatingASelectionSetRewritesItOnlyWhenTheIdsDifferInValueOrOrder)
{
    Source pSource(mSourceId, TyDb::kForWrite);
    // The ids passed here do not matter, because with the flag false and no existing set nothing
    // is created.
    EXPECT_TRUE(pSource->updateSelSet(TyDbObjectId(), false, mSolids).isNull());
    const TyDbObjectId selSetId = pSource->updateSelSet(TyDbObjectId(), true, {mSolids[1], mSolids[0]});
    ASSERT_FALSE(selSetId.isNull());
    // The given ids are compared as they come, before sorting. With {mSolids[0], mSolids[1]}
    // stored, giving {mSolids[1], mSolids[0]} opens the set for change once, although the sorted
    // result is the same as before.
    const struct {
        const char* what;
        TyDbObjectIdArray given;
        bool rewritten;
    } cases[] = {
        {"the stored order", {mSolids[0], mSolids[1]}, false},
        {"the same ids in another order", {mSolids[1], mSolids[0]}, true},
        {"other ids", {mSolids[2]}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Puts the set back to a known order for each case. This opening ends before the
            // counter below is created, so it is not counted.
            TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForWrite);
            pSelSet->selectedObjIds() = {mSolids[0], mSolids[1]};
        }
        ChangeCounter changes(db(), selSetId);
        EXPECT_EQ(pSource->updateSelSet(selSetId, true, c.given), selSetId);
        EXPECT_EQ(changes.count, c.rewritten ? 1 : 0);
        // The table entry is const, so a copy is sorted. Whether or not the set was rewritten, it
        // must hold the ids in ascending order.
        TyDbObjectIdArray sorted = c.given;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(storedIds(selSetId), sorted);
    }
    EXPECT_TRUE(pSource->updateSelSet(selSetId, false, {}).isNull());
    EXPECT_TRUE(selSetId.isErased());
}

TEST_F(ModelSpaceSourceTest, DeletingASelectionSetErasesItUnlessAViewStillRefersToIt)
{
    const TyDbObjectId view = addView();
    Source pSource(mSourceId, TyDb::kForWrite);
    const TyDbObjectId shown = pSource->addSelSet({mSolids[0]});
    const TyDbObjectId free = pSource->addSelSet({mSolids[1]});
    pSource.close();
    // This is the only difference between the two sets: a view names `shown`, and nothing names
    // `free`.
    setSelSet(view, shown);

    pSource.open(mSourceId, TyDb::kForWrite);
    // A null id is accepted and does nothing; the single report expected at the end shows that it
    // causes no event.
    EXPECT_EQ(pSource->deleteSelSet(TyDbObjectId()), Tyrn::eOk);
    // The status is eOk although the set is kept, so a caller cannot tell from it whether the set
    // was erased.
    EXPECT_EQ(pSource->deleteSelSet(shown), Tyrn::eOk);
    EXPECT_EQ(pSource->deleteSelSet(free), Tyrn::eOk);
    pSource.close();
    EXPECT_FALSE(shown.isErased());
    EXPECT_TRUE(free.isErased());
    // A set that is kept also stays in the source's list.
    EXPECT_EQ(selSetsOf(mSourceId), TyDbObjectIdArray{shown});
    EXPECT_EQ(reportedErased(), std::vector<TyDbObjectIdArray>{TyDbObjectIdArray{free}});
}

TEST_F(ModelSpaceSourceTest, ErasingAViewsSelectionSetGoesThroughItsSource)
{
    const TyDbObjectId viewId = addView();
    Source pSource(mSourceId, TyDb::kForWrite);
    const TyDbObjectId selSetId = pSource->addSelSet({mSolids[0]});
    // The source is closed before the view erases its set, since that call has to change the
    // source's list.
    pSource.close();
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
        pImp->setSourceId(mSourceId);
        pImp->setSelSetObjId(selSetId);
        EXPECT_EQ(TyDbImpViewRepTestPeer::eraseSelSet(*pImp), Tyrn::eOk);
        EXPECT_TRUE(pImp->selSetObjId().isNull());
    }
    EXPECT_TRUE(selSetId.isErased());
    EXPECT_TRUE(selSetsOf(mSourceId).isEmpty());
}

TEST_F(ModelSpaceSourceTest, ErasingTheSourceDropsEverySelectionSetNobodyRefersTo)
{
    Source pSource(mSourceId, TyDb::kForWrite);
    const TyDbObjectId first = pSource->addSelSet({mSolids[0]});
    const TyDbObjectId second = pSource->addSelSet({mSolids[1]});
    EXPECT_EQ(pSource->erase(), Tyrn::eOk);
    // Read through the pointer that is still open, because selSetsOf() would have to open a source
    // that is already erased.
    EXPECT_TRUE(std::as_const(*pSource).selSetObjIds().isEmpty());
    pSource.close();
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased());
    // Each set is reported in a call of its own, in the order of the source's list.
    EXPECT_EQ(reportedErased(), (std::vector<TyDbObjectIdArray>{{first}, {second}}));
}

// Adds two selection sets and keeps their ids in the order the source lists them, which is the
// order that the filing cases expect back.
class SourceFilingTest : public ModelSpaceSourceTest {
protected:
    void SetUp() override
    {
        ModelSpaceSourceTest::SetUp();
        Source pSource(mSourceId, TyDb::kForWrite);
        mSelSets.append(pSource->addSelSet({mSolids[0]}));
        mSelSets.append(pSource->addSelSet({mSolids[1]}));
    }

    TyDbObjectIdArray mSelSets;
};

// Every drawing version from 29 to the current one, both filings, file and undo filers: the ids
// come back in their order; an older drawing's file filer carries them in no record.
TEST_F(SourceFilingTest, SelectionSetIdsComeBackInTheirOrderFromEveryFiler)
{
    for (int version = 29; version <= TyDb::kDHL_CURRENT; ++version) {
        for (const TyDb::FilerType type : {TyDb::kFileFiler, TyDb::kUndoFiler}) {
            SCOPED_TRACE(std::to_string(version) + (type == TyDb::kFileFiler ? " file" : " undo"));
            // The version matters only to a file filer. At version 29 a file filer gives false and
            // an undo filer true; from version 30 on both give true.
            const bool inRecord = version >= 30 || type != TyDb::kFileFiler;
            // The source is filed here without decomposeForSave(), so at version 29 nothing else
            // carries the ids either and the list read back is empty.
            const TyDbObjectIdArray expected = inRecord ? mSelSets : TyDbObjectIdArray();
            Source pSource(mSourceId, TyDb::kForRead);
            TyDbMemoryDwgFiler binary(db(), type);
            // The version has to be set before the fields are written, because it decides whether
            // the ids go into the record.
            binary.setDwgVersion(TyDb::TyDbDwgVersion(version));
            ASSERT_EQ(pSource->dwgOutFields(&binary), Tyrn::eOk);
            TyDbMemoryDxfFiler text(db(), type);
            text.setDwgVersion(TyDb::TyDbDwgVersion(version));
            ASSERT_EQ(pSource->dxfOutFields(&text), Tyrn::eOk);
            pSource.close();

            Source pBinaryRead(addObject(new TyDbViewRepModelSpaceSource), TyDb::kForWrite);
            binary.rewind();
            ASSERT_EQ(pBinaryRead->dwgInFields(&binary), Tyrn::eOk);
            EXPECT_EQ(std::as_const(*pBinaryRead).selSetObjIds(), expected);
            Source pTextRead(addObject(new TyDbViewRepModelSpaceSource), TyDb::kForWrite);
            TyDbMemoryDxfFiler reading(db(), type);
            // The reading filer is a separate object and does not take the version from the one
            // that wrote the text, so it is set again to the same value.
            reading.setDwgVersion(TyDb::TyDbDwgVersion(version));
            ASSERT_EQ(reading.fromText(text.toText()), Tyrn::eOk);
            ASSERT_EQ(pTextRead->dxfInFields(&reading), Tyrn::eOk);
            EXPECT_EQ(std::as_const(*pTextRead).selSetObjIds(), expected);
        }
    }
}

// The section names an object holds in its extension dictionary.
std::vector<std::u16string> sectionsOf(const TyDbObjectId& id)
{
    std::vector<std::u16string> names;
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
    TyDbObjectPointer<TyDbDictionary> pDictionary(pObject->extensionDictionary(), TyDb::kForRead);
    // An object without an extension dictionary ends up here and gives the same empty list as one
    // whose dictionary has no entries.
    if (pDictionary.openStatus() != Tyrn::eOk)
        return names;
    // newIterator() hands the iterator over to the caller, so it is held in a unique_ptr and freed
    // on return.
    const std::unique_ptr<TyDbDictionaryIterator> pEntry(pDictionary->newIterator());
    for (; !pEntry->done(); pEntry->next())
        names.emplace_back(pEntry->name());
    return names;
}

// What a save to `version` does to the source before writing it.
Tyrn::ErrorStatus decompose(TyDbViewRepModelSpaceSource* pSource, int version)
{
    TyDbObject* pReplace = nullptr;
    TyDbObjectId replaceId;
    bool exchangeXData = false;
    const Tyrn::ErrorStatus es = pSource->decomposeForSave(TyDb::TyDbDwgVersion(version), pReplace, replaceId,
                                                           exchangeXData);
    // Both outputs must stay null: the source is written itself and no other object takes its
    // place in the older drawing.
    EXPECT_EQ(pReplace, nullptr);
    EXPECT_TRUE(replaceId.isNull());
    return es;
}

TEST_F(SourceFilingTest, AnOlderDrawingCarriesTheIdsInSectionsThatBinaryReadingTakesBack)
{
    {
        Source pSource(mSourceId, TyDb::kForWrite);
        // Version 30 keeps the ids in the record, so preparing a save to it must add no sections.
        EXPECT_EQ(decompose(pSource.object(), 30), Tyrn::eOk);
    }
    EXPECT_TRUE(sectionsOf(mSourceId).empty());
    TyDbMemoryDwgFiler binary(db());
    binary.setDwgVersion(TyDb::TyDbDwgVersion(29));
    {
        Source pSource(mSourceId, TyDb::kForWrite);
        // The sections are made first and the record is written after them, in the order of a
        // save. At version 29 the record itself leaves the ids out.
        EXPECT_EQ(decompose(pSource.object(), 29), Tyrn::eOk);
        ASSERT_EQ(pSource->dwgOutFields(&binary), Tyrn::eOk);
    }
    // One section holds the size and one more is made for each id, numbered from 0, so two
    // selection sets give three sections.
    EXPECT_EQ(sectionsOf(mSourceId), (std::vector<std::u16string>{u"KVDK_XREC_SELSETOBJIDSIZE",
                                                                  u"KVDK_XREC_SELSETOBJID_0",
                                                                  u"KVDK_XREC_SELSETOBJID_1"}));
    Source pSource(mSourceId, TyDb::kForWrite);
    binary.rewind();
    // Reads back into the same source, because the sections hang on its extension dictionary and
    // are not in the filer.
    ASSERT_EQ(pSource->dwgInFields(&binary), Tyrn::eOk);
    EXPECT_EQ(std::as_const(*pSource).selSetObjIds(), mSelSets);
    pSource.close();
    // Reading uses the sections up, so no second list of ids stays behind that could later differ
    // from the source's own.
    EXPECT_TRUE(sectionsOf(mSourceId).empty());
}

TEST_F(ModelSpaceSourceTest, ASourceWithoutSelectionSetsGetsASizeSectionOfZero)
{
    Source pSource(mSourceId, TyDb::kForWrite);
    EXPECT_EQ(decompose(pSource.object(), 29), Tyrn::eOk);
    pSource.close();
    // With no ids there are no numbered sections, but the size section is still made, so an empty
    // source gives one section where two sets give three.
    EXPECT_EQ(sectionsOf(mSourceId), std::vector<std::u16string>{u"KVDK_XREC_SELSETOBJIDSIZE"});
}

}

namespace {

// The source as a drawing file keeps it: saved at a version and opened again, found again under
// its key of the named-objects dictionary.
class SourceFileTest : public SourceFilingTest {
protected:
    TyDbObjectId addKeptSource()
    {
        TyDbObjectPointer<TyDbDictionary> pNamed(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        auto* pSource = new TyDbViewRepModelSpaceSource;
        TyDbObjectId id;
        // The key lets a case find the source in another database, where the id returned here
        // means nothing. setAt() also puts the source into the drawing before its selection sets
        // are added.
        EXPECT_EQ(pNamed->setAt(u"MS_SOURCE", pSource, id), Tyrn::eOk);
        mKept.append(pSource->addSelSet({mSolids[0]}));
        mKept.append(pSource->addSelSet({mSolids[1]}));
        // setAt() leaves the new object open, so it has to be closed here before it can be saved
        // or opened elsewhere.
        pSource->close();
        return id;
    }

    // Object ids belong to one open database, while handles are kept in the file, so only handles
    // can be compared between the drawing and its reopened copy.
    static std::vector<uint64_t> handlesOf(const TyDbObjectIdArray& ids)
    {
        std::vector<uint64_t> handles;
        for (const TyDbObjectId& id : ids)
            handles.push_back(id.handle().value());
        return handles;
    }

    TyHvCaseFolder mCase;
    TyDbObjectIdArray mKept;
};

TEST_F(SourceFileTest, SelectionSetsComeBackFromADrawingOfEveryVersion)
{
    addKeptSource();
    // The same open drawing is saved three times, so the save to version 29 must leave its source
    // with all its ids for the later saves. Each save writes over the file of the one before.
    for (const int version : {29, 30, 32}) {
        SCOPED_TRACE(version);
        const TyString path = tyFromPosixPath((mCase.path() / "source.dwg").string());
        ASSERT_EQ(db()->saveAs(path.kwszPtr(), version), Tyrn::eOk);
        // Built with false, the database starts without default contents, as readDwgFile() needs.
        // It is declared before the pointers into it, so they are released first.
        TyDbDatabase reopened(false);
        ASSERT_EQ(reopened.readDwgFile(path.kwszPtr()), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pNamed(reopened.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId sourceId;
        ASSERT_EQ(pNamed->getAt(u"MS_SOURCE", sourceId), Tyrn::eOk);
        pNamed.close();
        Source pSource(sourceId, TyDb::kForRead);
        ASSERT_EQ(pSource.openStatus(), Tyrn::eOk);
        EXPECT_EQ(handlesOf(std::as_const(*pSource).selSetObjIds()), handlesOf(mKept));
        pSource.close();
        // Holds for version 29 too, where the ids travel in sections: by the time the drawing is
        // open they have been taken back and removed.
        EXPECT_TRUE(sectionsOf(sourceId).empty());
    }
}

}
