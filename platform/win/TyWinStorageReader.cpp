// Reading the tree of a compound file through the compound-file library.
#include "TyWinStorageReader.h"

#include "TyWinCompoundFileCheck.h"
#include "TyWinFileSourceOpener.h"
#include "TyWinGsfLog.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <gsf/gsf.h>

namespace {
constexpr guint8 kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint64_t kReadPiece = 64 * 1024;

// Owns one reference to a library object for the length of a scope.
class Reference {
public:
    explicit Reference(gpointer object = nullptr) : mpObject(object) {}
    ~Reference() { reset(nullptr); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    gpointer get() const { return mpObject; }
    void reset(gpointer object)
    {
        if (mpObject)
            g_object_unref(mpObject);
        mpObject = object;
    }

private:
    gpointer mpObject;
};

// The whole file in memory, read once before anything in it is trusted: the structure check
// and the library then see the same bytes, whatever happens to the file afterwards, and a read
// that fails fails the opening. The library itself passes over a directory entry it cannot
// read without a word, so no read of the file is left to it.
HRESULT readWhole(const std::string& posixPath, Reference& file)
{
    const std::unique_ptr<TyWinFileSource> source = tyWinOpenFileSource(posixPath);
    if (!source)
        return STG_E_ACCESSDENIED;
    const uint64_t size = source->size();
    if (size < sizeof(kSignature))
        return STG_E_FILEALREADYEXISTS;
    if (size > G_MAXSIZE)
        return STG_E_INSUFFICIENTMEMORY;
    guint8* bytes = static_cast<guint8*>(g_try_malloc(gsize(size)));
    if (!bytes)
        return STG_E_INSUFFICIENTMEMORY;
    // A file that ends before its size was reached changed while it was read.
    for (uint64_t held = 0; held < size;) {
        const uint64_t piece = std::min(size - held, kReadPiece);
        const int64_t done = source->read(held, size_t(piece), bytes + held);
        if (done <= 0 || uint64_t(done) > piece) {
            g_free(bytes);
            return STG_E_READFAULT;
        }
        held += uint64_t(done);
    }
    file.reset(gsf_input_memory_new(bytes, gsf_off_t(size), TRUE));
    return S_OK;
}

bool hasSignature(GsfInput* source)
{
    if (gsf_input_size(source) < gsf_off_t(sizeof(kSignature)))
        return false;
    const guint8* head = gsf_input_read(source, sizeof(kSignature), nullptr);
    return head && std::memcmp(head, kSignature, sizeof(kSignature)) == 0 && !gsf_input_seek(source, 0, G_SEEK_SET);
}

CLSID clsidOf(GsfInfile* storage)
{
    guint8 bytes[16] = {};
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(storage), bytes);
    CLSID clsid;
    clsid.Data1 = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    clsid.Data2 = uint16_t(bytes[4] | bytes[5] << 8);
    clsid.Data3 = uint16_t(bytes[6] | bytes[7] << 8);
    std::memcpy(clsid.Data4, bytes + 8, 8);
    return clsid;
}

struct PendingStorage {
    TyWinStorageElement* pElement;
    GsfInfile* pSource;   // owned by the element
};

// Adds the elements of one storage to its element; storages among them are queued so that
// the tree is read level by level, however deeply the file nests them.
bool readChildren(const PendingStorage& storage, std::deque<PendingStorage>& queue)
{
    const int count = gsf_infile_num_children(storage.pSource);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(storage.pSource, i);
        GsfInput* source = gsf_infile_child_by_index(storage.pSource, i);
        if (!name || !source) {
            if (source)
                g_object_unref(source);
            return false;
        }
        const bool isStorage = gsf_infile_num_children(GSF_INFILE(source)) >= 0;
        auto element = std::make_shared<TyWinStorageElement>(TyString::fromUtf8(name), isStorage ? STGTY_STORAGE : STGTY_STREAM);
        element->attachSource(source);
        if (storage.pElement->child(element->name().view()))
            return false;
        if (isStorage) {
            element->setClsid(clsidOf(GSF_INFILE(source)));
            queue.push_back({element.get(), GSF_INFILE(source)});
        }
        storage.pElement->put(std::move(element));
    }
    return true;
}
}

namespace TyWinStorageReader {
HRESULT read(const std::string& posixPath, TyWinStorageElement::Pointer& root)
{
    TyWinGsfLog::start();
    TyWinGsfLog::ComplaintWatch watch;
    Reference file;
    if (HRESULT hr = readWhole(posixPath, file); FAILED(hr))
        return hr;
    if (!hasSignature(GSF_INPUT(file.get())))
        return STG_E_FILEALREADYEXISTS;
    // The library follows sector chains as it finds them: a file whose structure does not hold
    // together never reaches it.
    if (HRESULT hr = TyWinCompoundFileCheck::check(GSF_INPUT(file.get())); FAILED(hr))
        return hr;
    if (gsf_input_seek(GSF_INPUT(file.get()), 0, G_SEEK_SET))
        return STG_E_READFAULT;
    GsfInfile* document = gsf_infile_msole_new(GSF_INPUT(file.get()), nullptr);
    if (!document)
        return STG_E_DOCFILECORRUPT;
    auto tree = std::make_shared<TyWinStorageElement>(TyString(), STGTY_STORAGE);
    tree->attachSource(GSF_INPUT(document));
    tree->setClsid(clsidOf(document));
    std::deque<PendingStorage> queue{{tree.get(), document}};
    while (!queue.empty()) {
        if (!readChildren(queue.front(), queue))
            return STG_E_DOCFILECORRUPT;
        queue.pop_front();
    }
    if (watch.heardComplaint())
        return STG_E_DOCFILECORRUPT;
    root = std::move(tree);
    return S_OK;
}
}
