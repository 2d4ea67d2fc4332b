// Writing and reading drawings in the group-code text form:
//   0 SECTION, 2 HEADER; 9 $VERSION, 90 version; 9 $HANDSEED, 105 seed; 9 $MEASUREMENT, 70 value;
//   9 $LUNITS, 70 value; 9 $DRAWINGVIEWS, 290 whether the drawing holds drawing views;
//   9 $ROOTS, five 360 groups (named-objects dictionary, block, layer, linetype and application
//   tables); 9 $CLAYER, 340 layer; 0 ENDSEC
//   0 SECTION, 2 CLASSES; per class 0 CLASS, 1 DXF name, 2 class name, 3 application; 0 ENDSEC
//   0 SECTION, 2 OBJECTS; per object in handle order 0 DXF name, 290 1 when erased, then the
//   object's own groups (its handle, group 5, first); 0 ENDSEC
//   0 EOF
// Reading makes and places every object first and reads their groups afterwards, so that the
// reader of one object may open any other.
#include "db/TyDbDatabase.h"

#include "TyDbDatabaseImp.h"
#include "TyDbDrawingSupport.h"
#include "TyDbFileIo.h"
#include "TyDbObjectImp.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbTextDxfFiler.h"
#include "rx/TyRxEvent.h"

#include <memory>
#include <new>

namespace {

constexpr int kNameGroup = 0;
constexpr int kSectionNameGroup = 2;
constexpr int kVariableGroup = 9;
constexpr int kErasedGroup = 290;

// Reads the groups of the text form in the order they must come; the first group out of order
// or of another value ends the reading with eBadDxfSequence.
class TextReader {
public:
    // The filer is held by reference and must outlive the reader.
    explicit TextReader(TyDbTextDxfFiler& filer) : mFiler(filer) {}

    bool next(resbuf& item) { return mFiler.readItem(&item) == Tyrn::eOk; }
    // The group is used up even when its code is wrong, so a caller that has alternatives must
    // peek first.
    bool expect(int code, resbuf& item) { return next(item) && item.restype == code; }
    bool expectText(int code, const char16_t* text)
    {
        resbuf item{};
        // The code is compared before the text is touched, because resval is a union and holds a
        // string only for text groups.
        return expect(code, item) && TyString(item.resval.rstring) == text;
    }
    bool peekIs(int code) const { return mFiler.groupCodeAt(mFiler.position()) == code; }
    bool peekIsText(int code, const char16_t* text)
    {
        if (!peekIs(code))
            return false;
        resbuf item{};
        next(item);
        // A value can only be seen by reading its group, so the group is pushed back and the
        // position ends where it was.
        mFiler.pushBackItem();
        return TyString(item.resval.rstring) == text;
    }
    TyDbTextDxfFiler& filer() { return mFiler; }

private:
    TyDbTextDxfFiler& mFiler;
};

// The variables must be written in exactly the order readHeader expects, as it does not search for
// names. The results of the single writes are dropped here; a refused write stays in the filer's
// status, which writeObjects returns at its end.
void writeHeader(TyDbTextDxfFiler& filer, const TyDbDatabase::Imp& imp, int version)
{
    filer.writeString(kNameGroup, u"SECTION");
    filer.writeString(kSectionNameGroup, u"HEADER");
    filer.writeString(kVariableGroup, u"$VERSION");
    filer.writeInt32(TyDb::kDxfInt32, version);
    filer.writeString(kVariableGroup, u"$HANDSEED");
    filer.writeHandle(105, imp.mHandseed);
    filer.writeString(kVariableGroup, u"$MEASUREMENT");
    filer.writeInt16(TyDb::kDxfInt16, int16_t(imp.mSettings.mMeasurement));
    filer.writeString(kVariableGroup, u"$LUNITS");
    filer.writeInt16(TyDb::kDxfInt16, imp.mSettings.mLunits);
    filer.writeString(kVariableGroup, u"$DRAWINGVIEWS");
    filer.writeBool(TyDb::kDxfBool, imp.mSettings.mHasDezirOzoViews);
    filer.writeString(kVariableGroup, u"$ROOTS");
    // The reader tells the roots apart by position alone: roots[0] is the named-objects dictionary
    // and roots[4] the application table.
    for (const TyDbObjectId& root : {imp.mNamedObjectsDictionary, imp.mBlockTable, imp.mLayerTable, imp.mLinetypeTable,
                                     imp.mRegAppTable})
        filer.writeObjectId(TyDb::kDxfHardOwnershipId, root);
    filer.writeString(kVariableGroup, u"$CLAYER");
    filer.writeObjectId(TyDb::kDxfHardPointerId, imp.mClayer);
    filer.writeString(kNameGroup, u"ENDSEC");
}

// Groups 1, 2 and 3 of each class match the order of the texts array in readClasses.
void writeClasses(TyDbTextDxfFiler& filer, const std::vector<TyDbFiledClass>& classes)
{
    filer.writeString(kNameGroup, u"SECTION");
    filer.writeString(kSectionNameGroup, u"CLASSES");
    for (const TyDbFiledClass& filed : classes) {
        filer.writeString(kNameGroup, u"CLASS");
        filer.writeString(1, filed.mDxfName);
        filer.writeString(2, filed.mName);
        filer.writeString(3, filed.mAppName);
    }
    filer.writeString(kNameGroup, u"ENDSEC");
}

Tyrn::ErrorStatus writeObjects(TyDbTextDxfFiler& filer, const std::vector<TyDbStub*>& stubs)
{
    filer.writeString(kNameGroup, u"SECTION");
    filer.writeString(kSectionNameGroup, u"OBJECTS");
    for (TyDbStub* pStub : stubs) {
        // This is the same name that tydbClassTableOf put into CLASSES, and the reader finds the
        // object's class by it.
        filer.writeString(kNameGroup, tydbFiledClassOf(pStub->mpObject).mDxfName);
        if (pStub->mErased)
            filer.writeBool(kErasedGroup, true);
        const TyDbFilingScope filing(pStub->mpObject);
        if (const Tyrn::ErrorStatus es = pStub->mpObject->dxfOutFields(&filer); es != Tyrn::eOk)
            return es;
    }
    filer.writeString(kNameGroup, u"ENDSEC");
    // Also reports a write refused earlier in the header or the classes, since the filer keeps its
    // first failure.
    return filer.filerStatus();
}

// The version GUID of the text file's content; false when it cannot be read.
bool versionGuidOfTextFile(const char16_t* windowsPath, GUID& guid)
{
    std::vector<uint8_t> bytes;
    if (tydbReadWholeFile(windowsPath, bytes) != Tyrn::eOk)
        return false;
    guid = TyDbDatabase::Imp::versionGuidOfFile(bytes.data(), bytes.size());
    return true;
}

bool readVariable(TextReader& reader, const char16_t* name, int code, resbuf& item)
{
    return reader.expectText(kVariableGroup, name) && reader.expect(code, item);
}

// Reads the variables in fixed order into locals and stores most of them only after ENDSEC and the
// range checks. The current layer is stored at once, so after a failure the database is left to
// tydbReadDrawing to empty.
bool readHeader(TextReader& reader, TyDbDatabase::Imp& imp, int& version)
{
    resbuf item{};
    if (!reader.expectText(kNameGroup, u"SECTION") || !reader.expectText(kSectionNameGroup, u"HEADER"))
        return false;
    if (!readVariable(reader, u"$VERSION", TyDb::kDxfInt32, item))
        return false;
    version = item.resval.rlong;
    if (!readVariable(reader, u"$HANDSEED", 105, item))
        return false;
    TyDbHandle handseed;
    if (!TyDbHandle::parse(item.resval.rstring, handseed))
        return false;
    if (!readVariable(reader, u"$MEASUREMENT", TyDb::kDxfInt16, item))
        return false;
    const int16_t measurement = item.resval.rint;
    if (!readVariable(reader, u"$LUNITS", TyDb::kDxfInt16, item))
        return false;
    const int16_t lunits = item.resval.rint;
    if (!readVariable(reader, u"$DRAWINGVIEWS", TyDb::kDxfBool, item))
        return false;
    // Any value other than 0 counts as true.
    const bool hasDezirOzoViews = item.resval.rint != 0;
    if (!reader.expectText(kVariableGroup, u"$ROOTS"))
        return false;
    TyDbObjectId roots[5];
    for (TyDbObjectId& root : roots) {
        if (!reader.expect(TyDb::kDxfHardOwnershipId, item))
            return false;
        tydbGetObjectId(root, item.resval.rlname);
    }
    if (!readVariable(reader, u"$CLAYER", TyDb::kDxfHardPointerId, item))
        return false;
    tydbGetObjectId(imp.mClayer, item.resval.rlname);
    if (!reader.expectText(kNameGroup, u"ENDSEC"))
        return false;
    // Refuses values the settings cannot take: linear units run from 1 to 5, so 0 and 6 both fail
    // the header.
    if ((measurement != TyDb::kEnglish && measurement != TyDb::kMetric) || lunits < 1 || lunits > 5)
        return false;
    imp.mSettings.mMeasurement = TyDb::MeasurementValue(measurement);
    imp.mSettings.mLunits = lunits;
    imp.mSettings.mHasDezirOzoViews = hasDezirOzoViews;
    imp.mNamedObjectsDictionary = roots[0];
    imp.mBlockTable = roots[1];
    imp.mLayerTable = roots[2];
    imp.mLinetypeTable = roots[3];
    imp.mRegAppTable = roots[4];
    // The seed is only ever raised. With a seed of 50 in the database, a file seed of 20 changes
    // nothing and one of 80 is taken over, so handles already passed are not given out again.
    if (handseed > imp.mHandseed)
        imp.mHandseed = handseed;
    return true;
}

bool readClasses(TextReader& reader, std::vector<TyDbFiledClass>& classes)
{
    if (!reader.expectText(kNameGroup, u"SECTION") || !reader.expectText(kSectionNameGroup, u"CLASSES"))
        return false;
    // Peeking leaves the group that ends the loop unread, so it can still be checked as ENDSEC
    // below. A section without classes is accepted.
    while (reader.peekIsText(kNameGroup, u"CLASS")) {
        resbuf item{};
        reader.next(item);
        TyDbFiledClass filed;
        // The position in the array gives the group code less one: i = 1 expects group 2 and fills
        // mName.
        TyString* const texts[] = {&filed.mDxfName, &filed.mName, &filed.mAppName};
        for (int i = 0; i < 3; ++i) {
            if (!reader.expect(i + 1, item))
                return false;
            *texts[i] = TyString(item.resval.rstring);
        }
        classes.push_back(std::move(filed));
    }
    return reader.expectText(kNameGroup, u"ENDSEC");
}

// Copies the groups of one object (up to the next group 0) into a filer of its own, so that
// the object reads exactly its own groups.
bool takeObjectGroups(TextReader& reader, TyDbMemoryDxfFiler& groups)
{
    // The next group 0 stays in the reader, because placeObjects needs it to tell another object
    // from ENDSEC. Running out of groups is no failure at this point.
    while (!reader.filer().atEOF() && !reader.peekIs(kNameGroup)) {
        resbuf item{};
        if (!reader.next(item) || groups.writeItem(item) != Tyrn::eOk)
            return false;
    }
    return true;
}

// Takes one object's groups and places its object; its groups wait to be read.
Tyrn::ErrorStatus placeObject(TextReader& reader, TyDbDatabase* pDatabase, const std::vector<TyDbFiledClass>& classes,
                              int version, std::vector<const TyDbStub*>& placed)
{
    resbuf item{};
    // placeObjects has already seen that this is a group 0, so the result needs no test.
    reader.next(item);
    // The class must be listed in the file's own CLASSES section; a name missing there ends the
    // read even if the program has such a class.
    const TyDbFiledClass* pClass = tydbFindByDxfName(classes, TyString(item.resval.rstring));
    if (!pClass)
        return Tyrn::eBadDxfSequence;
    const bool erased = reader.peekIs(kErasedGroup);
    if (erased)
        reader.next(item);
    if (!reader.peekIs(TyDb::kDxfHandle) || !reader.next(item))
        return Tyrn::eBadDxfSequence;
    TyDbHandle handle;
    if (!TyDbHandle::parse(item.resval.rstring, handle))
        return Tyrn::eBadDxfSequence;
    // The handle is needed now to find the row, yet it is also the first of the object's own
    // groups. Pushing it back lets takeObjectGroups copy it with the rest.
    reader.filer().pushBackItem();

    // Held by a shared pointer because the pending read below runs after this function has
    // returned and must still find the groups.
    auto pGroups = std::make_shared<TyDbMemoryDxfFiler>(pDatabase, TyDb::kFileFiler);
    // Gives the object the file's version to read by, not that of the running program.
    pGroups->setDwgVersion(TyDb::TyDbDwgVersion(version));
    if (!takeObjectGroups(reader, *pGroups))
        return Tyrn::eBadDxfSequence;
    std::unique_ptr<TyDbObject> pMade = tydbNewFiledObject(*pClass, false);
    // Taken before placing, as tydbPlaceFiledObject empties pMade when it succeeds. From then on
    // the row owns the object.
    TyDbObject* pObject = pMade.get();
    if (const Tyrn::ErrorStatus es = tydbPlaceFiledObject(pDatabase, handle, pMade, erased); es != Tyrn::eOk)
        return es;
    auto readGroups = [pObject, pGroups]() {
        const TyDbFilingScope filing(pObject);
        Tyrn::ErrorStatus es = pObject->dxfInFields(pGroups.get());
        // The object may report success although one of its reads failed, so the filer's own
        // status is asked too.
        if (es == Tyrn::eOk)
            es = pGroups->filerStatus();
        // Groups left over are an error: an object that reads 10 of its 12 groups makes the whole
        // read fail instead of losing 2 silently.
        if (es == Tyrn::eOk && !pGroups->atEOF())
            es = Tyrn::eBadDxfSequence;
        return es;
    };
    // Only stored here. tydbReadPlacedObjects runs the reads in the order of placed, after the
    // OBJECTS section has been taken in completely.
    pDatabase->imp()->setPendingRead(pObject->imp()->mpStub, std::move(readGroups));
    placed.push_back(pObject->imp()->mpStub);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus placeObjects(TextReader& reader, TyDbDatabase* pDatabase, const std::vector<TyDbFiledClass>& classes,
                               int version, std::vector<const TyDbStub*>& placed)
{
    if (!reader.expectText(kNameGroup, u"SECTION") || !reader.expectText(kSectionNameGroup, u"OBJECTS"))
        return Tyrn::eBadDxfSequence;
    // Each group 0 other than ENDSEC starts an object. placeObject uses up that group and the
    // object's own, which brings the loop to the next group 0.
    while (reader.peekIs(kNameGroup) && !reader.peekIsText(kNameGroup, u"ENDSEC")) {
        if (const Tyrn::ErrorStatus es = placeObject(reader, pDatabase, classes, version, placed); es != Tyrn::eOk)
            return es;
    }
    // The checks run from left to right and use up the groups as they go; nothing may follow EOF.
    if (!reader.expectText(kNameGroup, u"ENDSEC") || !reader.expectText(kNameGroup, u"EOF") || !reader.filer().atEOF())
        return Tyrn::eBadDxfSequence;
    return Tyrn::eOk;
}

// Reads the whole drawing into the empty database; what it placed stays there when it fails.
Tyrn::ErrorStatus readDrawing(TextReader& reader, TyDbDatabase* pDatabase, int& version)
{
    std::vector<TyDbFiledClass> classes;
    if (!readHeader(reader, *pDatabase->imp(), version) || !readClasses(reader, classes))
        return Tyrn::eBadDxfSequence;
    // The version is judged before the first object is made, since each object's groups are read
    // by it. A drawing that is too new gets a status of its own; one below the oldest version
    // counts as malformed.
    if (version > TyDb::kDHL_Newest)
        return Tyrn::eVersionTooNew;
    if (version < TyDb::kDHL_Oldest)
        return Tyrn::eBadDxfSequence;
    std::vector<const TyDbStub*> placed;
    if (const Tyrn::ErrorStatus es = placeObjects(reader, pDatabase, classes, version, placed); es != Tyrn::eOk)
        return es;
    return tydbReadPlacedObjects(*pDatabase->imp(), placed);
}

}

// Saves in three stages: the objects are prepared, the sections go into the filer, and the filer
// writes the file. The database takes a new version GUID only after the file has been written.
Tyrn::ErrorStatus TyDbDatabase::dxfOut(const char16_t* windowsPath, int version)
{
    if (!windowsPath || !windowsPath[0] || version < TyDb::kDHL_Oldest || version > TyDb::kDHL_Newest)
        return Tyrn::eInvalidInput;
    // Fired before the objects are prepared and listed, so what a listener adds or changes is
    // still saved.
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireBeginSave(this, windowsPath);
    if (const Tyrn::ErrorStatus es = tydbPrepareObjectsForSave(this, version, true); es != Tyrn::eOk)
        return es;
    // Must come after the preparation, which may add objects; a list made earlier would miss them.
    const std::vector<TyDbStub*> stubs = tydbStubsInHandleOrder(*mpImp);
    // As a file filer it files ids of erased objects as null in writeObjectId.
    TyDbTextDxfFiler filer(this, TyDb::kFileFiler);
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    writeHeader(filer, *mpImp, version);
    writeClasses(filer, tydbClassTableOf(stubs));
    if (const Tyrn::ErrorStatus es = writeObjects(filer, stubs); es != Tyrn::eOk)
        return es;
    filer.writeString(kNameGroup, u"EOF");
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    // The filer gets the path only here, so a failure in writing the sections does not touch a
    // file already at that path.
    if (const Tyrn::ErrorStatus es = filer.writeToFile(windowsPath); es != Tyrn::eOk)
        return es;
    // The file is written: reading it back for its GUID may fail without failing the save.
    GUID versionGuid;
    try {
        if (!versionGuidOfTextFile(windowsPath, versionGuid))
            tydbNewGuid(versionGuid);
    } catch (const std::bad_alloc&) {
        // Reading the whole file back needs memory for all of it. If that runs out, the save still
        // stands and gets a fresh GUID.
        tydbNewGuid(versionGuid);
    }
    mpImp->mVersionGuid = versionGuid;
    return Tyrn::eOk;
}

// Reads only into a database without objects. File name, original version and GUID are set after
// the read has succeeded, so a failed read leaves them as they were set before.
Tyrn::ErrorStatus TyDbDatabase::dxfIn(const char16_t* windowsPath)
{
    if (mpImp->holdsObjects())
        return Tyrn::eNotApplicable;
    TyDbTextDxfFiler filer(this, TyDb::kFileFiler);
    if (const Tyrn::ErrorStatus es = filer.openForRead(windowsPath); es != Tyrn::eOk)
        return es;
    // The name is copied and the GUID worked out before the read starts, so running out of memory
    // in these steps comes before the database is changed. The name is only swapped in at the end.
    TyString fileName(windowsPath);
    GUID versionGuid;
    if (!versionGuidOfTextFile(windowsPath, versionGuid))
        tydbNewGuid(versionGuid);
    TextReader reader(filer);
    int version = 0;
    // The wrapper empties the database again when readDrawing fails halfway, which readDrawing
    // itself does not do.
    if (const Tyrn::ErrorStatus es = tydbReadDrawing(*mpImp, [&] { return readDrawing(reader, this, version); });
        es != Tyrn::eOk)
        return es;
    std::swap(mpImp->mFileName, fileName);
    mpImp->mOriginalVersion = TyDb::TyDbDwgVersion(version);
    // Reset after the read, so that a drawing just opened does not count as modified.
    mpImp->mDbmod = 0;
    mpImp->mVersionGuid = versionGuid;
    // Comes last, so listeners find the name, version and GUID already in place.
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireDxfInComplete(this);
    return Tyrn::eOk;
}
