#include "db/TyDbHostApplicationServices.h"

#include "TyDbCloneFilers.h"
#include "TyDbCurveClasses.h"
#include "TyDbEditingOverrules.h"
#include "TyDbModelerBody.h"
#include "db/TyDb3dSolid.h"
#include "db/TyDbAnnotationScale.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCompositionManager.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbDimension.h"
#include "db/TyDbDocumentFileNames.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbEntityNames.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbField.h"
#include "db/TyDbGripMenuContext.h"
#include "db/TyDbPropertyTextPE.h"
#include "db/TyDbRxValueTypes.h"
#include "db/TyDbFileDwgFiler.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHatch.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbLayoutManagerReactor.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbMText.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbProxyObject.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbViewTable.h"
#include "db/TyDbViewportTable.h"
#include "db/TyDbRegion.h"
#include "db/TyDbScale.h"
#include "db/TyDbSurface.h"
#include "db/TyDbTextDxfFiler.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"

TyDbInternalApplicationInterface::~TyDbInternalApplicationInterface() = default;

// The default answer is the module's own document manager.
TyApDocManager* TyDbInternalApplicationInterface::documentManager()
{
    return tyapDocManager();
}

void TyDbInternalApplicationInterface::updateChangedGraphics() {}

void TyDbInternalApplicationInterface::updateDisplay() {}

TyDbSystemVariableReader::~TyDbSystemVariableReader() = default;

namespace {

// The restype tag that getVar sets to go with a value held in resval.rint.
constexpr int16_t kShortGroup = 70;

// Used for both storing and looking up, which makes variable names case-insensitive.
TyString upperCased(const char16_t* name)
{
    TyString upper(name);
    upper.makeUpper();
    return upper;
}

}

// Only this one variable is known at the start; getVar fails for other names until setInteger adds
// them.
TyDbStandInSystemVariables::TyDbStandInSystemVariables() : mIntegers{{TyString(u"VPMAXIMIZEDSTATE"), int16_t(0)}} {}

// Returns kTyRtError for a null argument or an unknown name, leaving pValue unwritten.
int TyDbStandInSystemVariables::getVar(const char16_t* name, resbuf* pValue) const
{
    if (!name || !pValue)
        return kTyRtError;
    const auto found = mIntegers.find(upperCased(name));
    if (found == mIntegers.end())
        return kTyRtError;
    pValue->restype = kShortGroup;
    pValue->resval.rint = found->second;
    return kTyRtNorm;
}

void TyDbStandInSystemVariables::setInteger(const char16_t* name, int16_t value)
{
    mIntegers[upperCased(name)] = value;
}

// Returns the services to their starting values. The databases, application and globals they point
// to are let go of, not deleted, since they belong to others.
void TyDbHostApplicationServices::reset()
{
    mpWorkingDatabase = nullptr;
    mpCurrentDocumentDatabase = nullptr;
    mStandInVariables = TyDbStandInSystemVariables();
    // Points at the member just refilled above, so a reader installed by a host is dropped here.
    mpSystemVariableReader = &mStandInVariables;
    mProductCode = 0;
    mpInternalApplication = nullptr;
    mpWorkingGlobals = nullptr;
    *getDefaultGlobals() = TyDbGlobals();
    mResourceFolder = u"en-US\\";
}

// Created on first use and never null. The address stays the same for the life of the process, as
// reset assigns new contents to the same object.
TyDbGlobals* getDefaultGlobals()
{
    static TyDbGlobals defaults;
    return &defaults;
}

TyDbHostApplicationServices* tydbHostApplicationServices()
{
    static TyDbHostApplicationServices services;
    return &services;
}

// When the host has no folder set, the caller's string is left as it was, so a caller can put a
// fallback in it beforehand.
void tydbGetResourceFolder(TyString& folder)
{
    const TyString& hostFolder = tydbHostApplicationServices()->resourceFolder();
    if (!hostFolder.isEmpty())
        folder = hostFolder;
}

// Parents before children, so that each class finds its parent when the hierarchy is built.
void tydbInitHost()
{
    // The runtime has to be up before the first class registers with it.
    tyrxInitRuntime();
    TyDbObject::rxInit();
    TyDbDictionary::rxInit();
    TyDbXrecord::rxInit();
    TyDbField::rxInit();
    TyDbPropertyTextPE::rxInit();
    TyDbGripMenuContext::rxInit();
    TyDbScale::rxInit();
    TyDbVisualStyle::rxInit();
    TyDbDimAssoc::rxInit();
    TyDbPointRef::rxInit();
    TyDbOsnapPointRef::rxInit();
    TyDbAnnotationScale::rxInit();
    TyDbSymbolTable::rxInit();
    TyDbSymbolTableRecord::rxInit();
    TyDbBlockTable::rxInit();
    TyDbBlockTableRecord::rxInit();
    TyDbLayerTable::rxInit();
    TyDbLayerTableRecord::rxInit();
    TyDbLinetypeTable::rxInit();
    TyDbLinetypeTableRecord::rxInit();
    TyDbRegAppTable::rxInit();
    TyDbRegAppTableRecord::rxInit();
    TyDbViewportTable::rxInit();
    TyDbViewportTableRecord::rxInit();
    TyDbViewTable::rxInit();
    TyDbViewTableRecord::rxInit();
    tydbMakeValueTypes();
    // Goes ahead of the entity classes below; TyDbHatch, for one, names TyDbEntity as its parent.
    TyDbEntity::rxInit();
    TyDbBlockReference::rxInit();
    TyDb3dSolid::rxInit();
    TyDbSurface::rxInit();
    TyDbRegion::rxInit();
    TyDbViewport::rxInit();
    TyDbMText::rxInit();
    TyDbHatch::rxInit();
    TyDbDimension::rxInit();
    TyDbRotatedDimension::rxInit();
    TyDbAlignedDimension::rxInit();
    tydbInitCurveClasses();
    tydbInitEditingOverrules();
    TyDbPlotSettings::rxInit();
    TyDbLayout::rxInit();
    TyDbProxyObject::rxInit();
    TyDbObjectReactor::rxInit();
    TyDbDatabaseReactor::rxInit();
    TyDbCompositionReactor::rxInit();
    TyDbLayoutManagerReactor::rxInit();
    TyDbDatabase::rxInit();
    TyDbDwgFiler::rxInit();
    TyDbMemoryDwgFiler::rxInit();
    TyDbFileDwgFiler::rxInit();
    TyDbDxfFiler::rxInit();
    TyDbMemoryDxfFiler::rxInit();
    TyDbTextDxfFiler::rxInit();
    TyDbCloneFiler::rxInit();
    TyDbIdXlateFiler::rxInit();
    // Links the classes registered so far, so the rxInit call of a new class belongs above this
    // line, after its parent's.
    tyrxBuildClassHierarchy();
    // These two come after the build so that they find the class hierarchy complete.
    tydbInitExclusiveViewports();
    tydbInitModelerBodies();
}

// Clears the state that tests would otherwise pass on to each other through the shared instances.
// A new process-wide holder of state needs its own reset call here.
void tydbResetHostForTests()
{
    tydbHostApplicationServices()->reset();
    tydbLayoutManager()->reset();
    tydbResetDocumentFileNames();
    tydbResetExclusiveViewportsForTests();
    tydbResetCompositionManagerForTests();
    tyapDocManager()->reset();
}
