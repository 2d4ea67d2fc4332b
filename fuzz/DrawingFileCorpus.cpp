// Writes the seed corpus of the drawing-file fuzz targets: small drawings of the host's objects,
// each in the binary format (FOLDER/drawing_binary) and in the group-code text form
// (FOLDER/drawing_text). make_drawing_corpus FOLDER
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "pal/TyPal.h"
#include "rx/TyRxRegistry.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Hands a new entity to the database and closes it, so callers must not use their pointer
// afterwards and reopen the entity through the returned id. Model space is closed on return too,
// which lets the next call open it for writing again.
TyDbObjectId addToModelSpace(TyDbDatabase& database, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(database.modelSpaceId(), TyDb::kForWrite);
    TyDbObjectId id;
    pSpace->appendTyDbEntity(id, pEntity);
    pEntity->close();
    return id;
}

// Stores the chain as a record under the key. The dictionary must already be open for writing, and
// the function frees the chain, so callers pass the result of tyutBuildList straight in and keep
// no pointer to it.
void addXrecord(TyDbDictionary* pDictionary, const char16_t* key, resbuf* pChain)
{
    TyDbXrecord* pRecord = new TyDbXrecord;
    pRecord->setFromRbChain(*pChain);
    tyutRelRb(pChain);
    TyDbObjectId id;
    pDictionary->setAt(key, pRecord, id);
    pRecord->close();
}

void addEntities(TyDbDatabase& database)
{
    const TyDbObjectId line = addToModelSpace(database, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 4, 0)));
    TyDbPoint* pPoint = new TyDbPoint;
    pPoint->setPosition(TyGePoint3d(1, 2, 3));
    addToModelSpace(database, pPoint);
    // addToModelSpace has closed the line, so it can be opened here for writing.
    TyDbObjectPointer<TyDbLine> pLine(line, TyDb::kForWrite);
    pLine->setColorIndex(3);
    // The extension dictionary has to exist before its id can be asked for in the next statement.
    pLine->createExtensionDictionary();
    TyDbObjectPointer<TyDbDictionary> pExtension(pLine->extensionDictionary(), TyDb::kForWrite);
    // The list is made of pairs of group code and value, here a text under 1 and an integer under
    // 90, and the final 0 ends it.
    addXrecord(pExtension.object(), u"Note", tyutBuildList(1, u"note", 90, 12, 0));
}

void addBlock(TyDbDatabase& database)
{
    TyDbObjectId blockId;
    {
        // The inner scope closes the block table before the reference is made. Only blockId is
        // needed after it.
        TyDbObjectPointer<TyDbBlockTable> pBlocks(database.blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"Bolt");
        // The block joins the table before it receives its line, so the line is appended to an
        // object that already belongs to the database.
        pBlocks->add(blockId, pBlock);
        TyDbLine* pInside = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 1, 0));
        TyDbObjectId insideId;
        pBlock->appendTyDbEntity(insideId, pInside);
        pInside->close();
        pBlock->close();
    }
    TyDbBlockReference* pReference = new TyDbBlockReference(TyGePoint3d(5, 5, 0), blockId);
    pReference->setRotation(0.25);
    addToModelSpace(database, pReference);
}

void addData(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbDictionary* pBranch = new TyDbDictionary;
    TyDbObjectId branchId;
    // The new dictionary is put into the named objects first, so that the record added next goes
    // into a dictionary of this database.
    pNamed->setAt(u"TY_SEED", pBranch, branchId);
    // The caret and the line break need escaping in the text form, where each value takes one
    // line, so this value exercises that path. The codes 40 and 70 add a real number and a short
    // integer.
    addXrecord(pBranch, u"Data", tyutBuildList(1, u"text^with a caret\nand a line", 40, 2.5, 70, 7, 0));
    pBranch->close();
}

// A dimension (a line stands for it) attached through its dim assoc to a line inside a block
// reference: two point references, one of them an intersection with a second path.
void addDimAssoc(TyDbDatabase& database)
{
    const TyDbObjectId target = addToModelSpace(database, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 0, 0)));
    const TyDbObjectId dimension = addToModelSpace(database, new TyDbLine(TyGePoint3d(0, 1, 0), TyGePoint3d(4, 1, 0)));
    TyDbObjectPointer<TyDbLine> pDimension(dimension, TyDb::kForWrite);
    pDimension->createExtensionDictionary();
    TyDbObjectPointer<TyDbDictionary> pExtension(pDimension->extensionDictionary(), TyDb::kForWrite);
    TyDbDimAssoc* pDimAssoc = new TyDbDimAssoc;
    TyDbObjectId dimAssocId;
    // The association lives in the dimension's own extension dictionary under the fixed key.
    // Storing it also yields dimAssocId, which the reactor at the end needs.
    pExtension->setAt(kTyDbDimAssocKey, pDimAssoc, dimAssocId);
    pDimAssoc->setDimObjId(dimension);
    const TyDbFullSubentPath edge(target, TyDbSubentId(TyDb::kEdgeSubentType, 1));
    // An end-point reference needs just the one edge, so its second path is left empty. The
    // intersection below shares that edge and names the dimension's line as the second path.
    pDimAssoc->setPointRef(TyDbDimAssoc::kXline1Point,
                           new TyDbOsnapPointRef(TyDbPointRef::kOsnapEnd, edge, TyDbFullSubentPath(),
                                                 TyGePoint3d(0, 0, 0)));
    pDimAssoc->setPointRef(TyDbDimAssoc::kXline2Point,
                           new TyDbOsnapPointRef(TyDbPointRef::kOsnapInt, edge,
                                                 TyDbFullSubentPath(dimension, TyDbSubentId()), TyGePoint3d(4, 0, 0)));
    pDimAssoc->close();
    TyDbObjectPointer<TyDbLine> pTarget(target, TyDb::kForWrite);
    // Completes the link in the other direction: the association refers to the target through its
    // point references, and the target lists the association as a persistent reactor.
    pTarget->addPersistentReactor(dimAssocId);
}

// Saves one drawing in both forms under the same base name, creating the folders if needed. The
// text form is tried only after the binary save succeeds. A failure is reported but does not stop
// the run, so later seeds are still written.
void write(const std::filesystem::path& folder, const char* name, TyDbDatabase& database)
{
    std::filesystem::create_directories(folder / "drawing_binary");
    std::filesystem::create_directories(folder / "drawing_text");
    const std::string binary = (folder / "drawing_binary" / (std::string(name) + ".tyd")).string();
    const std::string text = (folder / "drawing_text" / (std::string(name) + ".dxt")).string();
    if (database.saveAs(tyFromPosixPath(binary).constPtr()) != Tyrn::eOk
        || database.dxfOut(tyFromPosixPath(text).constPtr()) != Tyrn::eOk)
        std::fprintf(stderr, "could not write %s\n", name);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_drawing_corpus FOLDER\n");
        return 2;
    }
    // The runtime and the host must be started before the first database is constructed.
    tyrxInitRuntime();
    tydbInitHost();
    const std::filesystem::path folder(argv[1]);
    {
        // Each seed has a database of its own in its own scope, so nothing carries over from one
        // to the next. This one is saved untouched and shows what a new drawing holds by itself.
        TyDbDatabase database;
        write(folder, "default", database);
    }
    {
        TyDbDatabase database;
        addEntities(database);
        write(folder, "entities", database);
    }
    {
        TyDbDatabase database;
        addBlock(database);
        write(folder, "block_reference", database);
    }
    {
        TyDbDatabase database;
        // Combines the earlier content with the named data and a changed drawing setting, so that
        // one seed has all of these side by side. The dimension association stays in a separate
        // seed.
        addEntities(database);
        addBlock(database);
        addData(database);
        database.setLunits(4);
        write(folder, "everything", database);
    }
    {
        TyDbDatabase database;
        addDimAssoc(database);
        write(folder, "dimension_association", database);
    }
    return 0;
}
