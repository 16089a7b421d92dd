// The module: the sizing, the report's workbook, saving and the batch library. Its unpacking and
// compiling start from the page's head, while the browser reads the rest of the page, its
// JavaScript too. (Done in a Web Worker instead, the first Select came 20 ms later: starting the
// worker costs more than the unpacking it takes off the page's thread.)
const pageModule = compileInlined(document.getElementById('core-wasm').textContent);
let pageCore = null;

function compileCore() {
  return pageModule;
}

function instantiateCore(module) {
  return startModule(createCore, module);
}

// The page's own instance, which the forms size with and the batch's controls ask for the
// columns the batch reads and the titles of its results.
function startPageCore() {
  pageCore ??= compileCore().then(instantiateCore);
  return pageCore;
}
