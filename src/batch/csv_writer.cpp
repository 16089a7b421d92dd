/*
 * Lays out table rows as CSV and sends them to a C stream in large blocks. The constructor puts
 * the titles in buffer_, Prepare turns a row into finished text inside the row itself, and Write
 * appends that text in the order of its calls. Prepare must come before Write for the same row.
 * Finish must come last, as no destructor writes out what buffer_ still holds.
 */
#include "batch/csv_writer.h"

#include <type_traits>
#include <utility>

#include "batch/errors.h"
#include "batch/text.h"

namespace batch {
namespace {

// Written out whenever the buffer passes this, so the output's memory stays flat.
constexpr std::size_t kFlushSize = 256 * 1024;

// The empty case comes first because front() and back() need at least one character.
bool NeedsQuotes(std::string_view field, char delimiter) {
  if (field.empty()) return false;
  if (IsCsvBlank(field.front()) || IsCsvBlank(field.back())) return true;
  for (const char c : field) {
    if (c == delimiter || c == kCsvQuote || c == '\n' || c == '\r') return true;
  }
  return false;
}

// One line of fields, each after the delimiter but the first, quoted where it must be.
class Line {
 public:
  Line(std::string& text, const CsvDialect& dialect) : text_(text), dialect_(dialect) {}

  // started_ records that a field was written even if it was empty, so the fields "" and "x" give
  // ,x and not x. A field a"b comes out as "a""b".
  void Field(std::string_view field) {
    if (started_) text_ += dialect_.delimiter;
    started_ = true;
    if (!NeedsQuotes(field, dialect_.delimiter)) {
      text_ += field;
      return;
    }
    text_ += kCsvQuote;
    for (const char c : field) {
      if (c == kCsvQuote) text_ += kCsvQuote;
      text_ += c;
    }
    text_ += kCsvQuote;
  }

  void End() { text_ += dialect_.lineEnding; }

 private:
  std::string& text_;
  const CsvDialect& dialect_;
  bool started_ = false;
};

}  // namespace

// results_ is only a view, so the caller's array must outlive the writer.
CsvWriter::CsvWriter(std::FILE* out, const CsvDialect& dialect, char32_t decimal,
                     const std::vector<std::string>& header, bool russian, Encoding encoding,
                     std::span<const ResultColumnFormat> results)
    : out_(out),
      dialect_(dialect),
      separators_{decimal, U' '},
      results_(results),
      encoding_(encoding) {
  // The mark is a UTF-8 sequence, so Windows-1251 output goes without it whatever the dialect
  // says.
  if (dialect_.byteOrderMark && encoding_ == Encoding::Utf8) buffer_ += kUtf8ByteOrderMark;
  std::string text;
  Line line(text, dialect_);
  for (const std::string& name : header) line.Field(name);
  for (const ResultColumnFormat& column : results_) line.Field(column.Title(russian));
  line.End();
  buffer_ += Encoded(std::move(text));
}

// Touches no member of the writer, only the row. Cells are matched to results_ by position, so
// both must keep the same order.
void CsvWriter::Prepare(TableRow& row) const {
  row.prepared.clear();
  Line line(row.prepared, dialect_);
  for (const std::string& field : row.input.fields) line.Field(field);
  for (std::size_t column = 0; column < results_.size(); ++column) {
    const ResultCell& cell = row.result.cells[column];
    if (const auto* text = std::get_if<std::string>(&cell)) {
      line.Field(*text);
    } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
      line.Field(FormattedFigure(*figure, results_[column].kind, separators_));
    } else {
      // A missing figure still takes its field, or the later columns would shift left.
      line.Field({});
    }
  }
  line.End();
  if (encoding_ != Encoding::Utf8) row.prepared = Encoded(std::move(row.prepared));
}

void CsvWriter::Write(const TableRow& row) {
  buffer_ += row.prepared;
  if (buffer_.size() >= kFlushSize) Flush();
}

void CsvWriter::Finish() {
  Flush();
  // fwrite may leave bytes in the stream's own buffer, so a full disk may show only here.
  if (std::fflush(out_) != 0) throw WriteFailure();
}

std::string CsvWriter::Encoded(std::string line) const {
  return encoding_ == Encoding::Windows1251 ? Windows1251FromUtf8(line) : line;
}

void CsvWriter::Flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
    throw WriteFailure();
  }
  buffer_.clear();
}

}  // namespace batch
