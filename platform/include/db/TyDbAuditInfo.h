#pragma once
// What an audit of a drawing is asked to do (check only, or fix what it finds) and in which pass
// it is, and the tally of errors the audited objects report as found and as fixed.
#include "TyHostExport.h"

class TYHOST_EXPORT TyDbAuditInfo {
public:
    // Pass 1 of an audit that fixes errors or only reports them.
    explicit TyDbAuditInfo(bool fixErrors = false);

    bool fixErrors() const { return mFixErrors; }
    void setFixErrors(bool fixErrors) { mFixErrors = fixErrors; }
    // 1 or 2; other values are refused and the pass stays as it was.
    int auditPass() const { return mPass; }
    void setAuditPass(int pass);

    // An object reports what it found and what it fixed; counts below 1 add nothing.
    void errorsFound(int count);
    void errorsFixed(int count);
    // The totals reported so far.
    int numErrors() const { return mErrors; }
    int numFixes() const { return mFixes; }

private:
    bool mFixErrors;
    int mPass = 1;
    int mErrors = 0;
    int mFixes = 0;
};
