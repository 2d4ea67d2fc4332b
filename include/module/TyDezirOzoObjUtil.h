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

    // Writes the stored drawing document to a free file name beside the drawing, or in the
    // temporary folder when that fails, and answers the name used. eNoGeometry without a
    // database; the second failure's status, with the path unchanged.
    static Tyrn::ErrorStatus unpackBrontuleDrawingFile(TyDbDatabase* pDb, TyString& path);

    TyDezirOzoObjUtil() = delete;
};
