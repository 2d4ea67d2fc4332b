/*
 * Appends formatted text to one static string that callers can copy out or clear; a null format
 * adds nothing and returns 0.
 */
#include "db/TyDbCommandLine.h"

#include <cstdarg>

namespace {

TyString& printed()
{
    static TyString text;
    return text;
}

}

int tyutPrintf(const char16_t* format, ...)
{
    if (!format)
        return 0;
    va_list args;
    va_start(args, format);
    const TyString text = TyString::formatV(format, args);
    va_end(args);
    printed() += text;
    return text.length();
}

TyString tydbCommandLineText()
{
    return printed();
}

void tydbClearCommandLineText()
{
    printed() = TyString();
}
