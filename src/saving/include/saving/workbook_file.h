#pragma once

#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <vector>

namespace saving {

// The functions of libxlsxwriter that start and end a workbook. The window loads the library at
// its first Print and the batch program links it, so each hands over its own.
struct XlsxCalls {
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_close) workbook_close;
  decltype(&::lxw_workbook_free) lxw_workbook_free;
  decltype(&::lxw_strerror) lxw_strerror;
};

// The functions as linked into the program.
inline XlsxCalls LinkedXlsxCalls() {
  return {&::workbook_new_opt, &::workbook_close, &::lxw_workbook_free, &::lxw_strerror};
}

// A workbook being written to `temporaryPath`, a temporary file of a SafeFile: libxlsxwriter writes
// it only at Close(), from scratch files of every part that go to the folder of `temporaryPath`, so
// that a full disk means one thing whichever of them it stops. Freed without a file when it is not
// closed.
class WorkbookFile {
 public:
  // `options` without its scratch folder, which is set here. Throws SaveError naming `finalName`,
  // the file or folder the user knows, as every error here does.
  WorkbookFile(const XlsxCalls& calls, const std::string& temporaryPath, std::string finalName,
               lxw_workbook_options options = {});

  lxw_workbook* Book() const { return book_.get(); }

  // Throws SaveError with the library's reason in words unless `error` is LXW_NO_ERROR; `where`
  // ("line 12: ") goes before the reason.
  void Check(lxw_error error, const std::string& where = {}) const;
  [[noreturn]] void Fail(const std::string& reason) const;
  // What the library added, or SaveError saying it could add none.
  lxw_format* Added(lxw_format* format) const;
  lxw_worksheet* Added(lxw_worksheet* sheet);

  // Notes that a cell of `row` was written on `sheet`, one that Added() gave: the read-back counts
  // the rows of each sheet's part against the rows noted, on every sheet with a row noted.
  void RowWritten(const lxw_worksheet* sheet, lxw_row_t row);

  // Writes the file and reads it back: the workbook is complete only when it is a zip whose
  // every entry has its recorded size and CRC, whose parts that every workbook has are there,
  // whose every XML part is well-formed XML from its start to its end, and whose sheets hold as
  // many rows as were written, which a part that lost a write of the library's lacks (it does not
  // check the writes of its scratch files).
  void Close();

 private:
  struct Free {
    void operator()(lxw_workbook* book) const { free(book); }
    decltype(&::lxw_workbook_free) free;
  };
  // A sheet's rows written, by number.
  struct SheetRows {
    const lxw_worksheet* sheet;
    std::vector<bool> written;
  };

  XlsxCalls calls_;
  std::string temporaryPath_;
  std::string finalName_;
  std::string scratch_;  // outlives the workbook, whose options point at it
  std::unique_ptr<lxw_workbook, Free> book_;
  std::vector<SheetRows> sheets_;  // in the order they were added, as the parts are numbered
};

// "" when the file at `path` is a complete workbook as Close() checks it, else what is wrong;
// `sheetRows` the count of rows written on each sheet in order, 0 where it is not known.
std::string WorkbookDamage(const std::string& path, const std::vector<std::size_t>& sheetRows = {});

}  // namespace saving
