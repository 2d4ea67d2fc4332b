// Starting the compound-file library and keeping its log.
#include "TyWinGsfLog.h"

#include <deque>
#include <gsf/gsf.h>
#include <mutex>

namespace {
// Beyond this number the oldest message is dropped, which bounds the memory a long run uses.
constexpr size_t kKeptMessages = 64;

std::mutex sMutex;
std::deque<std::string> sMessages;
// Counted per thread, so a ComplaintWatch does not react to files that other threads are reading.
thread_local uint64_t tComplaints = 0;

// The library logs under "libgsf" and its sub-domains, and partly under no domain at all.
bool comesFromLibrary(const gchar* domain)
{
    return !domain || g_str_has_prefix(domain, "libgsf");
}

// Tests bits from the gravest level down, since the value may carry flags beside the level and
// would then fail an equality test.
const char* levelName(GLogLevelFlags level)
{
    if (level & G_LOG_LEVEL_ERROR)
        return "error";
    if (level & G_LOG_LEVEL_CRITICAL)
        return "critical";
    if (level & G_LOG_LEVEL_WARNING)
        return "warning";
    return "message";
}

void keepText(std::string text)
{
    std::lock_guard<std::mutex> lock(sMutex);
    sMessages.push_back(std::move(text));
    if (sMessages.size() > kKeptMessages)
        sMessages.pop_front();
}

void keep(const gchar* domain, GLogLevelFlags level, const gchar* message)
{
    keepText(std::string(domain ? domain : "libgsf") + " " + levelName(level) + ": " + (message ? message : ""));
}

void onLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    // The handler is the default for the whole process, so messages from other domains are handed
    // on to GLib's own handler.
    if (!comesFromLibrary(domain)) {
        g_log_default_handler(domain, level, message, nullptr);
        return;
    }
    if (level & (G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG))
        return;
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
        ++tComplaints;
    keep(domain, level, message);
}
}

namespace TyWinGsfLog {
void start()
{
    static std::once_flag sStarted;
    std::call_once(sStarted, [] {
        // call_once makes concurrent callers wait until both steps are done. The library starts
        // before its log is taken over.
        gsf_init();
        g_log_set_default_handler(onLog, nullptr);
    });
}

void note(const std::string& message)
{
    keepText(message);
}

std::vector<std::string> messages()
{
    std::lock_guard<std::mutex> lock(sMutex);
    return {sMessages.begin(), sMessages.end()};
}

// Leaves the complaint counts alone, so a watch in progress still reports what it heard.
void forgetMessages()
{
    std::lock_guard<std::mutex> lock(sMutex);
    sMessages.clear();
}

ComplaintWatch::ComplaintWatch()
    : mCountAtStart(tComplaints)
{
}

bool ComplaintWatch::heardComplaint() const
{
    // The count only grows, so a difference means a complaint since construction. The watch must
    // be asked on the thread that made it.
    return tComplaints != mCountAtStart;
}
}
