#pragma once
// A drawing: the owner of every database object through its handle table, with the named-objects
// dictionary, the symbol tables, model and paper space, the annotation scales, the drawing
// settings the module reads, and the saving and opening of the stand-in's own binary drawing
// format and its group-code text form.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"

class TyDbAuditInfo;
class TyDbBlockTable;
class TyDbDatabaseReactor;
class TyDbDictionary;
class TyDbIdMapping;
class TyDbLayerTable;
class TyDbLinetypeTable;
class TyDbObject;
class TyDbObjectContextManager;
class TyDbRegAppTable;
class TyDbViewTable;
class TyDbViewportTable;
class TyDbUndoController;
class TyString;

// Failures (the rule of TyDbObject.h, for the database's own entry points): an operation that
// fails leaves the database as it was, leaves the file it was to replace whole, leaks nothing
// and never answers eOk for work it did not finish. A failing allocation surfaces as the
// exception the allocation raised: std::bad_alloc from operator new or from the platform
// heap's allocator, or whatever the installed new-handler throws while the heap's new-handler
// switch is on (a module's out-of-memory handler throws its memory exception); the operation
// has put everything back before the exception leaves it. Statuses are for what the input or
// the file system refuses.
// An operation of several steps that each change the database puts everything back through a
// take-back scope (TyDbTakeBackScope, below): what it added is removed entirely, not left
// erased, so that a drawing saved after the failure is byte for byte the one saved before.
class TYHOST_EXPORT TyDbDatabase : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDatabase);
    // buildDefaultDrawing: the default drawing (named-objects dictionary; block table with
    // "*Model_Space" and "*Paper_Space"; layer "0"; linetypes "ByBlock", "ByLayer",
    // "Continuous"; application "TYRN"; the standard annotation scales, ratios from 1:100 to
    // 100:1 and then the five imperial ones from 1/4" = 1'-0" to 1'-0" = 1'-0"; the layout
    // dictionary with "Model" and "Layout1"); false gives an empty database to read a file into.
    // The stand-in has no documents, so noDocument changes nothing.
    explicit TyDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    // Deletes every object of the database.
    ~TyDbDatabase() override;
    TyDbDatabase(const TyDbDatabase&) = delete;
    TyDbDatabase& operator=(const TyDbDatabase&) = delete;

    // Gives the object an id and the next handle and leaves it open for write (close it when
    // done); its owner is not set. eNullObjectPointer, eAlreadyInDb for an object that is in
    // a database already, or eOutOfMemory when the handles are used up (the seed is the last
    // value of the 64-bit range, which is never given); the object is then not added and stays
    // the caller's, as it does when a failing allocation throws.
    Tyrn::ErrorStatus addTyDbObject(TyDbObjectId& id, TyDbObject* pObject);
    // The id of a handle. eUnknownHandle when the database has none and createIfNotFound is off;
    // with it on, an id for an object still to come is made. eNullHandle for the null handle;
    // eInvalidInput for making one of the last value of the 64-bit range, which is no handle
    // (the seed after it would wrap to the null handle).
    // The stand-in has no external references: xRefId is not used.
    Tyrn::ErrorStatus getTyDbObjectId(TyDbObjectId& id, bool createIfNotFound, const TyDbHandle& handle,
                                      uint32_t xRefId = 0);
    // The next handle to be given.
    TyDbHandle handseed() const;

    TyDbObjectId blockTableId() const;
    TyDbObjectId layerTableId() const;
    TyDbObjectId linetypeTableId() const;
    TyDbObjectId regAppTableId() const;
    TyDbObjectId namedObjectsDictionaryId() const;
    // The dictionary of the drawing's visual styles (TyDbVisualStyle, by name), kept in the
    // named-objects dictionary under kTyDbVisualStyleDictionaryKey; a new drawing holds the
    // standard styles. Null when the drawing has none.
    TyDbObjectId visualStyleDictionaryId() const;
    TyDbObjectId modelSpaceId() const;
    TyDbObjectId paperSpaceId() const;
    Tyrn::ErrorStatus getNamedObjectsDictionary(TyDbDictionary*& pDictionary, TyDb::OpenMode mode) const;
    Tyrn::ErrorStatus getBlockTable(TyDbBlockTable*& pTable, TyDb::OpenMode mode) const;
    Tyrn::ErrorStatus getLayerTable(TyDbLayerTable*& pTable, TyDb::OpenMode mode) const;
    Tyrn::ErrorStatus getLinetypeTable(TyDbLinetypeTable*& pTable, TyDb::OpenMode mode) const;
    Tyrn::ErrorStatus getRegAppTable(TyDbRegAppTable*& pTable, TyDb::OpenMode mode) const;
    // The viewport table with its "*Active" record. A new drawing has none until it is first
    // asked for: then both are made, so that drawings that never ask keep the objects they had.
    TyDbObjectId viewportTableId();
    Tyrn::ErrorStatus getViewportTable(TyDbViewportTable*& pTable, TyDb::OpenMode mode);
    // The view table of the drawing's named views. A new drawing has none until it is first
    // asked for: then an empty one is made, so that drawings that never ask keep their objects.
    TyDbObjectId viewTableId();
    Tyrn::ErrorStatus getViewTable(TyDbViewTable*& pTable, TyDb::OpenMode mode);
    // The layout dictionary (kTyDbLayoutDictionary in the named-objects dictionary); null when
    // the drawing has none.
    TyDbObjectId layoutDictionaryId() const;

    // Transient database reactors: held once each, not owned, not filed. They hear the appends,
    // modifications and erasures of the database's objects, after the objects' own reactors,
    // and the database's deletion.
    void addReactor(TyDbDatabaseReactor* pReactor) const;
    void removeReactor(TyDbDatabaseReactor* pReactor) const;

    // The current layer.
    TyDbObjectId clayer() const;
    // eInvalidInput for an id that is not a layer of this database.
    Tyrn::ErrorStatus setClayer(TyDbObjectId layerId);
    // The current section and detail view styles that new section lines and detail boundaries
    // take (the host's model-documentation settings); null until set. The stand-in keeps them for
    // the life of the database and does not file them. eInvalidInput for an id of another
    // database; the null id clears the setting.
    TyDbObjectId sectionViewStyle() const;
    Tyrn::ErrorStatus setSectionViewStyle(TyDbObjectId styleId);
    TyDbObjectId detailViewStyle() const;
    Tyrn::ErrorStatus setDetailViewStyle(TyDbObjectId styleId);
    TyDb::MeasurementValue measurement() const;
    Tyrn::ErrorStatus setMeasurement(TyDb::MeasurementValue value);
    TyDbObjectId byLayerLinetype() const;
    TyDbObjectId byBlockLinetype() const;
    TyDbObjectId continuousLinetype() const;
    // Adds the linetype as the standard linetype file defines it (tydbGetLinetypeFilename, in
    // db/TyDbLinetypeFile.h). Names compare without regard to ASCII case; the file name may
    // carry a folder. eInvalidInput without a name or a file name, eFileNotFound for a file the
    // host does not have, eKeyNotFound when the file does not define the linetype,
    // eDuplicateRecordName when the drawing has it already; otherwise the status of opening
    // the linetype table or of adding the record.
    Tyrn::ErrorStatus loadLineTypeFile(const char16_t* linetypeName, const char16_t* fileName);
    // The linear-units setting (LUNITS): 1 scientific, 2 decimal, 3 engineering, 4 architectural,
    // 5 fractional; 2 in a new drawing.
    int16_t lunits() const;
    // eInvalidInput outside 1 .. 5.
    Tyrn::ErrorStatus setLunits(int16_t units);
    // The global linetype scale (LTSCALE): 1.0 in a new drawing. The stand-in keeps it for the
    // session only; it is not filed.
    double ltscale() const;
    // eInvalidInput for a scale that is not finite and above 0.
    Tyrn::ErrorStatus setLtscale(double scale);
    // The linear-units precision (LUPREC), the decimal places lengths are shown with: 4 in a new
    // drawing. The stand-in keeps it for the session only; it is not filed.
    int16_t luprec() const;
    // eInvalidInput outside 0 .. 8.
    Tyrn::ErrorStatus setLuprec(int16_t precision);

    // The drawing's object contexts (its annotation scales); owned by the database.
    TyDbObjectContextManager* objectContextManager() const;

    // Whether the drawing changed since it was made, opened or saved.
    bool isModified() const;
    void setModified(bool modified);

    // The file the database was read from or last saved to; empty when none.
    Tyrn::ErrorStatus getFilename(const char16_t*& pFileName) const;
    // The GUID of this version of the drawing as braced upper-case text
    // ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"): a new drawing has a GUID of its own; a drawing
    // read from a file, or saved to one, has the GUID of that file's content, so reopening an
    // unchanged file gives the same GUID and saving other content gives another. eOk.
    Tyrn::ErrorStatus getVersionGuid(TyString& guidText) const;
    // The format version value of the file the database was read from (the current one for a
    // new database).
    TyDb::TyDbDwgVersion originalFileVersion() const;

    // Saves the drawing in the stand-in's binary format at that format version (objects branch
    // on it). The drawing is written to a file beside the target, which replaces the target
    // only once it is complete and closed; it keeps the target's mode (and owner, where the
    // user may keep it). eInvalidInput for a version above the current one, eFileAccessErr
    // when the file cannot be written or the target is read-only or not the user's to write
    // (an existing file is then left as it was); a failing allocation throws, with the file and
    // the database as they were.
    Tyrn::ErrorStatus saveAs(const char16_t* windowsPath, int version = TyDb::kDHL_CURRENT);
    // Reads a drawing into an empty database (eNotApplicable otherwise). A file that cannot be
    // read or is damaged answers its status (eFileNotFound, eFileAccessErr, eBadDwgHeader,
    // eFilerError, eEndOfFile, ...) and leaves the database empty. Objects of classes that are
    // not registered are kept as proxies that write their bytes back unchanged. A failing
    // allocation throws, with the database empty. A drawing that opens saves in both forms and
    // opens again with the same objects: what could not be written back (a handle at the end
    // of the 64-bit range, a normal that cannot be made unit) is refused.
    Tyrn::ErrorStatus readDwgFile(const char16_t* windowsPath);
    // The same drawing in the group-code text form, with the same rules for failures.
    Tyrn::ErrorStatus dxfOut(const char16_t* windowsPath, int version = TyDb::kDHL_CURRENT);
    Tyrn::ErrorStatus dxfIn(const char16_t* windowsPath);

    // Keeps in the list only the ids that no other object of the database refers to by a hard
    // pointer: every object that is neither erased nor in the list files itself through a purge
    // filer, and the ids it writes as hard pointers leave the list. Ownership is no such reference: an
    // object its owner alone holds is purgeable. Ids of erased objects, null ids and ids of
    // other databases leave the list; an object open for write elsewhere is not asked. eOk; the
    // objects themselves are not touched.
    Tyrn::ErrorStatus purge(TyDbObjectIdArray& ids) const;

    // The database's undo recorder.
    TyDbUndoController* undoController() const;
    // Whether the undo recorder is replaying an undo or a redo.
    bool isCurrentlyUndoing() const;

    // Deep-clones the objects into the owner, an object of this database, as primary clones
    // (each with what it hard-owns), then translates the ids held by every clone through the
    // map. The map's destination becomes this database. Objects already cloned in the map are
    // passed over. eNullObjectId for a null owner, eWrongDatabase for an owner or an object of
    // another database; the first failing open or clone stops the cloning with its status, the
    // clones made so far then stay, translated.
    Tyrn::ErrorStatus deepCloneObjects(const TyDbObjectIdArray& ids, TyDbObjectId ownerId, TyDbIdMapping& idMap);
    // The same into another database (the owner's), following hard pointers too. The fixed
    // objects of this database (named-objects dictionary, symbol tables, model and paper space,
    // layout and visual-style dictionaries) stand for their counterparts in the destination, and
    // a symbol table record or a visual style stands for the destination's one of the same name
    // when there is one; ids into
    // this database that nothing cloned become null. eWrongDatabase for objects of another
    // database than this one.
    Tyrn::ErrorStatus wblockCloneObjects(const TyDbObjectIdArray& ids, TyDbObjectId ownerId, TyDbIdMapping& idMap);

    // Audits every object that is not erased, in handle order, in pass 1 and then pass 2; each
    // is opened for write when the audit fixes errors, else for read (one that cannot be opened
    // is passed over). Answers by the errors reported during this audit: eOk for none;
    // otherwise eAuditErrorsFound when not fixing, eAuditFixedAll when every error was fixed,
    // eAuditFixedSome when not. eNullObjectPointer for no audit information.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);

    // The state behind the database, defined inside the database library only.
    struct Imp;
    Imp* imp() const { return mpImp; }

private:
    Imp* mpImp;
};

// What an operation changes in a database, taken back unless the operation keeps it. While the
// scope runs, the database notes the state of each object it held when the scope began (its
// filed fields and whether it is erased) before the object's first change. When the scope ends
// without keep(), by a failing status or by an exception passing through, the noted objects get
// their states back, without notifications and without undo records; every object added since
// the scope began is deleted, and its id stays valid memory that names nothing (no object, no
// database, the null handle; opening it answers eBrokenHandle); the handle seed is as it was,
// so that its handles are given again; what undo recorded since is dropped; the current layer,
// the active layout, the settings and the modified flag are as they were, and the regeneration
// queue holds none of the objects removed. Reactors hear nothing of the take-back.
// Scopes nest: one that keeps leaves its changes to the scope around it. Every object added in
// the scope is closed before it ends (declare the scope before the object pointers of the
// operation); ending with one still open stops the process, as an open-mode violation does.
// Undo groups are not opened or closed across its bounds. Beginning a scope may throw the
// allocation's exception, before anything changed; so may noting a state, before the object
// changes. Putting a state back reads it, which allocates: should that fail as well, that one
// object keeps what it was changed to. No database, no scope.
class TYHOST_EXPORT TyDbTakeBackScope {
public:
    explicit TyDbTakeBackScope(TyDbDatabase* pDatabase);
    ~TyDbTakeBackScope();
    TyDbTakeBackScope(const TyDbTakeBackScope&) = delete;
    TyDbTakeBackScope& operator=(const TyDbTakeBackScope&) = delete;

    // The changes stay when the scope ends.
    void keep();

private:
    TyDbDatabase* mpDatabase;
    bool mKept = false;
};

// The mark that a drawing holds drawing views of the model-documentation module: the module
// sets it when it makes or reads a view; it is filed with the drawing and never cleared. False
// for no database.
TYHOST_EXPORT bool tydbiHasDezirOzoViews(TyDbDatabase* pDatabase);
// Sets the mark (and marks the drawing modified when it was not set); no database is ignored.
TYHOST_EXPORT void tydbiSetHasDezirOzoViews(TyDbDatabase* pDatabase);

// The drawing's modification value (DBMOD): 0 when the drawing is unchanged since it was made,
// opened or saved; kTyDbDbmodObjects once an object or a setting changed (isModified answers
// whether it is not 0). 0 for no database.
inline constexpr int16_t kTyDbDbmodObjects = 1;
TYHOST_EXPORT int16_t tydbGetDbmod(TyDbDatabase* pDatabase);
// Sets the value as given: 0 makes the drawing unmodified. eNullObjectPointer for no database.
TYHOST_EXPORT Tyrn::ErrorStatus tydbSetDbmod(TyDbDatabase* pDatabase, int16_t value);
