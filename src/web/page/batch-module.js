'use strict';

// The batch's module (the batch library, expat, the workbook reader, the sizing once more) is
// compiled in a Web Worker, where it runs, never on the page's thread: once the page is idle after
// it is ready, or at once when a table is chosen before that. A visit that sizes one building then
// never waits for it. The compiled module is kept for the pool's workers, with the tables of
// columns and titles the page shows from it.

let batchModule = null;

// A text inlined in the page gzipped in base64.
async function inlinedText(id) {
  return new Response(await unpacked(byId(id).textContent)).text();
}

// The script of a batch worker, as a URL a worker can start from: a page opened from a disk may
// not load a worker's script from a file. Read from the page each time, as the worker's part is.
function workerUrlOf(core) {
  return () => URL.createObjectURL(new Blob([core, byId('batch-worker').textContent],
    { type: 'text/javascript' }));
}

function compileInWorker(workerUrl) {
  return new Promise((resolve, reject) => {
    const url = workerUrl();
    const worker = new Worker(url);
    URL.revokeObjectURL(url);
    const fail = (why) => {
      worker.terminate();
      reject(new Error(why));
    };
    // The envelope of batch-worker.js: the answer to 'compile', or the failure of the call.
    worker.onmessage = ({ data: { kind, result } }) => {
      if (kind !== 'compile') return fail(result.message);
      worker.terminate();
      resolve(result);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      fail(event.message);
    };
    worker.postMessage({ kind: 'compile', id: 0, args: { wasm: byId('batch-wasm').textContent } });
  });
}

// {module, workerUrl(), accepted, titles}; a failed attempt is tried again at the next call.
function loadBatchModule() {
  batchModule ??= (async () => {
    if (document.readyState === 'loading') {
      await new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve));
    }
    const workerUrl = workerUrlOf(await inlinedText('batch-core'));
    return { ...(await compileInWorker(workerUrl)), workerUrl };
  })().catch((error) => {
    batchModule = null;
    throw error;
  });
  return batchModule;
}

// Once the page is ready and idle; `then` is given the loaded module.
function loadBatchModuleWhenIdle(then) {
  const load = () => loadBatchModule().then(then, () => {});
  if (window.requestIdleCallback) requestIdleCallback(load, { timeout: 2000 });
  else setTimeout(load);
}
