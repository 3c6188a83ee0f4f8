// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook writer proper, built as a module of its own that the program loads the first
// time it writes a workbook (Workbook.cpp), so that the workbook library and what it needs are
// neither loaded nor relocated at every start.
#include "Workbook.h"

#include <xlsxwriter.h>

#include <cerrno>

namespace nestwise {

namespace {

std::string writeWith(const std::string& path, const WorkbookSheet& sheet,
                      const std::string& tempFolder, int* systemError) {
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tempFolder.c_str());
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book) return "the workbook could not be made";
    lxw_worksheet* ws =
        workbook_add_worksheet(book, sheet.name.empty() ? nullptr : sheet.name.c_str());
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, kWorkbookMoneyFormat);

    lxw_error error = LXW_NO_ERROR;
    auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    for (std::size_t c = 0; c < sheet.columnWidths.size(); ++c)
        keep(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                  sheet.columnWidths[c], nullptr));
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const WorkbookCell& cell = sheet.rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
            case WorkbookCell::Kind::Empty:
                break;
            case WorkbookCell::Kind::Text:
                keep(worksheet_write_string(ws, row, col, cell.text.c_str(),
                                            r == 0 ? heading : nullptr));
                break;
            case WorkbookCell::Kind::Whole:
                keep(worksheet_write_number(ws, row, col, cell.value, nullptr));
                break;
            case WorkbookCell::Kind::Money:
                keep(worksheet_write_number(ws, row, col, cell.value, money));
                break;
            case WorkbookCell::Kind::MoneyFormula:
                keep(worksheet_write_formula_num(ws, row, col, cell.text.c_str(), money,
                                                 cell.value));
                break;
            }
        }
    }
    if (!sheet.rows.empty()) {
        worksheet_freeze_panes(ws, 1, 0);
        keep(worksheet_repeat_rows(ws, 0, 0));
    }
    if (sheet.landscape) worksheet_set_landscape(ws);
    // One page wide, as many pages down as the rows need.
    worksheet_fit_to_pages(ws, 1, 0);
    // Closing writes the file, and frees the workbook whatever happens.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (systemError) *systemError = closed == LXW_NO_ERROR ? 0 : errno;
    keep(closed);
    return error == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(error));
}

} // namespace

} // namespace nestwise

// The module's one entry, looked up by name: both sides are built together, from the same
// Workbook.h.
extern "C" __attribute__((visibility("default"))) void
nestwiseWriteWorkbook(const std::string& path, const nestwise::WorkbookSheet& sheet,
                      const std::string& tempFolder, int* systemError, std::string& error) {
    error = nestwise::writeWith(path, sheet, tempFolder, systemError);
}
