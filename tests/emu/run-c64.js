'use strict';
// Runs a self-displaying C64 program on the emulated C64 until it idles and prints what the VIC-II shows
// as one line of JSON.
//     node tests/emu/run-c64.js PROGRAM.prg
const fs = require('fs');
const { C64 } = require('./c64');
const { show } = require('./vic');

function main(args) {
    if (args.length !== 1) {
        console.error('usage: node run-c64.js PROGRAM.prg');
        return 2;
    }
    const c64 = new C64();
    let start;
    try {
        start = c64.load(fs.readFileSync(args[0]));
    } catch (error) {
        console.error(`run-c64: ${args[0]}: ${error.message}`);
        return 1;
    }
    const stopped = c64.run();
    console.log(JSON.stringify({ stopped, cycles: c64.cycles, start, ...show(c64) }));
    return 0;
}

process.exitCode = main(process.argv.slice(2));
