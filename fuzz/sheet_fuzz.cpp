// The batch program's reading of a workbook's sheet, on random sheets.
//
// Input: the XML of the sheet, packed with a fixed workbook, two shared strings and a date style
// into an .xlsx, as a spreadsheet would save it.
//
// Properties:
// - Reading ends in records or in an input error, never in a crash, a read out of bounds or
//   another exception.
// - Every record has text, no more cells than a sheet has columns, and at least as many cells as
//   the widest before it: a sheet's rows are as wide as its header, or as a title above it; and
//   a cell marked as a number is one of its cells.

#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "batch/errors.h"
#include "batch/sheet_reader.h"

namespace {

constexpr std::string_view kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
constexpr std::string_view kRelations =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
constexpr std::string_view kSharedStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>p_in</t></si><si><r><t>Ба</t></r><r><t>р</t></r><rPh><t>x</t></rPh></si></sst>)";
constexpr std::string_view kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/></numFmts>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>)";

void Add(zipFile archive, const char* name, std::string_view data) {
  zipOpenNewFileInZip(archive, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                      Z_DEFAULT_COMPRESSION);
  zipWriteInFileInZip(archive, data.data(), static_cast<unsigned>(data.size()));
  zipCloseFileInZip(archive);
}

std::string Workbook(std::string_view sheet) {
  std::array<char, 32> path{};
  std::snprintf(path.data(), path.size(), "/tmp/sheet-fuzz-%d.xlsx", static_cast<int>(getpid()));
  zipFile archive = zipOpen(path.data(), APPEND_STATUS_CREATE);
  if (archive == nullptr) std::abort();
  Add(archive, "xl/workbook.xml", kWorkbook);
  Add(archive, "xl/_rels/workbook.xml.rels", kRelations);
  Add(archive, "xl/sharedStrings.xml", kSharedStrings);
  Add(archive, "xl/styles.xml", kStyles);
  Add(archive, "xl/worksheets/sheet1.xml", sheet);
  zipClose(archive, nullptr);
  return path.data();
}

constexpr std::size_t kMostColumns = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Workbook(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    batch::SheetReader reader(path, std::nullopt, U',');
    batch::Record record;
    std::size_t width = 0;
    while (reader.Next(record)) {
      bool text = false;
      for (const std::string& field : record.fields) text = text || !field.empty();
      if (!text || record.fields.size() > kMostColumns) std::abort();
      if (record.fields.size() < width) std::abort();
      if (record.numberCells.size() > record.fields.size()) std::abort();
      width = record.fields.size();
    }
  } catch (const batch::InputError&) {
  }
  std::remove(path.c_str());
  return 0;
}
