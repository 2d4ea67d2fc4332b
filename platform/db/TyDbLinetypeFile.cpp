// The standard linetype files the stand-in holds built in, and the loading of one linetype of
// a file into a drawing's linetype table.
#include "db/TyDbLinetypeFile.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyString.h"

#include <initializer_list>
#include <new>

namespace {

// Both names also key kFiles, so what tydbGetLinetypeFilename returns is found again by findFile.
constexpr const char16_t* kImperialFile = u"tyrn.lin";
constexpr const char16_t* kMetricFile = u"tyrniso.lin";

// Positive lengths are drawn and negative ones are gaps. patternLength is the sum of their
// magnitudes and is kept by hand: CENTER has 1.25 + 0.25 + 0.25 + 0.25 = 2.0, so a changed dash
// needs a changed sum.
struct LinetypeDefinition {
    const char16_t* name;
    const char16_t* description;
    std::initializer_list<double> dashes;
    double patternLength;
};

struct LinetypeFile {
    const char16_t* name;
    std::initializer_list<LinetypeDefinition> linetypes;
};

// The metric file holds the imperial patterns in millimetres.
const LinetypeFile kFiles[] = {
    {kImperialFile,
     {
         {u"CENTER", u"Centre line", {1.25, -0.25, 0.25, -0.25}, 2.0},
         {u"CENTER2", u"Centre line, half size", {0.75, -0.125, 0.125, -0.125}, 1.125},
         {u"DASHED", u"Dashed line", {0.5, -0.25}, 0.75},
     }},
    {kMetricFile,
     {
         {u"CENTER", u"Centre line", {31.75, -6.35, 6.35, -6.35}, 50.8},
         {u"CENTER2", u"Centre line, half size", {19.05, -3.175, 3.175, -3.175}, 28.575},
         {u"DASHED", u"Dashed line", {12.7, -6.35}, 19.05},
     }},
};

// The last component of a Windows-style or POSIX path.
TyString fileNameOf(const char16_t* path)
{
    const TyString text(path);
    const int slash = text.findLast(u'/');
    const int backslash = text.findLast(u'\\');
    // The later separator of either kind wins: "a/b\tyrn.lin" gives "tyrn.lin". A bare name relies
    // on findLast answering -1, which makes the start 0.
    return text.mid((slash > backslash ? slash : backslash) + 1);
}

// Compares the last path component without regard to case and opens nothing on disk, so the
// directory has no effect. The result points into kFiles and is not to be freed.
const LinetypeFile* findFile(const char16_t* path)
{
    const TyString name = fileNameOf(path);
    for (const LinetypeFile& file : kFiles) {
        if (name.compareNoCase(file.name) == 0)
            return &file;
    }
    return nullptr;
}

const LinetypeDefinition* findLinetype(const LinetypeFile& file, const char16_t* name)
{
    for (const LinetypeDefinition& linetype : file.linetypes) {
        if (TyString(name).compareNoCase(linetype.name) == 0)
            return &linetype;
    }
    return nullptr;
}

// The dash count goes in before the lengths because setDashLengthAt refuses an index the record
// does not have yet.
Tyrn::ErrorStatus fillRecord(TyDbLinetypeTableRecord* pRecord, const LinetypeDefinition& linetype)
{
    if (const Tyrn::ErrorStatus es = pRecord->setName(linetype.name); es != Tyrn::eOk)
        return es;
    pRecord->setComments(linetype.description);
    pRecord->setIsScaledToFit(false);
    if (const Tyrn::ErrorStatus es = pRecord->setNumDashes(int(linetype.dashes.size())); es != Tyrn::eOk)
        return es;
    int index = 0;
    for (double length : linetype.dashes)
        pRecord->setDashLengthAt(index++, length);
    return pRecord->setPatternLength(linetype.patternLength);
}

}

const char16_t* tydbGetLinetypeFilename(bool metric)
{
    return metric ? kMetricFile : kImperialFile;
}

// Both names are resolved before the table is opened for write, so an unknown file or linetype
// leaves the table untouched.
Tyrn::ErrorStatus TyDbDatabase::loadLineTypeFile(const char16_t* linetypeName, const char16_t* fileName)
{
    if (!linetypeName || !linetypeName[0] || !fileName || !fileName[0])
        return Tyrn::eInvalidInput;
    const LinetypeFile* pFile = findFile(fileName);
    if (!pFile)
        return Tyrn::eFileNotFound;
    const LinetypeDefinition* pLinetype = findLinetype(*pFile, linetypeName);
    if (!pLinetype)
        return Tyrn::eKeyNotFound;
    TyDbObjectPointer<TyDbLinetypeTable> pTable(linetypeTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    // Uses the spelling held in the file, not the caller's: a request for "dashed" looks up and
    // adds "DASHED".
    if (pTable->has(pLinetype->name))
        return Tyrn::eDuplicateRecordName;
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord;
    // The nothrow form gives null on failure, and a refusal by acquire is reported as
    // eOutOfMemory.
    TyDbLinetypeTableRecord* pNew = new (std::nothrow) TyDbLinetypeTableRecord;
    if (pRecord.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eOutOfMemory;
    // Filled before it is added, so a failure here leaves no half-set record in the table.
    if (const Tyrn::ErrorStatus es = fillRecord(pRecord.object(), *pLinetype); es != Tyrn::eOk)
        return es;
    return pTable->add(pRecord.object());
}

// Looks the linetype up, loads it on a miss and looks again. A null database or a failed step
// gives the null id.
TyDbObjectId tydbGetDynDimLineTypeId(TyDbDatabase* pDatabase)
{
    constexpr const char16_t* kDynDimLinetype = u"DASHED";
    if (!pDatabase)
        return TyDbObjectId();
    // The inner scope ends the read open of the table before loadLineTypeFile opens the same table
    // for write.
    TyDbObjectId linetypeId;
    {
        TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForRead);
        if (pTable.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        if (pTable->getAt(kDynDimLinetype, linetypeId) == Tyrn::eOk)
            return linetypeId;
    }
    // The drawing's measurement picks the file, so a metric drawing gets dashes of 12.7 rather
    // than 0.5.
    if (pDatabase->loadLineTypeFile(kDynDimLinetype, tydbGetLinetypeFilename(pDatabase->measurement() == TyDb::kMetric))
        != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk || pTable->getAt(kDynDimLinetype, linetypeId) != Tyrn::eOk)
        return TyDbObjectId();
    return linetypeId;
}
