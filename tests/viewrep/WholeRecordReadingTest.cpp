// A module object that reads a record keeps all of it or none of it. Another object's record, cut
// short at every position, with one of its own groups dropped or one byte of its own fields
// damaged at every position, or read through a filer that fails at every read: the object either
// refuses it and files out exactly as before (its host part too: owner, reactors, extension
// dictionary, entity properties), or takes it and then writes a record that reads back to the
// same object.
#include "TyHvWholeRecordChecks.h"
#include "ViewRepFilingSupport.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyDbRedirectionsStream.h"
#include "output/TyDbViewRepBlockReference.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepModelPlaneDef.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepProjectionDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <functional>
#include <vector>

namespace {

// A text filer whose read number `failingRead` (from 0) fails with eFilerError, as a filer over a
// failing medium does.
std::vector<uint8_t> binaryOf(TyDbObject* pObject)
{
    TyDbMemoryDwgFiler filer(pObject->database(), TyDb::kUndoFiler);
    EXPECT_EQ(pObject->dwgOutFields(&filer), Tyrn::eOk);
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

// The items of a text record, each a copy of its own: a filer lends only the item last read.
struct TextRecord {
    struct Release {
        void operator()(resbuf* pItem) const { tyutRelRb(pItem); }
    };
    std::vector<std::unique_ptr<resbuf, Release>> owned;
    std::vector<resbuf> items;
};

TextRecord itemsOf(TyDbObject* pObject)
{
    TyDbMemoryDxfFiler filer(pObject->database(), TyDb::kUndoFiler);
    EXPECT_EQ(pObject->dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    TextRecord record;
    while (!filer.atEOF()) {
        resbuf lent{};
        EXPECT_EQ(filer.readItem(&lent), Tyrn::eOk);
        record.owned.emplace_back(tyutNewRb(lent.restype));
        EXPECT_TRUE(tyutCopyRbValue(record.owned.back().get(), &lent));
        record.items.push_back(*record.owned.back());
    }
    return record;
}

TyString textOf(TyDbObject* pObject)
{
    TyDbMemoryDxfFiler filer(pObject->database(), TyDb::kUndoFiler);
    EXPECT_EQ(pObject->dxfOutFields(&filer), Tyrn::eOk);
    return filer.toText();
}

// What the object files in both forms: equal snapshots mean the object did not change.
struct Snapshot {
    std::vector<uint8_t> binary;
    TyString text;
    bool operator==(const Snapshot& other) const { return binary == other.binary && text == other.text; }
};

// Where the object's own fields start in its records: after the host part.
size_t ownBinaryStart(TyDbObject* pObject)
{
    TyDbMemoryDwgFiler filer(pObject->database(), TyDb::kUndoFiler);
    EXPECT_EQ(pObject->TyDbObject::dwgOutFields(&filer), Tyrn::eOk);
    return filer.size();
}

size_t ownTextStart(TyDbObject* pObject)
{
    TyDbMemoryDxfFiler filer(pObject->database(), TyDb::kUndoFiler);
    EXPECT_EQ(pObject->TyDbObject::dxfOutFields(&filer), Tyrn::eOk);
    return filer.itemCount();
}

Snapshot snapshotOf(TyDbObject* pObject)
{
    return {binaryOf(pObject), textOf(pObject)};
}

void fill(TyDbMemoryDxfFiler& filer, const std::vector<resbuf>& items)
{
    for (const resbuf& item : items)
        filer.writeItem(item);
    filer.rewind();
}

Tyrn::ErrorStatus readBinary(TyDbObject* pObject, const std::vector<uint8_t>& bytes)
{
    TyDbMemoryDwgFiler filer(pObject->database(), TyDb::kUndoFiler);
    filer.setData(bytes.data(), bytes.size());
    return pObject->dwgInFields(&filer);
}

Tyrn::ErrorStatus readText(TyDbObject* pObject, const std::vector<resbuf>& items)
{
    TyDbMemoryDxfFiler filer(pObject->database(), TyDb::kUndoFiler);
    fill(filer, items);
    const Tyrn::ErrorStatus es = pObject->dxfInFields(&filer);
    return es != Tyrn::eOk || filer.atEOF() ? es : Tyrn::eBadDxfSequence;
}

class WholeRecordReading : public ViewRepFilingTest {
protected:
    // An object of each persistent class the module reads, placed in the drawing and closed. The
    // target holds a value in its own fields that the source's record does not.
    struct Case {
        const char* what;
        std::function<TyDbObjectId(bool target)> place;
    };

    std::vector<Case> cases()
    {
        TyDbDatabase& db = *mpDatabase;
        return {
            {"view",
             [this, &db](bool target) {
                 TyDbViewRep* pView = addView(db, target ? u"TARGET" : u"SOURCE");
                 if (target)
                     populate(db, pView);
                 const TyDbObjectId id = pView->objectId();
                 pView->close();
                 return id;
             }},
            {"orientation",
             [this, &db](bool target) {
                 return addObject(db, new TyDbViewRepOrientation(TyGePoint3d(1, 2, target ? 3 : 0), TyGePoint3d(4, 5, 6),
                                                                 TyGeVector3d(0, 1, 0)));
             }},
            {"orientation definition", [this, &db](bool) { return addObject(db, new TyDbViewRepOrientationDef); }},
            {"projection definition", [this, &db](bool) { return addObject(db, new TyDbViewRepProjectionDef); }},
            {"model plane definition", [this, &db](bool) { return addObject(db, new TyDbViewRepModelPlaneDef); }},
            {"cut definition", [this, &db](bool) { return addObject(db, new TyDbViewRepCutDefinition); }},
            {"section definition",
             [this, &db](bool target) {
                 auto* pSection = new TyDbViewRepSectionDefinition;
                 pSection->setDepth(target ? 2.5 : 1.0);
                 pSection->setMethodAligned(target);
                 return addObject(db, pSection);
             }},
            {"detail definition",
             [this, &db](bool target) {
                 auto* pDetail = new TyDbViewRepDetailDefinition;
                 pDetail->setDisplayConnectLine(!target);
                 return addObject(db, pDetail);
             }},
            {"stored document",
             [this, &db](bool target) {
                 auto* pStream = new TyDbBrqStream;
                 const uint8_t bytes[] = {1, 2, 3, 4, 5};
                 pStream->setData(target ? 5 : 3, bytes);
                 return addObject(db, pStream);
             }},
            {"stored document version", [this, &db](bool) { return addObject(db, new TyDbBrqVersion); }},
            {"view block reference",
             [this, &db](bool target) {
                 TyDbObjectId blockId;
                 {
                     TyDbObjectPointer<TyDbBlockTable> pBlocks(db.blockTableId(), TyDb::kForWrite);
                     auto* pBlock = new TyDbBlockTableRecord;
                     pBlock->setName(target ? u"TARGET GEOMETRY" : u"SOURCE GEOMETRY");
                     EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
                     pBlock->close();
                 }
                 auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(target ? 1 : 2, 2, 0), blockId);
                 if (target)
                     pReference->setOwnerViewportId(db.modelSpaceId());
                 TyDbObjectPointer<TyDbBlockTableRecord> pModel(db.modelSpaceId(), TyDb::kForWrite);
                 TyDbObjectId id;
                 EXPECT_EQ(pModel->appendTyDbEntity(id, pReference), Tyrn::eOk);
                 pReference->close();
                 return id;
             }},
            {"view action body", [this, &db](bool) { return addObject(db, new TyDbAssocViewRepActionBody); }},
            {"view parameter", [this, &db](bool target) { return addObject(db, named(new TyDbAssocViewRepActionParam, target)); }},
            {"border parameter",
             [this, &db](bool target) { return addObject(db, named(new TyDbAssocViewBorderActionParam, target)); }},
            {"label parameter",
             [this, &db](bool target) { return addObject(db, named(new TyDbAssocViewLabelActionParam, target)); }},
            {"style parameter",
             [this, &db](bool target) { return addObject(db, named(new TyDbAssocViewStyleActionParam, target)); }},
            {"symbol parameter",
             [this, &db](bool target) { return addObject(db, named(new TyDbAssocViewSymbolActionParam, target)); }},
            {"view border",
             [&db](bool target) {
                 auto* pBorder = new TyDbViewBorder;
                 pBorder->setColorIndex(target ? 3 : 4);
                 pBorder->setSize(TyGePoint3d(0, 0, 0), TyGePoint3d(target ? 4 : 6, 3, 0));
                 TyDbObjectPointer<TyDbBlockTableRecord> pModel(db.modelSpaceId(), TyDb::kForWrite);
                 TyDbObjectId id;
                 EXPECT_EQ(pModel->appendTyDbEntity(id, pBorder), Tyrn::eOk);
                 pBorder->close();
                 return id;
             }},
            {"source", [this, &db](bool) { return addObject(db, new TyDbViewRepSource); }},
            {"source manager", [this, &db](bool) { return addObject(db, new TyDbViewRepSourceMgr); }},
            {"redirections",
             [this, &db](bool target) {
                 auto* pRedirections = new TyDbRedirectionsStream;
                 pRedirections->setText(target ? u"a.dwg=b.dwg" : u"c.dwg=d.dwg");
                 return addObject(db, pRedirections);
             }},
        };
    }

    static TyDbAssocActionParam* named(TyDbAssocActionParam* pParam, bool target)
    {
        pParam->setName(target ? u"TARGET" : u"SOURCE");
        return pParam;
    }

    // The target of a case, with an extension dictionary and a persistent reactor, open for
    // write, and the record of the source: its host part differs from the target's.
    TyDbObject* target(const Case& c, TyDbObjectId& sourceId)
    {
        const TyDbObjectId targetId = c.place(true);
        sourceId = c.place(false);
        TyDbObject* pObject = nullptr;
        EXPECT_EQ(tydbOpenObject(pObject, targetId, TyDb::kForWrite), Tyrn::eOk);
        EXPECT_EQ(pObject->setOwnerId(mpDatabase->namedObjectsDictionaryId()), Tyrn::eOk);
        EXPECT_EQ(pObject->createExtensionDictionary(), Tyrn::eOk);
        pObject->addPersistentReactor(sourceId);
        return pObject;
    }
};

// A record the object accepted: what it writes now reads back into it unchanged.
void expectReadsBack(TyDbObject* pObject)
{
    const Snapshot taken = snapshotOf(pObject);
    EXPECT_EQ(readBinary(pObject, taken.binary), Tyrn::eOk);
    EXPECT_EQ(readText(pObject, itemsOf(pObject).items), Tyrn::eOk);
    EXPECT_TRUE(snapshotOf(pObject) == taken);
}

// A record read with `status` was refused with the object as it was before, or taken whole: then
// it reads back in both forms, and the object gets its earlier record again for the next case.
void expectTakenWholeOrNotAtAll(TyDbObject* pObject, Tyrn::ErrorStatus status, const Snapshot& before)
{
    if (status != Tyrn::eOk) {
        EXPECT_TRUE(snapshotOf(pObject) == before);
        return;
    }
    expectReadsBack(pObject);
    EXPECT_EQ(readBinary(pObject, before.binary), Tyrn::eOk);
}

}

TEST_F(WholeRecordReading, ABinaryRecordCutOrDamagedAnywhereIsTakenWholeOrNotAtAll)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TyDbObjectId sourceId;
        TyDbObject* pObject = target(c, sourceId);
        const Snapshot before = snapshotOf(pObject);
        TyDbObjectPointer<TyDbObject> pSource(sourceId, TyDb::kForRead);
        const std::vector<uint8_t> record = binaryOf(pSource.object());
        const size_t own = ownBinaryStart(pSource.object());
        pSource.close();
        for (size_t cut = 0; cut < record.size(); ++cut) {
            SCOPED_TRACE(cut);
            const std::vector<uint8_t> cutRecord(record.begin(), record.begin() + std::ptrdiff_t(cut));
            EXPECT_NE(readBinary(pObject, cutRecord), Tyrn::eOk);
            ASSERT_TRUE(snapshotOf(pObject) == before);
        }
        // The host part's damage is the host's to refuse; the own fields' is the module's.
        for (size_t at = own; at < record.size(); ++at) {
            SCOPED_TRACE(at);
            std::vector<uint8_t> damaged = record;
            damaged[at] ^= 0x5a;
            expectTakenWholeOrNotAtAll(pObject, readBinary(pObject, damaged), before);
            ASSERT_FALSE(HasFailure());
        }
        pObject->close();
    }
}

TEST_F(WholeRecordReading, ATextRecordCutOrMissingAGroupAnywhereIsTakenWholeOrNotAtAll)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TyDbObjectId sourceId;
        TyDbObject* pObject = target(c, sourceId);
        const Snapshot before = snapshotOf(pObject);
        const TextRecord source = itemsOf(TyDbObjectPointer<TyDbObject>(sourceId, TyDb::kForRead).object());
        const std::vector<resbuf>& record = source.items;
        for (size_t cut = 0; cut < record.size(); ++cut) {
            SCOPED_TRACE(cut);
            const std::vector<resbuf> cutRecord(record.begin(), record.begin() + std::ptrdiff_t(cut));
            expectTakenWholeOrNotAtAll(pObject, readText(pObject, cutRecord), before);
            ASSERT_FALSE(HasFailure());
        }
        for (size_t dropped = ownTextStart(pObject); dropped < record.size(); ++dropped) {
            SCOPED_TRACE(dropped);
            std::vector<resbuf> damaged = record;
            damaged.erase(damaged.begin() + std::ptrdiff_t(dropped));
            expectTakenWholeOrNotAtAll(pObject, readText(pObject, damaged), before);
            ASSERT_FALSE(HasFailure());
        }
        pObject->close();
    }
}

TEST_F(WholeRecordReading, AFailingTextFilerIsAnsweredWithItsOwnStatusAndChangesNothing)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TyDbObjectId sourceId;
        TyDbObject* pObject = target(c, sourceId);
        const Snapshot before = snapshotOf(pObject);
        const TextRecord source = itemsOf(TyDbObjectPointer<TyDbObject>(sourceId, TyDb::kForRead).object());
        const std::vector<resbuf>& record = source.items;
        for (size_t failing = 0; failing < record.size(); ++failing) {
            SCOPED_TRACE(failing);
            TyHvWholeRecord::FailingDxfFiler filer(mpDatabase.get(), int(failing), TyDb::kUndoFiler);
            fill(filer, record);
            EXPECT_EQ(pObject->dxfInFields(&filer), Tyrn::eFilerError);
            ASSERT_TRUE(snapshotOf(pObject) == before);
        }
        pObject->close();
    }
}

TEST_F(WholeRecordReading, ARedirectionsTextThatATextGroupCannotHoldIsRefusedOnReadingAndOnSetting)
{
    const TyString withNul(std::u16string_view(u"a.dwg\0b.dwg", 11));
    auto* pMade = new TyDbRedirectionsStream;
    EXPECT_EQ(pMade->setText(u"kept"), Tyrn::eOk);
    EXPECT_EQ(pMade->setText(withNul), Tyrn::eInvalidInput);
    EXPECT_EQ(pMade->text(), TyString(u"kept"));
    TyDbObjectPointer<TyDbRedirectionsStream> pStream(addObject(*mpDatabase, pMade), TyDb::kForWrite);
    const Snapshot before = snapshotOf(pStream.object());
    // The record a binary drawing holds for such a text: base data, version, text, applied flag.
    TyDbMemoryDwgFiler record(mpDatabase.get(), TyDb::kUndoFiler);
    ASSERT_EQ(pStream->TyDbObject::dwgOutFields(&record), Tyrn::eOk);
    record.writeUInt16(TyDbRedirectionsStream::kCurrentVersion);
    record.writeString(withNul);
    record.writeBool(false);
    record.rewind();
    const Tyrn::ErrorStatus es = pStream->dwgInFields(&record);
    EXPECT_NE(es, Tyrn::eOk);
    EXPECT_EQ(record.filerStatus(), es);
    EXPECT_TRUE(snapshotOf(pStream.object()) == before);
}
