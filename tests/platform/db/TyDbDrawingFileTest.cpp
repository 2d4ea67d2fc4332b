// Whole drawings saved and opened again, in the binary format and in the group-code text form:
// every object, handle and value comes back; an object whose class is not registered survives
// as a proxy, byte for byte; a damaged file is refused and leaves the database empty.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbProxyObject.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxEventReactor.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees a whole chain through the library's own release call, so a chain is given back even when
// an assertion leaves the function early.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Everything a drawing of the fixture holds, gathered by walking it, so that two drawings can
// be compared as a whole.
struct Snapshot {
    // One line for the drawing's settings, then one for each object visited, in the order of the
    // walk. Equality compares line by line, so a changed order counts as a difference too.
    std::vector<std::string> lines;
    bool operator==(const Snapshot&) const = default;
};

// Objects are named by handle throughout the snapshot, because handles are kept in the file while
// ids differ from one database to the next.
std::string hex(TyDbHandle handle)
{
    char16_t text[20];
    handle.getIntoAsciiBuffer(text, 20);
    return TyString(text).utf8();
}

// Writes each buffer as its group code, an equals sign, its value and a blank, so code 90 holding
// 7 gives "90=7 ". The union member to read is chosen by the code's type; a type without a case
// leaves only the code, and a null chain gives an empty string.
std::string chainText(const resbuf* pChain)
{
    std::string text;
    for (; pChain; pChain = pChain->rbnext) {
        text += std::to_string(pChain->restype) + "=";
        switch (tydbGroupCodeToType(pChain->restype)) {
        case TyDb::kDwgText:
        case TyDb::kDwgHandle:
            text += TyString(pChain->resval.rstring).utf8();
            break;
        case TyDb::kDwgInt16:
            text += std::to_string(pChain->resval.rint);
            break;
        case TyDb::kDwgInt32:
            text += std::to_string(pChain->resval.rlong);
            break;
        case TyDb::kDwgReal:
            text += std::to_string(pChain->resval.rreal);
            break;
        case TyDb::kDwg3Real:
            text += std::to_string(pChain->resval.rpoint[0]) + "," + std::to_string(pChain->resval.rpoint[2]);
            break;
        case TyDb::kDwgSoftPointerId:
        case TyDb::kDwgHardPointerId:
        case TyDb::kDwgSoftOwnershipId:
        case TyDb::kDwgHardOwnershipId: {
            TyDbObjectId id;
            // The stored name is only meaningful inside its own database, so it is turned into an
            // id and written as a handle, which compares equal after reopening.
            tydbGetObjectId(id, pChain->resval.rlname);
            text += "#" + hex(id.handle());
            break;
        }
        default:
            break;
        }
        text += " ";
    }
    return text;
}

// Declared ahead because the two functions call each other: an object describes its children, and
// each child is described as an object.
void describeObject(TyDbObjectId id, Snapshot& snapshot);

void describeChildren(const TyDbObjectIdArray& ids, Snapshot& snapshot)
{
    for (const TyDbObjectId& id : ids)
        describeObject(id, snapshot);
}

// Adds one line for the object, then walks its children and last its extension dictionary. Owners,
// reactors, layers and references are only written as handles and not followed; following them
// would lead the walk back to objects it came from and it would not end.
void describeObject(TyDbObjectId id, Snapshot& snapshot)
{
    // Erased objects are opened as well, so that the snapshot of the original drawing shows them
    // and savedFormOf can take them out.
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead, true);
    ASSERT_EQ(pObject.openStatus(), Tyrn::eOk) << hex(id.handle());
    std::string line = hex(id.handle()) + " " + TyString(pObject->isA()->name()).utf8() + " owner "
        + hex(pObject->ownerId().handle()) + (id.isErased() ? " erased" : "");
    // The chain returned here belongs to the caller, so it is wrapped at once.
    Chain pXData(pObject->xData());
    line += " xdata " + chainText(pXData.get());
    if (!pObject->extensionDictionary().isNull())
        line += " xdict " + hex(pObject->extensionDictionary().handle());
    for (const TyDbObjectId& reactor : pObject->getPersistentReactors())
        line += " reactor " + hex(reactor.handle());
    TyDbObjectIdArray children;
    // A cast to a class the object does not have gives null, so each of the following blocks adds
    // its part only where it applies. Several can apply to one object: a test circle gets the
    // entity part and then the circle part.
    if (TyDbSymbolTableRecord* pRecord = TyDbSymbolTableRecord::cast(pObject.object()))
        line += " name " + pRecord->name().utf8();
    const TyDbSymbolTableRecord* pSymbol = TyDbSymbolTableRecord::cast(pObject.object());
    if (pSymbol && pSymbol->isExemptFromChecks())
        line += " exempt";
    if (TyDbLinetypeTableRecord* pLinetype = TyDbLinetypeTableRecord::cast(pObject.object())) {
        TyString comments;
        pLinetype->comments(comments);
        line += " comments " + comments.utf8() + (pLinetype->isScaledToFit() ? " fit" : "") + " pattern "
            + std::to_string(pLinetype->patternLength());
        for (int i = 0; i < pLinetype->numDashes(); ++i)
            line += " dash " + std::to_string(pLinetype->dashLengthAt(i));
    }
    if (TyDbScale* pScale = TyDbScale::cast(pObject.object()))
        line += " scale " + pScale->scaleName().utf8() + " " + std::to_string(pScale->paperUnits()) + ":"
            + std::to_string(pScale->drawingUnits()) + (pScale->isTemporaryScale() ? " temporary" : "");
    if (TyDbLayerTableRecord* pLayer = TyDbLayerTableRecord::cast(pObject.object()))
        line += " layer " + std::to_string(pLayer->colorIndex()) + (pLayer->isLocked() ? " locked" : "")
            + " lt " + hex(pLayer->linetypeObjectId().handle());
    if (TyDbBlockTableRecord* pBlock = TyDbBlockTableRecord::cast(pObject.object())) {
        line += " origin " + std::to_string(pBlock->origin().x);
        // The entities of a block become its children. They are only collected here, because the
        // object's own line has to be finished first.
        children = pBlock->entityIds();
    }
    if (TyDbEntity* pEntity = TyDbEntity::cast(pObject.object()))
        line += " on " + pEntity->layer().utf8() + " colour " + std::to_string(pEntity->colorIndex()) + " scale "
            + std::to_string(pEntity->linetypeScale()) + " vis " + std::to_string(pEntity->visibility());
    if (TyDbTestCircle* pCircle = TyDbTestCircle::cast(pObject.object()))
        line += " circle " + std::to_string(pCircle->center().y) + " r " + std::to_string(pCircle->radius()) + " "
            + pCircle->label().utf8();
    if (TyDbTestNote* pNote = TyDbTestNote::cast(pObject.object()))
        line += " note " + std::to_string(pNote->value()) + " ref " + hex(pNote->reference().handle());
    if (TyDbXrecord* pRecord = TyDbXrecord::cast(pObject.object())) {
        resbuf* pRaw = nullptr;
        pRecord->rbChain(&pRaw);
        Chain pChain(pRaw);
        line += " chain " + chainText(pChain.get());
    }
    if (TyDbDictionary* pDictionary = TyDbDictionary::cast(pObject.object())) {
        // The names go into the dictionary's own line, as in " [Note]", and the ids go to the
        // children, so both a lost entry and a lost object would show.
        std::unique_ptr<TyDbDictionaryIterator> pIterator(pDictionary->newIterator());
        for (; !pIterator->done(); pIterator->next()) {
            line += std::string(" [") + TyString(pIterator->name()).utf8() + "]";
            children.append(pIterator->objectId());
        }
    }
    if (TyDbSymbolTable* pTable = TyDbSymbolTable::cast(pObject.object())) {
        TyDbSymbolTableIterator* pRaw = nullptr;
        pTable->newIterator(pRaw, true, false);
        std::unique_ptr<TyDbSymbolTableIterator> pIterator(pRaw);
        for (; !pIterator->done(); pIterator->step(true, false)) {
            TyDbObjectId recordId;
            pIterator->getRecordId(recordId);
            children.append(recordId);
        }
    }
    // The line is stored before the children are visited, so an owner stands ahead of what it
    // owns.
    snapshot.lines.push_back(line);
    // The id is read now because the object is closed on the next line, and it is still needed
    // after the children.
    const TyDbObjectId extension = pObject->extensionDictionary();
    // Closing before the walk goes deeper means no owner stays open while the objects below it are
    // opened.
    pObject.close();
    describeChildren(children, snapshot);
    if (!extension.isNull())
        describeObject(extension, snapshot);
}

Snapshot snapshotOf(TyDbDatabase* pDatabase)
{
    Snapshot snapshot;
    // These values belong to the database and not to one of its objects, so the walk from the
    // roots would miss them.
    snapshot.lines.push_back("seed " + hex(pDatabase->handseed()) + " measurement "
                             + std::to_string(pDatabase->measurement()) + " lunits "
                             + std::to_string(pDatabase->lunits()) + " views "
                             + std::to_string(tydbiHasDezirOzoViews(pDatabase)) + " clayer "
                             + hex(pDatabase->clayer().handle()));
    // The walk starts from the named objects dictionary and four symbol tables. What cannot be
    // reached from these roots through entries, entities or extension dictionaries is not part of
    // the comparison.
    for (const TyDbObjectId& root : {pDatabase->namedObjectsDictionaryId(), pDatabase->blockTableId(),
                                     pDatabase->layerTableId(), pDatabase->linetypeTableId(), pDatabase->regAppTableId()})
        describeObject(root, snapshot);
    return snapshot;
}

}

// What a drawing file keeps of a drawing: erased objects are left out, and so are the entries
// that name them (the fixture's dictionary entry "Gone").
Snapshot savedFormOf(const Snapshot& snapshot)
{
    Snapshot saved;
    for (std::string line : snapshot.lines) {
        // describeObject writes " erased" right after the owner's handle. A line with that word is
        // dropped whole, since the file holds no such object.
        if (line.find(" erased") != std::string::npos)
            continue;
        // The dictionary that held the erased entry does survive, so only the name is cut from its
        // line: " [Note] [Gone]" becomes " [Note]".
        if (const size_t gone = line.find(" [Gone]"); gone != std::string::npos)
            line.erase(gone, std::string(" [Gone]").size());
        saved.lines.push_back(line);
    }
    return saved;
}

class DrawingFileTest : public DbTest {
protected:
    // A drawing with a layer, a dashed linetype, entities with extended data, nested
    // dictionaries, an xrecord with ids, an erased object (which no file keeps), an extension
    // dictionary, a persistent reactor, a temporary annotation scale and settings other than the
    // defaults.
    void fill(TyDbDatabase* pDatabase)
    {
        // The application is registered first because the extended data put on the circle further
        // down is filed under this name.
        registerApp(pDatabase, u"TYTEST");
        TyDbObjectId walls;
        {
            TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForWrite);
            TyDbLayerTableRecord* pLayer = new TyDbLayerTableRecord;
            pLayer->setName(u"Walls");
            pLayer->setColorIndex(3);
            pLayer->setIsLocked(true);
            pLayer->setLinetypeObjectId(pDatabase->continuousLinetype());
            ASSERT_EQ(pLayers->add(walls, pLayer), Tyrn::eOk);
            // The record stays open after it was added to its table, so it has to be closed here
            // before others can open it. The same goes for the linetype, the scale and the
            // dictionary entries below.
            pLayer->close();
        }
        // The layer can become the current one only now, when adding it to the table has given it
        // an id.
        pDatabase->setClayer(walls);
        // None of these settings equals what an unread database reports (English units, 2 for
        // linear units, no views), so a setting that was not read shows up. The damage test below
        // also searches the file for exactly these values.
        pDatabase->setMeasurement(TyDb::kMetric);
        pDatabase->setLunits(5);
        tydbiSetHasDezirOzoViews(pDatabase);
        {
            TyDbObjectPointer<TyDbLinetypeTable> pLinetypes(pDatabase->linetypeTableId(), TyDb::kForWrite);
            TyDbLinetypeTableRecord* pDashed = new TyDbLinetypeTableRecord;
            pDashed->setName(u"Dashed");
            pDashed->setComments(u"- -");
            pDashed->setIsScaledToFit(true);
            // The number of dashes is set before the lengths, since indexes 0 and 1 refer to the
            // two dashes it makes.
            pDashed->setNumDashes(2);
            pDashed->setPatternLength(0.5);
            // A negative length is kept with its sign. All three lengths have at most three
            // decimals, so the six that std::to_string writes show them in full.
            pDashed->setDashLengthAt(0, 0.25);
            pDashed->setDashLengthAt(1, -0.125);
            tydbSetExemptCheckFlag(pDashed, 1);
            ASSERT_EQ(pLinetypes->add(pDashed), Tyrn::eOk);
            pDashed->close();
        }
        TyDbAnnotationScale* pScale = new TyDbAnnotationScale;
        pScale->setScaleName(u"3:4");
        pScale->setPaperUnits(3);
        pScale->setDrawingUnits(4);
        pScale->setIsTemporaryScale(true);
        TyDbObjectContextManager* pContexts = pDatabase->objectContextManager();
        ASSERT_EQ(pContexts->contextCollection(kTyDbAnnotationScalesCollection)->addContext(pScale), Tyrn::eOk);
        pScale->close();

        // The accented letters take more than one byte in UTF-8, so the label would show a writer
        // or reader that handles only plain ASCII text.
        TyDbTestCircle* pCircle = new TyDbTestCircle(TyGePoint3d(1, 2.5, 3), 4.25, u"r\u00e9sum\u00e9");
        const TyDbObjectId circle = addToModelSpace(pDatabase, pCircle);
        {
            TyDbObjectPointer<TyDbTestCircle> pOpen(circle, TyDb::kForWrite);
            pOpen->setColorIndex(5);
            pOpen->setLinetypeScale(0.5);
            pOpen->setVisibility(TyDb::kInvisible);
            const double point[3] = {7, 8, 9};
            // The list is made of pairs of a group code and a value, ended by a single 0. Values
            // pass through variable arguments, so each must have the type its code calls for: an
            // int for 1071, a double for 1040, an array of three doubles for 1010.
            Chain pXData(tyutBuildList(1001, u"TYTEST", 1000, u"edge", 1071, 42, 1010, point, 1040, 0.25, 0));
            ASSERT_EQ(pOpen->setXData(pXData.get()), Tyrn::eOk);
            ASSERT_EQ(pOpen->createExtensionDictionary(), Tyrn::eOk);
        }
        addToModelSpace(pDatabase, new TyDbTestCircle(TyGePoint3d(), 1, u"second"));

        TyDbDictionary* pBranch = new TyDbDictionary;
        const TyDbObjectId branch = addToDictionary(pDatabase, u"TY_BRANCH", pBranch);
        TyDbObjectId note;
        {
            TyDbObjectPointer<TyDbDictionary> pOpen(branch, TyDb::kForWrite);
            TyDbTestNote* pNote = new TyDbTestNote;
            pNote->setValue(-17);
            ASSERT_EQ(pOpen->setAt(u"Note", pNote, note), Tyrn::eOk);
            // The note refers to the circle, and further down the circle gets the note as a
            // reactor. Whichever of the two is read first, it names an object that has not been
            // read yet, so a reader has to settle references later.
            pNote->setReference(circle);
            pNote->close();
            TyDbXrecord* pRecord = new TyDbXrecord;
            TyDbAdsName name;
            tydbGetAdsName(name, circle);
            // The line break inside the text matters for the text form, where each value takes one
            // line; written as it is, it would shift all groups after it. Code 340 adds an id,
            // which must lead to the circle again after reopening.
            Chain pChain(tyutBuildList(1, u"line\nbreak", 90, 7, 40, 1.5, 340, name, 0));
            ASSERT_EQ(pRecord->setFromRbChain(*pChain), Tyrn::eOk);
            TyDbObjectId recordId;
            ASSERT_EQ(pOpen->setAt(u"Data", pRecord, recordId), Tyrn::eOk);
            pRecord->close();
            TyDbXrecord* pGone = new TyDbXrecord;
            TyDbObjectId goneId;
            ASSERT_EQ(pOpen->setAt(u"Gone", pGone, goneId), Tyrn::eOk);
            // Erased only after it was entered, so the drawing in memory has both an erased object
            // and a dictionary entry that names it.
            pGone->erase();
            pGone->close();
        }
        {
            // The circle is opened a second time because the note, whose id it now gets as a
            // reactor, did not exist when its other values were set.
            TyDbObjectPointer<TyDbTestCircle> pOpen(circle, TyDb::kForWrite);
            pOpen->addPersistentReactor(note);
        }
    }

    // Saves a filled drawing and then takes the note's class away, as when its module is not
    // loaded; no object of the class stays in memory.
    void saveWithoutNoteClass(const char* fileName, bool asText = false)
    {
        {
            // The drawing lives in its own block so that it is destroyed, along with its note,
            // before the class is taken away below.
            TyDbDatabase source;
            fill(&source);
            ASSERT_EQ(asText ? source.dxfOut(pathOf(fileName)) : source.saveAs(pathOf(fileName)), Tyrn::eOk);
        }
        // The class stays unregistered after this call. A test that wants to fill another drawing
        // or read a real note has to call registerDbTestClasses first.
        deleteTyRxClass(TyDbTestNote::desc());
    }
};

TEST_F(DrawingFileTest, ASavedDrawingOpensWithEveryObjectHandleAndValue)
{
    fill(db());
    const Snapshot before = snapshotOf(db());
    ASSERT_EQ(db()->saveAs(pathOf("drawing.tyd")), Tyrn::eOk);
    // A successful save clears the mark of unsaved changes.
    EXPECT_FALSE(db()->isModified());

    // Built with false, the database starts without the standard tables, as reading a file needs;
    // a database that already holds a drawing refuses to read one.
    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("drawing.tyd")), Tyrn::eOk);
    EXPECT_EQ(snapshotOf(&reopened), savedFormOf(before));
    // Makes sure the fixture really holds something erased. If both forms were equal, the
    // comparison above would prove nothing about leaving erased objects out.
    EXPECT_NE(savedFormOf(before), before);
    // The ids the database keeps for its standard objects must lead to the records just read, not
    // to new ones.
    EXPECT_EQ(reopened.modelSpaceId().handle(), db()->modelSpaceId().handle());
    EXPECT_EQ(reopened.continuousLinetype().handle(), db()->continuousLinetype().handle());
    // A save without a version uses 33, the newest one accepted; 34 is refused in the tests on
    // versions and on damaged files.
    EXPECT_EQ(int(reopened.originalFileVersion()), 33);
    const char16_t* pName = nullptr;
    reopened.getFilename(pName);
    EXPECT_EQ(TyString(pName), pathOf("drawing.tyd"));
    // Filling the database from a file is not a change made by the user, so nothing is left to
    // save.
    EXPECT_FALSE(reopened.isModified());
}

TEST_F(DrawingFileTest, ASavedDrawingOpensWholeFromTheTextForm)
{
    fill(db());
    const Snapshot before = snapshotOf(db());
    ASSERT_EQ(db()->dxfOut(pathOf("drawing.tdx")), Tyrn::eOk);

    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.dxfIn(pathOf("drawing.tdx")), Tyrn::eOk);
    // The text form is held to the same expectation as the binary one: the same lines, lacking
    // only the erased object and its entry.
    EXPECT_EQ(snapshotOf(&reopened), savedFormOf(before));
}

TEST_F(DrawingFileTest, NewObjectsOfAReopenedDrawingGetFreshHandles)
{
    fill(db());
    ASSERT_EQ(db()->saveAs(pathOf("drawing.tyd")), Tyrn::eOk);
    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("drawing.tyd")), Tyrn::eOk);
    // The seed is the next handle to be given out, and it has to come back from the file. Counting
    // from a lower number would give a new object the handle of one that was read.
    EXPECT_EQ(reopened.handseed(), db()->handseed());
    const TyDbObjectId added = addToModelSpace(&reopened, new TyDbTestCircle);
    // The original drawing has not changed since the save, so its seed is still the number that
    // the reopened drawing must give to its first new object.
    EXPECT_EQ(added.handle(), db()->handseed());
}

TEST_F(DrawingFileTest, AnOlderFormatVersionIsWrittenAndReported)
{
    ASSERT_EQ(db()->saveAs(pathOf("old.tyd"), 27), Tyrn::eOk);
    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("old.tyd")), Tyrn::eOk);
    EXPECT_EQ(int(reopened.originalFileVersion()), 27);
    // One above the newest version is refused, so no file can claim a format the writer does not
    // know.
    EXPECT_EQ(db()->saveAs(pathOf("new.tyd"), 34), Tyrn::eInvalidInput);
}

TEST_F(DrawingFileTest, AnObjectOfAnUnregisteredClassSurvivesByteForByte)
{
    saveWithoutNoteClass("first.tyd");

    TyDbDatabase withoutClass(false);
    ASSERT_EQ(withoutClass.readDwgFile(pathOf("first.tyd")), Tyrn::eOk);
    TyDbObjectId noteId;
    {
        TyDbObjectPointer<TyDbDictionary> pNod(withoutClass.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId branch;
        ASSERT_EQ(pNod->getAt(u"TY_BRANCH", branch), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pBranch(branch, TyDb::kForRead);
        ASSERT_EQ(pBranch->getAt(u"Note", noteId), Tyrn::eOk);
    }
    // Opening as a proxy succeeds only if the note was read as one, since its class is not
    // registered at this point.
    TyDbObjectPointer<TyDbProxyObject> pProxy(noteId, TyDb::kForRead);
    ASSERT_EQ(pProxy.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pProxy->originalClassName(), u"TyDbTestNote");
    EXPECT_EQ(pProxy->originalDxfName(), u"TYTESTNOTE");
    // The proxy is closed before the drawing is saved, so the save does not meet an open object.
    pProxy.close();
    ASSERT_EQ(withoutClass.saveAs(pathOf("second.tyd")), Tyrn::eOk);
    // The whole files are compared, not just the note's record, so order, handles and class list
    // must also be written the same way each time.
    EXPECT_EQ(bytesOf("second.tyd"), bytesOf("first.tyd"));

    // With the class back, the same bytes must be read as a real note. This shows that the proxy
    // kept the values themselves and not only the length of the record.
    registerDbTestClasses();
    TyDbDatabase withClass(false);
    ASSERT_EQ(withClass.readDwgFile(pathOf("second.tyd")), Tyrn::eOk);
    TyDbObjectId reread;
    ASSERT_EQ(withClass.getTyDbObjectId(reread, false, noteId.handle()), Tyrn::eOk);
    TyDbObjectPointer<TyDbTestNote> pNote(reread, TyDb::kForRead);
    ASSERT_EQ(pNote.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pNote->value(), -17);
}

// A proxy kept in either form (the binary bytes, or the groups of a text drawing) answers a
// group filer failing at any read of its text record with the filer's own status and keeps
// what it held.
TEST_F(DrawingFileTest, AProxyReadThroughAFailingGroupFilerKeepsWhatItHeld)
{
    saveWithoutNoteClass("first.tyd");
    // Saving the first file took the class away, and filling the second drawing creates a note
    // again, so it has to be registered in between. The second save removes it once more for the
    // loop below.
    registerDbTestClasses();
    saveWithoutNoteClass("first.tdx", true);
    for (const bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "groups" : "bytes");
        TyDbDatabase withoutClass(false);
        ASSERT_EQ(fromText ? withoutClass.dxfIn(pathOf("first.tdx")) : withoutClass.readDwgFile(pathOf("first.tyd")),
                  Tyrn::eOk);
        TyDbObjectId noteId;
        {
            TyDbObjectPointer<TyDbDictionary> pNod(withoutClass.namedObjectsDictionaryId(), TyDb::kForRead);
            TyDbObjectId branch;
            ASSERT_EQ(pNod->getAt(u"TY_BRANCH", branch), Tyrn::eOk);
            TyDbObjectPointer<TyDbDictionary> pBranch(branch, TyDb::kForRead);
            ASSERT_EQ(pBranch->getAt(u"Note", noteId), Tyrn::eOk);
        }
        // Opened for writing, because reading a record into the proxy may change it.
        TyDbObjectPointer<TyDbProxyObject> pProxy(noteId, TyDb::kForWrite);
        ASSERT_EQ(pProxy.openStatus(), Tyrn::eOk);
        const TyString record = TyHvWholeRecord::textRecordOf(pProxy.object());
        // The binary record serves as the measure of what the proxy holds, whichever form it was
        // read from.
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pProxy.object());
        // The filer fails at read 0, then 1, and so on. The loop has no limit of its own: it ends
        // when the failing number lies beyond the last read of the record and the read succeeds.
        for (int failing = 0;; ++failing) {
            SCOPED_TRACE(failing);
            TyHvWholeRecord::FailingDxfFiler filer(&withoutClass, failing);
            ASSERT_EQ(filer.fromText(record), Tyrn::eOk);
            const Tyrn::ErrorStatus es = pProxy->dxfInFields(&filer);
            // Checked before the loop is left, so the last, successful read is covered too:
            // reading its own record must also leave the proxy as it was.
            ASSERT_EQ(TyHvWholeRecord::binaryRecordOf(pProxy.object()), before);
            if (es == Tyrn::eOk)
                break;
            EXPECT_EQ(es, Tyrn::eFilerError);
        }
    }
}

TEST_F(DrawingFileTest, AProxyFromTheTextFormIsWrittenBackAsItWasRead)
{
    saveWithoutNoteClass("first.tdx", true);
    TyDbDatabase withoutClass(false);
    ASSERT_EQ(withoutClass.dxfIn(pathOf("first.tdx")), Tyrn::eOk);
    ASSERT_EQ(withoutClass.dxfOut(pathOf("second.tdx")), Tyrn::eOk);
    // The first comparison stays within the text form. The one at the end takes a detour through a
    // binary file, so the binary form must keep everything needed to write the same text again.
    EXPECT_EQ(bytesOf("second.tdx"), bytesOf("first.tdx"));
    ASSERT_EQ(withoutClass.saveAs(pathOf("binary.tyd")), Tyrn::eOk);
    TyDbDatabase fromBinary(false);
    ASSERT_EQ(fromBinary.readDwgFile(pathOf("binary.tyd")), Tyrn::eOk);
    ASSERT_EQ(fromBinary.dxfOut(pathOf("third.tdx")), Tyrn::eOk);
    EXPECT_EQ(bytesOf("third.tdx"), bytesOf("first.tdx"));
}

TEST_F(DrawingFileTest, ABinaryProxyTravelsThroughTheTextForm)
{
    saveWithoutNoteClass("first.tyd");
    TyDbDatabase withoutClass(false);
    ASSERT_EQ(withoutClass.readDwgFile(pathOf("first.tyd")), Tyrn::eOk);
    ASSERT_EQ(withoutClass.dxfOut(pathOf("proxy.tdx")), Tyrn::eOk);
    TyDbDatabase fromText(false);
    ASSERT_EQ(fromText.dxfIn(pathOf("proxy.tdx")), Tyrn::eOk);
    ASSERT_EQ(fromText.saveAs(pathOf("second.tyd")), Tyrn::eOk);
    // The reverse of the test before: bytes kept by a proxy go out as text and come back, and the
    // final binary file must not differ in a single byte.
    EXPECT_EQ(bytesOf("second.tyd"), bytesOf("first.tyd"));
}

TEST_F(DrawingFileTest, ADamagedFileIsRefusedAndLeavesTheDatabaseEmpty)
{
    fill(db());
    ASSERT_EQ(db()->saveAs(pathOf("good.tyd")), Tyrn::eOk);
    const std::vector<uint8_t> good = bytesOf("good.tyd");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The header's first values stand at fixed places: the magic text (tag, count, 9 units), the
    // version (tag at 23), the handle seed (tag at 28) and the class count (tag at 37).
    auto changed = [&good](size_t offset, std::initializer_list<uint8_t> bytes) {
        // Each case works on its own copy, so it carries one kind of damage only.
        std::vector<uint8_t> damaged = good;
        // Overwrites bytes in place and keeps the length, so the values after the changed one stay
        // where they were.
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + long(offset));
        return damaged;
    };
    // The header's settings of the filled drawing, tagged: measurement 1, linear units 5, views.
    const std::vector<uint8_t> settings = {4, 1, 0, 4, 5, 0, 1, 1};
    const auto settingsAt = std::search(good.begin(), good.end(), settings.begin(), settings.end());
    // The settings must be found before an offset is worked out from their position.
    ASSERT_NE(settingsAt, good.end());
    // The first setting takes three bytes, a tag and a two-byte value, and the next byte is the
    // tag of the second. Four bytes on stands the low byte of the linear units, so writing 9 there
    // turns 5 into 9.
    const size_t lunitsOffset = size_t(settingsAt - good.begin()) + 4;
    // The offsets follow from the layout: a one-byte tag, a four-byte count and 9 units of two
    // bytes make 23, where the version's tag stands, so its value starts at 24. Numbers are stored
    // low byte first, hence {34, 0, 0, 0} for version 34 and 0x7F as the last byte of the largest
    // class count.
    const Case cases[] = {
        {"empty file", {}},
        {"linear units out of range", changed(lunitsOffset, {9})},
        {"wrong magic", changed(6, {'X'})},
        {"a newer format version", changed(24, {34, 0, 0, 0})},
        {"a value of another kind", changed(28, {6})},
        {"a class count beyond the file", changed(38, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut in the objects", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() * 3 / 4))},
        {"trailing bytes", [&]() { std::vector<uint8_t> b = good; b.push_back(1); return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("bad.tyd", c.bytes);
        TyDbDatabase target(false);
        // Only the refusal is asked for, not a certain status, since the kinds of damage can be
        // noticed at different points of the reading.
        EXPECT_NE(target.readDwgFile(pathOf("bad.tyd")), Tyrn::eOk);
        EXPECT_TRUE(target.blockTableId().isNull());
        // These are the values of a database that has read nothing. They matter most for damage
        // found late, as in the file cut at three quarters, where the header has been read before
        // the objects fail.
        EXPECT_EQ(target.handseed().value(), 1u);
        EXPECT_EQ(target.measurement(), TyDb::kEnglish);
        EXPECT_EQ(target.lunits(), 2);
        EXPECT_FALSE(tydbiHasDezirOzoViews(&target));
    }
}

TEST_F(DrawingFileTest, ADamagedTextFileIsRefusedAndLeavesTheDatabaseEmpty)
{
    fill(db());
    ASSERT_EQ(db()->dxfOut(pathOf("good.tdx")), Tyrn::eOk);
    const std::vector<uint8_t> good = bytesOf("good.tdx");
    const std::string text(good.begin(), good.end());
    auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        // Only the first match is replaced. The searched text must be there: std::string::replace
        // throws when given the position of a failed search, so a changed text format ends the
        // test instead of passing unnoticed.
        changed.replace(changed.find(from), from.size(), to);
        return std::vector<uint8_t>(changed.begin(), changed.end());
    };
    // In order: half a file, a version one too new, an unknown class marker, a missing handle
    // seed, linear units of 0, a missing views setting and a missing end mark. In the last case
    // all groups before the end are whole, so only the absent mark tells that the file is not
    // complete.
    const std::vector<uint8_t> cases[] = {
        std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
        replaced(" 90\n33\n", " 90\n34\n"),
        replaced("100\nTyDbTestCircle", "100\nTyDbOtherCircle"),
        replaced("$HANDSEED", "$SEED"),
        replaced("$LUNITS\n 70\n5\n", "$LUNITS\n 70\n0\n"),
        replaced("$DRAWINGVIEWS", "$VIEWS"),
        replaced("  0\nEOF\n", ""),
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        writeBytes("bad.tdx", bytes);
        TyDbDatabase target(false);
        EXPECT_NE(target.dxfIn(pathOf("bad.tdx")), Tyrn::eOk);
        EXPECT_TRUE(target.blockTableId().isNull());
    }
}

TEST_F(DrawingFileTest, OpeningRefusesWhatItCannotRead)
{
    TyDbDatabase target(false);
    EXPECT_EQ(target.readDwgFile(pathOf("missing.tyd")), Tyrn::eFileNotFound);
    // The fixture's database already holds a drawing. That is reported ahead of the missing file,
    // so the status differs from the line above although the path is the same.
    EXPECT_EQ(db()->readDwgFile(pathOf("missing.tyd")), Tyrn::eNotApplicable);
    EXPECT_EQ(db()->saveAs(u"\\no\\such\\folder\\x.tyd"), Tyrn::eFileAccessErr);
}

TEST_F(DrawingFileTest, AFailedSaveLeavesTheEarlierFileAsItWas)
{
    ASSERT_EQ(db()->saveAs(pathOf("kept.tyd")), Tyrn::eOk);
    const std::vector<uint8_t> before = bytesOf("kept.tyd");
    // A folder where the save's temporary file would go makes the write fail.
    std::filesystem::create_directory(tyToPosixPath(pathOf("kept.tyd.tysave")));
    // The drawing is changed after the first save, so a second save that did get through would
    // leave other bytes in the file.
    addToModelSpace(db(), new TyDbTestCircle);
    EXPECT_EQ(db()->saveAs(pathOf("kept.tyd")), Tyrn::eFileAccessErr);
    EXPECT_EQ(bytesOf("kept.tyd"), before);
    // The change has not reached the disk, so the drawing must still count as modified.
    EXPECT_TRUE(db()->isModified());
}

namespace {

// Notes each event as a short word in the order of arrival, without regard to the database it came
// from. A test must take it off the event service before it goes out of scope, since the service
// is given its address.
class RecordingEvents : public TyRxEventReactor {
public:
    void databaseConstructed(TyDbDatabase*) override { mEvents.push_back("constructed"); }
    void databaseToBeDestroyed(TyDbDatabase*) override { mEvents.push_back("destroyed"); }
    void dwgFileOpened(TyDbDatabase*, const char16_t*) override { mEvents.push_back("opened"); }
    void beginSave(TyDbDatabase*, const char16_t*) override { mEvents.push_back("save"); }
    void dxfInComplete(TyDbDatabase*) override { mEvents.push_back("text read"); }
    std::vector<std::string> mEvents;
};

}

TEST_F(DrawingFileTest, DrawingEventsReachTheEventService)
{
    RecordingEvents events;
    ASSERT_TRUE(tyrxEvent()->addReactor(&events));
    {
        // Each drawing has a block of its own, so that its destruction is noted before the next
        // one is constructed and the order is fixed.
        TyDbDatabase drawing;
        ASSERT_EQ(drawing.saveAs(pathOf("events.tyd")), Tyrn::eOk);
        ASSERT_EQ(drawing.dxfOut(pathOf("events.tdx")), Tyrn::eOk);
    }
    {
        TyDbDatabase reopened(false);
        ASSERT_EQ(reopened.readDwgFile(pathOf("events.tyd")), Tyrn::eOk);
    }
    {
        TyDbDatabase fromText(false);
        ASSERT_EQ(fromText.dxfIn(pathOf("events.tdx")), Tyrn::eOk);
    }
    // Removed while the object still exists; otherwise the service would go on calling it after
    // the test has returned.
    tyrxEvent()->removeReactor(&events);
    // The first drawing gives two saves, because writing the text form raises the same event as a
    // binary save. The two ways of reading differ: the binary file reports "opened" and the text
    // file "text read".
    EXPECT_EQ(events.mEvents, (std::vector<std::string>{"constructed", "save", "save", "destroyed", "constructed",
                                                          "opened", "destroyed", "constructed", "text read",
                                                          "destroyed"}));
}
