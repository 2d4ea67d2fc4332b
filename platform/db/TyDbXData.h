#pragma once
// An object's extended data: for each registered application, in the order the parts were
// last set, the items after its 1001 name.
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <vector>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TyDbXData {
public:
    TyDbXData() = default;
    ~TyDbXData();
    TyDbXData(const TyDbXData&) = delete;
    TyDbXData& operator=(const TyDbXData&) = delete;

    // A new chain with the 1001 head of each application asked for (all for a null or empty
    // name); null when there is none.
    resbuf* chain(const char16_t* appName) const;
    // Whether a chain can be stored: eInvalidInput when it does not start with 1001, names an
    // application by empty text or holds a code outside the extended-data codes.
    static Tyrn::ErrorStatus check(const resbuf* pChain);
    // Replaces the parts of the applications the chain names; an application whose part is
    // only its name is removed. eInvalidInput, with nothing changed, for a chain check refuses.
    Tyrn::ErrorStatus replace(const resbuf* pChain);
    // replace for a chain that check has accepted.
    Tyrn::ErrorStatus replaceChecked(const resbuf* pChain);
    bool isEmpty() const { return mApps.empty(); }

    Tyrn::ErrorStatus dwgOut(TyDbDwgFiler* pFiler) const;
    // Reads into a new set that replaces this one only when the whole of it was read.
    Tyrn::ErrorStatus dwgIn(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOut(TyDbDxfFiler* pFiler) const;
    // Reads 1001 groups and their items up to the first group that is not extended data,
    // which is left for the next read; what was read replaces this set.
    Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler);

private:
    struct App {
        TyString mName;
        resbuf* mpItems;
    };
    int find(const char16_t* name) const;
    // Gives the application at `index` the items from pFirst up to pEnd, overwriting its
    // nodes where they hold the same kinds of plain value, and moves it last, as a removal and
    // a new part would; false (nothing changed) when the items differ in shape.
    bool overwriteInPlace(size_t index, const char16_t* name, const resbuf* pFirst, const resbuf* pEnd);
    void clear();
    std::vector<App> mApps;
};
