// Saving and opening drawings in the stand-in's binary format. The file is one sequence of the
// binary filer's tagged values:
//   String "TyDrawing"; Int32 format version; UInt64 handle seed;
//   UInt32 class count, then per class: String name, String DXF name, String application;
//   HardOwnershipId named-objects dictionary, block, layer, linetype and application tables;
//   HardPointerId current layer; Int16 measurement; Int16 linear units; Bool holds drawing views;
//   UInt32 object count, then per object in handle order: String class name, Handle,
//   UInt8 flags (1 kept as text groups, 2 erased), then the object's own binary filing as one
//   block of Bytes.
// Reading makes and places every object first and reads their fields afterwards, so that the
// reader of one object may open any other.
#include "db/TyDbDatabase.h"

#include "TyDbDatabaseImp.h"
#include "TyDbDrawingSupport.h"
#include "TyDbObjectImp.h"
#include "db/TyDbFileDwgFiler.h"
#include "db/TyDbProxyObject.h"
#include "rx/TyRxEvent.h"

namespace {

constexpr const char16_t* kDrawingMagic = u"TyDrawing";
constexpr uint8_t kKeptAsGroups = 1;
constexpr uint8_t kErased = 2;

uint8_t flagsOf(const TyDbStub& stub)
{
    uint8_t flags = stub.mErased ? kErased : 0;
    if (const TyDbProxyObject* pProxy = TyDbProxyObject::cast(stub.mpObject); pProxy && pProxy->holdsGroups())
        flags |= kKeptAsGroups;
    return flags;
}

// Files one object on its own, so that it can be written as one block and read back alone.
Tyrn::ErrorStatus fileObject(TyDbObject* pObject, int version, TyDbMemoryDwgFiler& filer)
{
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    const TyDbFilingScope filing(pObject);
    return pObject->dwgOutFields(&filer);
}

void writeHeader(TyDbFileDwgFiler& filer, const TyDbDatabase::Imp& imp, int version,
                 const std::vector<TyDbFiledClass>& classes)
{
    filer.writeString(kDrawingMagic);
    filer.writeInt32(version);
    filer.writeUInt64(imp.mHandseed.value());
    filer.writeUInt32(uint32_t(classes.size()));
    for (const TyDbFiledClass& filed : classes) {
        filer.writeString(filed.mName);
        filer.writeString(filed.mDxfName);
        filer.writeString(filed.mAppName);
    }
    for (const TyDbObjectId& root : {imp.mNamedObjectsDictionary, imp.mBlockTable, imp.mLayerTable, imp.mLinetypeTable,
                                     imp.mRegAppTable})
        filer.writeHardOwnershipId(root);
    filer.writeHardPointerId(imp.mClayer);
    filer.writeInt16(int16_t(imp.mSettings.mMeasurement));
    filer.writeInt16(imp.mSettings.mLunits);
    filer.writeBool(imp.mSettings.mHasDezirOzoViews);
}

Tyrn::ErrorStatus readClasses(TyDbDwgFiler& filer, std::vector<TyDbFiledClass>& classes)
{
    uint32_t count = 0;
    if (filer.readUInt32(&count) != Tyrn::eOk)
        return filer.filerStatus();
    if (count > filer.bytesLeft()) {
        filer.setFilerStatus(Tyrn::eEndOfFile);
        return filer.filerStatus();
    }
    for (uint32_t i = 0; i < count && filer.filerStatus() == Tyrn::eOk; ++i) {
        TyDbFiledClass filed;
        filer.readString(filed.mName);
        filer.readString(filed.mDxfName);
        filer.readString(filed.mAppName);
        classes.push_back(std::move(filed));
    }
    return filer.filerStatus();
}

Tyrn::ErrorStatus readHeader(TyDbFileDwgFiler& filer, TyDbDatabase::Imp& imp, int& version,
                             std::vector<TyDbFiledClass>& classes)
{
    TyString magic;
    filer.readString(magic);
    if (filer.filerStatus() != Tyrn::eOk || magic != kDrawingMagic)
        return Tyrn::eBadDwgHeader;
    uint64_t handseed = 0;
    filer.readInt32(&version);
    filer.readUInt64(&handseed);
    if (filer.filerStatus() != Tyrn::eOk || version < TyDb::kDHL_Oldest)
        return Tyrn::eBadDwgHeader;
    if (version > TyDb::kDHL_Newest)
        return Tyrn::eVersionTooNew;
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    if (readClasses(filer, classes) != Tyrn::eOk)
        return filer.filerStatus();
    TyDbHardOwnershipId roots[5];
    for (TyDbHardOwnershipId& root : roots)
        filer.readHardOwnershipId(&root);
    TyDbHardPointerId clayer;
    int16_t measurement = 0;
    int16_t lunits = 0;
    bool hasDezirOzoViews = false;
    filer.readHardPointerId(&clayer);
    filer.readInt16(&measurement);
    filer.readInt16(&lunits);
    filer.readBool(&hasDezirOzoViews);
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    if ((measurement != TyDb::kEnglish && measurement != TyDb::kMetric) || lunits < 1 || lunits > 5)
        return Tyrn::eBadDwgHeader;
    imp.mNamedObjectsDictionary = roots[0];
    imp.mBlockTable = roots[1];
    imp.mLayerTable = roots[2];
    imp.mLinetypeTable = roots[3];
    imp.mRegAppTable = roots[4];
    imp.mClayer = clayer;
    imp.mSettings.mMeasurement = TyDb::MeasurementValue(measurement);
    imp.mSettings.mLunits = lunits;
    imp.mSettings.mHasDezirOzoViews = hasDezirOzoViews;
    if (handseed > imp.mHandseed.value())
        imp.mHandseed = TyDbHandle(handseed);
    return Tyrn::eOk;
}

const TyDbFiledClass* classNamed(const std::vector<TyDbFiledClass>& classes, const TyString& name)
{
    for (const TyDbFiledClass& filed : classes) {
        if (filed.mName == name)
            return &filed;
    }
    return nullptr;
}

// Reads one object record and places its object; its class must be in the class table. The
// fields wait: their block must then be read whole by the object, nothing less.
Tyrn::ErrorStatus placeObject(TyDbFileDwgFiler& filer, TyDbDatabase* pDatabase, int version,
                              const std::vector<TyDbFiledClass>& classes, std::vector<const TyDbStub*>& placed)
{
    TyString className;
    TyDbHandle handle;
    uint8_t flags = 0;
    uint32_t size = 0;
    filer.readString(className);
    filer.readHandle(&handle);
    filer.readUInt8(&flags);
    filer.readUInt32(&size);
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    const TyDbFiledClass* pClass = classNamed(classes, className);
    if (!pClass)
        return Tyrn::eBadDwgHeader;
    if (size > filer.bytesLeft())
        return Tyrn::eEndOfFile;
    std::vector<uint8_t> bytes(size);
    if (filer.readBytes(bytes.data(), size) != Tyrn::eOk)
        return filer.filerStatus();

    std::unique_ptr<TyDbObject> pMade = tydbNewFiledObject(*pClass, (flags & kKeptAsGroups) != 0);
    if (TyDbProxyObject* pProxy = TyDbProxyObject::cast(pMade.get()))
        pProxy->setKeptAsGroups((flags & kKeptAsGroups) != 0);
    TyDbObject* pObject = pMade.get();
    if (const Tyrn::ErrorStatus es = tydbPlaceFiledObject(pDatabase, handle, pMade, (flags & kErased) != 0);
        es != Tyrn::eOk)
        return es;
    auto readFields = [pDatabase, pObject, version, bytes = std::move(bytes)]() {
        TyDbMemoryDwgFiler fields(pDatabase, TyDb::kFileFiler);
        fields.setDwgVersion(TyDb::TyDbDwgVersion(version));
        fields.setData(bytes.data(), bytes.size());
        const TyDbFilingScope filing(pObject);
        Tyrn::ErrorStatus es = pObject->dwgInFields(&fields);
        if (es == Tyrn::eOk)
            es = fields.filerStatus();
        if (es == Tyrn::eOk && fields.bytesLeft() != 0)
            es = Tyrn::eFilerError;
        return es;
    };
    pDatabase->imp()->setPendingRead(pObject->imp()->mpStub, std::move(readFields));
    placed.push_back(pObject->imp()->mpStub);
    return Tyrn::eOk;
}

// Reads the whole drawing into the empty database; what it placed stays there when it fails.
Tyrn::ErrorStatus readDrawing(TyDbFileDwgFiler& filer, TyDbDatabase* pDatabase, int& version)
{
    std::vector<TyDbFiledClass> classes;
    if (const Tyrn::ErrorStatus es = readHeader(filer, *pDatabase->imp(), version, classes); es != Tyrn::eOk)
        return es;
    uint32_t count = 0;
    if (filer.readUInt32(&count) != Tyrn::eOk)
        return filer.filerStatus();
    if (count > filer.bytesLeft())
        return Tyrn::eEndOfFile;
    std::vector<const TyDbStub*> placed;
    for (uint32_t i = 0; i < count; ++i) {
        if (const Tyrn::ErrorStatus es = placeObject(filer, pDatabase, version, classes, placed); es != Tyrn::eOk)
            return es;
    }
    if (filer.bytesLeft() != 0)
        return Tyrn::eFilerError;
    return tydbReadPlacedObjects(*pDatabase->imp(), placed);
}

}

Tyrn::ErrorStatus TyDbDatabase::saveAs(const char16_t* windowsPath, int version)
{
    if (!windowsPath || !windowsPath[0] || version < TyDb::kDHL_Oldest || version > TyDb::kDHL_Newest)
        return Tyrn::eInvalidInput;
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireBeginSave(this, windowsPath);
    if (const Tyrn::ErrorStatus es = tydbPrepareObjectsForSave(this, version, false); es != Tyrn::eOk)
        return es;
    const std::vector<TyDbStub*> stubs = tydbStubsInHandleOrder(*mpImp);
    TyDbFileDwgFiler filer(this, TyDb::kFileFiler);
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    writeHeader(filer, *mpImp, version, tydbClassTableOf(stubs));
    filer.writeUInt32(uint32_t(stubs.size()));
    for (TyDbStub* pStub : stubs) {
        TyDbMemoryDwgFiler fields(this, TyDb::kFileFiler);
        if (const Tyrn::ErrorStatus es = fileObject(pStub->mpObject, version, fields); es != Tyrn::eOk)
            return es;
        if (fields.filerStatus() != Tyrn::eOk)
            return fields.filerStatus();
        filer.writeString(tydbFiledClassOf(pStub->mpObject).mName);
        filer.writeHandle(pStub->mHandle);
        filer.writeUInt8(flagsOf(*pStub));
        filer.writeUInt32(uint32_t(fields.size()));
        filer.writeBytes(fields.data(), fields.size());
    }
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    // Everything that allocates happens before the file is replaced: once it is, the save is
    // done and nothing can fail any more.
    TyString fileName(windowsPath);
    const GUID versionGuid = Imp::versionGuidOfFile(filer.data(), filer.size());
    if (const Tyrn::ErrorStatus es = filer.writeToFile(windowsPath); es != Tyrn::eOk)
        return es;
    std::swap(mpImp->mFileName, fileName);
    mpImp->mDbmod = 0;
    mpImp->mVersionGuid = versionGuid;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDatabase::readDwgFile(const char16_t* windowsPath)
{
    if (mpImp->holdsObjects())
        return Tyrn::eNotApplicable;
    TyDbFileDwgFiler filer(this, TyDb::kFileFiler);
    if (const Tyrn::ErrorStatus es = filer.openForRead(windowsPath); es != Tyrn::eOk)
        return es;
    TyString fileName(windowsPath);
    const GUID versionGuid = Imp::versionGuidOfFile(filer.data(), filer.size());
    int version = 0;
    if (const Tyrn::ErrorStatus es = tydbReadDrawing(*mpImp, [&] { return readDrawing(filer, this, version); });
        es != Tyrn::eOk)
        return es;
    std::swap(mpImp->mFileName, fileName);
    mpImp->mOriginalVersion = TyDb::TyDbDwgVersion(version);
    mpImp->mDbmod = 0;
    mpImp->mVersionGuid = versionGuid;
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireDwgFileOpened(this, windowsPath);
    return Tyrn::eOk;
}
