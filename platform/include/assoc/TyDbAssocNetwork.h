#pragma once
// An association network: an action that holds other actions, one per block (kept in the
// block's extension dictionary) and one per database (kept in the named-objects dictionary),
// the top-level network that holds the block networks.
#include "TyHostExport.h"
#include "assoc/TyDbAssocAction.h"
#include "pal/TyString.h"

class TyDbDatabase;

class TYHOST_EXPORT TyDbAssocNetwork : public TyDbAssocAction {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocNetwork);
    TyDbAssocNetwork();
    ~TyDbAssocNetwork() override;

    // The network of an object (a block table record, usually), kept under `key` (a default
    // key when empty) in its extension dictionary; made when asked to, and then held by the
    // database's top-level network when `addToTopLevelNetwork`. Null when there is none or
    // it cannot be made (the object not open).
    static TyDbObjectId getInstanceFromObject(TyDbObjectId ownerId, bool createIfDoesNotExist,
                                              bool addToTopLevelNetwork = true, const TyString& key = TyString());
    // The database's top-level network, kept under `key` in the named-objects dictionary.
    static TyDbObjectId getInstanceFromDatabase(TyDbDatabase* pDatabase, bool createIfDoesNotExist,
                                                const TyString& key = TyString());

    // Holds an action in the database (closed); `alsoSetAsDatabaseOwner` makes the network its
    // owner. eInvalidInput for an action already held or the network itself.
    Tyrn::ErrorStatus addAction(TyDbObjectId actionId, bool alsoSetAsDatabaseOwner);
    // eNotInList for an action the network does not hold.
    Tyrn::ErrorStatus removeAction(TyDbObjectId actionId, bool alsoEraseIt);
    // The actions held, erased ones left out.
    TyDbObjectIdArray getActions() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The network's begin, then the marking: every action that reads an action asking for an
    // evaluation, or an object such an action writes, is marked changed transitively, to a fixed
    // point; then each held action (or network) asking for an evaluation is evaluated after the
    // ones it reads, the others and those of a cycle in the order they are held, each once; the
    // network's end. Actions left erased are then erased with what they own.
    Tyrn::ErrorStatus evaluateWith(TyDbAssocEvaluationCallback& callback) override;
    // The actions the network owns.
    TyDbObjectIdArray ownedObjects() const override;

private:
    TyDbObjectIdArray mActions;
};
