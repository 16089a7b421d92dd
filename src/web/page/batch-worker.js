'use strict';

// A worker of the page's batch (batch-pool.js): the run's worker or a calculating one, as the
// page's messages make it. Loaded after the module's script, in one blob (batch-module.js). Whatever a call throws is answered as a failure,
// so the page never waits for an answer that does not come.
//
// The page and its workers speak in one envelope, each side dispatching on its kind by a table:
//   page to worker   {kind, id, args}: calls[kind](args); id numbers the page's calls of a worker.
//                    The first is {kind: 'module', args: {module}}, the page's compiled module.
//   worker to page   {kind, id, result}: the answer to the call of that kind and id (none to
//                    'module', and to 'writeBack' only its error), and for the run's worker its
//                    notices, with id null: kind 'read', result the rows read, in one batch, and
//                    kind 'progress', result the share of the file read;
//                    {kind: 'error', id, result}: the batch stopped on the call, result its own
//                    answer ({error} or {failure}, as the page words a run's end);
//                    {kind: 'failure', id, result: {message}}: the call threw.

let core = null;
let run = null;
let calculator = null;

// Where the module sees the file chosen. A workbook is a zip, whose directory stands at its end:
// the module reads it there, the browser giving only the parts asked for, never the whole file.
const TABLE_FOLDER = '/table';
const TABLE_PATH = `${TABLE_FOLDER}/table`;

function notice(kind, result, transfer = []) {
  self.postMessage({ kind, id: null, result }, transfer);
}

const calls = {
  async module({ module }) {
    core = await startModule(createCore, module);
    writeFilesInPieces(core.FS);
  },
  // Answers as openSheet does: the header's start when the file is a workbook.
  run({ file, sheets }) {
    core.FS.mkdir(TABLE_FOLDER);
    core.FS.mount(core.FS.filesystems.WORKERFS, { blobs: [{ name: 'table', data: file }] }, TABLE_FOLDER);
    run = new core.PageRun(
      (rows) => notice('read', rows, [rows.buffer]),
      (share) => notice('progress', share),
      file.size,
      sheets);
    return run.openSheet(TABLE_PATH);
  },
  readSheet: () => run.readSheet(),
  feed: ({ piece }) => run.feed(piece),
  end: () => run.end(),
  writeBack: ({ rows }) => run.writeBack(rows),
  finish: () => run.finish(),
  calculator({ start }) {
    const answer = core.startCalculator(start);
    if (answer.calculator === undefined) return answer;
    calculator = answer.calculator;
    return { header: calculator.header() };
  },
  calculate({ rows, batch, worker }) {
    const answer = calculator.calculate(rows);
    return Object.assign(answer, { batch, worker });
  },
};

// The buffers of an answer's bytes, given away to the page rather than copied.
function buffersOf(answer) {
  return Object.values(answer).flat().filter((value) => value instanceof Uint8Array)
    .map((bytes) => bytes.buffer);
}

// The calls answered only when they stop the batch.
const QUIET_CALLS = new Set(['module', 'writeBack']);

const stopped = (answer) => answer !== undefined && (answer.error !== undefined || answer.failure !== undefined);

let queue = Promise.resolve();
self.onmessage = ({ data: { kind, id, args } }) => {
  queue = queue.then(async () => {
    const answer = await calls[kind](args);
    if (stopped(answer)) {
      self.postMessage({ kind: 'error', id, result: answer }, buffersOf(answer));
    } else if (!QUIET_CALLS.has(kind)) {
      self.postMessage({ kind, id, result: answer }, buffersOf(answer));
    }
  }).catch((error) => {
    // The page words the failure, as it does a worker that dies.
    self.postMessage({ kind: 'failure', id, result: { message: String(error) } });
  });
};
