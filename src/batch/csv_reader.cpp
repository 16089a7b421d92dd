#include "batch/csv_reader.h"

#include <algorithm>
#include <optional>

#include "batch/errors.h"

namespace batch {
namespace {

// No substation needs a megabyte of text: a longer record is a quote left open, and reading on
// would hold the rest of the file in memory to find that out.
constexpr std::size_t kLongestRecord = 1024 * 1024;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

void TrimTrailingBlanks(std::string& field) {
  while (!field.empty() && IsCsvBlank(field.back())) field.pop_back();
}

// A line that holds nothing but blanks, delimiters and quotes gives a record without text.
bool HasText(std::string_view line) {
  return line.find_first_not_of(" \t;,\"") != std::string_view::npos;
}

// How often the line holds the character outside quotes: a header "name,note" with "note; x"
// quoted is separated by commas.
std::size_t CountOutsideQuotes(std::string_view line, char delimiter) {
  bool quoted = false;
  std::size_t count = 0;
  for (const char c : line) {
    if (c == kCsvQuote) quoted = !quoted;
    if (c == delimiter && !quoted) ++count;
  }
  return count;
}

// What the first lines with text show of the table's dialect. The header is the line with the
// most fields, so the delimiter is the one some line holds most often: a title above it may hold
// a comma («Подбор элеваторов, район Северный»), and a note below it a semicolon.
struct FirstLines {
  std::string_view ending;  // the first one's
  std::size_t mostSemicolons = 0;
  std::size_t mostCommas = 0;
  std::size_t count = 0;

  bool Semicolons() const { return mostSemicolons > 0 && mostSemicolons >= mostCommas; }
};

// The first `most` lines with text, once they are complete or the input has ended; the last line
// counts as complete at the end of the input. Nothing while they have not all arrived, or when
// the input has no line with text.
std::optional<FirstLines> ScanFirstLines(std::string_view text, bool atEnd, std::size_t most) {
  FirstLines lines;
  const auto take = [&](std::string_view line, std::string_view ending) {
    if (!HasText(line)) return;
    if (lines.count++ == 0) lines.ending = ending;
    lines.mostSemicolons = std::max(lines.mostSemicolons, CountOutsideQuotes(line, ';'));
    lines.mostCommas = std::max(lines.mostCommas, CountOutsideQuotes(line, ','));
  };
  std::size_t from = 0;
  while (from < text.size() && lines.count < most) {
    const std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
      if (!atEnd) return std::nullopt;
      take(text.substr(from), "\n");
      break;
    }
    // A CR at the end of what has arrived may be the first half of a CRLF.
    if (text[end] == '\r' && end + 1 == text.size() && !atEnd) return std::nullopt;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    take(text.substr(from, end - from), crlf ? "\r\n" : text[end] == '\r' ? "\r" : "\n");
    from = end + (crlf ? 2 : 1);
  }
  if (lines.count < most && !atEnd) return std::nullopt;
  if (lines.count == 0) return std::nullopt;
  return lines;
}

// Line breaks in a run of quoted text, counted as outside quotes: every CR, and every LF but the
// second half of a CRLF. A file with CR line ends breaks its quoted lines with lone CRs too.
std::uint64_t LineBreaks(std::string_view run, bool afterCarriageReturn) {
  std::uint64_t count = 0;
  for (const char c : run) {
    if (c == '\r' || (c == '\n' && !afterCarriageReturn)) ++count;
    afterCarriageReturn = c == '\r';
  }
  return count;
}

bool IsBlankRecord(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::optional<char> delimiter) : source_(source) {
  ReadFirstLine(delimiter);
}

void CsvReader::ReadFirstLine(std::optional<char> delimiter) {
  const auto text = [this] {
    std::string_view text = buffer_;
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
  };
  std::optional<FirstLines> first;
  while (!first && !ended_ && buffer_.size() <= kLongestRecord) {
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadChunkSize);
    const std::size_t count = source_.Read(buffer_.data() + had, kReadChunkSize);
    buffer_.resize(had + count);
    ended_ = count == 0;
    first = ScanFirstLines(text(), ended_, kHeaderSearchRows);
  }
  // Lines that have not all come within a megabyte, a quote left open among them, are judged by
  // what has.
  if (!first) first = ScanFirstLines(text(), true, kHeaderSearchRows);
  dialect_.byteOrderMark = std::string_view(buffer_).starts_with(kUtf8ByteOrderMark);
  if (dialect_.byteOrderMark) at_ = kUtf8ByteOrderMark.size();
  if (first) {
    if (first->Semicolons()) dialect_.delimiter = ';';
    dialect_.lineEnding = first->ending;
  }
  if (delimiter) dialect_.delimiter = *delimiter;
}

void CsvReader::Fail(std::string_view reason) const {
  throw InputError(ColumnPrefix(fieldCount_ + 1) + std::string(reason), recordLine_);
}

bool CsvReader::Fill() {
  if (ended_) return false;
  buffer_.resize(kReadChunkSize);
  const std::size_t count = source_.Read(buffer_.data(), kReadChunkSize);
  buffer_.resize(count);
  at_ = 0;
  ended_ = count == 0;
  return !ended_;
}

bool CsvReader::Next(Record& record) {
  while (ReadRecord(record)) {
    if (IsBlankRecord(record)) continue;
    for (const std::string& field : record.fields) {
      if (!IsUtf8(field)) {
        throw NotUtf8Error(static_cast<std::size_t>(&field - record.fields.data()) + 1,
                           record.line);
      }
    }
    return true;
  }
  return false;
}

bool CsvReader::ReadRecord(Record& record) {
  state_ = State::FieldStart;
  fieldCount_ = 0;
  quotedField_ = false;
  recordEnded_ = false;
  recordBytes_ = 0;
  record.line = line_;
  recordLine_ = line_;
  bool begun = false;
  while (!recordEnded_) {
    if (at_ == buffer_.size() && !Fill()) {
      if (state_ == State::Quoted) Fail("кавычка не закрыта");
      if (!begun) return false;
      EndField(record);
      break;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[at_] == '\n') {
        ++at_;
        continue;
      }
    }
    begun = true;
    const std::size_t before = at_;
    Consume(buffer_[at_], record);
    CountBytes(at_ - before);
  }
  record.fields.resize(fieldCount_);
  return true;
}

// One step of the reader: a single character that changes the state, or a run of plain ones.
void CsvReader::Consume(char c, Record& record) {
  const char delimiter = dialect_.delimiter;
  switch (state_) {
    case State::FieldStart:
      if (IsCsvBlank(c)) {
        ++at_;
      } else if (c == kCsvQuote) {
        ++at_;
        StartField(record);
        quotedField_ = true;
        state_ = State::Quoted;
      } else if (c == delimiter || IsLineEnd(c)) {
        ++at_;
        EndField(record);
        if (IsLineEnd(c)) EndLine(c);
      } else {
        StartField(record);
        state_ = State::Unquoted;
      }
      return;
    case State::Unquoted:
      if (c == kCsvQuote) Fail("кавычка внутри поля, которое не начинается с кавычки");
      if (c == delimiter || IsLineEnd(c)) {
        ++at_;
        EndField(record);
        if (IsLineEnd(c)) EndLine(c);
        return;
      }
      AppendRun(record.fields[fieldCount_], false);
      return;
    case State::Quoted:
      if (c == kCsvQuote) {
        ++at_;
        state_ = State::ClosingQuote;
        quotedCarriageReturn_ = false;
        return;
      }
      AppendRun(record.fields[fieldCount_], true);
      return;
    case State::ClosingQuote:
    case State::AfterQuotedField:
      if (c == kCsvQuote && state_ == State::ClosingQuote) {
        ++at_;
        record.fields[fieldCount_] += kCsvQuote;
        state_ = State::Quoted;
      } else if (IsCsvBlank(c)) {
        ++at_;
        state_ = State::AfterQuotedField;
      } else if (c == delimiter || IsLineEnd(c)) {
        ++at_;
        EndField(record);
        if (IsLineEnd(c)) EndLine(c);
      } else {
        Fail("текст после закрывающей кавычки поля");
      }
      return;
  }
}

// Plain characters up to the next one that matters in the current state, in one append.
void CsvReader::AppendRun(std::string& field, bool quoted) {
  const char delimiter = dialect_.delimiter;
  const auto ends = [quoted, delimiter](char c) {
    return c == kCsvQuote || (!quoted && (c == delimiter || IsLineEnd(c)));
  };
  const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(at_);
  const auto end = std::find_if(begin, buffer_.end(), ends);
  if (quoted) {
    const std::string_view run =
        std::string_view(buffer_).substr(at_, static_cast<std::size_t>(end - begin));
    line_ += LineBreaks(run, quotedCarriageReturn_);
    quotedCarriageReturn_ = run.ends_with('\r');
  }
  field.append(begin, end);
  at_ = static_cast<std::size_t>(end - buffer_.begin());
}

void CsvReader::StartField(Record& record) {
  if (record.fields.size() <= fieldCount_) record.fields.resize(fieldCount_ + 1);
  record.fields[fieldCount_].clear();
}

void CsvReader::EndField(Record& record) {
  if (state_ == State::FieldStart) StartField(record);
  if (!quotedField_) TrimTrailingBlanks(record.fields[fieldCount_]);
  ++fieldCount_;
  quotedField_ = false;
  state_ = State::FieldStart;
}

void CsvReader::EndLine(char c) {
  ++line_;
  skipLineFeed_ = c == '\r';
  recordEnded_ = true;
}

void CsvReader::CountBytes(std::size_t count) {
  recordBytes_ += count;
  if (recordBytes_ > kLongestRecord) Fail("запись длиннее 1 МиБ: не осталась ли кавычка открытой?");
}

bool IsUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace batch
