/*
 * Stores a visual style as a description and a type, files both to DWG and DXF, and decides what
 * happens when the style is cloned into another dictionary. The readers collect the host part and
 * both fields in locals and store them only after the last check, so a failed read changes
 * nothing. Cloning normally goes to the base class; a style whose name the receiving dictionary
 * already holds is mapped to the entry there instead.
 */
#include "db/TyDbVisualStyle.h"

#include "TyDbCurveFiling.h"
#include "TyDbIdMappingImp.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbVisualStyle, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"VISUALSTYLE",
                        u"TyDb");

namespace {

constexpr int kDescriptionGroup = TyDb::kDxfText;
constexpr int kTypeGroup = 70;

}

TyDbVisualStyle::TyDbVisualStyle() = default;

TyDbVisualStyle::~TyDbVisualStyle() = default;

TyString TyDbVisualStyle::description() const
{
    assertReadEnabled();
    return mDescription;
}

Tyrn::ErrorStatus TyDbVisualStyle::setDescription(const char16_t* description)
{
    // Null is refused before the write assertion, so such a call leaves the object untouched. An
    // empty text is accepted.
    if (!description)
        return Tyrn::eNullObjectPointer;
    assertWriteEnabled();
    mDescription = TyString(description);
    return Tyrn::eOk;
}

TyGiVisualStyle::Type TyDbVisualStyle::type() const
{
    assertReadEnabled();
    return mType;
}

Tyrn::ErrorStatus TyDbVisualStyle::setType(TyGiVisualStyle::Type type)
{
    assertWriteEnabled();
    mType = type;
    return Tyrn::eOk;
}

TyGiVisualStyle TyDbVisualStyle::giVisualStyle() const
{
    // Going through type() keeps the read assertion. Only the type is passed on; the description
    // is not.
    return TyGiVisualStyle(type());
}

Tyrn::ErrorStatus TyDbVisualStyle::subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                                 bool isPrimary) const
{
    // Cleared first, so a caller sees null when the style is mapped to an existing one and no
    // clone is made.
    pClone = nullptr;
    const TyDbDictionary* pStyles = TyDbDictionary::cast(pOwner);
    // A dictionary that is itself a clone in this mapping, or an owner that is no dictionary,
    // takes the ordinary path; the name is looked up only in a dictionary that this mapping did
    // not clone.
    if (!pStyles || idMap.imp()->isClone(pStyles->objectId()))
        return TyDbObject::subWblockClone(pOwner, pClone, idMap, isPrimary);
    // A style does not hold its own name: it is the key under which its present owner lists it. If
    // the owner cannot be opened, the name is not found or the receiver lacks it, the style is
    // cloned as usual.
    accessTyDbObjectForRead<TyDbDictionary> pOwnStyles(ownerId());
    TyString name;
    TyDbObjectId existing;
    if (pOwnStyles.openStatus() == Tyrn::eOk && pOwnStyles->nameAt(objectId(), name) == Tyrn::eOk
        && pStyles->getAt(name.constPtr(), existing) == Tyrn::eOk)
        return idMap.assign(TyDbIdPair(objectId(), existing, false, isPrimary, true));
    return TyDbObject::subWblockClone(pOwner, pClone, idMap, isPrimary);
}

Tyrn::ErrorStatus TyDbVisualStyle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mDescription);
    pFiler->writeInt16(mType);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbVisualStyle::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyString description;
    int16_t type = 0;
    pFiler->readString(description);
    pFiler->readInt16(&type);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    // The old text moves into the local and goes away with it on return.
    std::swap(mDescription, description);
    mType = TyGiVisualStyle::Type(type);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbVisualStyle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbVisualStyle");
    pFiler->writeString(kDescriptionGroup, mDescription);
    pFiler->writeInt16(kTypeGroup, mType);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbVisualStyle::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbVisualStyle"); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    // The description must come first after the subclass marker, even when the type is present;
    // dxfOutFields writes them in this order.
    if (item.restype != kDescriptionGroup)
        return Tyrn::eBadDxfSequence;
    // The text is the filer's until its next read: copy it first.
    TyString description(item.resval.rstring);
    int16_t type = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTypeGroup, type); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    std::swap(mDescription, description);
    mType = TyGiVisualStyle::Type(type);
    return Tyrn::eOk;
}
