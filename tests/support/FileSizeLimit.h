// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fills up, for tests of the file layer: while a FileSizeLimit lives, no file of
// this process grows past the given size, and a write that would pass it is cut short with
// the error of a full disk instead of ending the process. The program ignores that signal
// itself from its start (runNestwise); this stands in for that in a test process, and the
// command-line tests run the real program under the shell's limit.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace nestwise::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace nestwise::test
