
// Starts the core on its compiled WebAssembly module; the page and its batch worker each do.
function instantiateCore(module) {
  return createCore({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}
