// The page's module stands in it gzipped in base64, which the browser decodes, unpacks and
// compiles itself. `create` is the factory of the module's JavaScript (createCore).
async function compileInlined(base64) {
  return WebAssembly.compileStreaming(new Response(await unpacked(base64),
    { headers: { 'Content-Type': 'application/wasm' } }));
}

// Bytes inlined gzipped in base64, as a stream. Uint8Array.fromBase64 decodes in a tenth of a
// millisecond what a data: URL's fetch takes three for.
async function unpacked(base64) {
  const text = base64.trim();
  const packed = Uint8Array.fromBase64 ? new Response(Uint8Array.fromBase64(text)) :
    await fetch(`data:application/gzip;base64,${text}`);
  return packed.body.pipeThrough(new DecompressionStream('gzip'));
}

function startModule(create, module) {
  return create({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}
