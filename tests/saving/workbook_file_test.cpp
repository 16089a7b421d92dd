// The read-back check of a workbook: a whole one passes, and each way a workbook comes out damaged
// is found and named.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "saving/safe_file.h"
#include "saving/workbook_file.h"

namespace saving_test {
namespace {

namespace fs = std::filesystem;

// Each test runs on its own fresh folder with `path` naming a workbook that does not exist yet, so
// a test must first call WriteWorkbook(), PutZip() or write through a WorkbookFile at that path.
// No state passes from one test to the next.
class WorkbookFileTest : public testing::Test {
 protected:
  WorkbookFileTest() {
    // mkdtemp() replaces the six X's in place, so the pattern has to be a modifiable string and
    // not a literal. The path made from its result holds its own copy, so the pattern may go out
    // of scope.
    std::string pattern = (fs::temp_directory_path() / "workbook-file-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    path = (folder / "book.xlsx").string();
  }
  ~WorkbookFileTest() override { fs::remove_all(folder); }

  // Writes a real workbook through the library: one sheet of 200 rows with one cell each. The
  // tests of row counts rest on that 200. The rows are not noted with RowWritten() here, and the
  // sheet is not passed through Added().
  void WriteWorkbook() {
    saving::WorkbookFile file(saving::LinkedXlsxCalls(), path, "book.xlsx");
    lxw_worksheet* sheet = workbook_add_worksheet(file.Book(), "Подстанции");
    for (lxw_row_t row = 0; row < 200; ++row) {
      file.Check(worksheet_write_string(sheet, row, 0, "Школа № 12", nullptr));
    }
    file.Close();
  }

  std::string Bytes() const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Truncation drops the old contents, so a shorter string leaves no old tail behind it. The
  // unnamed stream is closed at the end of the statement, so the bytes are in the file before the
  // next read.
  void PutBytes(const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A zip of the given parts, written with zlib's own zip writer, so each is whole as a zip entry.
  void PutZip(const std::vector<std::pair<std::string, std::string>>& parts) const {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : parts) {
      // An ASSERT here returns from PutZip() alone and the calling test goes on, though it is
      // already marked as failed.
      ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                ZIP_OK);
      // An empty text still makes an entry, of zero bytes, which is how a part comes to be present
      // but empty.
      ASSERT_EQ(zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())), ZIP_OK);
      ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  }

  fs::path folder;
  std::string path;
};

TEST_F(WorkbookFileTest, WholeWorkbookPassesAndItsScratchFilesStayInItsFolder) {
  WriteWorkbook();
  EXPECT_EQ(saving::WorkbookDamage(path), "");
  // One entry, the workbook itself, may be left in the folder; a scratch file left beside it would
  // make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// A workbook's parts, as whole XML; `cut` leaves one of them short or empty, or is added so.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& cut,
                                                       const std::string& cutText) {
  std::vector<std::pair<std::string, std::string>> parts;
  // The sheet must stay last, because MissingPartIsNamed removes it with pop_back().
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                           "docProps/core.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                           "xl/styles.xml", "xl/theme/theme1.xml", "xl/worksheets/sheet1.xml"}) {
    const std::string whole = kDeclaration + "\n<part a=\"1\"><row/><row/></part>\n";
    parts.emplace_back(name, name == cut ? cutText : whole);
  }
  // A name that is not in the list, such as xl/sharedStrings.xml, is added at the end. The search
  // keeps a name already replaced above from entering the zip twice.
  if (!cut.empty() && std::none_of(parts.begin(), parts.end(),
                                   [&](const auto& part) { return part.first == cut; })) {
    parts.emplace_back(cut, cutText);
  }
  return parts;
}

// One row: the part to replace or add, its text, and the exact message expected. An empty `damage`
// means that the workbook must pass. `name` becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct DamageCase {
  const char* name;
  std::string cutPart;
  std::string cutText;
  std::string damage;
};

class PartDamageTest : public WorkbookFileTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PartDamageTest, IsNamed) {
  PutZip(Parts(GetParam().cutPart, GetParam().cutText));
  EXPECT_EQ(saving::WorkbookDamage(path), GetParam().damage);
}

// The cases go from whole parts to XML that is cut, and end with one that parses well but
// contradicts itself: the shared strings declare 3 texts and hold two, so only counting finds the
// loss.
INSTANTIATE_TEST_SUITE_P(
    Parts, PartDamageTest,
    testing::Values(
        DamageCase{"Whole", "", "", ""},
        DamageCase{"EmptyRootElementIsWhole", "xl/styles.xml", kDeclaration + "<styleSheet/>", ""},
        DamageCase{"Empty", "[Content_Types].xml", "", "its part [Content_Types].xml is empty"},
        DamageCase{"CutAfterAnElement", "xl/worksheets/sheet1.xml",
                   kDeclaration + "<worksheet><sheetData><row r=\"1191\"></row>",
                   "its part xl/worksheets/sheet1.xml is not well-formed XML (no element found "
                   "at line 1)"},
        DamageCase{"CutInsideATag", "xl/workbook.xml", kDeclaration + "<workbook><sheets><she",
                   "its part xl/workbook.xml is not well-formed XML (unclosed token at line 1)"},
        DamageCase{"DeclarationOnly", "docProps/app.xml", kDeclaration,
                   "its part docProps/app.xml is not well-formed XML (no element found at line "
                   "1)"},
        // A write lost in the middle of a part that still ends with its root's end tag, as the
        // library's unchecked writes to its scratch files leave it on a disk full for a moment.
        DamageCase{"WriteLostInTheMiddle", "xl/worksheets/sheet1.xml",
                   kDeclaration +
                       "\n<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><ro"
                       "</v></c></row></sheetData></worksheet>\n",
                   "its part xl/worksheets/sheet1.xml is not well-formed XML (not well-formed "
                   "(invalid token) at line 2)"},
        DamageCase{
            "SharedStringsLost", "xl/sharedStrings.xml",
            kDeclaration +
                "<sst count=\"3\" uniqueCount=\"3\"><si><t>a</t></si><si><t>b</t></si></sst>",
            "its part xl/sharedStrings.xml holds 2 texts of its 3"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Whole rows lost leave a sheet well-formed: the count of rows tells them.
TEST_F(WorkbookFileTest, SheetWithoutEveryRowWrittenIsDamaged) {
  // The list passed with the path gives the expected row count of each sheet in order. With {200,
  // 3} the first sheet agrees, and the 3 asks for a second sheet that was never written.
  WriteWorkbook();
  EXPECT_EQ(saving::WorkbookDamage(path, {200}), "");
  EXPECT_EQ(saving::WorkbookDamage(path, {201}),
            "its part xl/worksheets/sheet1.xml holds 200 rows of the 201 written");
  EXPECT_EQ(saving::WorkbookDamage(path, {200, 3}), "its part xl/worksheets/sheet2.xml is missing");
}

// The rows noted as written are counted once each, however many cells they hold; Close() fails
// when the sheet holds another count.
TEST_F(WorkbookFileTest, CloseCountsTheRowsNoted) {
  // Both passes write to the same path. Three rows of two cells make six calls of RowWritten(), so
  // a count of calls would give 6 and fail the first pass; a count of distinct rows gives 3.
  for (const lxw_row_t noted : {lxw_row_t{3}, lxw_row_t{4}}) {
    SCOPED_TRACE(noted);
    saving::WorkbookFile file(saving::LinkedXlsxCalls(), path, "book.xlsx");
    lxw_worksheet* sheet = file.Added(workbook_add_worksheet(file.Book(), "Подстанции"));
    for (lxw_row_t row = 0; row < 3; ++row) {
      for (lxw_col_t column = 0; column < 2; ++column) {
        file.Check(worksheet_write_string(sheet, row, column, "Школа № 12", nullptr));
        file.RowWritten(sheet, row);
      }
    }
    // Row 3 is noted but gets no cell, so four rows are noted and the sheet holds three.
    if (noted == 4) file.RowWritten(sheet, 3);
    if (noted == 3) {
      EXPECT_NO_THROW(file.Close());
    } else {
      EXPECT_THROW(file.Close(), saving::SaveError);
    }
  }
}

TEST_F(WorkbookFileTest, MissingPartIsNamed) {
  auto parts = Parts("", "");
  parts.pop_back();
  PutZip(parts);
  EXPECT_EQ(saving::WorkbookDamage(path), "its part xl/worksheets/sheet1.xml is missing");
}

TEST_F(WorkbookFileTest, ChangedByteFailsTheCrc) {
  WriteWorkbook();
  std::string bytes = Bytes();
  // Inside the compressed data of the first part, past its local header.
  const std::size_t inFirstPart = 60;
  // Flipping one bit changes the byte whatever its value was, where writing a fixed byte might
  // change nothing.
  bytes[inFirstPart] = static_cast<char>(bytes[inFirstPart] ^ 0x20);
  PutBytes(bytes);
  const std::string damage = saving::WorkbookDamage(path);
  // Only the start is compared, since a flipped bit may either break the decompression or give
  // other bytes with another checksum.
  EXPECT_TRUE(damage.starts_with("its part ")) << damage;
}

TEST_F(WorkbookFileTest, CutFileIsNoZip) {
  WriteWorkbook();
  // A zip's directory stands at its end, so the first 1000 bytes of a longer file do not have it.
  PutBytes(Bytes().substr(0, 1000));
  EXPECT_EQ(saving::WorkbookDamage(path), "it is not a zip file");
}

TEST_F(WorkbookFileTest, LibraryErrorIsInWordsAndNamesTheFile) {
  // The file is written at `path`, but the error has to carry the name given as the third
  // argument, which need not exist on the disk.
  saving::WorkbookFile file(saving::LinkedXlsxCalls(), path, "/home/u/подбор.xlsx");
  lxw_worksheet* sheet = workbook_add_worksheet(file.Book(), nullptr);
  try {
    file.Check(worksheet_write_string(sheet, 0, 0, std::string(40000, '7').c_str(), nullptr),
               "line 3: ");
    // Without this the test would pass when Check() throws nothing, as the expectations below run
    // only in the handler.
    ADD_FAILURE() << "too long a text";
  } catch (const saving::SaveError& error) {
    EXPECT_EQ(error.File(), "/home/u/подбор.xlsx");
    EXPECT_TRUE(error.Reason().starts_with("line 3: ")) << error.Reason();
    EXPECT_NE(error.Reason().find("32,767 characters"), std::string::npos) << error.Reason();
  }
}

}  // namespace
}  // namespace saving_test
