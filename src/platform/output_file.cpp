/*
 * Opens files for writing and reports failures as text. OpenOutputFile does the opening and
 * checking; the other two build on it and take charge of its descriptor, closing it when they
 * fail.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable.h"

namespace platform {

int OpenOutputFile(const std::filesystem::path& path, std::string& error, bool fresh) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (fresh ? O_EXCL : 0), 0644);
    const std::string name = Escaped(path.string());
    if (fd < 0) {
        // A FIFO without a reader answers ENXIO to a non-blocking open.
        error = name + ": " + (errno == ENXIO ? "not a regular file" : std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = name + ": not a regular file";
        ::close(fd);
        return -1;
    }
    // Clearing the flags drops O_NONBLOCK, which was wanted only for the open; later writes may
    // block as usual.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
        error = name + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenOutputStream(const std::filesystem::path& path, std::string& error) {
    const int fd = OpenOutputFile(path, error);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor, and fclose closes both.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        error = Escaped(path.string()) + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

bool WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string& error, bool fresh) {
    const int fd = OpenOutputFile(path, error, fresh);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part: if 4096 of 10000 bytes go out, the next starts at offset
        // 4096.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Saved before close can overwrite it. A failure of close is reported only when every byte was
    // written; otherwise the write error is the cause. A partly written file stays in place.
    const int writeErrno = done < bytes.size() ? errno : 0;
    if (::close(fd) != 0 && done == bytes.size()) {
        error = Escaped(path.string()) + ": cannot write: " + std::strerror(errno);
        return false;
    }
    if (done < bytes.size()) {
        error = Escaped(path.string()) + ": cannot write: " + std::strerror(writeErrno);
        return false;
    }
    return true;
}

}  // namespace platform
