'use strict';

// The page's batch on a pool of Web Workers. One worker runs the table: it is fed the file's
// pieces as the browser reads them, sends the rows it reads in batches, and writes the workbook
// from the batches calculated, in input order. The others calculate batches and write their CSV
// lines. The workers share no memory (a page opened from a disk has no SharedArrayBuffer): the
// page carries every batch between them, and joins the outputs as parts of Blobs.

const MOST_CALCULATING_WORKERS = 8;
// Batches read ahead of the one written next, per calculating worker: enough to keep each busy,
// few enough that memory stays flat whatever the table's length.
const BATCHES_AHEAD_PER_WORKER = 4;
// CSV parts gathered into one Blob, which the browser may keep out of the page's memory.
const PARTS_PER_BLOB = 64;
// A worker that failed outside the batch's own errors: it died, or a call of it threw.
const HANDLER_FAILURE = 'сбой обработчика таблицы';

// One run of the batch on a file; `show` is told its progress and its end. It starts its workers
// once the page's module is compiled (batch-module.js).
class PoolRun {
  constructor(file, show) {
    this.file = file;
    this.show = show;
    this.over = false;
    this.runner = null;
    this.calculators = [];
    this.waiting = [];    // batches read, not yet sent to a calculating worker
    this.sent = 0;        // batches read by the run's worker
    this.calculated = new Map();  // batches calculated, by number, until written
    this.written = 0;
    this.csv = { header: null, parts: [], blobs: [] };
    this.allSent = false;
    this.start = [];      // the file's first pieces, until the run's worker has read the header
    this.reply = null;    // resolves the run's worker's answer to the page's last call
    this.resume = null;   // resolves once the writing has caught up with the reading
    this.calls = 0;       // the envelopes' ids (batch-worker.js)
  }

  startWorkers({ module, workerUrl }) {
    const url = workerUrl();
    const count = Math.min(MOST_CALCULATING_WORKERS, navigator.hardwareConcurrency || 1);
    this.runner = this.startWorker(url, module, (kind, result) => this.fromRunner(kind, result));
    this.calculators = Array.from({ length: count }, () => ({
      worker: this.startWorker(url, module, (kind, result) => this.fromCalculator(kind, result)),
      busy: 0,
    }));
    URL.revokeObjectURL(url);
  }

  // A worker's messages by their kind: an error or a failure ends the run, anything else is the
  // answer or notice `receive` takes by kind.
  startWorker(url, module, receive) {
    const worker = new Worker(url);
    const ending = {
      error: (result) => this.end(result),
      failure: (result) => this.end({ failure: `${HANDLER_FAILURE} (${result.message})` }),
    };
    worker.onmessage = ({ data: { kind, result } }) => {
      if (this.over) return;
      (ending[kind] || ((answer) => receive(kind, answer)))(result);
    };
    const fail = () => this.end({ failure: HANDLER_FAILURE });
    worker.onerror = (event) => {
      event.preventDefault();
      fail();
    };
    worker.onmessageerror = fail;
    this.post(worker, 'module', { module });
    return worker;
  }

  post(worker, kind, args = {}, transfer = []) {
    worker.postMessage({ kind, id: this.calls++, args }, transfer);
  }

  workers() {
    const runner = this.runner ? [this.runner] : [];
    return [...runner, ...this.calculators.map((calculator) => calculator.worker)];
  }

  // Stops every worker; the page offers nothing of a run that did not end well.
  end(result) {
    if (this.over) return;
    this.over = true;
    for (const worker of this.workers()) worker.terminate();
    if (this.reader) this.reader.cancel().catch(() => {});
    if (this.reply) this.reply(null);
    if (this.resume) this.resume();
    this.show.end(result);
  }

  // Asks the run's worker to do `kind` and waits for its answer.
  call(kind, args = {}, transfer = []) {
    return new Promise((resolve) => {
      this.reply = resolve;
      this.post(this.runner, kind, args, transfer);
    });
  }

  fromRunner(kind, result) {
    const notices = {
      progress: (share) => this.show.progress(share),
      read: (rows) => {
        if (this.sent === 0) performance.mark('batch-reading');
        this.waiting.push({ number: this.sent++, rows });
        this.dispatch();
      },
    };
    if (notices[kind]) {
      notices[kind](result);
    } else if (this.reply) {
      const resolve = this.reply;
      this.reply = null;
      resolve(result);
    }
  }

  fromCalculator(kind, data) {
    if (kind === 'calculator') {
      this.csv.header ??= data.header;
      this.finishOnceWritten();
      return;
    }
    this.calculators[data.worker].busy--;
    this.calculated.set(data.batch, data);
    this.csv.parts[data.batch] = data.csv;
    this.writeInOrder();
    this.dispatch();
  }

  // Sends the batches waiting to the least busy calculating workers, once they have the table's
  // start.
  dispatch() {
    if (this.start) return;
    while (this.waiting.length > 0) {
      const index = this.calculators.reduce((least, calculator, at) =>
        (calculator.busy < this.calculators[least].busy ? at : least), 0);
      const batch = this.waiting.shift();
      this.calculators[index].busy++;
      this.post(this.calculators[index].worker, 'calculate',
        { rows: batch.rows, batch: batch.number, worker: index }, [batch.rows.buffer]);
    }
  }

  writeInOrder() {
    while (this.calculated.has(this.written)) {
      const { rows } = this.calculated.get(this.written);
      this.calculated.delete(this.written);
      this.post(this.runner, 'writeBack', { rows }, [rows.buffer]);
      this.written++;
      if (this.written % PARTS_PER_BLOB === 0) this.keepCsvParts();
    }
    this.finishOnceWritten();
    if (this.resume && this.sent - this.written < this.batchesAhead()) {
      this.resume();
      this.resume = null;
    }
  }

  keepCsvParts() {
    const from = this.csv.blobs.length * PARTS_PER_BLOB;
    this.csv.blobs.push(new Blob(this.csv.parts.slice(from, this.written)));
    this.csv.parts.fill(undefined, from, this.written);
  }

  batchesAhead() {
    return BATCHES_AHEAD_PER_WORKER * this.calculators.length;
  }

  // The rows read wait for the writing to catch up.
  caughtUp() {
    if (this.sent - this.written < this.batchesAhead()) return Promise.resolve();
    return new Promise((resolve) => { this.resume = resolve; });
  }

  async run() {
    let batch;
    try {
      batch = await loadBatchModule();
    } catch (error) {
      this.end({ failure: `${HANDLER_FAILURE} (${error.message})` });
      return;
    }
    if (this.over) return;
    this.show.started(batch);
    this.startWorkers(batch);
    const opened = await this.call('run', { file: this.file, sheets: sheetsDated() });
    if (!opened) return;
    if (opened.started) {
      await this.readSheet(opened.start);
      return;
    }
    this.reader = this.file.stream().getReader();
    for (;;) {
      const { done, value } = await this.reader.read();
      if (this.over) return;
      if (done) break;
      if (this.start) this.start.push(value.slice());
      const answer = await this.call('feed', { piece: value }, [value.buffer]);
      if (!answer) return;
      if (answer.started) this.startCalculators();
      await this.caughtUp();
      if (this.over) return;
    }
    const answer = await this.call('end');
    if (!answer) return;
    if (answer.started) this.startCalculators();
    this.allRead();
  }

  // A workbook's sheet, which the run's worker reads from the file itself, step after step; the
  // calculating workers read its header from `start`.
  async readSheet(start) {
    this.start = [start];
    this.startCalculators();
    for (;;) {
      const answer = await this.call('readSheet');
      if (!answer) return;
      if (answer.ended) break;
      await this.caughtUp();
      if (this.over) return;
    }
    this.allRead();
  }

  allRead() {
    this.allSent = true;
    this.writeInOrder();
  }

  // The calculating workers read the header from the same bytes the run's worker read it from.
  startCalculators() {
    const start = new Uint8Array(this.start.reduce((sum, piece) => sum + piece.length, 0));
    this.start.reduce((at, piece) => {
      start.set(piece, at);
      return at + piece.length;
    }, 0);
    this.start = null;
    for (const { worker } of this.calculators) this.post(worker, 'calculator', { start });
    this.dispatch();
  }

  async finishOnceWritten() {
    if (!this.allSent || this.written !== this.sent || this.csv.header === null) return;
    if (this.finishing) return;
    this.finishing = true;
    const result = await this.call('finish');
    if (!result) return;
    const from = this.csv.blobs.length * PARTS_PER_BLOB;
    result.csv = new Blob([this.csv.header, ...this.csv.blobs, ...this.csv.parts.slice(from)]);
    result.workbook = new Blob(result.workbook);
    if (result.sheets) result.sheets = new Blob(result.sheets);
    this.end(result);
  }
}

// The batch's controls, live from the page's start: a file chosen or dropped starts a run,
// «Остановить» ends it. A run waits for the page's module with its progress moving to and fro.
function setUpBatch() {
  const progress = byId('batch-progress');
  const summary = byId('batch-summary');
  const stop = byId('batch-stop');
  let results = null;
  let current = null;

  const show = (file) => ({
    started({ titles }) {
      results ??= new BatchResults(titles);
      progress.value = 0;
    },
    progress(share) {
      progress.value = share;
    },
    end(result) {
      current = null;
      stop.hidden = true;
      progress.hidden = result === null;
      if (result === null) {
        summary.textContent = `Подбор остановлен: ${file.name}`;
        return;
      }
      performance.mark('batch-end');
      progress.value = 1;
      summary.textContent = batchSummary(result);
      const failed = result.error !== undefined || result.failure !== undefined;
      summary.classList.toggle('failed', failed);
      if (!failed) {
        // Named after the table, never as the table itself, which may stand in the same folder.
        const stem = file.name.replace(/\.[^.]*$/, '');
        offerBatchFile('batch-xlsx', result.workbook, `${stem} — подбор.xlsx`, MIME_XLSX);
        offerBatchFile('batch-csv', result.csv, `${stem} — подбор.csv`, MIME_CSV);
        if (result.sheets) {
          offerBatchFile('batch-sheets', result.sheets, `${stem} — листы расчета.xlsx`, MIME_XLSX);
        }
        results.show(result.table);
      }
    },
  });

  const run = (file) => {
    if (current) current.end(null);
    for (const id of ['batch-xlsx', 'batch-csv', 'batch-sheets']) byId(id).hidden = true;
    if (results) results.hide();
    summary.classList.remove('failed');
    summary.textContent = `Подбор: ${file.name}…`;
    progress.removeAttribute('value');
    progress.hidden = false;
    stop.hidden = false;
    performance.mark('batch-start');
    current = new PoolRun(file, show(file));
    current.run();
  };

  stop.addEventListener('click', () => {
    if (current) current.end(null);
  });
  byId('batch-file').addEventListener('change', (event) => {
    if (event.target.files.length > 0) run(event.target.files[0]);
    // The same file, mended after a failed run, can then be chosen again.
    event.target.value = '';
  });
  const zone = byId('drop-zone');
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    if (event.dataTransfer.files.length > 0) run(event.dataTransfer.files[0]);
  });
}
