/*
 * Keeps one table of file names keyed by database address. Setting an empty name drops the entry,
 * and a lookup that finds none leaves the caller's string untouched.
 */
#include "db/TyDbDocumentFileNames.h"

#include <map>

namespace {

std::map<const TyDbDatabase*, TyString>& documentFiles()
{
    static std::map<const TyDbDatabase*, TyString> msFiles;
    return msFiles;
}

}

bool tydbGetDocumentFileName(const TyDbDatabase* pDatabase, TyString& fileName)
{
    const auto found = documentFiles().find(pDatabase);
    if (found == documentFiles().end())
        return false;
    fileName = found->second;
    return true;
}

void tydbSetDocumentFileName(const TyDbDatabase* pDatabase, const TyString& fileName)
{
    // A null database is ignored, so null never becomes a key.
    if (!pDatabase)
        return;
    if (fileName.isEmpty()) {
        documentFiles().erase(pDatabase);
        return;
    }
    documentFiles()[pDatabase] = fileName;
}

void tydbResetDocumentFileNames()
{
    documentFiles().clear();
}
