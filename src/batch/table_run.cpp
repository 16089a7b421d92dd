/*
 * Reads a table through the pipeline, then closes the writer and returns the tally.
 */
#include "batch/table_run.h"

namespace batch {

Tally TableRun::Finish(RowWriter& writer) {
  const Tally tally = pipeline_.Finish();
  // Comes last: a WorkbookWriter closes its file here.
  writer.Finish();
  return tally;
}

Tally RunTable(Table& rows, RowPipeline& pipeline, RowWriter& writer, RunProgress& progress) {
  TableRun run(rows, pipeline, progress);
  run.ReadWhile([] { return true; });
  return run.Finish(writer);
}

}  // namespace batch
