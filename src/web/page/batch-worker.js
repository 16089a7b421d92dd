'use strict';

// A worker of the page's batch (batch-pool.js): the run's worker or a calculating one, as the
// page's messages make it, or the one that compiles the batch's module (batch-module.js). Loaded
// after the batch module's script, in one blob; the page sends the compiled module first, or the
// module's WebAssembly to compile. Whatever a call throws is answered as a failure, so the page
// never waits for an answer that does not come.

let core = null;
let run = null;
let calculator = null;

// Where the module sees the file chosen. A workbook is a zip, whose directory stands at its end:
// the module reads it there, the browser giving only the parts asked for, never the whole file.
const TABLE_FOLDER = '/table';
const TABLE_PATH = `${TABLE_FOLDER}/table`;

const calls = {
  // Answers as openSheet does: the header's start when the file is a workbook.
  run({ file }) {
    core.FS.mkdir(TABLE_FOLDER);
    core.FS.mount(core.FS.filesystems.WORKERFS, { blobs: [{ name: 'table', data: file }] }, TABLE_FOLDER);
    run = new core.PageRun(
      (rows) => self.postMessage({ read: rows }, [rows.buffer]),
      (share) => self.postMessage({ progress: share }),
      file.size);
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

let queue = Promise.resolve();
self.onmessage = ({ data }) => {
  queue = queue.then(async () => {
    if (data.wasm) {
      const module = await compileInlined(data.wasm);
      core = await startModule(createBatchCore, module);
      self.postMessage({ module, accepted: core.acceptedColumns(), titles: core.resultTitles() });
      return;
    }
    if (data.module) {
      core = await startModule(createBatchCore, data.module);
      writeFilesInPieces(core.FS);
      return;
    }
    const answer = calls[data.kind](data);
    if (data.kind !== 'writeBack' || answer.error !== undefined || answer.failure !== undefined) {
      self.postMessage(answer, buffersOf(answer));
    }
  }).catch((error) => {
    // The page words the failure, as it does a worker that dies.
    self.postMessage({ handlerFailure: String(error) });
  });
};
