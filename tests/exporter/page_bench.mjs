// The largest board's pages against the demo board's, as a visitor's browser loads them:
// the load time (navigation start to the end of the load event), the browser's memory
// once the page is loaded (PSS of the browser and all its processes, each page in a
// browser of its own), and the time of a click on a sorting heading until the sorted
// table is painted.
//   node page_bench.mjs --demo DIR --largest DIR [--index NAME] [--runs N]
import { parseArgs } from 'node:util';
import {
  browserMemoryMb,
  launchBrowser,
  loadTime,
  median,
  serveFolder,
  settle,
  sortTimes,
} from './page_tools.mjs';

const { values: options } = parseArgs({
  options: {
    demo: { type: 'string' },
    largest: { type: 'string' },
    index: { type: 'string', default: 'index.html' },
    runs: { type: 'string', default: '5' },
  },
});
const runs = Number(options.runs);
const area = (k) => options.index.replace(/(\.html?)?$/i, (ext) => `-area-${k}${ext || '.html'}`);

// Loads `name` in a fresh browser `runs` times; the median load time and memory.
async function measure(folder, name, viewport) {
  const server = await serveFolder(folder);
  const loads = [];
  const memory = [];
  for (let k = 0; k < runs; ++k) {
    const browser = await launchBrowser();
    const tab = await browser.newPage();
    await tab.setViewport(viewport);
    loads.push(await loadTime(tab, server.url(name)));
    await new Promise((resolve) => setTimeout(resolve, 300));
    memory.push(browserMemoryMb(browser));
    await browser.close();
  }
  await server.close();
  return { load: median(loads), memory: median(memory) };
}

async function sorting(folder, name) {
  const server = await serveFolder(folder);
  const browser = await launchBrowser();
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await loadTime(tab, server.url(name));
  await settle(tab);
  const result = {};
  for (const [column, heading] of [
    [2, 'Messages'],
    [1, 'Name'],
    [3, 'Address'],
    [0, '#'],
  ]) {
    result[heading] = await sortTimes(tab, column, runs);
  }
  await browser.close();
  await server.close();
  return result;
}

const desktop = { width: 1280, height: 900 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };
const base = await measure(options.demo, options.index, desktop);
console.log(
  `demo index at 1280: load ${base.load.toFixed(0)} ms, browser ${base.memory.toFixed(0)} MB`,
);
for (const [label, name] of [
  ['largest index', options.index],
  ['largest area page (1024 posters)', area(1)],
]) {
  for (const [width, viewport] of [
    [1280, desktop],
    [390, phone],
  ]) {
    const result = await measure(options.largest, name, viewport);
    console.log(
      `${label} at ${width}: load ${result.load.toFixed(0)} ms, browser ` +
        `${result.memory.toFixed(0)} MB ` +
        `(${(result.memory - base.memory).toFixed(0)} MB more than the demo)`,
    );
  }
}
const sorts = await sorting(options.largest, area(1));
for (const [heading, times] of Object.entries(sorts)) {
  console.log(
    `sort by ${heading}, 1024 rows: median ${median(times).toFixed(0)} ms, ` +
      `slowest ${Math.max(...times).toFixed(0)} ms of ${times.length} clicks`,
  );
}
const load = (await import('node:os')).loadavg()[0].toFixed(1);
console.log(`(median of ${runs} runs each; load average ${load})`);
