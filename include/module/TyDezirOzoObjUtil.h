#pragma once
// TyDezirOzoObjUtil: what the sibling modules ask of a drawing's imported mechanical-design
// content: whether it holds views of such a drawing, and the redirections text kept with it.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;

class TYHV_EXPORT TyDezirOzoObjUtil {
public:
    // Whether a mapped drawing view of the drawing has a mechanical-design source; false for
    // no database.
    static bool hasBrontuleDezirOzoViews(TyDbDatabase* pDb);

    // The redirections text stored with the drawing; eOk with an empty text when none is.
    // eInvalidInput without a database, else the host's status of a lookup or open that failed.
    static Tyrn::ErrorStatus getRedirectionsInfo(TyDbDatabase* pDb, TyString& text);
    // Stores the text, marked not applied, making the drawing's redirections object when missing.
    static Tyrn::ErrorStatus setRedirectionsInfo(TyDbDatabase* pDb, const TyString& text);

    // Not built yet: unpackBrontuleDrawingFile, the writing of the stored drawing document to a
    // free file name.

    TyDezirOzoObjUtil() = delete;
};
