/*
 * Implements the class descriptor: its stored parameters, its link to a parent and the extension
 * objects attached to it. Accessors read the shared Imp, which the registration code fills in and
 * relinks. Extensions are keyed by protocol class; getX looks at one descriptor, while queryX
 * climbs the parent links so that derived classes inherit extensions.
 */
#include "rx/TyRxClass.h"

#include "TyRxClassImp.h"
#include "rx/TyRxTrace.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxClass, TyRxObject)

namespace {
// Compares descriptor addresses, so a class derived from pProtocolClass does not match. Returns -1
// when there is no entry.
int findExtension(const TyRxClass::Imp& imp, const TyRxClass* pProtocolClass)
{
    for (int i = 0; i < imp.mExtensions.length(); ++i) {
        if (imp.mExtensions[i].mpProtocolClass == pProtocolClass)
            return i;
    }
    return -1;
}
}

TyRxClass::TyRxClass(Imp* pImp) : mpImp(pImp) {}

TyRxClass::~TyRxClass()
{
    // Frees the attributes along with the Imp, but not the extension objects, which are held as
    // plain pointers.
    delete mpImp;
}

const char16_t* TyRxClass::name() const { return mpImp->mName; }
// Null for a root class and also while the named parent has not been resolved; parentName still
// gives the name then.
TyRxClass* TyRxClass::myParent() const { return mpImp->mpParent; }
const char16_t* TyRxClass::parentName() const { return mpImp->mParentName; }
const char16_t* TyRxClass::dxfName() const { return mpImp->mDxfName; }
const char16_t* TyRxClass::appName() const { return mpImp->mAppName; }
int TyRxClass::dwgVersion() const { return mpImp->mDwgVersion; }
int TyRxClass::maintenanceVersion() const { return mpImp->mMaintenanceVersion; }
uint32_t TyRxClass::proxyFlags() const { return mpImp->mProxyFlags; }
TyRxPseudoConstructor TyRxClass::constructor() const { return mpImp->mpPseudoConstructor; }
TyRxMemberCollectionConstructorPtr TyRxClass::memberConstructor() const { return mpImp->mpMemberConstructor; }
void* TyRxClass::userData() const { return mpImp->mpUserData; }
TyRxAppNameChangeFuncPtr TyRxClass::appNameCallBack() const { return mpImp->mpAppNameCallBack; }
void TyRxClass::setAppNameCallBack(TyRxAppNameChangeFuncPtr pCallBack) { mpImp->mpAppNameCallBack = pCallBack; }
TyRxAttributeCollection& TyRxClass::attributes() { return mpImp->mAttributes; }
const TyRxAttributeCollection& TyRxClass::attributes() const { return mpImp->mAttributes; }

// A class counts as derived from itself. With C under B under A, C.isDerivedFrom(A) compares C, B,
// then A and returns true. The loop ends only because resolveParent refuses cyclic links.
bool TyRxClass::isDerivedFrom(const TyRxClass* pOther) const
{
    if (!pOther)
        return false;
    // Walks the descriptors themselves: no call per step.
    for (const TyRxClass* pClass = this; pClass; pClass = pClass->mpImp->mpParent) {
        if (pClass == pOther)
            return true;
    }
    return false;
}

TyRxObject* TyRxClass::create() const
{
    // Null for a class without a pseudo-constructor, which includes a class that has been deleted.
    return mpImp->mpPseudoConstructor ? mpImp->mpPseudoConstructor() : nullptr;
}

// Keeps one extension for each protocol class. A replaced extension is returned, not deleted; null
// means that nothing was replaced or that an argument was null.
TyRxObject* TyRxClass::addX(TyRxClass* pProtocolClass, TyRxObject* pExtension)
{
    if (!pProtocolClass || !pExtension)
        return nullptr;
    // Recorded for a replacement as well as for a first attachment.
    TyRxTrace::record(TyRxTrace::kExtensionAdded, pProtocolClass->name(), name());
    int index = findExtension(*mpImp, pProtocolClass);
    if (index < 0) {
        mpImp->mExtensions.append({pProtocolClass, pExtension});
        return nullptr;
    }
    TyRxObject* pReplaced = mpImp->mExtensions[index].mpExtension;
    mpImp->mExtensions[index].mpExtension = pExtension;
    return pReplaced;
}

// Detaches without deleting and returns the extension to the caller, or null if there was none.
TyRxObject* TyRxClass::delX(TyRxClass* pProtocolClass)
{
    int index = findExtension(*mpImp, pProtocolClass);
    if (index < 0)
        return nullptr;
    TyRxObject* pRemoved = mpImp->mExtensions[index].mpExtension;
    mpImp->mExtensions.removeAt(index);
    TyRxTrace::record(TyRxTrace::kExtensionRemoved, pProtocolClass->name(), name());
    return pRemoved;
}

TyRxObject* TyRxClass::getX(const TyRxClass* pProtocolClass) const
{
    int index = findExtension(*mpImp, pProtocolClass);
    return index < 0 ? nullptr : mpImp->mExtensions[index].mpExtension;
}

// The nearest class wins: an extension on the class itself hides one for the same protocol on its
// parent.
TyRxObject* TyRxClass::queryX(const TyRxClass* pProtocolClass) const
{
    // Walks the descriptors themselves: no call per step.
    for (const TyRxClass* pClass = this; pClass; pClass = pClass->mpImp->mpParent) {
        if (TyRxObject* pExtension = pClass->getX(pProtocolClass))
            return pExtension;
    }
    return nullptr;
}
