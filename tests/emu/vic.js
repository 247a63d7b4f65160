'use strict';
// What the VIC-II shows in the last frame of a run: the picture drawn from the registers in force on its
// middle raster line, the sprites and how much of them the borders let show, and the caption read back
// from sprite memory.
const { LinesPerFrame, glyphNumber, hex } = require('./c64');

const PictureTop = 51; // the picture's first raster line (25 rows, vertical scroll 3)
const PictureLines = 200;
const MiddleLine = PictureTop + PictureLines / 2;
const Columns = 40;
const Cells = 1000;
const SpriteRows = 21;
const SecondCharSet = 256; // the viewers read their glyphs from $D800, the character ROM's second half
// The bits of $D011, $D016, $D018, $D020 and $D021 that change how the picture looks: extended colour,
// bitmap, display on and vertical scroll; multicolour, 40 columns and horizontal scroll; the video memory;
// the colours.
const PictureBits = { 0x11: 0x77, 0x16: 0x1f, 0x18: 0xfe, 0x20: 0x0f, 0x21: 0x0f };
// Modes by extended colour ($D011 bit 6), bitmap ($D011 bit 5) and multicolour ($D016 bit 4).
const Modes = ['text', 'multicolour text', 'hires', 'multicolour', 'extended colour text'];

function modeOf(vic) {
    if (!(vic[0x11] & 0x10)) return 'blank';
    return Modes[((vic[0x11] >> 4) & 6) | ((vic[0x16] >> 4) & 1)] || 'invalid';
}

// The bank from $DD00 (bits 0-1 inverted), the screen from $D018 bits 4-7, the bitmap from its bit 3.
function videoMemory(registers) {
    const bank = 0x4000 * (3 - (registers.dd00 & 3));
    const d018 = registers.vic[0x18];
    return { bank, screen: bank + (d018 >> 4) * 0x400, bitmap: bank + (d018 & 8) * 0x400 };
}

// The colour index of each pixel, row after row. Hires: 1-bits take the screen byte's high nybble, 0-bits
// its low one. Multicolour: a pixel is two wide; bit pairs 00 take $D021, 01 the high nybble, 10 the low
// one, 11 the cell's colour RAM.
function pixels(c64, vic, memory, multicolour) {
    const shown = new Uint8Array(Columns * 8 * PictureLines);
    for (let cell = 0; cell < Cells; cell++) {
        const screen = c64.vicRead(memory.screen + cell);
        const colours = multicolour
            ? [vic[0x21] & 15, screen >> 4, screen & 15, c64.colourRam[cell]]
            : [screen & 15, screen >> 4];
        const x0 = (cell % Columns) * 8;
        const y0 = Math.floor(cell / Columns) * 8;
        for (let row = 0; row < 8; row++) {
            const bits = c64.vicRead(memory.bitmap + cell * 8 + row);
            for (let x = 0; x < 8; x++) {
                // bit 7 is the leftmost pixel
                const index = multicolour ? (bits >> (6 - (x & 6))) & 3 : (bits >> (7 - x)) & 1;
                shown[(y0 + row) * Columns * 8 + x0 + x] = colours[index];
            }
        }
    }
    return Array.from(shown, (colour) => colour.toString(16)).join('');
}

// The first picture line whose registers differ from the middle line's in a way that shows, or null.
function firstChange(c64, middle) {
    for (let line = PictureTop; line < PictureTop + PictureLines; line++) {
        const registers = c64.lines[line];
        for (const [register, bits] of Object.entries(PictureBits))
            if ((registers.vic[register] ^ middle.vic[register]) & bits)
                return `$D0${hex(Number(register), 2)} on raster line ${line}`;
        if ((registers.dd00 ^ middle.dd00) & 3) return `$DD00 on raster line ${line}`;
    }
    return null;
}

// Whether the vertical border covers each raster line. It closes on line 251 (24 rows: 247) and opens on
// line 51 (24 rows: 55) when the display is on, so a switch to 24 rows between 247 and 251 keeps it open.
function verticalBorder(c64) {
    const covered = new Array(LinesPerFrame);
    let closed = true;
    for (let pass = 0; pass < 2; pass++) // the second pass starts from where the frame leaves the border
        for (let line = 0; line < LinesPerFrame; line++) {
            const d011 = c64.lines[line].vic[0x11];
            const rows25 = d011 & 8;
            if (line === (rows25 ? 251 : 247)) closed = true;
            else if (line === (rows25 ? 51 : 55) && d011 & 0x10) closed = false;
            covered[line] = closed;
        }
    return covered;
}

// The line at whose end sprite i starts: enabled in $D015 and its Y equal to the line's low 8 bits.
function spriteStart(c64, i) {
    for (let line = 0; line < LinesPerFrame; line++) {
        const vic = c64.lines[line].vic;
        if ((vic[0x15] >> i) & 1 && vic[2 * i + 1] === (line & 0xff)) return line;
    }
    return null;
}

// Each sprite as it starts in the last frame (as on the middle line when it does not): its pointer, place
// and colour, its first line and how many of its rows show from its top down before a border covers one.
function sprites(c64, middle) {
    const border = verticalBorder(c64);
    const all = [];
    for (let i = 0; i < 8; i++) {
        const start = spriteStart(c64, i);
        const registers = start === null ? middle : c64.lines[start];
        const vic = registers.vic;
        let shownRows = 0;
        while (start !== null && shownRows < SpriteRows && !border[(start + 1 + shownRows) % LinesPerFrame])
            shownRows++;
        all.push({
            pointer: c64.vicRead(videoMemory(registers).screen + 0x3f8 + i),
            x: vic[2 * i] | (((vic[0x10] >> i) & 1) << 8),
            y: vic[2 * i + 1],
            colour: vic[0x27 + i] & 15,
            firstLine: start === null ? null : (start + 1) % LinesPerFrame,
            shownRows,
        });
    }
    return all;
}

// Where each caption sprite's data lies.
function spriteData(c64, memory) {
    const data = [];
    for (let i = 0; i < 8; i++) data.push(memory.bank + c64.vicRead(memory.screen + 0x3f8 + i) * 64);
    return data;
}

// The first sprite row that holds a set pixel in any of the eight sprites: where the caption's glyphs begin
// (0 when every sprite is empty).
function captionTop(c64, memory) {
    const data = spriteData(c64, memory);
    for (let r = 0; r < SpriteRows; r++)
        for (const start of data)
            for (let column = 0; column < 3; column++) if (c64.vicRead(start + 3 * r + column)) return r;
    return 0;
}

// The caption in the sprites' memory: 3 glyphs a sprite, side by side, their rows 3 bytes apart from sprite
// row `top` on. Blank cells after the last glyph end it; any other cell that holds no glyph of the second
// set reads as '?'.
function caption(c64, memory, top) {
    const glyphs = [];
    for (const start of spriteData(c64, memory))
        for (let column = 0; column < 3; column++) {
            const rows = [];
            for (let r = top; r < top + 8; r++) rows.push(c64.vicRead(start + column + 3 * r));
            glyphs.push(glyphNumber(rows));
        }
    while (glyphs.length > 0 && glyphs[glyphs.length - 1] === null) glyphs.pop();
    const character = (g) => {
        const code = g === null ? -1 : g - SecondCharSet;
        return code >= 0x20 && code < 0x7f ? String.fromCharCode(code) : '?';
    };
    return glyphs.map(character).join('');
}

// What the VIC-II shows of the last frame.
function show(c64) {
    const middle = c64.lines[MiddleLine];
    const vic = middle.vic;
    const memory = videoMemory(middle);
    const mode = modeOf(vic);
    const change = firstChange(c64, middle);
    const bitmapMode = mode === 'hires' || mode === 'multicolour';
    return {
        mode,
        border: vic[0x20] & 15,
        background: vic[0x21] & 15,
        registers: { d011: vic[0x11], d016: vic[0x16], d018: vic[0x18], dd00: middle.dd00 },
        ...memory,
        steady: change === null,
        change,
        pixels: bitmapMode ? pixels(c64, vic, memory, mode === 'multicolour') : '',
        captionTop: captionTop(c64, memory),
        caption: caption(c64, memory, captionTop(c64, memory)),
        sprites: sprites(c64, middle),
    };
}

module.exports = { show };
