// Wildcard file search in one folder. A search reads the whole folder when it starts, so the
// entries it reports do not change while the caller deletes or adds files during the walk.
#include "win/TyWinFiles.h"

#include "TyWinFileStatus.h"
#include "TyWinSearches.h"
#include "pal/TyPal.h"
#include "win/TyWinError.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {
struct FoundEntry {
    TyString name;
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME lastWrite{};
};

// A search HANDLE is the address of one of these. `next` is the index of the entry to report next
// and equals the number of entries once the walk is done.
struct Search {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Guards the set and the position of each search in it. FindNextFileW holds it while copying an
// entry, so FindClose cannot delete the search meanwhile.
std::mutex sMutex;
std::set<Search*> sOpenSearches;

// Folds the letters A to Z alone; accented letters match in the same case only.
char16_t foldCase(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

// '*' matches any run of characters, '?' any one character.
bool matchesFrom(std::u16string_view pattern, std::u16string_view name)
{
    size_t p = 0;
    size_t n = 0;
    // The latest star and the place in the name where its run currently ends. Remembering one star
    // is enough: an earlier star never needs to take more once a later one has been reached.
    size_t starAt = std::u16string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison, because a POSIX name may itself
        // contain '*' and would otherwise use the star up as an ordinary character.
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
            continue;
        }
        if (p < pattern.size() && (pattern[p] == u'?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        if (starAt == std::u16string_view::npos)
            return false;
        // On a mismatch the latest star takes one more character and the rest of the pattern
        // starts again. With "*ab" and "aab", 'b' fails against the second 'a', so matching
        // resumes at index 1 and succeeds.
        p = starAt + 1;
        n = ++resumeAt;
    }
    // The name is used up; stars left over match nothing, so "a*" finds "a".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool matchesPattern(std::u16string_view pattern, std::u16string_view name)
{
    if (matchesFrom(pattern, name))
        return true;
    // As on Windows, "name.*" also finds "name", and "*.*" finds every entry.
    bool endsWithAnyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*";
    // "*.*" is cut to "*". The pattern ".*" is cut to nothing, which matches no entry, so it finds
    // just the names that begin with a dot.
    return endsWithAnyExtension && matchesFrom(pattern.substr(0, pattern.size() - 2), name);
}

FoundEntry entryFor(const std::string& folder, const char* name)
{
    FoundEntry entry;
    entry.name = TyString::fromUtf8(name);
    std::string path = folder + "/" + name;
    struct stat info;
    // stat describes a link's target; lstat steps in for a link whose target is gone. If both
    // fail, for instance because the file was deleted since readdir, the entry is still reported,
    // with size and time zero.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) {
        entry.attributes = FILE_ATTRIBUTE_NORMAL;
        return entry;
    }
    entry.attributes = TyWinFileStatus::attributesOf(info);
    // POSIX gives folders a size of their own, which is replaced by 0.
    entry.size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
    entry.lastWrite = TyWinFileStatus::fileTimeOf(info.st_mtim);
    return entry;
}

bool isDotEntry(const TyString& name)
{
    return name == u"." || name == u"..";
}

// "." and ".." first, as Windows reports them, then by name without regard to case.
bool comesBefore(const FoundEntry& a, const FoundEntry& b)
{
    if (isDotEntry(a.name) != isDotEntry(b.name))
        return isDotEntry(a.name);
    // A POSIX folder can hold both "A" and "a". They tie here, and the exact comparison below
    // gives them a fixed order.
    if (int order = a.name.compareNoCase(b.name); order != 0)
        return order < 0;
    return a.name.compare(b.name) < 0;
}

void fill(const FoundEntry& entry, WIN32_FIND_DATAW& data)
{
    // Clearing the structure also zeroes cFileName, which supplies the terminating zero that the
    // copy below leaves out.
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = entry.attributes;
    // The search keeps the last write time alone, so it stands for the creation and access times
    // too.
    data.ftCreationTime = entry.lastWrite;
    data.ftLastAccessTime = entry.lastWrite;
    data.ftLastWriteTime = entry.lastWrite;
    // A size of 0x100000005 gives 1 in the high half and 5 in the low half.
    data.nFileSizeHigh = DWORD(entry.size >> 32);
    data.nFileSizeLow = DWORD(entry.size & 0xFFFFFFFFu);
    // A longer name is cut to MAX_PATH - 1 characters, leaving room for the zero.
    size_t length = std::min(size_t(entry.name.length()), size_t(MAX_PATH - 1));
    std::char_traits<char16_t>::copy(data.cFileName, entry.name.kwszPtr(), length);
}

struct PatternParts {
    std::string folder;
    std::string component;
};

// Splits the POSIX form of the pattern into its folder and its last component.
PatternParts splitPattern(const std::string& posixPattern)
{
    size_t slash = posixPattern.find_last_of('/');
    if (slash == std::string::npos)
        return {std::string(1, '.'), posixPattern};
    std::string folder = slash == 0 ? std::string(1, '/') : posixPattern.substr(0, slash);
    return {std::move(folder), posixPattern.substr(slash + 1)};
}

// Returns null and sets `error` when the folder cannot be opened or nothing matches. A returned
// search therefore has at least one entry, which FindFirstFileW relies on.
std::unique_ptr<Search> readMatches(const std::string& folder, const TyString& component, DWORD& error)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
        return nullptr;
    }
    auto search = std::make_unique<Search>();
    while (dirent* item = readdir(dir)) {
        if (matchesPattern(component.view(), TyString::fromUtf8(item->d_name).view()))
            search->entries.push_back(entryFor(folder, item->d_name));
    }
    closedir(dir);
    if (search->entries.empty()) {
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // readdir gives entries in no fixed order, so they are sorted before the first one is
    // reported.
    std::sort(search->entries.begin(), search->entries.end(), comesBefore);
    return search;
}

// Compares the address with the open searches before it is read through. The caller must hold
// sMutex.
Search* openSearch(HANDLE handle)
{
    auto* search = static_cast<Search*>(handle);
    return sOpenSearches.count(search) ? search : nullptr;
}
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW findData)
{
    if (!pattern || !*pattern || !findData) {
        SetLastError(!findData ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    PatternParts parts = splitPattern(tyToPosixPath(pattern));
    // A pattern that ends in a slash names no entry to look for.
    if (parts.component.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = ERROR_SUCCESS;
    std::unique_ptr<Search> search = readMatches(parts.folder, TyString::fromUtf8(parts.component), error);
    if (!search) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // No lock is needed yet: the search is not in the set, so no other thread can reach it.
    fill(search->entries[search->next++], *findData);
    std::lock_guard<std::mutex> lock(sMutex);
    sOpenSearches.insert(search.get());
    // The unique_ptr gives up the search after the insertion, so a throwing insertion does not
    // leak it.
    return search.release();
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW findData)
{
    std::lock_guard<std::mutex> lock(sMutex);
    Search* search = openSearch(handle);
    if (!search || !findData) {
        SetLastError(!search ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The position stays at the end, so further calls give the same error. The search stays open
    // until FindClose.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    fill(search->entries[search->next++], *findData);
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(sMutex);
    Search* search = openSearch(handle);
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    sOpenSearches.erase(search);
    delete search;
    return TRUE;
}

// Frees the searches never closed; their handles then fail as invalid.
void tyCloseAllSearches()
{
    std::lock_guard<std::mutex> lock(sMutex);
    for (Search* search : sOpenSearches)
        delete search;
    sOpenSearches.clear();
}
