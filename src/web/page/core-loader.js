// The page's two modules stand in it gzipped in base64, which the browser decodes, unpacks and
// compiles off the thread that asks; the form's is compiled by the page, the batch's only in its
// Web Workers. `create` is the factory of a module's JavaScript (createCore, createBatchCore).
function compileInlined(base64) {
  return fetch(`data:application/gzip;base64,${base64.trim()}`).then((packed) => {
    const wasm = packed.body.pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(new Response(wasm, { headers: { 'Content-Type': 'application/wasm' } }));
  });
}

function startModule(create, module) {
  return create({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}
