#include "saving/workbook_file.h"

#include <unzip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "saving/safe_file.h"
#include "saving/system_reason.h"

namespace saving {
namespace {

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

constexpr std::size_t kReadBuffer = 1 << 16;
// Enough of a part's start for the XML declaration and the root element's name.
constexpr std::size_t kKeptStart = 512;
// Enough of its end for the root element's end tag.
constexpr std::size_t kKeptEnd = 512;

bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

bool IsXmlSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The name of the root element of an XML text that starts with `start`, "" when none is found.
std::string_view RootName(std::string_view start) {
  std::size_t open = start.find('<');
  while (open != std::string_view::npos && open + 1 < start.size() &&
         (start[open + 1] == '?' || start[open + 1] == '!')) {
    open = start.find('<', open + 1);
  }
  if (open == std::string_view::npos) return {};
  const std::size_t end = start.find_first_of(" \t\r\n/>", open + 1);
  if (end == std::string_view::npos) return {};
  return start.substr(open + 1, end - open - 1);
}

// Whether an XML part whose text begins with `start` and ends with `end` is whole: it ends with the
// end tag of its root element, or with the root element itself when that is empty.
bool XmlIsWhole(std::string_view start, std::string_view end) {
  const std::string_view root = RootName(start);
  while (!end.empty() && IsXmlSpace(end.back())) end.remove_suffix(1);
  if (root.empty() || !end.ends_with('>')) return false;
  const std::string closing = "</" + std::string(root) + ">";
  if (end.ends_with(closing)) return true;
  const std::size_t rootStart = start.find("<" + std::string(root));
  const std::size_t rootEnd = start.find('>', rootStart);
  return rootEnd != std::string_view::npos && start[rootEnd - 1] == '/' &&
         start.find_first_not_of(" \t\r\n", rootEnd + 1) == std::string_view::npos;
}

class ZipReader {
 public:
  explicit ZipReader(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
  ~ZipReader() {
    if (zip_ != nullptr) unzClose(zip_);
  }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  std::string Damage() {
    if (zip_ == nullptr) return "it is not a zip file";
    std::set<std::string, std::less<>> parts;
    for (int status = unzGoToFirstFile(zip_); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip_)) {
      if (status != UNZ_OK) return "its table of contents is damaged";
      std::string name;
      if (std::string damage = CurrentEntryDamage(name); !damage.empty()) return damage;
      parts.insert(std::move(name));
    }
    for (const std::string_view part : kRequiredParts) {
      if (!parts.contains(part)) return "its part " + std::string(part) + " is missing";
    }
    return {};
  }

 private:
  std::string CurrentEntryDamage(std::string& name) {
    unz_file_info64 info{};
    std::array<char, 1024> nameBuffer{};
    if (unzGetCurrentFileInfo64(zip_, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      return "its table of contents is damaged";
    }
    name = nameBuffer.data();
    const std::string part = "its part " + name;
    if (info.uncompressed_size == 0) return part + " is empty";
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return part + " cannot be read";
    std::vector<char> buffer(kReadBuffer);
    std::string start;
    std::string end;
    std::uint64_t size = 0;
    int got = 0;
    while ((got = unzReadCurrentFile(zip_, buffer.data(), static_cast<unsigned>(buffer.size()))) >
           0) {
      size += static_cast<std::uint64_t>(got);
      const std::string_view read(buffer.data(), static_cast<std::size_t>(got));
      if (start.size() < kKeptStart) start += read.substr(0, kKeptStart - start.size());
      end += read.substr(read.size() - std::min(read.size(), kKeptEnd));
      if (end.size() > kKeptEnd) end.erase(0, end.size() - kKeptEnd);
    }
    const int closed = unzCloseCurrentFile(zip_);  // checks the CRC once the whole entry is read
    if (got < 0 || closed == UNZ_CRCERROR) return part + " is damaged (its CRC does not match)";
    if (closed != UNZ_OK || size != info.uncompressed_size) {
      return part + " does not have its recorded size";
    }
    if (IsXmlPart(name) && !XmlIsWhole(start, end)) return part + " is cut short";
    return {};
  }

  unzFile zip_;
};

}  // namespace

std::string WorkbookDamage(const std::string& path) { return ZipReader(path).Damage(); }

WorkbookFile::WorkbookFile(const XlsxCalls& calls, const std::string& temporaryPath,
                           std::string finalName, lxw_workbook_options options)
    : calls_(calls),
      temporaryPath_(temporaryPath),
      finalName_(std::move(finalName)),
      scratch_(std::filesystem::path(temporaryPath).parent_path().string()),
      book_(nullptr, Free{calls.lxw_workbook_free}) {
  if (scratch_.empty()) scratch_ = ".";
  options.tmpdir = scratch_.data();
  book_.reset(calls_.workbook_new_opt(temporaryPath.c_str(), &options));
  if (!book_) Fail("cannot start a workbook");
}

void WorkbookFile::Check(lxw_error error, const std::string& where) const {
  if (error != LXW_NO_ERROR) Fail(where + calls_.lxw_strerror(error));
}

void WorkbookFile::Fail(const std::string& reason) const { throw SaveError(finalName_, reason); }

lxw_format* WorkbookFile::Added(lxw_format* format) const {
  if (format == nullptr) Fail("cannot add a cell format");
  return format;
}

lxw_worksheet* WorkbookFile::Added(lxw_worksheet* sheet) const {
  if (sheet == nullptr) Fail("cannot add a worksheet");
  return sheet;
}

void WorkbookFile::Close() {
  errno = 0;
  const lxw_error error = calls_.workbook_close(book_.release());
  const int systemError = errno;
  if (error != LXW_NO_ERROR) {
    if (std::find(kSystemErrors.begin(), kSystemErrors.end(), error) == kSystemErrors.end()) {
      Fail(calls_.lxw_strerror(error));
    }
    if (systemError != 0) Fail(SystemReason(systemError));
    Fail("the system refused the write (" + std::string(calls_.lxw_strerror(error)) + ")");
  }
  if (const std::string damage = WorkbookDamage(temporaryPath_); !damage.empty()) {
    Fail("the workbook came out damaged, most likely because the disk is full: " + damage);
  }
}

}  // namespace saving
