// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workbook.h"

#include <dlfcn.h>
#include <unistd.h>

namespace nestwise {

// Names cells for formulas and passes a sheet to a writer function that lives in a separately
// loaded module. The first writeWorkbook() call finds the program's folder, loads the module from
// there and looks up its entry. The outcome is kept for the rest of the run, so a load that failed
// is not tried again and its fault text answers each later call.
std::string cellName(std::size_t row, std::size_t column) {
    std::string letters;
    // Letters count in base 26 without a zero, hence the - 1 in both steps: column 27 gives c =
    // 28, which writes 'B', then c = 1, which puts 'A' before it: "AB".
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

namespace {

using WriteEntry = void (*)(const std::string&, const WorkbookSheet&, const std::string&, int*,
                            std::string&);

// The folder of the running program, from the kernel's link to it.
std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink() cuts a long path without an error, so a result that fills the buffer counts as a
    // failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/'));
}

// The writer module, loaded from its fixed place beside the program on first use and kept;
// what went wrong if it could not be.
struct WriterModule {
    WriteEntry write = nullptr;
    std::string fault;
};

const WriterModule& writerModule() {
    static const WriterModule module = [] {
        WriterModule m;
        const std::string folder = programFolder();
        if (folder.empty()) {
            m.fault = "the program's own folder could not be found";
            return m;
        }
        const std::string file = folder + "/" NESTWISE_WORKBOOK_MODULE;
        // The handle is never closed, because the entry kept in the module record points into the
        // loaded code.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            m.fault = "the workbook writer could not be loaded: " + std::string(why ? why : file);
            return m;
        }
        m.write = reinterpret_cast<WriteEntry>(dlsym(handle, "nestwiseWriteWorkbook"));
        if (!m.write) m.fault = "the workbook writer " + file + " has no entry";
        return m;
    }();
    return module;
}

} // namespace

std::string writeWorkbook(const std::string& path, const WorkbookSheet& sheet,
                          const std::string& tempFolder, int* systemError) {
    const WriterModule& module = writerModule();
    if (!module.write) {
        if (systemError) *systemError = 0;
        return module.fault;
    }
    std::string error;
    module.write(path, sheet, tempFolder, systemError, error);
    return error;
}

} // namespace nestwise
