/*
 * Writes a workbook through libxlsxwriter and then reads the finished file back to make sure it
 * holds what was written. WorkbookFile opens the book at a temporary path, and Added and
 * RowWritten note its sheets and their rows as they come. Close ends the library's work, turns
 * those notes into a row count for each sheet and hands them to WorkbookDamage. That walks the zip
 * entry by entry, unpacks each one, runs its XML through expat and compares the element counts.
 * Failures in WorkbookFile leave as a SaveError carrying the final name, not the temporary one.
 */
#include "saving/workbook_file.h"

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "saving/safe_file.h"
#include "saving/system_reason.h"
#include "saving/wording.h"

namespace saving {
namespace {

// The saving's texts in the language its front end set.
const char* _(const char* english) { return Worded(english); }

// The library's errors that come from a failed call of the system, whose reason errno then holds.
// Its other errors leave in errno whatever a call that went well happened to put there.
constexpr std::array kSystemErrors{LXW_ERROR_CREATING_XLSX_FILE, LXW_ERROR_CREATING_TMPFILE,
                                   LXW_ERROR_READING_TMPFILE, LXW_ERROR_ZIP_FILE_OPERATION};

// The parts every workbook of libxlsxwriter has, whatever its cells.
constexpr std::array<std::string_view, 9> kRequiredParts{
    "[Content_Types].xml", "_rels/.rels",         "docProps/app.xml",
    "docProps/core.xml",   "xl/workbook.xml",     "xl/_rels/workbook.xml.rels",
    "xl/styles.xml",       "xl/theme/theme1.xml", "xl/worksheets/sheet1.xml",
};

// 65536 bytes, small enough that the casts of a chunk's size to minizip's unsigned and expat's int
// lose nothing.
constexpr std::size_t kReadBuffer = 1 << 16;
constexpr std::string_view kSheetPartStart = "xl/worksheets/sheet";
constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";

bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

// The sheet's place among the sheets (0 for sheet1.xml), or nothing for another part.
std::optional<std::size_t> SheetOf(std::string_view part) {
  if (!part.starts_with(kSheetPartStart) || !part.ends_with(".xml")) return std::nullopt;
  const std::string_view digits =
      part.substr(kSheetPartStart.size(), part.size() - kSheetPartStart.size() - 4);
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The digits must fill the whole gap between prefix and ".xml": "sheet12.xml" gives 11, while
  // "sheet.xml", "sheet1a.xml", "sheet0.xml" and a number too large for size_t give nothing.
  if (error != std::errc() || end != digits.data() + digits.size() || number == 0) {
    return std::nullopt;
  }
  return number - 1;
}

// What one XML part holds, as far as the check counts it. Expat's callbacks only count: nothing
// in them can fail, so none needs to unwind through expat.
struct XmlCounts {
  std::size_t rows = 0;         // a sheet's <row> elements
  std::size_t strings = 0;      // the shared strings' <si> elements
  std::size_t uniqueCount = 0;  // what the shared strings' root says it holds
  bool hasUniqueCount = false;
};

void OnElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* counts = static_cast<XmlCounts*>(data);
  const std::string_view element(name);
  if (element == "row") ++counts->rows;
  if (element == "si") ++counts->strings;
  if (element != "sst") return;
  // Expat passes the attributes as name, value, name, value, ended by a null pointer, hence the
  // step of two.
  for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
    if (std::string_view(at[0]) != "uniqueCount") continue;
    const std::string_view value(at[1]);
    // A value that is no number or overflows leaves hasUniqueCount false, and CountDamage then
    // skips the comparison of strings.
    counts->hasUniqueCount =
        std::from_chars(value.data(), value.data() + value.size(), counts->uniqueCount).ec ==
        std::errc();
  }
}

struct FreeParser {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// One part parsed whole, chunk by chunk as it is unpacked.
class XmlPart {
 public:
  XmlPart() : parser_(XML_ParserCreate("UTF-8")) {
    if (parser_) {
      // The parser keeps the address of counts_, so an XmlPart must stay where it was built;
      // CurrentEntryDamage builds it in place inside its optional.
      XML_SetUserData(parser_.get(), &counts_);
      XML_SetStartElementHandler(parser_.get(), OnElement);
    }
  }

  // "" while the text is well-formed so far, else what is wrong.
  std::string Feed(std::string_view text, bool last) {
    if (!parser_) return _("cannot be parsed: out of memory");
    // The first error sticks: later chunks return it again without parsing, so a caller that keeps
    // only the latest answer still has it.
    if (!error_.empty()) return error_;
    if (XML_Parse(parser_.get(), text.data(), static_cast<int>(text.size()),
                  last ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR) {
      error_ = _("is not well-formed XML (") +
               std::string(XML_ErrorString(XML_GetErrorCode(parser_.get()))) + _(" at line ") +
               std::to_string(XML_GetCurrentLineNumber(parser_.get())) + ")";
    }
    return error_;
  }

  const XmlCounts& Counts() const { return counts_; }

 private:
  XmlCounts counts_;
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser> parser_;
  std::string error_;
};

class ZipReader {
 public:
  ZipReader(const std::string& path, const std::vector<std::size_t>& sheetRows)
      : zip_(unzOpen64(path.c_str())), sheetRows_(sheetRows) {}
  ~ZipReader() {
    if (zip_ != nullptr) unzClose(zip_);
  }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Returns the first damage found, or "" for a whole file. Entries are checked in the zip's own
  // order, and only then are the names collected on the way searched for missing parts.
  std::string Damage() {
    if (zip_ == nullptr) return _("it is not a zip file");
    // The transparent std::less<> lets contains() take a string_view without building a string.
    std::set<std::string, std::less<>> parts;
    for (int status = unzGoToFirstFile(zip_); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip_)) {
      if (status != UNZ_OK) return _("its table of contents is damaged");
      std::string name;
      if (std::string damage = CurrentEntryDamage(name); !damage.empty()) return damage;
      parts.insert(std::move(name));
    }
    for (const std::string_view part : kRequiredParts) {
      if (!parts.contains(part)) return _("its part ") + std::string(part) + _(" is missing");
    }
    // A sheet with no rows noted is not looked for here, though sheet1.xml is required above in
    // any case.
    for (std::size_t sheet = 0; sheet < sheetRows_.size(); ++sheet) {
      const std::string part = std::string(kSheetPartStart) + std::to_string(sheet + 1) + ".xml";
      if (sheetRows_[sheet] != 0 && !parts.contains(part)) {
        return _("its part ") + part + _(" is missing");
      }
    }
    return {};
  }

 private:
  // Hands the entry's name back through the parameter, for the list of parts, and its damage as
  // the result. The entry is unpacked to its end before any verdict on its XML.
  std::string CurrentEntryDamage(std::string& name) {
    unz_file_info64 info{};
    std::array<char, 1024> nameBuffer{};
    if (unzGetCurrentFileInfo64(zip_, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      return _("its table of contents is damaged");
    }
    name = nameBuffer.data();
    const std::string part = _("its part ") + name;
    if (info.uncompressed_size == 0) return part + _(" is empty");
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return part + _(" cannot be read");
    std::vector<char> buffer(kReadBuffer);
    std::optional<XmlPart> xml;
    if (IsXmlPart(name)) xml.emplace();
    std::string xmlDamage;
    std::uint64_t size = 0;
    int got = 0;
    // Malformed XML doesn't stop the loop, since minizip compares the CRC only for an entry read
    // to its end. A broken CRC is thus reported ahead of the XML errors it causes.
    while ((got = unzReadCurrentFile(zip_, buffer.data(), static_cast<unsigned>(buffer.size()))) >
           0) {
      size += static_cast<std::uint64_t>(got);
      if (xml)
        xmlDamage =
            xml->Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), false);
    }
    const int closed = unzCloseCurrentFile(zip_);  // checks the CRC once the whole entry is read
    if (got < 0 || closed == UNZ_CRCERROR) return part + _(" is damaged (its CRC does not match)");
    if (closed != UNZ_OK || size != info.uncompressed_size) {
      return part + _(" does not have its recorded size");
    }
    if (!xml) return {};
    // The empty last chunk tells expat that the text is over. Only then does a part cut off
    // between two elements, with its root still open, count as malformed.
    if (xmlDamage = xml->Feed({}, true); !xmlDamage.empty()) return part + " " + xmlDamage;
    return CountDamage(name, xml->Counts());
  }

  // "" when the part holds what was written into it.
  std::string CountDamage(const std::string& name, const XmlCounts& counts) const {
    const std::string part = _("its part ") + name;
    // A root that says uniqueCount="5" over three <si> elements is reported as 3 texts of its 5.
    if (name == kSharedStringsPart && counts.hasUniqueCount &&
        counts.strings != counts.uniqueCount) {
      return part + _(" holds ") + std::to_string(counts.strings) + _(" texts of its ") +
             std::to_string(counts.uniqueCount);
    }
    const std::optional<std::size_t> sheet = SheetOf(name);
    // Sheets beyond the caller's list, or with a zero in it, carry no expectation and pass with
    // whatever rows they have.
    if (sheet && *sheet < sheetRows_.size() && sheetRows_[*sheet] != 0 &&
        counts.rows != sheetRows_[*sheet]) {
      return part + _(" holds ") + std::to_string(counts.rows) + _(" rows of the ") +
             std::to_string(sheetRows_[*sheet]) + _(" written");
    }
    return {};
  }

  unzFile zip_;
  // A reference, so the caller's vector must outlive the reader; WorkbookDamage uses its reader
  // within one expression.
  const std::vector<std::size_t>& sheetRows_;
};

}  // namespace

// The entry n of sheetRows is the number of rows expected in sheet n+1 of the file. The answer is
// a phrase to set after an introduction, as Close does, or "" when nothing is wrong.
std::string WorkbookDamage(const std::string& path, const std::vector<std::size_t>& sheetRows) {
  return ZipReader(path, sheetRows).Damage();
}

WorkbookFile::WorkbookFile(const XlsxCalls& calls, const std::string& temporaryPath,
                           std::string finalName, lxw_workbook_options options)
    : calls_(calls),
      temporaryPath_(temporaryPath),
      finalName_(std::move(finalName)),
      scratch_(std::filesystem::path(temporaryPath).parent_path().string()),
      book_(nullptr, Free{calls.lxw_workbook_free}) {
  // A bare file name such as "book.xlsx" has an empty parent path; the library's temporary files
  // then go to the current folder, still beside the workbook.
  if (scratch_.empty()) scratch_ = ".";
  options.tmpdir = scratch_.data();
  book_.reset(calls_.workbook_new_opt(temporaryPath.c_str(), &options));
  if (!book_) Fail(_("cannot start a workbook"));
}

void WorkbookFile::Check(lxw_error error, const std::string& where) const {
  if (error != LXW_NO_ERROR) Fail(where + calls_.lxw_strerror(error));
}

void WorkbookFile::Fail(const std::string& reason) const { throw SaveError(finalName_, reason); }

lxw_format* WorkbookFile::Added(lxw_format* format) const {
  if (format == nullptr) Fail(_("cannot add a cell format"));
  return format;
}

lxw_worksheet* WorkbookFile::Added(lxw_worksheet* sheet) {
  if (sheet == nullptr) Fail(_("cannot add a worksheet"));
  // The place in sheets_ becomes the sheet's number in the file, the first being sheet1.xml, so
  // each sheet must pass through here once and in the order it was added to the book.
  sheets_.push_back({sheet, {}});
  return sheet;
}

// Keeps a flag for each row instead of a running count, so a row written cell by cell counts once.
// A sheet that never went through Added is ignored.
void WorkbookFile::RowWritten(const lxw_worksheet* sheet, lxw_row_t row) {
  for (SheetRows& rows : sheets_) {
    if (rows.sheet != sheet) continue;
    // Writing row 4 first grows the list to 5 flags with one set, so Close expects one <row>, not
    // five.
    if (rows.written.size() <= row) rows.written.resize(std::size_t{row} + 1);
    rows.written[row] = true;
    return;
  }
}

void WorkbookFile::Close() {
  // Cleared first, so that a value left by an earlier call can't pass for the reason of this
  // failure.
  errno = 0;
  // workbook_close frees the book itself, whether or not it succeeds; release() keeps the deleter
  // from freeing it again.
  const lxw_error error = calls_.workbook_close(book_.release());
  // Copied at once, as the calls that build the message may change errno.
  const int systemError = errno;
  if (error != LXW_NO_ERROR) {
    if (std::find(kSystemErrors.begin(), kSystemErrors.end(), error) == kSystemErrors.end()) {
      Fail(calls_.lxw_strerror(error));
    }
    // With errno still zero the system gave no reason, so the library's own text has to do.
    if (systemError != 0) Fail(SystemReason(systemError));
    Fail(_("the system refused the write (") + std::string(calls_.lxw_strerror(error)) + ")");
  }
  std::vector<std::size_t> sheetRows;
  for (const SheetRows& rows : sheets_) {
    sheetRows.push_back(
        static_cast<std::size_t>(std::count(rows.written.begin(), rows.written.end(), true)));
  }
  // The library's success alone isn't taken as proof; the file is opened again and read from the
  // disk.
  if (const std::string damage = WorkbookDamage(temporaryPath_, sheetRows); !damage.empty()) {
    Fail(_("the workbook came out damaged, most likely because the disk is full: ") + damage);
  }
}

}  // namespace saving
