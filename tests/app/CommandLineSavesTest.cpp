// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger's workbook saved from the command line where saves go wrong, through the real
// executable as a person runs it: onto names that are no regular file (made in the test's own
// folder), with the temporary folder or the target's disk full (a small tmpfs, where the test
// may mount one), and under a file-size limit set by the shell. A workbook is written whole or
// not at all, an old file is never lost, and the program ends with its message and status.
#include "FileNodes.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace nestwise::test;

const fs::path kData = NESTWISE_TEST_DATA_DIR;
const std::string kPlan = quoted(kData / "report-varied-weekly" / "estimates.rpe");
const std::string kNotWhole = "Error number  61 was encountered.\nError Message:\nDisk full: the "
                              "workbook could not be written whole\n";

std::string refusal(const char* what) {
    return std::string("Error number  75 was encountered.\nError Message:\nPath/File access "
                       "error: the name is ") +
           what + ", not a file\n";
}

// Every cell of a workbook as openpyxl reads it; nothing when python3 or openpyxl is missing.
std::optional<std::string> cellsOf(const fs::path& workbook) {
    const fs::path dump = workbook.string() + ".cells";
    const std::string command = std::string("'") + NESTWISE_PYTHON3 + "' '" +
                                NESTWISE_WORKBOOK_DUMP + "' " + quoted(workbook) + " >" +
                                quoted(dump) + " 2>&1";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) == 3 || !fs::exists(NESTWISE_PYTHON3))
        return std::nullopt;
    return (WEXITSTATUS(raw) == 0 ? "" : "unreadable: ") + readBytes(dump);
}

// The cells of the ledger's workbook written to a plain new file.
std::optional<std::string> expectedCells() {
    const fs::path folder = ownFolder();
    const Outcome r = run("--ledger " + kPlan + " --xlsx " + quoted(folder / "ledger.xlsx"));
    EXPECT_EQ(r.status, 0) << r.err;
    return cellsOf(folder / "ledger.xlsx");
}

// A workbook is checked by its reader where there is one, and at least by its first bytes.
void expectWholeWorkbook(const fs::path& workbook) {
    EXPECT_EQ(readBytes(workbook).substr(0, 2), "PK");
    const auto expected = expectedCells();
    if (const auto cells = cellsOf(workbook); cells && expected) {
        EXPECT_EQ(*cells, *expected);
    }
}

struct NodeCase {
    NodeKind kind;
    int status;
    std::string err; // empty when written
};

void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << nodeName(c.kind);
}

class WorkbookOnANode : public ::testing::TestWithParam<NodeCase> {};

// A device or a FIFO is written into and stays what it was; a socket or a link loop is
// refused; a link to a regular file is followed, and stays a link.
TEST_P(WorkbookOnANode, IsWrittenIntoOrRefusedNeverReplaced) {
    const NodeCase& c = GetParam();
    const fs::path folder = ownFolder();
    const std::string node = (folder / "ledger.xlsx").string();
    if (const std::string why = makeNode(c.kind, node); !why.empty()) GTEST_SKIP() << why;
    const unsigned type = nodeType(node);
    // A reader already waiting, so that the program need not wait for one; the pipe holds a
    // workbook of this size.
    const int reader =
        c.kind == NodeKind::Fifo ? ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const Outcome r = run("--ledger " + kPlan + " --xlsx " + quoted(fs::path(node)));
    EXPECT_EQ(r.status, c.status);
    if (c.err.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(nodeType(node), type);
    if (reader >= 0) {
        std::string got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        ::close(reader);
        std::ofstream(folder / "got.xlsx", std::ios::binary) << got;
        expectWholeWorkbook(folder / "got.xlsx");
    }
    if (c.kind == NodeKind::LinkToFile) expectWholeWorkbook(linkedFile(node));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, WorkbookOnANode,
    ::testing::Values(NodeCase{NodeKind::Fifo, 0, ""}, NodeCase{NodeKind::Device, 0, ""},
                      NodeCase{NodeKind::FullDevice, 4,
                               "Error number  61 was encountered.\nError Message:\nDisk full\n"},
                      NodeCase{NodeKind::Socket, 4, refusal("a socket")},
                      NodeCase{NodeKind::LinkLoop, 4, refusal("a loop of links")},
                      NodeCase{NodeKind::LinkToFile, 0, ""}),
    [](const auto& info) {
        std::string name = nodeName(info.param.kind);
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// `--xlsx /dev/stdout | …` puts the whole workbook into the pipe.
TEST(WorkbookOnStandardOutput, GoesWholeIntoAPipe) {
    const fs::path folder = ownFolder();
    const std::string command =
        "{ env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C '" +
        std::string(NESTWISE_EXECUTABLE) + "' --ledger " + kPlan + " --xlsx /dev/stdout 2>" +
        quoted(folder / "err") + "; echo $? >" + quoted(folder / "status") + "; } | cat >" +
        quoted(folder / "piped.xlsx");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readBytes(folder / "status"), "0\n");
    EXPECT_EQ(readBytes(folder / "err"), "");
    expectWholeWorkbook(folder / "piped.xlsx");
}

// A tmpfs of 64 KB, filled to the last byte, mounted in the test's own folder while it lives.
class FullDisk {
public:
    explicit FullDisk(const fs::path& at, const std::string& oldFile = {}) : m_at(at) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) {
            m_why = std::string("a tmpfs cannot be mounted here (that needs root): ") +
                    std::strerror(errno);
            return;
        }
        m_mounted = true;
        if (!oldFile.empty()) std::ofstream(at / oldFile, std::ios::binary) << "old workbook";
        std::ofstream fill(at / "fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    ~FullDisk() {
        if (m_mounted) ::umount(m_at.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_why; }
    // What it holds besides its filling.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_at))
            if (entry.path().filename() != "fill") names.push_back(entry.path().filename());
        return names;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
    std::string m_why;
};

#define NEEDS_A_FULL_DISK(disk)                                                                    \
    if (!(disk).mounted()) GTEST_SKIP() << (disk).whyNot()

// With the temporary folder full, the workbook is made beside its target, whole.
TEST(WorkbookOnAFullDisk, AFullTemporaryFolderStillGivesAWholeWorkbook) {
    const fs::path folder = ownFolder();
    const FullDisk temp(folder / "temp");
    NEEDS_A_FULL_DISK(temp);
    std::ofstream(folder / "ledger.xlsx") << "old workbook";
    const Outcome r = run("--ledger " + kPlan + " --xlsx " + quoted(folder / "ledger.xlsx"), {},
                          "TMPDIR=" + quoted(folder / "temp") + " ");
    EXPECT_EQ(r.status, 0) << r.err;
    expectWholeWorkbook(folder / "ledger.xlsx");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(".nestwise-", 0), 0u) << "left behind";
}

// Where no whole workbook can be made, none is called saved and the old file stays.
TEST(WorkbookOnAFullDisk, NoRoomGivesDiskFullAndKeepsTheOldFile) {
    const fs::path folder = ownFolder();
    {
        const FullDisk target(folder / "disk", "ledger.xlsx");
        NEEDS_A_FULL_DISK(target);
        const Outcome r =
            run("--ledger " + kPlan + " --xlsx " + quoted(folder / "disk" / "ledger.xlsx"));
        EXPECT_EQ(r.status, 4);
        EXPECT_NE(r.err.find(kNotWhole), std::string::npos) << r.err;
        EXPECT_TRUE(readBytes(folder / "disk" / "ledger.xlsx") == "old workbook") << "replaced";
        EXPECT_EQ(target.entries(), std::vector<std::string>{"ledger.xlsx"});
    }
    // A device has no folder to make it in: the full temporary folder is where it is made.
    const FullDisk temp(folder / "temp");
    NEEDS_A_FULL_DISK(temp);
    const std::string device = (folder / "null").string();
    if (const std::string why = makeNode(NodeKind::Device, device); !why.empty())
        GTEST_SKIP() << why;
    const Outcome r = run("--ledger " + kPlan + " --xlsx " + quoted(fs::path(device)), {},
                          "TMPDIR=" + quoted(folder / "temp") + " ");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find(kNotWhole), std::string::npos) << r.err;
    EXPECT_EQ(temp.entries(), std::vector<std::string>{});
}

// Under the shell's file-size limit the program is not ended by the system: the write fails,
// the old file stays, and the message and status say so. 16 blocks are at most 16 KB, less
// than the ledger as CSV or as a workbook.
TEST(FileSizeLimit, IsAnErrorWithItsMessageNotTheProgramsEnd) {
    const fs::path folder = ownFolder();
    const fs::path workbook = folder / "ledger.xlsx";
    std::ofstream(workbook) << "old workbook";
    const std::string limit = "ulimit -f 16; ";
    const Outcome book = run("--ledger " + kPlan + " --xlsx " + quoted(workbook), {}, limit);
    EXPECT_EQ(book.status, 4) << "128 + 25: ended by SIGXFSZ";
    EXPECT_NE(book.err.find(kNotWhole), std::string::npos) << book.err;
    EXPECT_TRUE(readBytes(workbook) == "old workbook") << "replaced";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    const Outcome csv = run("--ledger " + kPlan, {}, limit);
    EXPECT_EQ(csv.status, 4) << "128 + 25: ended by SIGXFSZ";
    EXPECT_EQ(csv.err, std::string("Could not write the output: ") + std::strerror(EFBIG) + "\n");
}

} // namespace
