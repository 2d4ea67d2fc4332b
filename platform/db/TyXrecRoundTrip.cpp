#include "db/TyXrecRoundTrip.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"

namespace {

// What both operations demand of their object and section name.
Tyrn::ErrorStatus checkWritable(const TyDbObject* pObject, const char16_t* sectionName)
{
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    if (!sectionName || !sectionName[0])
        return Tyrn::eInvalidInput;
    if (!pObject->database())
        return Tyrn::eNotInDatabase;
    return pObject->isWriteEnabled() ? Tyrn::eOk : Tyrn::eWasNotOpenForWrite;
}

// The entry holding the section; null when there is none.
TyDbObjectId sectionId(const TyDbObject* pObject, const char16_t* sectionName)
{
    TyDbObjectId id;
    accessTyDbObjectForRead<TyDbDictionary> pExtension(pObject->extensionDictionary());
    if (pExtension.statusCode() != Tyrn::eOk || pExtension->getAt(sectionName, id) != Tyrn::eOk)
        return TyDbObjectId();
    return id;
}

// The chain written into the section that exists, where it is, so that saving again keeps its
// handle.
Tyrn::ErrorStatus rewriteSection(const TyDbObjectId& sectionId, const resbuf& chain)
{
    TyDbObjectPointer<TyDbXrecord> pSection(sectionId, TyDb::kForWrite);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    return pSection->setFromRbChain(chain);
}

}

Tyrn::ErrorStatus TyXrecRoundTrip::setRoundTrip(TyDbObject* pObject, const char16_t* sectionName, const resbuf* pChain)
{
    if (const Tyrn::ErrorStatus es = checkWritable(pObject, sectionName); es != Tyrn::eOk)
        return es;
    // An empty chain cannot be written into an xrecord: an empty section is a new one, which
    // the dictionary puts in place of the earlier.
    if (const TyDbObjectId existing = sectionId(pObject, sectionName); pChain && !existing.isNull() && !existing.isErased())
        return rewriteSection(existing, *pChain);
    TyDbXrecord* pSection = new TyDbXrecord;
    if (pChain) {
        if (const Tyrn::ErrorStatus es = pSection->setFromRbChain(*pChain); es != Tyrn::eOk) {
            delete pSection;
            return es;
        }
    }
    const TyDbObjectId extensionId = pObject->extensionDictionary();
    if (extensionId.isNull() || extensionId.isErased()) {
        if (const Tyrn::ErrorStatus es = pObject->createExtensionDictionary(); es != Tyrn::eOk) {
            delete pSection;
            return es;
        }
    }
    accessTyDbObjectForWrite<TyDbDictionary> pExtension(pObject->extensionDictionary());
    TyDbObjectId id;
    if (pExtension.statusCode() != Tyrn::eOk) {
        delete pSection;
        return pExtension.statusCode();
    }
    if (const Tyrn::ErrorStatus es = pExtension->setAt(sectionName, pSection, id); es != Tyrn::eOk) {
        delete pSection;
        return es;
    }
    pSection->close();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyXrecRoundTrip::takeRoundTrip(TyDbObject* pObject, const char16_t* sectionName, resbuf*& pChain)
{
    pChain = nullptr;
    if (const Tyrn::ErrorStatus es = checkWritable(pObject, sectionName); es != Tyrn::eOk)
        return es;
    const TyDbObjectId id = sectionId(pObject, sectionName);
    if (id.isNull())
        return Tyrn::eKeyNotFound;
    accessTyDbObjectForWrite<TyDbDictionary> pExtension(pObject->extensionDictionary());
    if (pExtension.statusCode() != Tyrn::eOk)
        return pExtension.statusCode();
    TyDbObjectPointer<TyDbXrecord> pSection(id, TyDb::kForWrite);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    resbuf* pRead = nullptr;
    if (const Tyrn::ErrorStatus es = pSection->rbChain(&pRead); es != Tyrn::eOk)
        return es;
    // The chain is the caller's only once the section is gone; an allocation failing on the
    // way releases it.
    TyDbOwnedChain read(pRead);
    pExtension->remove(id);
    pSection->erase();
    pChain = read.release();
    return Tyrn::eOk;
}
