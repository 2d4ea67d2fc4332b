#pragma once
// TyDbViewRepUtil::mutterSuppressor: a guard on the stack that silences the host's command
// output while an operation on the host's working database runs, and gives it back on every path.
#include "db/TyDbGlobals.h"

#include <cstdint>

class TyDbDatabase;

namespace TyDbViewRepUtil {

class mutterSuppressor {
public:
    // Changes nothing unless `pDb` is the host's working database and its output is on.
    explicit mutterSuppressor(const TyDbDatabase* pDb);
    // Writes the saved output value back when the constructor cleared it.
    virtual ~mutterSuppressor();
    mutterSuppressor(const mutterSuppressor&) = delete;
    mutterSuppressor& operator=(const mutterSuppressor&) = delete;

private:
    TyDbGlobals* mpGlobals = nullptr;   // not owned; null when nothing was changed
    int16_t mSavedOutput = 0;
};

}
