#include "batch/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/byte_source.h"
#include "batch/csv_writer.h"
#include "batch/errors.h"
#include "batch/output_file.h"
#include "batch/progress.h"
#include "batch/sized_rows.h"
#include "batch/workbook_writer.h"
#include "batch/writing_thread.h"
#include "saving/safe_file.h"

namespace batch {
namespace {

constexpr char kStandardInput[] = "-";

void Complain(const std::string& file, std::optional<std::uint64_t> line, const char* reason) {
  if (line) {
    std::fprintf(stderr, "%s: %s:%llu: %s\n", kProgramName, file.c_str(),
                 static_cast<unsigned long long>(*line), reason);
  } else {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, file.c_str(), reason);
  }
}

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr std::size_t kCopyBuffer = 64 * 1024;

std::string SystemReason() { return std::string("cannot write: ") + std::strerror(errno); }

void CopyToStandardOutput(std::FILE* spool) {
  std::rewind(spool);
  std::vector<char> buffer(kCopyBuffer);
  while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), spool)) {
    if (std::fwrite(buffer.data(), 1, read, stdout) != read) throw OutputError(SystemReason());
  }
  if (std::ferror(spool) || std::fflush(stdout) != 0) throw OutputError(SystemReason());
}

// Where the rows go: a file that appears only once it is complete, or standard output. Standard
// output cannot take rows back, so its CSV is spooled to an anonymous file and copied out once the
// whole table has been read: an input error late in a long table then leaves nothing written there
// either, and memory still does not grow with the rows.
class Output {
 public:
  explicit Output(const Options& options) : options_(options) {
    if (options.output) pending_.emplace(*options.output, options.force);
  }

  std::unique_ptr<RowWriter> Writer(const SizedRows& rows) {
    if (options_.format == OutputFormat::Xlsx) {
      return std::make_unique<WorkbookWriter>(pending_->TemporaryPath(), rows.Header(),
                                              rows.Decimal(), WorkbookWriter::kMostRowsPerSheet,
                                              rows.ResultColumns());
    }
    file_.reset(pending_ ? std::fopen(pending_->TemporaryPath().c_str(), "wb") : std::tmpfile());
    if (!file_) throw OutputError(SystemReason());
    return std::make_unique<CsvWriter>(file_.get(), rows.Dialect(), rows.Decimal(), rows.Header(),
                                       rows.ResultColumns());
  }

  // After a failure: "" when nothing stays, else what does.
  std::string Discard() { return pending_ ? pending_->Discard() : std::string(); }

  void Complete() {
    if (file_ && !pending_) CopyToStandardOutput(file_.get());
    if (file_ && std::fclose(file_.release()) != 0) throw OutputError(SystemReason());
    if (pending_) pending_->Commit();
  }

 private:
  const Options& options_;
  std::optional<PendingFile> pending_;
  std::unique_ptr<std::FILE, CloseFile> file_;
};

std::string Discard(std::optional<Output>& output) {
  return output ? output->Discard() : std::string();
}

struct Tally {
  std::uint64_t rows = 0;
  std::uint64_t sized = 0;
};

Tally SizeAll(SizedRows& rows, RowWriter& writer, const FileSource& input, bool quiet) {
  Progress progress(!quiet && isatty(STDERR_FILENO) == 1, input.Size());
  Tally tally;
  WritingThread writing(writer);
  while (rows.Next(writing.Slot())) {
    ++tally.rows;
    if (writing.Slot().result.sized) ++tally.sized;
    writing.Keep();
    progress.Update(tally.rows, input.BytesRead());
  }
  writing.Finish();
  progress.Erase();
  return tally;
}

}  // namespace

int RunBatch(const Options& options) {
  const std::string inputName = options.input == kStandardInput ? "standard input" : options.input;
  const std::string outputName = options.output.value_or("standard output");
  std::optional<Output> output;
  try {
    output.emplace(options);
    FileSource input(options.input);
    SizedRows rows(input, options.decimal,
                   options.check ? Calculation::Check : Calculation::Sizing);
    const std::unique_ptr<RowWriter> writer = output->Writer(rows);
    const Tally tally = SizeAll(rows, *writer, input, options.quiet);
    writer->Finish();
    output->Complete();
    if (!options.quiet) {
      std::fprintf(
          stderr, "%llu rows: %llu %s, %llu refused\n", static_cast<unsigned long long>(tally.rows),
          static_cast<unsigned long long>(tally.sized), options.check ? "checked" : "sized",
          static_cast<unsigned long long>(tally.rows - tally.sized));
    }
    return tally.sized == tally.rows ? kAllSized : kSomeRefused;
  } catch (const InputError& error) {
    Complain(inputName, error.Line(), (error.what() + Discard(output)).c_str());
  } catch (const OutputError& error) {
    Complain(outputName, std::nullopt, (error.what() + Discard(output)).c_str());
  } catch (const saving::SaveError& error) {
    Complain(outputName, std::nullopt, (error.Reason() + Discard(output)).c_str());
  }
  return kInputOrOutputError;
}

}  // namespace batch
