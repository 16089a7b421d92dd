#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_source.h"

namespace batch {

// A field that holds the delimiter, a line end or this quote is quoted, its quotes doubled.
inline constexpr char kCsvQuote = '"';
// Blanks that end an unquoted field are no part of it; a field that begins or ends with one is
// written quoted, so it reads back whole.
constexpr bool IsCsvBlank(char c) { return c == ' ' || c == '\t'; }
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A table's header is looked for among this many first rows with text, a title above it being
// common; so is its delimiter.
inline constexpr std::size_t kHeaderSearchRows = 10;

// How the input table is written, as its first lines show it; the CSV output is written alike.
struct CsvDialect {
  char delimiter = ',';
  bool byteOrderMark = false;
  std::string_view lineEnding = "\n";  // "\n", "\r\n" or "\r", as the first line ends
};

struct Record {
  std::vector<std::string> fields;
  std::uint64_t line = 0;  // the physical line where the record starts, counted from 1
  // A workbook's cell that holds no text or number but an error or a truth value, and where:
  // «#ДЕЛ/0! в D7». Its row is refused.
  std::string badCell;
  // A workbook's cells that hold numbers, by column; empty for CSV, whose cells are texts that
  // may read as numbers.
  std::vector<bool> numberCells;
};

// Where a table's records come from: a CSV text or a workbook's sheet.
class RecordReader {
 public:
  virtual ~RecordReader() = default;

  // How CSV written from this table is laid out.
  virtual const CsvDialect& Dialect() const = 0;

  // Fills `record` with the next record that has text; false at the end of the table. Throws
  // InputError for a table that cannot be read.
  virtual bool Next(Record& record) = 0;
};

// Reads RFC 4180 records one at a time: quoted fields with doubled quotes, delimiters and line
// breaks inside; LF, CRLF or CR line ends; a UTF-8 byte-order mark. Blanks and tabs around a field
// are dropped, those inside quotes kept. Records without any text (blank lines, and lines of
// delimiters alone, as spreadsheets leave below a table) are skipped.
class CsvReader final : public RecordReader {
 public:
  // Reads ahead as far as the first kHeaderSearchRows lines with text (within a megabyte). Unless
  // given, the delimiter is ';' when one of them holds one outside quotes at least as often as
  // any holds a ',', ',' otherwise.
  explicit CsvReader(ByteSource& source, std::optional<char> delimiter = std::nullopt);

  const CsvDialect& Dialect() const override { return dialect_; }

  // Fills `record` with the next record that has text; false at the end of the input. Throws
  // InputError, with the line where the record starts and the column where reading stopped, for a
  // quote out of place, an unclosed quote, a record too long to be one, or bytes that are not
  // UTF-8.
  bool Next(Record& record) override;

 private:
  enum class State { FieldStart, Unquoted, Quoted, ClosingQuote, AfterQuotedField };

  bool ReadRecord(Record& record);
  bool Fill();
  void ReadFirstLine(std::optional<char> delimiter);
  [[noreturn]] void Fail(std::string_view reason) const;
  void Consume(char c, Record& record);
  void AppendRun(std::string& field, bool quoted);
  void StartField(Record& record);
  void EndField(Record& record);
  void EndLine(char c);
  void CountBytes(std::size_t count);

  ByteSource& source_;
  CsvDialect dialect_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  std::uint64_t line_ = 1;
  bool skipLineFeed_ = false;  // a CR ended the last line, so a LF right after it belongs to it
  // Quoted text read so far ends in a CR, so a LF right after it belongs to it, also when the
  // next read brings the LF.
  bool quotedCarriageReturn_ = false;

  // The record being read.
  State state_ = State::FieldStart;
  std::uint64_t recordLine_ = 0;
  std::size_t fieldCount_ = 0;
  bool quotedField_ = false;
  bool recordEnded_ = false;
  std::size_t recordBytes_ = 0;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace batch
