// Runs the emscripten build of decoder_dump (the web build's stb decoders, inside wasm) over the
// baked files, then compares what it decoded with what the desktop decoders decoded natively:
// PNG byte for byte, JPEG and Vorbis within the tolerances of stb_decoders_test.cpp.
//   node --no-experimental-fetch compare_decoders.js DUMP.js DESKTOP_DIR WEB_DIR FILE...
'use strict';
const fs = require('fs');
const path = require('path');

const kJpegMaxChannelDiff = 4;
const kJpegMaxDifferingShare = 0.10;
const kVorbisMaxSampleDiff = 4;
const kVorbisMaxRms = 0.1;

function readIndex(dir) {
  const entries = new Map();
  for (const line of fs.readFileSync(path.join(dir, 'index.txt'), 'utf8').split('\n')) {
    if (!line) continue;
    const [name, kind, ...rest] = line.split(' ');
    entries.set(name, { kind, fields: rest.join(' ') });
  }
  return entries;
}

async function main() {
  const [dumpJs, desktopDir, webDir, ...files] = process.argv.slice(2);
  if (!files.length) {
    console.error('usage: compare_decoders.js DUMP.js DESKTOP_DIR WEB_DIR FILE...');
    process.exit(2);
  }
  const factory = require(path.resolve(dumpJs));
  // The runtime stays alive after main returns, so callMain hands back main's result.
  const module = await factory({ noInitialRun: true, quit: () => {} });
  if (module.callMain([webDir, ...files]) !== 0) throw new Error('the wasm decoder dump failed');

  const desktop = readIndex(desktopDir), web = readIndex(webDir);
  const faults = [];
  const stats = {
    png: { files: 0, differing: 0 },
    jpg: { files: 0, worst: 0, differing: 0, total: 0 },
    ogg: { files: 0, worst: 0, squares: 0, samples: 0 },
  };
  for (const file of files) {
    const name = path.basename(file), ext = path.extname(name).slice(1);
    const a = desktop.get(name), b = web.get(name);
    if (!a || !b) { faults.push(`${name}: not decoded by both`); continue; }
    if (a.kind !== b.kind || a.fields !== b.fields) {
      faults.push(`${name}: desktop "${a.kind} ${a.fields}", wasm "${b.kind} ${b.fields}"`);
      continue;
    }
    if (a.kind === 'refused') { faults.push(`${name}: refused by both`); continue; }
    const x = fs.readFileSync(path.join(desktopDir, name + '.raw'));
    const y = fs.readFileSync(path.join(webDir, name + '.raw'));
    if (x.length !== y.length) { faults.push(`${name}: ${x.length} bytes against ${y.length}`); continue; }
    const s = stats[ext];
    s.files++;
    if (ext === 'png') {
      if (!x.equals(y)) { s.differing++; faults.push(`${name}: PNG pixels differ`); }
    } else if (ext === 'jpg') {
      let worst = 0, differing = 0;
      for (let i = 0; i < x.length; i++) {
        if (i % 4 === 3) { if (y[i] !== 255) faults.push(`${name}: not opaque`); continue; }
        const d = Math.abs(x[i] - y[i]);
        worst = Math.max(worst, d);
        if (d) differing++;
      }
      const channels = x.length / 4 * 3;
      if (worst > kJpegMaxChannelDiff) faults.push(`${name}: channel difference ${worst}`);
      if (differing / channels > kJpegMaxDifferingShare) faults.push(`${name}: ${differing} of ${channels} bytes differ`);
      s.worst = Math.max(s.worst, worst); s.differing += differing; s.total += channels;
    } else {
      const p = new Int16Array(x.buffer, x.byteOffset, x.length / 2);
      const q = new Int16Array(y.buffer, y.byteOffset, y.length / 2);
      let worst = 0, squares = 0;
      for (let i = 0; i < p.length; i++) {
        const d = p[i] - q[i];
        worst = Math.max(worst, Math.abs(d));
        squares += d * d;
      }
      const rms = Math.sqrt(squares / p.length);
      if (worst > kVorbisMaxSampleDiff || rms > kVorbisMaxRms) faults.push(`${name}: sample difference ${worst}, RMS ${rms}`);
      s.worst = Math.max(s.worst, worst); s.squares += squares; s.samples += p.length;
    }
  }
  console.log(`wasm PNG: ${stats.png.files} files, ${stats.png.differing ? stats.png.differing + ' differ' : 'identical'}`);
  console.log(`wasm JPEG: ${stats.jpg.files} files, largest channel difference ${stats.jpg.worst}, ` +
              `${(100 * stats.jpg.differing / Math.max(1, stats.jpg.total)).toFixed(2)}% of channel bytes differ`);
  console.log(`wasm Vorbis: ${stats.ogg.files} files, same lengths, largest sample difference ${stats.ogg.worst}, ` +
              `RMS difference ${Math.sqrt(stats.ogg.squares / Math.max(1, stats.ogg.samples)).toFixed(3)}`);
  for (const f of faults) console.error(f);
  process.exit(faults.length ? 1 : 0);
}

main().catch((e) => { console.error(e.message || e); process.exit(1); });
