#pragma once
// The component-object basics the module uses: result codes, class ids and their text form,
// task memory, and the reference-counted root of every interface.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

#include <cstring>

using HRESULT = LONG;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

using CLSID = GUID;
using IID = GUID;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

#define STDMETHODCALLTYPE

#define SUCCEEDED(hr) (HRESULT(hr) >= 0)
#define FAILED(hr) (HRESULT(hr) < 0)

#define S_OK HRESULT(0)
#define S_FALSE HRESULT(1)
#define E_NOTIMPL HRESULT(0x80004001u)
#define E_POINTER HRESULT(0x80004003u)
#define E_FAIL HRESULT(0x80004005u)
#define E_OUTOFMEMORY HRESULT(0x8007000Eu)
#define E_INVALIDARG HRESULT(0x80070057u)
#define CO_E_CLASSSTRING HRESULT(0x800401F3u)

inline constexpr GUID GUID_NULL{};
#define CLSID_NULL GUID_NULL
#define IID_NULL GUID_NULL

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
#define IsEqualIID(a, b) IsEqualGUID(a, b)

// The root of the interfaces: an object lives while references to it are held and deletes
// itself at the last Release. AddRef and Release answer the count of references left. The
// stand-in hands each interface out directly, so there is no interface query.
class TYHOST_EXPORT IUnknown {
public:
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};

extern "C" {
// Memory that one side allocates and the other frees: names of storage elements and class-id
// texts come back in it. CoTaskMemAlloc answers null when the memory cannot be had; freeing
// null does nothing.
TYHOST_EXPORT LPVOID CoTaskMemAlloc(SIZE_T size);
TYHOST_EXPORT void CoTaskMemFree(LPVOID memory);

// The 38-character text of a class id, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case
// hexadecimal digits, in task memory that the caller frees with CoTaskMemFree. E_INVALIDARG
// for a null result pointer, E_OUTOFMEMORY when the text cannot be allocated.
TYHOST_EXPORT HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);

// Reads that text back; hexadecimal digits of either case. Anything else, trailing characters
// included, is CO_E_CLASSSTRING and leaves *clsid as it was. As on Windows, a null text gives
// CLSID_NULL. E_INVALIDARG for a null result pointer.
TYHOST_EXPORT HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
}
