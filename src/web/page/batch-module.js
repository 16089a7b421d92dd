'use strict';

// What the batch's workers start from: the page's compiled module, which each worker instantiates
// for itself, and the script of a worker. The browser compiles a function of the module at its
// first call, so the batch's code is compiled in the workers that run it, never on the page's
// thread. A table chosen before the module is compiled waits for it.

let batchModule = null;

// The script of a batch worker, as a URL a worker can start from: a page opened from a disk may
// not load a worker's script from a file. Made of the module's script and the worker's part, as
// the page holds them.
function workerUrl() {
  return URL.createObjectURL(new Blob([byId('core').textContent, byId('batch-worker').textContent],
    { type: 'text/javascript' }));
}

// {module, workerUrl(), accepted, titles}.
function loadBatchModule() {
  batchModule ??= Promise.all([compileCore(), startPageCore()]).then(([module, core]) => ({
    module,
    workerUrl,
    accepted: core.acceptedColumns(),
    titles: core.resultTitles(),
  }));
  return batchModule;
}
