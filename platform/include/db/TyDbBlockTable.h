#pragma once
// The block table and its records: named blocks that own entities in order. "*Model_Space" and
// the "*Paper_Space" blocks are the layout blocks; a block added under a bare anonymous name
// ("*" and one letter, such as "*S" or "*U") is given the next free numbered name ("*S1", ...).
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"
#include "ge/TyGePoint3d.h"

class TyDbBlockTableRecordIterator;
class TyDbDatabase;
class TyDbEntity;
class TyDbSortentsTable;

inline constexpr const char16_t* kTyDbModelSpace = u"*Model_Space";
inline constexpr const char16_t* kTyDbPaperSpace = u"*Paper_Space";

class TYHOST_EXPORT TyDbBlockTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbBlockTable);
    TyDbBlockTable();
    ~TyDbBlockTable() override;

protected:
    TyRxClass* recordClass() const override;
    TyString nameForNewRecord(const TyString& requestedName) const override;
};

class TYHOST_EXPORT TyDbBlockTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbBlockTableRecord);
    TyDbBlockTableRecord();
    ~TyDbBlockTableRecord() override;

    // Adds the entity to the block's database (when it is not in one) and to the end of the
    // block, the block becoming its owner; an entity without a layer gets the database's
    // defaults. Needs write-enabled and the block in a database. eNullEntityPointer, or
    // eAlreadyInDb for an entity another block owns.
    Tyrn::ErrorStatus appendTyDbEntity(TyDbEntity* pEntity);
    Tyrn::ErrorStatus appendTyDbEntity(TyDbObjectId& entityId, TyDbEntity* pEntity);
    // Moves entities of other blocks of the database to the end of this block, in the order
    // given: each leaves the list of the block that owned it, and this block becomes its owner.
    // An entity this block owns already stays where it is. Needs write-enabled and the block in
    // a database. Everything is checked and opened before anything moves, and a refusal moves
    // nothing: eNullObjectId for a null id, eWrongDatabase for an id of another database,
    // eWasErased for an erased entity, eNotThatKindOfClass for an object that is no entity,
    // eInvalidInput for an id given twice, an entity no block owns, or a block reference that
    // inserts this block (itself or through the blocks it shows), and the open status of an
    // entity or of its block when it cannot be had for write (an object the caller holds open
    // for write is used as it is). The entities and both blocks record their state for undo,
    // and their reactors hear the change when the last write opening closes.
    Tyrn::ErrorStatus assumeOwnershipOf(const TyDbObjectIdArray& entityIds);
    // The entities in block order; the caller deletes the iterator. For a resolved external
    // reference, the entities of the referenced drawing's model space (objects of that drawing,
    // whose handles are looked up there); entityIds holds only the block's own entities.
    Tyrn::ErrorStatus newIterator(TyDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    TyDbObjectIdArray entityIds() const;

    bool isLayout() const;
    bool isAnonymous() const;
    // The layout whose block this is (a soft pointer, filed with the block); null for a block
    // that is no layout's.
    TyDbObjectId getLayoutId() const;
    Tyrn::ErrorStatus setLayoutId(TyDbObjectId layoutId);
    // The block references of the block's database that insert it and are not erased, in
    // handle order; with directOnly off also those that insert it through other blocks (the
    // references of every block that holds such a reference, up to the layout blocks). The
    // stand-in has no external references to bring up to date: forceValidity changes nothing.
    Tyrn::ErrorStatus getBlockReferenceIds(TyDbObjectIdArray& ids, bool directOnly = true,
                                           bool forceValidity = false) const;
    TyGePoint3d origin() const;
    Tyrn::ErrorStatus setOrigin(const TyGePoint3d& origin);
    // Opens the block's draw-order table (in its extension dictionary under kTyDbSortentsKey);
    // the caller closes it. With createIfNecessary a missing table (and extension dictionary)
    // is made, which needs the block write-enabled (eWasNotOpenForWrite otherwise). A missing
    // table not to be made answers eKeyNotFound, as a dictionary lookup does; a block outside
    // a database eNotInDatabase; other failures the open status. pTable is null unless eOk.
    Tyrn::ErrorStatus getSortentsTable(TyDbSortentsTable*& pTable, TyDb::OpenMode mode, bool createIfNecessary);

    // External references: a block that stands for another drawing, whose database the block
    // points at (not owned, not filed), and the path of that drawing's file (not filed either). A
    // block attached with no database stands for a drawing that is not loaded; one attached
    // unresolved keeps its database but answers it only when unresolved ones are asked for.
    bool isFromExternalReference() const;
    TyDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    // Needs write-enabled.
    Tyrn::ErrorStatus attachXrefDatabase(TyDbDatabase* pXrefDatabase, bool resolved = true);
    // kXrfNotAnXref for a block of the drawing itself, kXrfResolved for one attached resolved
    // to a database, kXrfUnloaded for one attached without database, kXrfUnresolved for one
    // attached unresolved.
    TyDb::XrefStatus xrefStatus() const;
    // The path of the referenced drawing's file: eNotApplicable (and `path` emptied) for a block
    // that is no external reference.
    Tyrn::ErrorStatus pathName(TyString& path) const;
    // Needs write-enabled; eNotApplicable for a block that is no external reference.
    Tyrn::ErrorStatus setPathName(const TyString& path);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    Imp* mpImp;
};

// Walks a block's entities in order, over a snapshot taken when it was made.
class TYHOST_EXPORT TyDbBlockTableRecordIterator {
public:
    ~TyDbBlockTableRecordIterator();
    TyDbBlockTableRecordIterator(const TyDbBlockTableRecordIterator&) = delete;
    TyDbBlockTableRecordIterator& operator=(const TyDbBlockTableRecordIterator&) = delete;

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Tyrn::ErrorStatus getEntityId(TyDbObjectId& id) const;
    Tyrn::ErrorStatus getEntity(TyDbEntity*& pEntity, TyDb::OpenMode mode, bool openErasedEntity = false) const;

private:
    friend class TyDbBlockTableRecord;
    struct Imp;
    explicit TyDbBlockTableRecordIterator(Imp* pImp);
    Imp* mpImp;
};
