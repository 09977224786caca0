#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

// Owns an open file descriptor and closes it on every way out of the operation that opened it.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Closes now, for a caller that must know whether the system accepted the close; errno then
    // holds the reason of a failure. An interrupted close is no failure: Linux frees the
    // descriptor all the same, and every file whose close counts was flushed (fsync) before.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0 || errno == EINTR; }

private:
    // Leaves errno as it was: replacing or dropping the descriptor must not hide the reason of
    // the failure the caller is about to read.
    void reset()
    {
        if (m_fd >= 0) {
            const int error = errno;
            ::close(std::exchange(m_fd, -1));
            errno = error;
        }
    }

    int m_fd;
};
