'use strict';

// A worker of the page's batch (batch-pool.js): the run's worker or a calculating one, as the
// page's messages make it. Loaded after the core's script, in one blob; the page sends the core's
// compiled module first. Whatever a call throws is answered as a failure, so the page never waits
// for an answer that does not come.

let core = null;
let run = null;
let calculator = null;

const calls = {
  run({ fileSize }) {
    run = new core.PageRun(
      (rows) => self.postMessage({ read: rows }, [rows.buffer]),
      (share) => self.postMessage({ progress: share }),
      fileSize);
    return {};
  },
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
    if (data.module) {
      core = await instantiateCore(data.module);
      writeFilesInPieces(core.FS);
      return;
    }
    const answer = calls[data.kind](data);
    if (data.kind !== 'writeBack' || answer.error !== undefined || answer.failure !== undefined) {
      self.postMessage(answer, buffersOf(answer));
    }
  }).catch((error) => {
    self.postMessage({ failure: `сбой обработчика таблицы (${error})` });
  });
};
