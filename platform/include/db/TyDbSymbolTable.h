#pragma once
// The base of the symbol tables (blocks, layers, linetypes, registered applications) and of
// their records: named records owned by their table, looked up by name without regard to ASCII
// case, walked in the order they were added.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TyDbSymbolTableIterator;
class TyDbSymbolTableRecord;
class TyRxClass;

class TYHOST_EXPORT TyDbSymbolTable : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbSymbolTable);
    ~TyDbSymbolTable() override;

    // eKeyNotFound when no record (no record that is not erased, unless asked) has the name.
    Tyrn::ErrorStatus getAt(const char16_t* name, TyDbObjectId& id, bool getErasedRecord = false) const;
    Tyrn::ErrorStatus getAt(const char16_t* name, TyDbSymbolTableRecord*& pRecord, TyDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    // Erased records are not counted.
    bool has(const char16_t* name) const;
    bool has(TyDbObjectId id) const;

    // Adds the record to the table's database, owned by the table. Needs write-enabled.
    // eDuplicateRecordName for a name a record that is not erased has, eInvalidSymbolTableName
    // for a record without a name, eWrongObjectType for a record of another table's kind,
    // eAlreadyInDb for a record that is in a table (a record that names this table as its owner
    // without being entered in it, as a clone made for it does, is taken); the record then stays
    // the caller's.
    Tyrn::ErrorStatus add(TyDbSymbolTableRecord* pRecord);
    Tyrn::ErrorStatus add(TyDbObjectId& recordId, TyDbSymbolTableRecord* pRecord);

    // The records in table order; the caller deletes the iterator.
    Tyrn::ErrorStatus newIterator(TyDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Records;

protected:
    TyDbSymbolTable();
    // The class of the records this table holds.
    virtual TyRxClass* recordClass() const = 0;
    // The name a new record is entered under; tables that number names choose it here.
    virtual TyString nameForNewRecord(const TyString& requestedName) const;

private:
    bool mayAdd(const TyDbSymbolTableRecord* pRecord) const;
    friend class TyDbSymbolTableRecord;
    friend TyDbObjectId tydbRecordInPlace(const TyDbSymbolTable& table, const char16_t* name);
    Records* mpRecords;
};

class TYHOST_EXPORT TyDbSymbolTableRecord : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbSymbolTableRecord);
    ~TyDbSymbolTableRecord() override;

    Tyrn::ErrorStatus getName(TyString& name) const;
    TyString name() const;
    // Needs write-enabled. eInvalidSymbolTableName for an empty name or one holding a character
    // of <>/\":;?,|=` or a control character; eDuplicateRecordName when another record of its
    // table that is not erased has the name.
    Tyrn::ErrorStatus setName(const char16_t* name);

    // Whether the host's drawing checks leave the record alone (tydbSetExemptCheckFlag); filed
    // with the record.
    bool isExemptFromChecks() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    TyDbSymbolTableRecord();

    // A record wblock-cloned into a symbol table of the destination stands for the table's
    // record of the same name when it has one (the map then holds that record, not cloned);
    // otherwise the clone is entered in the table. Into any other owner it clones as every
    // object does.
    Tyrn::ErrorStatus subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                     bool isPrimary) const override;

    // The object's host part and the record's name and check exemption, read into `part`
    // without storing any of it, and stored at the end of a whole read (as TyDbObject's), so
    // that a derived record stores them together with its own fields.
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
    void storeHostPart(TyDbFiledHostPart& part) noexcept;

private:
    friend class TyDbSymbolTable;
    friend Tyrn::ErrorStatus tydbSetExemptCheckFlag(TyDbSymbolTableRecord* pRecord, int flag);
    TyString mName;
    bool mExemptFromChecks = false;
};

// Marks a record as exempt from the host's drawing checks (any flag but 0) or not (0). Needs the
// record write-enabled; eNullObjectPointer for no record.
TYHOST_EXPORT Tyrn::ErrorStatus tydbSetExemptCheckFlag(TyDbSymbolTableRecord* pRecord, int flag);

// Walks a symbol table's records in table order, over a snapshot taken when it was made.
class TYHOST_EXPORT TyDbSymbolTableIterator {
public:
    ~TyDbSymbolTableIterator();
    TyDbSymbolTableIterator(const TyDbSymbolTableIterator&) = delete;
    TyDbSymbolTableIterator& operator=(const TyDbSymbolTableIterator&) = delete;

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Tyrn::ErrorStatus getRecordId(TyDbObjectId& id) const;
    Tyrn::ErrorStatus getRecord(TyDbSymbolTableRecord*& pRecord, TyDb::OpenMode mode,
                                bool openErasedRecord = false) const;

private:
    friend class TyDbSymbolTable;
    struct Imp;
    explicit TyDbSymbolTableIterator(Imp* pImp);
    Imp* mpImp;
};
