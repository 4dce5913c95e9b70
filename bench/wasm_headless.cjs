// Runs the browser build's program under node, headless, on a script: how the benchmarks time
// the WebAssembly build against the native one. Usage: node wasm_headless.cjs SITE SCRIPT
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [site, script] = process.argv.slice(2);
globalThis.Module = {
  arguments: ['--headless', '--mute', '--pack', '/starbreak.pack', '--script', '/script.txt'],
  locateFile: (name) => path.join(site, name),
  preRun: [() => globalThis.Module.FS.writeFile('/script.txt', fs.readFileSync(script))],
  print: () => {},
  printErr: (text) => process.stderr.write(text + '\n'),
};
// The program is a classic script: it reads Module, require and __dirname as globals.
globalThis.require = require;
globalThis.__dirname = site;
const file = path.join(site, 'starbreak.js');
vm.runInThisContext(fs.readFileSync(file, 'utf8'), { filename: file });
