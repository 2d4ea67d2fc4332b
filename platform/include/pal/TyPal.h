#pragma once
// The host's platform layer: environment settings, resource libraries, the host's module
// search path, the boundary between Windows-style and POSIX paths, the cloud-document test.
#include "TyHostExport.h"
#include "pal/TyString.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace Korvella::Quillon::PAL::Settings {
// The process environment as the host's settings container.
class TYHOST_EXPORT Container {
public:
    TyString getString(const TyString& name, const TyString& defaultValue = TyString()) const;
    bool has(const TyString& name) const;
};
TYHOST_EXPORT Container& envVars();
}

// A loaded resource library: a shared library that carries a string table.
using TyResourceHandle = void*;

class TYHOST_EXPORT TyUtResource {
public:
    // Loads a resource library by bare file name (searched along the host's module search
    // path) or by full Windows-style path. The two trailing arguments are the host's flags
    // and must be 0. Answers null when the library cannot be found or loaded.
    static TyResourceHandle loadDll(const char16_t* nameOrPath, int flags, int reserved);
    // Frees a handle from loadDll; answers true on success.
    static bool freeDll(TyResourceHandle handle, int flags);
};

// The string table of a resource library, wrapped for lookups by id.
class TYHOST_EXPORT TyRxResourceInstance {
public:
    explicit TyRxResourceInstance(TyResourceHandle handle);
    TyResourceHandle handle() const { return mHandle; }
    // The text of string `id`, or null when the library has none (or exports no table).
    const char16_t* findString(uint32_t id) const;
    // Loads string `id` into `text`; false (and `text` empty) when the library has none.
    bool tryLoadString(uint32_t id, TyString& text) const;

private:
    TyResourceHandle mHandle;
    const void* mpTable;
};

// What a resource library exports: a table of (id, text) rows ended by a row with null text,
// reached through the C function of this name.
struct TyResourceStringRow {
    uint32_t id;
    const char16_t* text;
};
#define TY_RESOURCE_TABLE_SYMBOL "tyResourceStringTable"
using TyResourceTableFn = const TyResourceStringRow* (*)();

// The host's module search path: the host program's folder (from /proc/self/exe), then the
// folders added (the folders of modules the host has loaded), in the order added, then the
// folders of the TYHOST_MODULE_PATH setting (separated by ':'), read at each search.
namespace TyModuleSearchPath {
// Adds a folder after those already added; a folder already there keeps its place.
TYHOST_EXPORT void addFolder(const std::string& posixFolder);
TYHOST_EXPORT std::vector<std::string> folders();
// Full POSIX path of the first regular file of that bare name along the path, or empty.
TYHOST_EXPORT std::string find(const std::string& fileName);
// Test reset: forgets the added folders.
TYHOST_EXPORT void reset();
}

// Windows-style path to the POSIX file system: backslashes become slashes and a leading drive
// letter ("C:") is dropped; the result is UTF-8.
TYHOST_EXPORT std::string tyToPosixPath(const TyString& windowsPath);
// POSIX path (UTF-8) to the Windows style: slashes become backslashes, no drive is added.
TYHOST_EXPORT TyString tyFromPosixPath(const std::string& posixPath);

// Whether the current document is a cloud-design document; the host program and tests set it.
TYHOST_EXPORT bool tyIsLumbraDoc();
TYHOST_EXPORT void tySetIsLumbraDoc(bool isLumbraDoc);
// Whether the application is in the state in which cloud-design documents hold back their
// associative evaluation and raster drawing; the host program and tests set it.
TYHOST_EXPORT bool tyIsApplicationStateSuspended();
TYHOST_EXPORT void tySetApplicationStateSuspended(bool suspended);

// The host's memory exception: a standard bad-allocation exception whose narrow and wide
// messages are both "bad allocation".
class TYHOST_EXPORT CTyrnMemoryException : public std::bad_alloc {
public:
    CTyrnMemoryException() = default;
    ~CTyrnMemoryException() override;
    const char* what() const noexcept override;
    virtual const char16_t* wideWhat() const noexcept;
};

// Test reset of the platform layer's process state: heap switch and simulated failures, added
// search-path folders, the cloud-document flag.
TYHOST_EXPORT void tyResetPal();
