/*
 * Turns a render mode number into the object id of the matching standard visual style in a given
 * database. The mode first becomes a style name, which is then looked up in that database's visual
 * style dictionary, so one mode gives different ids in different databases.
 */
#include "md/ShareDB.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbVisualStyle.h"

namespace {

// The standard style's name for each render mode, by mode; null for a mode the host does not
// know.
const char16_t* styleNameOf(int renderMode)
{
    switch (renderMode) {
    case ShareDB::k2DWireframe:
        return kTyDbVisualStyle2DWireframe;
    case ShareDB::k3DWireframe:
        return kTyDbVisualStyle3DWireframe;
    case ShareDB::kHiddenLine:
        return kTyDbVisualStyleHidden;
    case ShareDB::kShaded:
        return kTyDbVisualStyleShaded;
    case ShareDB::kRealistic:
        return kTyDbVisualStyleRealistic;
    default:
        return nullptr;
    }
}

}

Tyrn::ErrorStatus ShareDB::mapRenderModeToVisualStyle(TyDbDatabase* pDatabase, int renderMode,
                                                      TyDbObjectId& visualStyleId)
{
    // Cleared before the first check, so every error return leaves the caller with a null id, not
    // a stale one.
    visualStyleId.setNull();
    if (!pDatabase)
        return Tyrn::eNullObjectPointer;
    const char16_t* pName = styleNameOf(renderMode);
    // A mode without a case in the switch stops here, before the dictionary is opened.
    if (!pName)
        return Tyrn::eInvalidInput;
    const TyDbObjectId dictionaryId = pDatabase->visualStyleDictionaryId();
    if (dictionaryId.isNull())
        return Tyrn::eKeyNotFound;
    accessTyDbObjectForRead<TyDbDictionary> pStyles(dictionaryId);
    if (pStyles.openStatus() != Tyrn::eOk)
        return pStyles.openStatus();
    // The lookup fills a local id, so whatever a failed getAt leaves in it never reaches the
    // caller.
    TyDbObjectId styleId;
    if (const Tyrn::ErrorStatus es = pStyles->getAt(pName, styleId); es != Tyrn::eOk)
        return es;
    visualStyleId = styleId;
    return Tyrn::eOk;
}
