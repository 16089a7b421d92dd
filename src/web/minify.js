// The page's scripts made small for the page, with Debian's terser: given {name: code} as JSON
// on the standard input, prints the same object with each code minified. Names a script shares
// with the others (its top-level functions and variables) are kept; the rest are shortened.
const { minify } = require('terser');

async function main() {
  const chunks = [];
  for await (const chunk of process.stdin) chunks.push(chunk);
  const scripts = JSON.parse(Buffer.concat(chunks).toString('utf8'));
  const minified = {};
  for (const [name, code] of Object.entries(scripts)) {
    minified[name] = (await minify(code, { ecma: 2020, compress: true, mangle: true })).code;
  }
  process.stdout.write(JSON.stringify(minified));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
