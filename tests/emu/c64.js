'use strict';
// A small C64 for running the editor's self-displaying programs: 64 KB of RAM, a synthetic character ROM,
// colour RAM, the VIC-II's registers as written with a raster counter driven by the processor's cycles, the
// processor port at $01 and the video bank bits of CIA 2 at $DD00. There is no BASIC or KERNAL ROM (their
// areas read as RAM), no interrupt, no sound and no keyboard; the VIC-II steals no cycles.
const { default: Mos6502, decode } = require('mos6502');

const CyclesPerLine = 63; // PAL
const LinesPerFrame = 312;
const ShowCycle = 15; // the cycle of a raster line in which the VIC-II starts fetching its pixels
const IdleCycles = 300000; // about 15 frames without a write to memory: the program only shows the picture
const CycleLimit = 20000000; // 20 seconds of a C64
const ReturnFromSys = 0xa000; // a return from the program lands here, where BASIC would go on
const SysToken = 0x9e; // BASIC's token of SYS
const VicRegisters = 0x2f; // $D000-$D02E; the VIC-II repeats them every 64 bytes up to $D3FF
// Register bits that have no function and read as 1.
const UnusedBits = { 0x16: 0xc0, 0x18: 0x01, 0x19: 0x70, 0x1a: 0xf0 };
for (let r = 0x20; r < VicRegisters; r++) UnusedBits[r] = 0xf0; // colour registers keep 4 bits

// Glyph g (0-511) of the synthetic character ROM: a marker with bit 8 of g, then g's low byte, then rows
// made from g. The first two rows name the glyph, and no glyph is blank.
function glyph(g) {
    const rows = [0x80 | (g >> 8), g & 0xff];
    for (let r = 2; r < 8; r++) rows.push((g * r + 0x3c) & 0xff);
    return rows;
}

// The glyph that 8 rows show: its number, null for 8 blank rows, -1 for rows that are no glyph.
function glyphNumber(rows) {
    if (rows.every((row) => row === 0)) return null;
    const g = ((rows[0] & 1) << 8) | rows[1];
    return glyph(g).every((row, r) => row === rows[r]) ? g : -1;
}

function syntheticCharRom() {
    const rom = new Uint8Array(0x1000);
    for (let g = 0; g < 512; g++) rom.set(glyph(g), g * 8);
    return rom;
}

// The SYS address of the BASIC line at the start of the program (link, line number, SYS, digits).
function sysAddress(ram, load) {
    let at = load + 4;
    while (ram[at] === 0x20) at++;
    if (ram[at++] !== SysToken) throw new Error('the program does not start with a SYS line');
    let digits = '';
    for (; ram[at] === 0x20 || (ram[at] >= 0x30 && ram[at] <= 0x39); at++)
        if (ram[at] !== 0x20) digits += String.fromCharCode(ram[at]);
    if (digits === '' || Number(digits) > 0xffff) throw new Error('the SYS line has no address');
    return Number(digits);
}

class C64 {
    constructor() {
        this.ram = new Uint8Array(0x10000);
        this.colourRam = new Uint8Array(0x400);
        this.charRom = syntheticCharRom();
        this.vic = new Uint8Array(VicRegisters);
        // As the KERNAL leaves them: text on, screen at $0400, light blue border on blue, bank 0.
        Object.assign(this.vic, { 0x11: 0x1b, 0x16: 0xc8, 0x18: 0x14, 0x20: 14, 0x21: 6 });
        this.dd00 = 0x97;
        this.port = 0x37; // $01: BASIC, KERNAL and I/O in
        this.cycles = 0;
        this.lastWrite = 0; // the cycle of the last write to RAM outside the stack, or to colour RAM
        // For each raster line of the last frame: the VIC-II registers and $DD00 in force, as they stand in
        // its ShowCycle (as at the start until the line has passed).
        this.lines = Array.from({ length: LinesPerFrame }, () => this.videoRegisters());
        this.cpu = new Mos6502(
            (address) => this.read(address & 0xffff),
            (address, value) => this.write(address & 0xffff, value),
        );
    }

    rasterLine() {
        return Math.floor(this.cycles / CyclesPerLine) % LinesPerFrame;
    }

    // $D000-$DFFF: RAM when both ROM bits of $01 are 0, else I/O when bit 2 is 1, else the character ROM.
    ioArea(address) {
        if (address < 0xd000 || address > 0xdfff || (this.port & 3) === 0) return 'ram';
        return this.port & 4 ? 'io' : 'charRom';
    }

    read(address) {
        if (address === 1) return this.port;
        switch (this.ioArea(address)) {
            case 'charRom':
                return this.charRom[address - 0xd000];
            case 'io':
                return this.readIo(address);
            default:
                return this.ram[address];
        }
    }

    readIo(address) {
        if (address < 0xd400) return this.readVic(address & 0x3f);
        if (address >= 0xd800 && address < 0xdc00) return this.colourRam[address - 0xd800];
        if (address >= 0xdd00 && address < 0xde00 && (address & 0x0f) === 0) return this.dd00;
        return 0; // SID, CIA 1 and the rest of CIA 2 are not there
    }

    readVic(register) {
        const line = this.rasterLine();
        if (register === 0x11) return (this.vic[0x11] & 0x7f) | ((line >> 8) << 7); // bit 7: raster bit 8
        if (register === 0x12) return line & 0xff;
        if (register >= VicRegisters) return 0xff;
        return this.vic[register] | (UnusedBits[register] || 0);
    }

    write(address, value) {
        if (address === 1) {
            this.port = value;
            return;
        }
        if (this.ioArea(address) !== 'io') {
            this.ram[address] = value; // under the character ROM too
            if (address >> 8 !== 0x01) this.lastWrite = this.cycles;
        } else if (address < 0xd400) {
            if ((address & 0x3f) < VicRegisters) this.vic[address & 0x3f] = value;
        } else if (address >= 0xd800 && address < 0xdc00) {
            this.colourRam[address - 0xd800] = value & 0x0f; // colour RAM keeps 4 bits
            this.lastWrite = this.cycles;
        } else if (address >= 0xdd00 && address < 0xde00 && (address & 0x0f) === 0) {
            this.dd00 = value;
        }
    }

    // A byte as the VIC-II reads it: the 16 KB bank's RAM, except that banks 0 and 2 see the character
    // ROM at $1000-$1FFF of the bank.
    vicRead(address) {
        return (address & 0x7000) === 0x1000 ? this.charRom[address & 0x0fff] : this.ram[address];
    }

    // Loads a program file (load address, then the bytes) and sets the processor as a SYS to the address
    // of its BASIC line leaves it, with a return address on the stack. Returns the SYS address.
    load(prg) {
        if (prg.length < 2) throw new Error('the program has no load address');
        const load = prg[0] | (prg[1] << 8);
        if (load + prg.length - 2 > 0x10000) throw new Error('the program runs past the end of memory');
        this.ram.set(prg.subarray(2), load);
        const sys = sysAddress(this.ram, load);
        const cpu = this.cpu; // mos6502 keeps its registers in plain fields
        const back = ReturnFromSys - 1; // RTS adds 1
        this.ram[0x1f9] = back >> 8;
        this.ram[0x1f8] = back & 0xff;
        cpu.stkp = 0xf7;
        cpu.status = 0x20; // interrupts allowed, no flag set
        cpu.pc = sys;
        return sys;
    }

    // Runs until the program idles (no write to memory for IdleCycles), stops or reaches CycleLimit,
    // keeping each raster line's registers. An instruction does all its work in its first cycle. Returns why
    // it stopped.
    run() {
        let instructionDone = true;
        for (;;) {
            if (instructionDone) {
                const stop = this.stopReason();
                if (stop) return stop;
            }
            instructionDone = this.cpu.emulate().cycle === 0;
            this.cycles++;
            if (this.cycles % CyclesPerLine === ShowCycle)
                this.lines[this.rasterLine()] = this.videoRegisters();
        }
    }

    stopReason() {
        const pc = this.cpu.pc & 0xffff;
        const opcode = this.read(pc);
        const at = ' at $' + hex(pc, 4);
        if (pc === ReturnFromSys) return 'returned from SYS';
        if (opcode === 0x00) return 'BRK' + at;
        if (decode(opcode).instruction === '???') return 'illegal opcode $' + hex(opcode, 2) + at;
        if (this.cycles - this.lastWrite >= IdleCycles) return 'idle';
        if (this.cycles >= CycleLimit) return 'cycle limit';
        return null;
    }

    videoRegisters() {
        return { vic: this.vic.slice(), dd00: this.dd00 };
    }
}

function hex(value, digits) {
    return value.toString(16).toUpperCase().padStart(digits, '0');
}

module.exports = { C64, LinesPerFrame, glyphNumber, hex };
