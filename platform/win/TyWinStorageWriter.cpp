// Writing compound files through the compound-file library.
#include "TyWinStorageWriter.h"

#include "TyWinGsfLog.h"

#include <cerrno>
#include <gsf/gsf.h>
#include <vector>

namespace {
HRESULT errorForSink(const GError* error)
{
    if (!error || error->domain != gsf_output_error_id())
        return STG_E_WRITEFAULT;
    switch (error->code) {
    case ENOENT:
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return STG_E_ACCESSDENIED;
    case ENOSPC:
        return STG_E_MEDIUMFULL;
    default:
        return STG_E_WRITEFAULT;
    }
}

void setClass(GsfOutput* storage, const CLSID& clsid)
{
    if (IsEqualCLSID(clsid, CLSID_NULL))
        return;
    guint8 bytes[16];
    for (int i = 0; i < 4; ++i)
        bytes[i] = guint8(clsid.Data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = guint8(clsid.Data2 >> (8 * i));
        bytes[6 + i] = guint8(clsid.Data3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = clsid.Data4[i];
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(storage), bytes);
}

bool writeStream(GsfOutfile* parent, const TyWinStorageElement& stream)
{
    GsfOutput* out = gsf_outfile_new_child(parent, stream.name().utf8().c_str(), FALSE);
    if (!out)
        return false;
    const std::vector<uint8_t>& bytes = stream.bytes();
    bool written = bytes.empty() || gsf_output_write(out, bytes.size(), bytes.data());
    bool closed = gsf_output_close(out);
    g_object_unref(out);
    return written && closed;
}

// A storage being written and the next of its elements to write.
struct OpenStorage {
    const TyWinStorageElement* pElement;
    GsfOutput* pOut;
    size_t next = 0;
};

// Writes the tree depth first with a stack of its own, so that deep nesting costs no
// recursion; the library wants every element closed before its storage is.
bool writeTree(GsfOutfile* document, const TyWinStorageElement& root)
{
    std::vector<OpenStorage> open{{&root, GSF_OUTPUT(document)}};
    bool ok = true;
    while (!open.empty()) {
        OpenStorage& top = open.back();
        if (!ok || top.next == top.pElement->children().size()) {
            if (open.size() > 1) {
                ok = gsf_output_close(top.pOut) && ok;
                g_object_unref(top.pOut);
            }
            open.pop_back();
            continue;
        }
        const TyWinStorageElement& element = *top.pElement->children()[top.next++];
        if (!element.isStorage()) {
            ok = writeStream(GSF_OUTFILE(top.pOut), element);
            continue;
        }
        GsfOutput* out = gsf_outfile_new_child(GSF_OUTFILE(top.pOut), element.name().utf8().c_str(), TRUE);
        if (!out) {
            ok = false;
            continue;
        }
        setClass(out, element.clsid());
        open.push_back({&element, out});
    }
    return ok;
}
}

namespace TyWinStorageWriter {
HRESULT write(const std::string& posixPath, const TyWinStorageElement& root)
{
    TyWinGsfLog::start();
    TyWinGsfLog::ComplaintWatch watch;
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(posixPath.c_str(), &error);
    if (!file) {
        HRESULT hr = errorForSink(error);
        g_clear_error(&error);
        return hr;
    }
    GsfOutfile* document = gsf_outfile_msole_new(file);
    setClass(GSF_OUTPUT(document), root.clsid());
    bool ok = writeTree(document, root) && !watch.heardComplaint();
    // The file is written to a temporary beside it and put in its place when closed; an
    // error set beforehand makes the close throw the temporary away instead.
    if (!ok)
        gsf_output_set_error(file, 0, "the document could not be written whole");
    ok = gsf_output_close(GSF_OUTPUT(document)) && ok;
    ok = ok && !gsf_output_error(file) && !watch.heardComplaint();
    g_object_unref(document);
    g_object_unref(file);
    return ok ? S_OK : STG_E_WRITEFAULT;
}
}
