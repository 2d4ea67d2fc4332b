#pragma once
// The compound-file library as the Windows stand-in uses it: started once per process, its
// log kept instead of printed, and a watch that tells whether it complained during one
// operation. The library reads some damaged files with no more than a warning (a looping
// sector chain is cut short, a bad directory entry left out); the stand-in takes any such
// complaint as a refusal, as Windows refuses those files.
#include <cstdint>
#include <string>
#include <vector>

namespace TyWinGsfLog {
// Starts the library and takes over its log; later calls do nothing.
void start();

// Keeps a message of the stand-in's own about a file it refused, beside the library's.
void note(const std::string& message);

// The latest messages, oldest first.
std::vector<std::string> messages();
void forgetMessages();

// Notes the calling thread's complaints (warnings and worse) from its construction on.
class ComplaintWatch {
public:
    ComplaintWatch();
    bool heardComplaint() const;

private:
    uint64_t mCountAtStart;
};
}
