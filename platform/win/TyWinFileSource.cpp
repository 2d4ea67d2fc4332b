// The file system as the source of compound files, and the opener that tests replace.
#include "win/TyWinFileSource.h"

#include "TyWinFileSourceOpener.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Owns its descriptor from construction to destruction, which is why copying is deleted: two
// copies would close the same descriptor twice.
class PosixFileSource : public TyWinFileSource {
public:
    PosixFileSource(int descriptor, uint64_t size) : mDescriptor(descriptor), mSize(size) {}
    ~PosixFileSource() override { close(mDescriptor); }
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

    uint64_t size() const override { return mSize; }

    // Reads at an absolute offset with pread, so no file position is carried from one call to the
    // next. The result may be shorter than count, is 0 at the end of the file and -1 on failure; a
    // read that a signal interrupts is repeated.
    int64_t read(uint64_t offset, size_t count, uint8_t* buffer) override
    {
        for (;;) {
            const ssize_t done = pread(mDescriptor, buffer, count, off_t(offset));
            if (done >= 0 || errno != EINTR)
                return done;
        }
    }

private:
    int mDescriptor;
    // The size found at opening; later growth or truncation of the file does not show in size().
    uint64_t mSize;
};

TyWinFileSourceOpener& testOpener()
{
    static TyWinFileSourceOpener msOpener;
    return msOpener;
}

}

TyWinFileSource::~TyWinFileSource() = default;

std::unique_ptr<TyWinFileSource> TyWinFileSource::openFile(const std::string& posixPath)
{
    const int descriptor = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    // Opening a folder with O_RDONLY succeeds, so the file type has to be tested here to refuse
    // folders, pipes and devices.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    return std::make_unique<PosixFileSource>(descriptor, uint64_t(info.st_size));
}

void tyWinSetFileSourceOpenerForTests(TyWinFileSourceOpener opener)
{
    testOpener() = std::move(opener);
}

std::unique_ptr<TyWinFileSource> tyWinOpenFileSource(const std::string& posixPath)
{
    // An opener that tests false leaves the file system in use.
    if (testOpener())
        return testOpener()(posixPath);
    return TyWinFileSource::openFile(posixPath);
}
