// Project files on disk. Saving never puts the previous file at risk: the
// project goes to a new file in the same folder, reaches the disk, and only
// then takes the old file's name in one step.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "core/document/ProjectFile.h"
#include "core/document/ProjectFileStream.h"
#include "core/document/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavelto {

namespace {

namespace fs = std::filesystem;

std::string SystemReason(int error) {
    return std::strerror(error);
}

// Closes the descriptor when the operation leaves early.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    // Closes now and reports the error of close itself (a full disk on some
    // file systems shows only here).
    int Close() {
        const int rc = ::close(FFd);
        FFd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int FFd;
};

void WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, data, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category());
        }
        data += k;
        n -= std::size_t(k);
    }
}

// The path the new file will replace: through a symbolic link to the file it
// names, so that saving does not turn the link into a plain file.
fs::path SaveTarget(const std::string& fileName) {
    fs::path target(fileName);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = std::move(resolved);
    }
    return target;
}

// A name next to the target that no other save uses at the same time.
fs::path TemporaryName(const fs::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".saving-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + std::to_string(attempt);
    return target.parent_path() / name;
}

// The process id N of the rest "N-C-A" of a temporary name (process id,
// the process's counter, attempt), or 0 when the rest is not of that form.
pid_t SavingProcess(std::string_view rest) {
    std::int64_t numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::size_t k = 0;
        while (k < rest.size() && k < 12 && rest[k] >= '0' && rest[k] <= '9')
            numbers[i] = numbers[i] * 10 + (rest[k++] - '0');
        const bool last = i == 2;
        if (k == 0 || (last ? k != rest.size() : (k >= rest.size() || rest[k] != '-')))
            return 0;
        rest.remove_prefix(last ? k : k + 1);
    }
    return numbers[0] > 0 && numbers[0] <= INT32_MAX ? pid_t(numbers[0]) : 0;
}

// A save that was killed (power cut, kill -9) leaves its hidden temporary file
// ".NAME.saving-PID-C-A" in the folder, as large as the file it was to
// replace. Every save into a folder removes those whose process is gone,
// whatever file they were for: the next save of that very name may never come.
// One of a process that still runs may be a save in progress and stays.
void RemoveLeftoverSaves(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    constexpr std::string_view marker = ".saving-";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t at = name.rfind(marker);
        // A hidden name with at least one character of the saved file's name.
        if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2)
            continue;
        const pid_t pid = SavingProcess(std::string_view(name).substr(at + marker.size()));
        if (pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code statError;
        if (fs::is_regular_file(fs::symlink_status(it->path(), statError)))
            ::unlink(it->path().c_str());
    }
}

void SyncFolder(const fs::path& folder) {
    // Makes the new name itself durable; file systems that cannot sync a
    // folder have nothing to lose here.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

class TFileSource final : public IByteSource {
public:
    TFileSource(int fd, const std::string& name) : FFd(fd), FName(name) {}
    std::size_t Read(std::uint8_t* to, std::size_t max) override {
        for (;;) {
            const ssize_t k = ::read(FFd, to, max);
            if (k >= 0)
                return std::size_t(k);
            if (errno != EINTR)
                RaiseReadError(FName, SystemReason(errno));
        }
    }

private:
    int FFd;
    const std::string& FName;
};

} // namespace

void ReplaceFile(const std::string& fileName,
                 const std::function<void(const TByteWriter::TFlush& sink)>& write) {
    const fs::path target = SaveTarget(fileName);
    RemoveLeftoverSaves(target);
    fs::path temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0; ++attempt) {
        temporary = TemporaryName(target, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            RaiseWriteError(fileName, SystemReason(errno));
    }
    TFd file(fd);
    try {
        // The replaced file keeps its permissions.
        struct stat old;
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(fd, old.st_mode & 07777);

        write([fd](std::span<const std::uint8_t> chunk) { WriteAll(fd, chunk.data(), chunk.size()); });
        if (::fsync(fd) != 0)
            throw std::system_error(errno, std::generic_category());
        if (const int error = file.Close())
            throw std::system_error(error, std::generic_category());
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            throw std::system_error(errno, std::generic_category());
    } catch (const std::system_error& e) {
        ::unlink(temporary.c_str());
        RaiseWriteError(fileName, SystemReason(e.code().value()));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(target.parent_path());
}

void ReplaceFileBytes(const std::string& fileName, std::string_view bytes) {
    ReplaceFile(fileName, [bytes](const TByteWriter::TFlush& sink) {
        sink(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    });
}

bool TInputData::FileSave(const std::string& fileName) {
    ReplaceFile(fileName, [this](const TByteWriter::TFlush& sink) {
        TByteWriter w(sink);
        TProjectFile::Write(*this, w);
    });
    FEditFlg = false;
    return true;
}

void TInputData::FileLoad(const std::string& fileName) {
    TProjectFile::Load(*this, [this, &fileName] {
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            RaiseReadError(fileName, SystemReason(errno));
        TFd file(fd);
        TFileSource source(fd, fileName);
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            TByteReader r(source, std::uint64_t(st.st_size));
            TProjectFile::Read(*this, r);
        } else {
            // A pipe or a device tells no size in advance: take what it gives.
            std::vector<std::uint8_t> bytes;
            std::uint8_t chunk[65536];
            while (const std::size_t k = source.Read(chunk, sizeof chunk))
                bytes.insert(bytes.end(), chunk, chunk + k);
            TByteReader r(bytes);
            TProjectFile::Read(*this, r);
        }
    });
}

} // namespace kavelto
