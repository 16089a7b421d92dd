#include "batch/sheet_reader.h"

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

#include "batch/errors.h"
#include "batch/translation.h"
#include "sizing/number.h"

namespace batch {
namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRelations = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";
constexpr std::string_view kStylesPart = "xl/styles.xml";
constexpr std::string_view kPartFolder = "xl/";
// Unpacked bytes per read. ParseChunk keeps a buffer of this size on the stack, and one Feed
// advances the sheet by at most this much.
constexpr std::size_t kChunk = 64 * 1024;
// Expat is told to split names from their namespace with this, so that elements read alike
// whatever prefix a writer gives them.
constexpr char kNamespaceSeparator = '|';

// An element's or attribute's name without its namespace.
std::string_view LocalName(const XML_Char* name) {
  // The last separator counts: `ns|row` gives `row`, and a name that has no namespace comes back
  // whole.
  const std::string_view full(name);
  const std::size_t separator = full.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? full : full.substr(separator + 1);
}

// Expat passes names and values alternately, ended by a null pointer, hence the step of two. A
// missing attribute reads the same as an empty one. The view points into expat's memory and is
// good just for the callback, so whatever outlives it must be copied.
std::string_view Attribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
    if (LocalName(at[0]) == name) return at[1];
  }
  return {};
}

struct CloseArchive {
  void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, CloseArchive>;

// Callbacks for one part's parse; any may be left empty.
struct Handlers {
  std::function<void(std::string_view, const XML_Char**)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;
};

struct FreeParser {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// One part's parse. Expat is C: an exception through its frames would skip its own clean-up, so
// a callback's failure is kept here and the parser stopped; Parse raises it once XML_Parse has
// returned.
class Parser {
 public:
  explicit Parser(const Handlers& handlers)
      : handlers_(handlers), parser_(XML_ParserCreateNS("UTF-8", kNamespaceSeparator)) {
    if (!parser_) throw InputError(_("out of memory reading the workbook"));
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser_.get(), OnText);
  }
  Parser(const Parser&) = delete;  // expat holds its address
  Parser& operator=(const Parser&) = delete;

  XML_Parser Get() const { return parser_.get(); }

  // XML_Parse, with a callback's failure raised after it.
  XML_Status Parse(const char* data, int size, bool last) {
    const XML_Status status = XML_Parse(parser_.get(), data, size, last ? XML_TRUE : XML_FALSE);
    if (failure_) std::rethrow_exception(failure_);
    return status;
  }

 private:
  // Runs a callback unless an earlier one failed: expat may still call after XML_StopParser.
  template <class Call>
  static void Guarded(void* data, const Call& call) {
    auto* parser = static_cast<Parser*>(data);
    if (parser->failure_) return;
    try {
      call(parser->handlers_);
    } catch (...) {
      parser->failure_ = std::current_exception();
      XML_StopParser(parser->parser_.get(), XML_FALSE);
    }
  }

  static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    Guarded(data, [&](const Handlers& handlers) {
      if (handlers.start) handlers.start(LocalName(name), attributes);
    });
  }

  static void OnEnd(void* data, const XML_Char* name) {
    Guarded(data, [&](const Handlers& handlers) {
      if (handlers.end) handlers.end(LocalName(name));
    });
  }

  static void OnText(void* data, const XML_Char* text, int length) {
    Guarded(data, [&](const Handlers& handlers) {
      if (handlers.text) handlers.text(std::string_view(text, static_cast<std::size_t>(length)));
    });
  }

  const Handlers& handlers_;
  std::exception_ptr failure_;
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser> parser_;
};

[[noreturn]] void NotAWorkbook(std::string_view why) {
  throw InputError(_("not a readable .xlsx workbook: ") + std::string(why));
}

// On success the part becomes the archive's current one, which ParseChunk reads without naming it
// again. False covers both a part that is absent and one that cannot be opened. The 0 leaves upper
// and lower case in names to the platform's default.
bool OpenPart(void* archive, std::string_view part) {
  return unzLocateFile(archive, std::string(part).c_str(), 0) == UNZ_OK &&
         unzOpenCurrentFile(archive) == UNZ_OK;
}

// Feeds the open part's next chunk to the parser; false once the part has ended.
bool ParseChunk(void* archive, Parser& parser, std::string_view part) {
  std::array<char, kChunk> buffer;
  const int read = unzReadCurrentFile(archive, buffer.data(), buffer.size());
  if (read < 0) NotAWorkbook(std::string(part) + _(" is damaged"));
  if (parser.Parse(buffer.data(), read, read == 0) == XML_STATUS_ERROR) {
    NotAWorkbook(std::string(part) + ": " + XML_ErrorString(XML_GetErrorCode(parser.Get())) +
                 _(" at line ") + std::to_string(XML_GetCurrentLineNumber(parser.Get())));
  }
  return read > 0;
}

// Parses a whole part; false when the workbook has none of that name.
bool ParsePart(void* archive, std::string_view part, const Handlers& handlers) {
  if (!OpenPart(archive, part)) return false;
  Parser parser(handlers);
  while (ParseChunk(archive, parser, part)) {
  }
  unzCloseCurrentFile(archive);
  return true;
}

// The part of the sheet named `wanted`, or of the first sheet.
std::string SheetPart(void* archive, const std::optional<std::string>& wanted) {
  std::vector<std::pair<std::string, std::string>> sheets;  // name, relation
  const Handlers workbook{[&](std::string_view name, const XML_Char** attributes) {
                            if (name != "sheet") return;
                            // The `id` is the relationship's, which writers give a namespace
                            // prefix; LocalName has dropped it. `sheetId` is a different name and
                            // does not match.
                            sheets.emplace_back(Attribute(attributes, "name"),
                                                Attribute(attributes, "id"));
                          },
                          {},
                          {}};
  if (!ParsePart(archive, kWorkbookPart, workbook)) NotAWorkbook(_("it has no workbook part"));
  // With no name wanted this is begin(), which equals end() in a workbook without sheets, so one
  // check below serves both failures. Names must match exactly, including case.
  const auto chosen = wanted
                          ? std::find_if(sheets.begin(), sheets.end(),
                                         [&](const auto& sheet) { return sheet.first == *wanted; })
                          : sheets.begin();
  if (chosen == sheets.end()) {
    std::string names;
    for (const auto& sheet : sheets) names += (names.empty() ? "" : ", ") + sheet.first;
    throw InputError(wanted
                         ? _("the workbook has no sheet ") + *wanted + _(" (it has: ") + names + ")"
                         : std::string(_("the workbook has no sheet")));
  }
  std::string target;
  const Handlers relations{
      [&](std::string_view name, const XML_Char** attributes) {
        if (name == "Relationship" && Attribute(attributes, "Id") == chosen->second) {
          target = Attribute(attributes, "Target");
        }
      },
      {},
      {}};
  // A missing relations part needs no check of its own: `target` stays empty and the next line
  // refuses the workbook.
  ParsePart(archive, kWorkbookRelations, relations);
  if (target.empty()) NotAWorkbook(_("the sheet ") + chosen->first + _(" has no part"));
  // A target with a leading slash counts from the archive's root, where zip names have no slash;
  // others count from the workbook's folder. Both `/xl/worksheets/a.xml` and `worksheets/a.xml`
  // become `xl/worksheets/a.xml`.
  return target.starts_with('/') ? target.substr(1) : std::string(kPartFolder) + target;
}

// The texts of the shared strings table, in order: a rich text's runs joined, its phonetic
// reading left out.
std::vector<std::string> SharedStrings(void* archive) {
  std::vector<std::string> strings;
  bool inText = false;
  bool inPhonetic = false;
  const Handlers handlers{[&](std::string_view name, const XML_Char**) {
                            // An entry is added even if it stays empty, because cells refer to
                            // strings by position and a skipped one would shift all that follow.
                            if (name == "si") strings.emplace_back();
                            if (name == "rPh") inPhonetic = true;
                            // Runs `ab` and `cd` of one entry append to the same string and give
                            // `abcd`. The emptiness test protects back() from a `t` that comes
                            // before the first `si`.
                            if (name == "t") inText = !inPhonetic && !strings.empty();
                          },
                          [&](std::string_view name) {
                            if (name == "rPh") inPhonetic = false;
                            if (name == "t") inText = false;
                          },
                          [&](std::string_view text) {
                            if (inText) strings.back() += text;
                          }};
  // A workbook without this part gives an empty table, which is no error until a cell refers to
  // it.
  ParsePart(archive, kSharedStringsPart, handlers);
  return strings;
}

// Number formats that show a date or a time.
constexpr std::array<int, 12> kBuiltInDateFormats{14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47};

// A format code shows a date or a time when it has a day, year, hour or second outside quoted
// text and brackets (which hold colours and conditions).
bool IsDateCode(std::string_view code) {
  // Minutes are left out of the letters since `m` stands for months too. `dd.mm.yyyy` is a date at
  // its first letter; `[Red]0.00` is not, as its `d` is in brackets; `0" days"` is not, as its
  // letters are quoted.
  bool quoted = false;
  bool bracketed = false;
  for (const char c : code) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '[') bracketed = true;
    if (!quoted && c == ']') bracketed = false;
    if (quoted || bracketed) continue;
    if (std::string_view("dDyYhHsS").find(c) != std::string_view::npos) return true;
  }
  return false;
}

// Gives -1 for text that does not start with a number, is empty or overflows an int, as from_chars
// then leaves the value alone. Callers take a negative result as absent. Trailing characters are
// ignored: `12a` gives 12.
int ToInt(std::string_view text) {
  int value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// For each cell style, whether it shows its number as a date.
std::vector<bool> DateStyles(void* archive) {
  std::map<int, bool> customDates;
  std::vector<bool> styles;
  // `xf` elements also stand in the list of named styles. A cell's style index counts those within
  // `cellXfs`, so others would shift the result.
  bool inCellStyles = false;
  const Handlers handlers{
      [&](std::string_view name, const XML_Char** attributes) {
        if (name == "numFmt") {
          customDates[ToInt(Attribute(attributes, "numFmtId"))] =
              IsDateCode(Attribute(attributes, "formatCode"));
        }
        if (name == "cellXfs") inCellStyles = true;
        if (name == "xf" && inCellStyles) {
          const int format = ToInt(Attribute(attributes, "numFmtId"));
          // The workbook's own definition of a format wins over the built-in list. This relies on
          // `numFmt` elements coming before `cellXfs`, which is their order in the format.
          const auto custom = customDates.find(format);
          styles.push_back(custom != customDates.end()
                               ? custom->second
                               : std::find(kBuiltInDateFormats.begin(), kBuiltInDateFormats.end(),
                                           format) != kBuiltInDateFormats.end());
        }
      },
      [&](std::string_view name) {
        if (name == "cellXfs") inCellStyles = false;
      },
      {}};
  ParsePart(archive, kStylesPart, handlers);
  return styles;
}

// The serials a spreadsheet shows as dates: up to the last day of the year 9999.
constexpr double kLastDateSerial = 2958466;

// A spreadsheet's date serial (days since 30 December 1899) as an ISO date, with the time of day
// when it has one.
std::string IsoDate(double serial) {
  constexpr long kDaysFrom1899To1970 = 25569;
  constexpr long kSecondsPerDay = 86400;
  // Rounding to whole seconds first keeps a fraction such as 0.4999999999 from showing as a minute
  // too early. The serial must not be negative, or the division and remainder below would no
  // longer split day from time.
  const long long seconds = std::llround(serial * kSecondsPerDay);
  // Moves day 0 to 1 March of year 0, so that a leap day falls at the end of a counted year.
  // Serial 45292.5 gives 739191 here and 43200 as the second of the day.
  const long long days = seconds / kSecondsPerDay - kDaysFrom1899To1970 + 719468;
  const long long secondOfDay = seconds % kSecondsPerDay;
  // Days to the civil date, after H. Hinnant's algorithm.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  // Going on with 739191: era 5, day of era 8706, year of era 23, day of year 306, month index 10.
  // That makes day 1, month 1 and, since January belongs to the next civil year, 2024: `2024-01-01
  // 12:00`.
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::array<char, 96> text{};
  if (secondOfDay == 0) {
    std::snprintf(text.data(), text.size(), "%04lld-%02lld-%02lld", year, month, day);
  } else {
    std::snprintf(text.data(), text.size(), "%04lld-%02lld-%02lld %02lld:%02lld", year, month, day,
                  secondOfDay / 3600, secondOfDay / 60 % 60);
  }
  return text.data();
}

// The error values as a Russian spreadsheet shows them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kErrorNames{{
    {"#DIV/0!", "#ДЕЛ/0!"},
    {"#N/A", "#Н/Д"},
    {"#VALUE!", "#ЗНАЧ!"},
    {"#REF!", "#ССЫЛКА!"},
    {"#NAME?", "#ИМЯ?"},
    {"#NUM!", "#ЧИСЛО!"},
    {"#NULL!", "#ПУСТО!"},
}};

// An error value outside the table is shown as stored.
std::string ErrorName(std::string_view value) {
  for (const auto& [english, russian] : kErrorNames) {
    if (value == english) return std::string(russian);
  }
  return std::string(value);
}

// The column of a cell reference's letters, counted from 0; nothing for a reference without them.
std::optional<std::size_t> ColumnOf(std::string_view reference) {
  // Letters are digits 1 to 26 with no zero. `AB12` goes 1, then 1 * 26 + 2 = 28, stops at the
  // digit and gives 27. Lower-case letters end the run as well. More than three letters are
  // refused, so a sum that wrapped on a long run is not used.
  std::size_t column = 0;
  std::size_t letters = 0;
  for (const char c : reference) {
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    ++letters;
  }
  if (letters == 0 || letters > 3) return std::nullopt;
  return column - 1;
}

// The inverse of ColumnOf. Taking 1 off before each division makes up for the missing zero: column
// 27 starts at 28, gives `B`, leaves 1, gives `A`, and so `AB`.
std::string ColumnLetters(std::size_t column) {
  std::string letters;
  for (std::size_t rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return letters;
}

// The most columns a sheet can have.
constexpr std::size_t kMostColumns = 16384;

}  // namespace

bool IsZipFile(const std::string& path) {
  // A pipe's first bytes, once read, would be lost to the CSV reader; a workbook is a file.
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::array<char, 4> magic{};
  // Tells a zip by its first entry's signature, so a file under four bytes or an archive with no
  // entries gives false. Whether the zip is a workbook is found out by the constructor.
  const bool zip = std::fread(magic.data(), 1, magic.size(), file) == magic.size() &&
                   std::string_view(magic.data(), magic.size()) == "PK\x03\x04";
  std::fclose(file);
  return zip;
}

struct SheetReader::State {
  Archive archive;
  std::string part;
  std::uint64_t partSize = 0;  // unpacked
  std::vector<std::string> sharedStrings;
  std::vector<bool> dateStyles;
  char32_t decimal;
  Handlers handlers;
  std::optional<Parser> parser;
  bool ended = false;
  // Finished rows not yet taken by Next; one chunk can complete many.
  std::deque<Record> rows;

  // The row and cell being read.
  Record row;
  std::uint64_t lastRow = 0;
  // The widest row so far: the header's, or a title's above it that is wider; a row is padded to
  // it, as a CSV row of the same table has every column.
  std::size_t width = 0;
  // Where the current cell goes. EndCell moves it on, so a cell without a reference lands right
  // after the one before.
  std::size_t column = 0;
  std::string reference;
  std::string type;
  int style = -1;
  std::string value;
  bool inValue = false;
  bool inPhonetic = false;

  void StartRow(const XML_Char** attributes) {
    row.fields.clear();
    row.badCell.clear();
    row.numberCells.clear();
    const int number = ToInt(Attribute(attributes, "r"));
    row.line = number > 0 ? static_cast<std::uint64_t>(number) : lastRow + 1;
    lastRow = row.line;
    column = 0;
  }

  void StartCell(const XML_Char** attributes) {
    reference = Attribute(attributes, "r");
    if (const std::optional<std::size_t> at = ColumnOf(reference)) column = *at;
    // Checked before EndCell resizes the row, so a far reference such as `ZZZ1` cannot make it
    // grow past the limit.
    if (column >= kMostColumns)
      throw InputError(_("a cell past the sheet's last column"), row.line);
    type = Attribute(attributes, "t");
    style = ToInt(Attribute(attributes, "s"));
    value.clear();
  }

  void EndCell() {
    if (row.fields.size() <= column) row.fields.resize(column + 1);
    row.fields[column] = CellText();
    if (IsNumber()) {
      if (row.numberCells.size() <= column) row.numberCells.resize(column + 1);
      row.numberCells[column] = true;
    }
    ++column;
  }

  // A sheet stores no empty cells, so a row ends at its last filled one: it has the header's
  // columns all the same.
  void EndRow() {
    const bool hasText = std::any_of(row.fields.begin(), row.fields.end(),
                                     [](const std::string& field) { return !field.empty(); });
    if (!hasText) return;
    width = std::max(width, row.fields.size());
    row.fields.resize(width);
    row.numberCells.resize(row.fields.size());
    rows.push_back(row);
  }

  // Called at the cell's end tag, when the value is complete. The order of the tests matters: an
  // empty value must leave before the date branch, where strtod would read it as 0 and show a date
  // in 1899.
  std::string CellText() {
    if (type == "s") {
      const int index = ToInt(value);
      if (index < 0 || static_cast<std::size_t>(index) >= sharedStrings.size()) {
        throw InputError(_("the cell ") + Where() + _(" names a shared string the workbook lacks"),
                         row.line);
      }
      return sharedStrings[static_cast<std::size_t>(index)];
    }
    if (type == "b") return Bad(value == "1" ? "ИСТИНА" : "ЛОЖЬ");
    if (type == "e") return Bad(ErrorName(value));
    if (type == "str" || type == "inlineStr" || type == "d" || value.empty()) return value;
    // A style missing from the cell or from the table leaves the value a number, as does a serial
    // outside the date range.
    if (style >= 0 && static_cast<std::size_t>(style) < dateStyles.size() &&
        dateStyles[static_cast<std::size_t>(style)]) {
      const double serial = std::strtod(value.c_str(), nullptr);
      if (serial >= 0 && serial < kLastDateSerial) return IsoDate(serial);
    }
    return NumberText();
  }

  // A cell of a number, a formula's among them, as opposed to a text, a date or a bad value.
  bool IsNumber() const {
    const bool typed = type.empty() || type == "n";
    const bool date = style >= 0 && static_cast<std::size_t>(style) < dateStyles.size() &&
                      dateStyles[static_cast<std::size_t>(style)];
    return typed && !date && !value.empty();
  }

  // The number's decimal text as stored, with the table's decimal separator.
  std::string NumberText() const {
    const std::string separator = sizing::EncodeUtf8(decimal);
    std::string text;
    for (const char c : value) {
      if (c == '.') {
        text += separator;
      } else {
        text += c;
      }
    }
    return text;
  }

  // Falls back to the counted position, so column 2 in row 7 is `C7`. It must run before EndCell
  // moves `column` on.
  std::string Where() const {
    return reference.empty() ? ColumnLetters(column) + std::to_string(row.line) : reference;
  }

  // A value that is no text or number refuses its row; the first such cell is named.
  std::string Bad(std::string shown) {
    if (row.badCell.empty()) row.badCell = shown + " в " + Where();
    return shown;
  }
};

SheetReader::SheetReader(const std::string& path, std::optional<std::string> sheet,
                         char32_t decimal)
    : dialect_{';', false, "\n"}, state_(std::make_unique<State>()) {
  State& state = *state_;
  state.archive.reset(unzOpen64(path.c_str()));
  if (!state.archive) NotAWorkbook(_("it is no zip archive"));
  state.part = SheetPart(state.archive.get(), sheet);
  state.sharedStrings = SharedStrings(state.archive.get());
  state.dateStyles = DateStyles(state.archive.get());
  state.decimal = decimal;
  state.handlers = {[&state](std::string_view name, const XML_Char** attributes) {
                      if (name == "row") state.StartRow(attributes);
                      if (name == "c") state.StartCell(attributes);
                      if (name == "rPh") state.inPhonetic = true;
                      if (name == "v" || name == "t") state.inValue = !state.inPhonetic;
                    },
                    [&state](std::string_view name) {
                      if (name == "v" || name == "t") state.inValue = false;
                      if (name == "rPh") state.inPhonetic = false;
                      if (name == "c") state.EndCell();
                      if (name == "row") state.EndRow();
                    },
                    [&state](std::string_view text) {
                      if (state.inValue) state.value += text;
                    }};
  state.parser.emplace(state.handlers);
  if (!OpenPart(state.archive.get(), state.part)) NotAWorkbook(_("its sheet part is missing"));
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(state.archive.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) ==
      UNZ_OK) {
    state.partSize = info.uncompressed_size;
  }
}

SheetReader::~SheetReader() = default;

bool SheetReader::Feed() {
  if (state_->ended) return false;
  state_->ended = !ParseChunk(state_->archive.get(), *state_->parser, state_->part);
  return true;
}

// Both figures count unpacked bytes. With the size unknown the share stays 0 until the end, then
// is 1.
double SheetReader::ShareRead() const {
  if (state_->ended || state_->partSize == 0) return state_->ended ? 1 : 0;
  return static_cast<double>(unztell64(state_->archive.get())) /
         static_cast<double>(state_->partSize);
}

bool SheetReader::Next(Record& record) {
  // A chunk may hold no complete row, hence the loop. At the end of the sheet `record` is left
  // untouched.
  while (state_->rows.empty()) {
    if (!Feed()) return false;
  }
  record = std::move(state_->rows.front());
  state_->rows.pop_front();
  return true;
}

}  // namespace batch
