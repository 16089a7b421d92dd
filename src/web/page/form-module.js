// The form's module: the sizing, the report's workbook and saving, all a first Select needs. Its
// unpacking and compiling start from the page's head, while the browser reads the rest of the
// page, its JavaScript too.
const formModule = compileInlined(document.getElementById('core-wasm').textContent);

function compileCore() {
  return formModule;
}

function instantiateCore(module) {
  return startModule(createCore, module);
}
