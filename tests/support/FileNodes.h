// SPDX-License-Identifier: GPL-3.0-or-later
// Names that exist and are no regular file, made in a test's own folder (never the system's):
// a FIFO, a character device that discards what it is given (as /dev/null) or one that is
// always full (as /dev/full), a bound socket, a link that leads to itself, and a link to a
// regular file, which a save must still follow. No Qt, so the command-line tests use it too.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace nestwise::test {

enum class NodeKind { Fifo, Device, FullDevice, Socket, LinkLoop, LinkToFile };

inline const char* nodeName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Fifo:
        return "FIFO";
    case NodeKind::Device:
        return "character device";
    case NodeKind::FullDevice:
        return "full device";
    case NodeKind::Socket:
        return "socket";
    case NodeKind::LinkLoop:
        return "link loop";
    case NodeKind::LinkToFile:
        return "link to a file";
    }
    return "?";
}

// The file a LinkToFile node at path leads to, in the same folder under the same extension;
// it holds "old" when made.
inline std::string linkedFile(const std::string& path) {
    const std::size_t slash = path.rfind('/') + 1;
    return path.substr(0, slash) + "linked-" + path.substr(slash);
}

// Makes the node at path: empty when made, otherwise why it could not be (a reason to skip).
inline std::string makeNode(NodeKind kind, const std::string& path) {
    const char* name = path.c_str();
    const auto failed = [](const char* what) {
        return std::string(what) + ": " + std::strerror(errno);
    };
    switch (kind) {
    case NodeKind::Fifo:
        return ::mkfifo(name, 0600) == 0 ? std::string() : failed("mkfifo");
    case NodeKind::Device:
    case NodeKind::FullDevice:
        // Those of /dev/null, which takes everything, and /dev/full, which is always full.
        if (::mknod(name, S_IFCHR | 0600, makedev(1, kind == NodeKind::Device ? 3 : 7)) == 0)
            return {};
        return errno == EPERM ? "making a device node needs root" : failed("mknod");
    case NodeKind::Socket: {
        // A socket's address is at most 107 bytes, so it is bound under a short name in a
        // folder of its own beside the system's temporary files, then moved into place.
        char folder[] = "/tmp/nestwise-socket-XXXXXX";
        if (!::mkdtemp(folder)) return failed("mkdtemp");
        const std::string bound = std::string(folder) + "/s";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, bound.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        std::string why;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            why = failed("bind");
        else if (::rename(bound.c_str(), name) != 0)
            why = failed("moving the socket into the test's folder");
        if (fd >= 0) ::close(fd);
        ::unlink(bound.c_str());
        ::rmdir(folder);
        return why;
    }
    case NodeKind::LinkLoop:
        return ::symlink(path.substr(path.rfind('/') + 1).c_str(), name) == 0 ? std::string()
                                                                              : failed("symlink");
    case NodeKind::LinkToFile: {
        std::ofstream(linkedFile(path), std::ios::binary) << "old";
        const std::string target = linkedFile(path).substr(path.rfind('/') + 1);
        return ::symlink(target.c_str(), name) == 0 ? std::string() : failed("symlink");
    }
    }
    return "unknown kind";
}

// The node's own type (S_IFIFO, S_IFLNK, ...), links not followed; 0 when it is gone.
inline unsigned nodeType(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace nestwise::test
