// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real executable as a shell would, with every display and platform setting taken
// away, and reads back its exit status and what it wrote: the one harness of the command-line
// tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nestwise::test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The temporary folder of this test process: another checkout's tests may run the same cases
// at the same time on the same machine, and must not clear or fill each other's files. It is
// removed when the process ends.
inline fs::path processFolder() {
    struct Folder {
        fs::path path = fs::path(testing::TempDir()) / ("nestwise-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// A new folder of the running test's own for each call: the cases run in parallel.
inline fs::path ownFolder() {
    static int runs = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(++runs);
    for (char& ch : name)
        if (ch == '/') ch = '_';
    const fs::path dir = processFolder() / "command-line" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program with the arguments (already quoted for the shell), in the C locale so that
// system messages read the same everywhere, or in the locale given; its standard output goes
// to a file of the run's own, or to `out`. `before` goes before the command, as a person would
// type it: a limit ("ulimit -f 16; ") or a variable ("TMPDIR=/x ").
inline Outcome run(const std::string& arguments, const std::string& out = {},
                   const std::string& before = {}, const std::string& locale = "C") {
    const fs::path dir = ownFolder();
    const std::string command =
        before + "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=" + locale + " '" +
        std::string(NESTWISE_EXECUTABLE) + "' " + arguments + " >'" +
        (out.empty() ? (dir / "out").string() : out) + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (out.empty()) r.out = readBytes(dir / "out");
    r.err = readBytes(dir / "err");
    return r;
}

} // namespace nestwise::test
