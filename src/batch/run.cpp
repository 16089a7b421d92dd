#include "batch/run.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/c_file.h"
#include "batch/csv_writer.h"
#include "batch/encoding.h"
#include "batch/ending_signals.h"
#include "batch/errors.h"
#include "batch/file_source.h"
#include "batch/output_file.h"
#include "batch/parallel_pipeline.h"
#include "batch/processors.h"
#include "batch/progress.h"
#include "batch/sheet_reader.h"
#include "batch/sheets_writer.h"
#include "batch/table.h"
#include "batch/table_run.h"
#include "batch/text.h"
#include "batch/translation.h"
#include "batch/workbook_writer.h"
#include "saving/safe_file.h"

namespace batch {
namespace {

void Complain(const std::string& file, std::optional<std::uint64_t> line, const char* reason) {
  if (line) {
    std::fprintf(stderr, "%s: %s:%llu: %s\n", kProgramName, file.c_str(),
                 static_cast<unsigned long long>(*line), reason);
  } else {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, file.c_str(), reason);
  }
}

// A failure of no file's: the system's, or the program's own.
void ComplainOfTheRun(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, reason.c_str());
}

constexpr std::size_t kCopyBuffer = 64 * 1024;

void CopyToStandardOutput(std::FILE* spool) {
  std::rewind(spool);
  std::vector<char> buffer(kCopyBuffer);
  while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), spool)) {
    if (std::fwrite(buffer.data(), 1, read, stdout) != read) throw WriteFailure();
  }
  if (std::ferror(spool) || std::fflush(stdout) != 0) throw WriteFailure();
}

// Where the rows go: a file that appears only once it is complete, or standard output. Standard
// output cannot take rows back, so its CSV is spooled to an anonymous file and copied out once the
// whole table has been read: an input error late in a long table then leaves nothing written there
// either, and memory still does not grow with the rows.
class Output {
 public:
  explicit Output(const Options& options) : options_(options) {
    if (options.output) {
      pending_.emplace(*options.output, options.force,
                       options.format == OutputFormat::Xlsx ? saving::SafeFile::Writer::Library
                                                            : saving::SafeFile::Writer::Stream);
    }
    if (options.sheets) {
      sheets_.emplace(*options.sheets, options.force, saving::SafeFile::Writer::Library);
    }
  }

  // The table's writer, and beside it the calculation sheets' when they are asked for.
  std::unique_ptr<RowWriter> Writer(const Table& rows, Encoding encoding) {
    std::unique_ptr<RowWriter> table = TableWriter(rows, encoding);
    // The command line gives --sheets to a sizing alone.
    const InputColumns* sized = rows.SizingColumns();
    if (!sheets_ || sized == nullptr) return table;
    const std::time_t now = std::time(nullptr);
    return std::make_unique<BothWriters>(
        std::move(table),
        std::make_unique<SheetsWriter>(sheets_->LibraryPath(), *sized, rows.Decimal(),
                                       RunDateLine(now), report::Signatures{}, now));
  }

  // After a failure: "" when nothing stays, else what does.
  std::string Discard() {
    std::string kept = pending_ ? pending_->Discard() : std::string();
    if (sheets_) kept += sheets_->Discard();
    return kept;
  }

  // Returns "" or a warning of the files saved all the same.
  std::string Complete() {
    if (spool_) CopyToStandardOutput(spool_.get());
    std::string warning = pending_ ? pending_->Commit() : std::string();
    if (sheets_) {
      const std::string sheets = sheets_->Commit();
      warning += warning.empty() || sheets.empty() ? sheets : "; " + sheets;
    }
    return warning;
  }

 private:
  std::unique_ptr<RowWriter> TableWriter(const Table& rows, Encoding encoding) {
    if (options_.format == OutputFormat::Xlsx) {
      return rows.VisitColumns([&](const auto& columns) -> std::unique_ptr<RowWriter> {
        return std::make_unique<WorkbookWriter>(pending_->LibraryPath(), columns, rows.Decimal(),
                                                WorkbookWriter::kMostRowsPerSheet,
                                                rows.ResultColumns());
      });
    }
    if (!pending_) {
      spool_.reset(std::tmpfile());
      if (!spool_) throw WriteFailure();
    }
    CsvDialect dialect = rows.Dialect();
    dialect.byteOrderMark = options_.byteOrderMark;
    return std::make_unique<CsvWriter>(pending_ ? pending_->Stream() : spool_.get(), dialect,
                                       rows.Decimal(), rows.Header(), rows.Russian(), encoding,
                                       rows.ResultColumns());
  }

  const Options& options_;
  std::optional<PendingFile> pending_;
  std::optional<PendingFile> sheets_;
  OwnedFile spool_;
};

std::string Discard(std::optional<Output>& output) {
  return output ? output->Discard() : std::string();
}

void NoteGuessedEncoding(const std::string& inputName);

// The table to read: a CSV text in its encoding, or a sheet of a workbook.
class Input {
 public:
  Input(const Options& options, const std::string& name) {
    if (options.input != kStandardInput && IsZipFile(options.input)) {
      reader_ = std::make_unique<SheetReader>(options.input, options.sheet,
                                              options.decimal.value_or(kWorkbookDecimal));
      return;
    }
    if (options.sheet) throw InputError(_("--sheet names a sheet of a workbook, and this is CSV"));
    file_.emplace(options.input);
    decoded_.emplace(*file_, options.encoding);
    if (decoded_->Guessed()) NoteGuessedEncoding(name);
    reader_ = std::make_unique<CsvReader>(*decoded_, options.delimiter);
  }

  std::unique_ptr<RecordReader> TakeReader() { return std::move(reader_); }
  Encoding Encoded() const { return decoded_ ? decoded_->Encoded() : Encoding::Utf8; }
  std::uint64_t BytesRead() const { return file_ ? file_->BytesRead() : 0; }
  // Unknown for a workbook, whose sheet is read unpacked.
  std::optional<std::uint64_t> Size() const { return file_ ? file_->Size() : std::nullopt; }

 private:
  std::optional<FileSource> file_;
  std::optional<DecodingSource> decoded_;
  std::unique_ptr<RecordReader> reader_;
};

// The progress line follows the file's bytes read, which only the program's input knows.
class TerminalProgress final : public RunProgress {
 public:
  TerminalProgress(Progress& line, const Input& input) : line_(line), input_(input) {}
  void RowsRead(std::uint64_t rows) override { line_.Update(rows, input_.BytesRead()); }

 private:
  Progress& line_;
  const Input& input_;
};

constexpr WordForms kRussianRows{"строка", "строки", "строк"};

// What became of the rows, by calculation.
struct Outcomes {
  std::string_view done;
  std::string_view russianDone;
  std::string_view russianNotDone;
};

constexpr Outcomes kSizingOutcomes{"sized", "подобрано", "не подобрано"};
constexpr Outcomes kCheckOutcomes{"checked", "проверено", "не проверено"};
constexpr std::string_view kChecksFailed = "failing checks";

// The rows done with every check passed, those done with a check failed, and the refused ones.
std::string Summary(const Tally& tally, bool russian, const Outcomes& outcomes) {
  const std::string passed = std::to_string(tally.completed - tally.checksFailed);
  const std::string failed = std::to_string(tally.checksFailed);
  const std::string refused = std::to_string(tally.rows - tally.completed);
  if (russian) {
    return Counted(tally.rows, kRussianRows) + ": " + std::string(outcomes.russianDone) + " " +
           passed + ", " + std::string(kSizedStatuses.russianFailed) + " " + failed + ", " +
           std::string(outcomes.russianNotDone) + " " + refused;
  }
  return std::to_string(tally.rows) + (tally.rows == 1 ? " row: " : " rows: ") + passed + " " +
         std::string(outcomes.done) + ", " + failed + " " + std::string(kChecksFailed) + ", " +
         refused + " refused";
}

// Columns the program does not read are the user's, so they are kept; named so that a misspelt
// figure's name does not pass unseen. Named in the summary's language.
void NoteCopiedColumns(const std::vector<std::string>& names, bool russian) {
  if (names.empty()) return;
  std::fprintf(stderr, "%s%s\n",
               russian ? "Не читаются, переписаны как есть: " : "Not read, copied as they are: ",
               Joined(names, ", ").c_str());
}

void NoteGuessedEncoding(const std::string& inputName) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgramName, inputName.c_str(),
               _("not UTF-8, read as Windows-1251 (--encoding utf-8 refuses it instead)"));
}

// The catalogue in use names its language in its header, which gettext gives for the empty text.
bool MessagesInRussian() {
  return std::string_view(_("")).find("Language: ru\n") != std::string_view::npos;
}

// The notes after a run are in the header's language, as the result columns are, and in Russian
// whenever the program's other messages are: a user of a Russian locale whose table names its
// columns p_in, load, … reads no English line among Russian ones.
bool NotesInRussian(const Table& rows) { return rows.Russian() || MessagesInRussian(); }

}  // namespace

std::string CurrentFailure() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return _("out of memory");
  } catch (const std::exception& error) {
    return _("unexpected failure: ") + std::string(error.what());
  } catch (...) {
    return _("unexpected failure");
  }
}

int RunBatch(const Options& options) {
  const std::string inputName =
      options.input == kStandardInput ? _("standard input") : options.input;
  const std::string outputName = options.output.value_or(_("standard output"));
  std::optional<Output> output;
  std::optional<Progress> progress;
  EndCleanlyOnSignals();
  try {
    output.emplace(options);
    Input input(options, inputName);
    Table rows(input.TakeReader(), options.decimal,
               options.check ? Calculation::Check : Calculation::Sizing, input.Encoded(),
               options.headerRow);
    const std::unique_ptr<RowWriter> writer = output->Writer(rows, input.Encoded());
    progress.emplace(!options.quiet && isatty(STDERR_FILENO) == 1, input.Size());
    const std::unique_ptr<RowPipeline> pipeline =
        Pipeline(rows, *writer, options.workers.value_or(WorkersForThisMachine()));
    TerminalProgress shown(*progress, input);
    const Tally tally = RunTable(rows, *pipeline, *writer, shown);
    progress->Erase();
    if (const std::string warning = output->Complete(); !warning.empty()) {
      Complain(outputName, std::nullopt, warning.c_str());
    }
    if (!options.quiet) {
      const bool russian = NotesInRussian(rows);
      std::fprintf(
          stderr, "%s\n",
          Summary(tally, russian, options.check ? kCheckOutcomes : kSizingOutcomes).c_str());
      NoteCopiedColumns(rows.CopiedColumnNames(russian), russian);
      if (const std::optional<SkippedLines> skipped = rows.Skipped()) {
        std::fprintf(stderr, "%s\n", SkippedLinesNote(*skipped, russian).c_str());
      }
    }
    return tally.completed == tally.rows ? kAllSized : kSomeRefused;
  } catch (const InputError& error) {
    if (progress) progress->Erase();
    Complain(inputName, error.Line(), (error.what() + Discard(output)).c_str());
  } catch (const OutputError& error) {
    if (progress) progress->Erase();
    Complain(outputName, std::nullopt, (error.what() + Discard(output)).c_str());
  } catch (const saving::SaveError& error) {
    if (progress) progress->Erase();
    Complain(outputName, std::nullopt,
             (SystemReasonsTranslated(error.Reason()) + Discard(output)).c_str());
  } catch (...) {
    if (progress) progress->Erase();
    ComplainOfTheRun(CurrentFailure() + Discard(output));
  }
  return kInputOrOutputError;
}

}  // namespace batch
