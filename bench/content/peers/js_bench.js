// Times npm's midi-file (parse into tracks of events) and @tonejs/midi (parse and pair notes
// with times in seconds) on one MIDI file. Prints the median of each.
const fs = require('fs');
const path = require('path');
const { parseMidi } = require('midi-file');
const { Midi } = require('@tonejs/midi');

const [file, runsText] = process.argv.slice(2);
const bytes = fs.readFileSync(file);
const runs = Number(runsText || 300);
const version = (name) => require(path.join(path.dirname(require.resolve(name + '/package.json')), 'package.json')).version;

function median(fn) {
  for (let i = 0; i < 30; ++i) fn();  // warm up the JIT
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    fn();
    times.push(Number(process.hrtime.bigint() - start) / 1000);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(runs / 2)];
}

let events = 0;
const parse = median(() => { events = parseMidi(bytes).tracks.reduce((n, t) => n + t.length, 0); });
console.log(`midi-file ${version('midi-file')}: parse: ${parse.toFixed(1)} us median (${events} events)`);
let notes = 0;
const tone = median(() => { notes = new Midi(bytes).tracks.reduce((n, t) => n + t.notes.length, 0); });
console.log(`@tonejs/midi ${version('@tonejs/midi')}: parse + notes: ${tone.toFixed(1)} us median (${notes} notes)`);
