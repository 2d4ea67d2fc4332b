#pragma once
// An object's extended data: for each registered application, in the order first stored, the
// items after its 1001 name.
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
    // The application names a chain sets; eInvalidInput when it does not start with 1001 or
    // holds a code outside the extended-data codes.
    static Tyrn::ErrorStatus namesIn(const resbuf* pChain, std::vector<TyString>& names);
    // Replaces the parts of the applications the (checked) chain names; an application whose
    // part is only its name is removed.
    Tyrn::ErrorStatus replace(const resbuf* pChain);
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
    int find(const TyString& name) const;
    void clear();
    std::vector<App> mApps;
};
