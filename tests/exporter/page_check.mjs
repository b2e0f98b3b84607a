// Holds korvastat's pages to what their visitors need, in headless Chromium: every width
// (1280 and 390 pixels), sticky table headings, chart labels cut by their rendered width,
// grouped numbers, a dark scheme, the head's description, no axe-core violation, every
// poster reached without the script and on paper, hostile names inert, sorting under
// 100 ms a click, and with --lighthouse the Lighthouse scores and layout shift, mobile and
// desktop, as its command line measures them (--lighthouse-only: those alone). A page whose scores fall short is measured twice more and judged by the median,
// as Lighthouse's own advice on its variance goes.
//   node page_check.mjs --site DIR --index NAME --json FILE [--label NAME] [--sample N]
//                       [--lighthouse | --lighthouse-only] [--shots DIR]
// Prints one line a check and a closing "N passed, M failed"; ends with 1 on a failure.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, loadTime, median, serveFolder, settle, sortTimes } from './page_tools.mjs';
import { backgroundLuminance, layoutFacts, reachableFacts, stickyOffset } from './page_facts.mjs';
import { lighthouseScores } from './page_lighthouse.mjs';

const { values: options } = parseArgs({
  options: {
    site: { type: 'string' },
    index: { type: 'string', default: 'index.html' },
    json: { type: 'string' },
    label: { type: 'string', default: 'site' },
    sample: { type: 'string', default: '0' },
    lighthouse: { type: 'boolean', default: false },
    'lighthouse-only': { type: 'boolean', default: false },
    shots: { type: 'string' },
  },
});
const axeSource = await readFile(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);
const widths = [
  { width: 1280, height: 900 },
  { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
];
let passed = 0;
let failed = 0;

function check(what, ok, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(
    `${ok ? 'ok' : 'not ok'} - ${options.label}: ${what}${ok || !detail ? '' : `: ${detail}`}`,
  );
}

const documentJson = JSON.parse(await readFile(options.json, 'utf8'));
const areas = documentJson.areas;
const stem = options.index.replace(/\.html?$/i, '');
const extension = /\.html?$/i.test(options.index) ? options.index.slice(stem.length) : '.html';
const areaFile = (k) => `${stem}-area-${k + 1}${extension}`;
const largest = areas.reduce(
  (best, area, k) => (area.posterCount > areas[best].posterCount ? k : best),
  0,
);

// The pages looked at in every way: the index and every area page, or for a large site the
// largest area page, the first, the last and `sample` more spread between them; and the
// first closed period's index where there is one.
function pagesToLook(sample) {
  const chosen = new Set(areas.length > 0 ? [largest, 0, areas.length - 1] : []);
  if (sample === 0) areas.forEach((_, k) => chosen.add(k));
  for (let k = 1; k <= sample; ++k) chosen.add(Math.floor((k * areas.length) / (sample + 1)));
  const closed = `${stem}-period-1${extension}`;
  const pages = [options.index, ...[...chosen].sort((a, b) => a - b).map(areaFile)];
  return existsSync(path.join(options.site, closed)) ? [...pages, closed] : pages;
}

async function openTab(browser, url, viewport, errors) {
  const tab = await browser.newPage();
  tab.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  tab.on('pageerror', (error) => errors.push(String(error)));
  await tab.setViewport(viewport);
  await loadTime(tab, url);
  return tab;
}

async function axeViolations(tab) {
  await tab.evaluate(axeSource);
  return tab.evaluate(async () =>
    (await window.axe.run(document, { resultTypes: ['violations'] })).violations.map(
      (v) => `${v.id} (${v.impact}) ${v.nodes.length}x ${v.nodes[0].target}`,
    ),
  );
}

async function checkLayout(tab, name, viewport) {
  const at = `${name} at ${viewport.width}`;
  const facts = await tab.evaluate(layoutFacts);
  check(
    `${at}: no sideways scrolling of the page`,
    facts.pageOverflow <= 0,
    `${facts.pageOverflow} px`,
  );
  if (viewport.width >= 1280) {
    check(
      `${at}: no table wider than its box`,
      facts.wideTables.length === 0,
      facts.wideTables.join(' '),
    );
  } else {
    check(
      `${at}: name and messages of all ${facts.rows} posters in view`,
      facts.rowsOutOfView.length === 0,
      facts.rowsOutOfView.slice(0, 3).join(' | '),
    );
    check(
      `${at}: chart labels at least 12 px`,
      facts.labels === 0 || facts.smallestLabel >= 12,
      `${facts.smallestLabel} px`,
    );
  }
  check(
    `${at}: ${facts.labels} chart labels inside the chart ` +
      `(${facts.cutLabels} cut with an ellipsis)`,
    facts.badLabels.length === 0,
    facts.badLabels.slice(0, 3).join(' | '),
  );
  check(
    `${at}: numbers grouped in thousands`,
    facts.ungrouped.length === 0,
    facts.ungrouped.slice(0, 5).join(' '),
  );
  check(
    `${at}: the description names the board`,
    facts.description.length > 50 && facts.description.includes(documentJson.board.name),
    facts.description,
  );
  check(
    `${at}: generation time with its zone`,
    /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/.test(facts.generated) &&
      facts.generatedText.endsWith(`(UTC${facts.generated.slice(19)})`),
    `${facts.generated} ${facts.generatedText}`,
  );
  // A closed period's index explains its own period, which is not the JSON's.
  const closedIndex = name.includes('-period-');
  const onIndex = name === options.index || closedIndex;
  const dates = `from ${documentJson.period.start} to ${documentJson.period.end}`;
  check(
    `${at}: the period said once` + (onIndex ? ", with what the areas' own starts mean" : ''),
    facts.periods === 1 &&
      (closedIndex || facts.period.includes(dates)) &&
      (!onIndex || facts.period.includes('own tally start')),
    `${facts.periods}: ${facts.period}`,
  );
  check(
    `${at}: no element or handler from a name, a script only where it is used`,
    facts.scripts === (facts.scripted ? 1 : 0) && facts.foreign === 0 && facts.handlers === 0,
    `${facts.scripts} scripts, ${facts.foreign} foreign elements, ${facts.handlers} handlers`,
  );
  const sticky = await tab.evaluate(stickyOffset);
  if (sticky !== null)
    check(`${at}: table headings stay in view`, sticky >= -0.5 && sticky <= 2, `${sticky} px`);
}

async function checkPage(browser, server, name, shots) {
  for (const viewport of widths) {
    const errors = [];
    const tab = await openTab(browser, server.url(name), viewport, errors);
    await checkLayout(tab, name, viewport);
    const violations = await axeViolations(tab);
    check(
      `${name} at ${viewport.width}: no axe-core violation`,
      violations.length === 0,
      violations.join('; '),
    );
    if (viewport.width === 1280) {
      const light = await tab.evaluate(backgroundLuminance);
      await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      const dark = await tab.evaluate(backgroundLuminance);
      check(
        `${name}: dark scheme follows the system`,
        light > 0.8 && dark < 0.05,
        `${light} ${dark}`,
      );
      const darkViolations = await axeViolations(tab);
      check(
        `${name} dark: no axe-core violation`,
        darkViolations.length === 0,
        darkViolations.join('; '),
      );
      await tab.emulateMediaFeatures([]);
    }
    if (shots)
      await tab.screenshot({
        path: path.join(shots, `${options.label}-${name}-${viewport.width}.png`),
      });
    check(
      `${name} at ${viewport.width}: nothing on the console`,
      errors.length === 0,
      errors.join('; '),
    );
    await tab.close();
  }
}

// Without the script: the index links every area's page by its title, and each page
// lists every poster of the area in the order of the area report.
async function checkReachable(browser, server, names) {
  const tab = await browser.newPage();
  await tab.setJavaScriptEnabled(false);
  await loadTime(tab, server.url(options.index));
  const index = await tab.evaluate(reachableFacts);
  const expected = areas.map((area, k) => [area.title, encodeURIComponent(areaFile(k))]);
  const byLink = (a, b) => (a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0);
  check(
    `index links all ${areas.length} area pages by title`,
    JSON.stringify([...index.links].sort(byLink)) === JSON.stringify([...expected].sort(byLink)),
    JSON.stringify(index.links.slice(0, 2)),
  );
  let posters = 0;
  for (const name of names.slice(1).filter((page) => !page.includes('-period-'))) {
    const k = Number(/-area-(\d+)/.exec(name)[1]) - 1;
    await loadTime(tab, server.url(name));
    const facts = await tab.evaluate(reachableFacts);
    const want = areas[k].posters.map((p) => p.name || '(no name)');
    posters += want.length;
    check(
      `${name}: "${areas[k].title}" lists its ${want.length} posters without the script`,
      facts.h1 === areas[k].title && JSON.stringify(facts.names) === JSON.stringify(want),
      `${facts.h1}: ${facts.names.length} names`,
    );
  }
  await tab.close();
  return posters;
}

// Printed to PDF (A4, as a visitor's print dialog does), the largest area page has every
// poster's name in the text of its sheets, in the table's order (pdftotext reads it).
async function checkPrint(browser, server) {
  if (areas.length === 0 || areas[largest].posterCount === 0) return;
  const tab = await browser.newPage();
  const folder = await mkdtemp(path.join(os.tmpdir(), 'korvastat-print-'));
  try {
    await loadTime(tab, server.url(areaFile(largest)));
    const pdf = path.join(folder, 'page.pdf');
    await tab.pdf({ path: pdf, format: 'A4' });
    const squeeze = (text) => text.replace(/\s+/g, '');
    const text = squeeze(execFileSync('pdftotext', ['-raw', pdf, '-']).toString());
    const want = areas[largest].posters.map((p) => squeeze(p.name || '(no name)'));
    let at = text.indexOf('Allposters');
    let printed = 0;
    for (const name of want) {
      const found = text.indexOf(name, at);
      if (found < 0) continue;
      printed++;
      at = found + name.length;
    }
    check(
      `${areaFile(largest)} printed: ${printed} of ${want.length} posters on paper`,
      printed === want.length,
    );
  } finally {
    await tab.close();
    await rm(folder, { recursive: true, force: true });
  }
}

async function checkSorting(browser, server) {
  if (areas.length === 0 || areas[largest].posterCount === 0) return;
  const tab = await browser.newPage();
  await loadTime(tab, server.url(areaFile(largest)));
  await settle(tab);
  for (const [column, heading] of [
    [2, 'Messages'],
    [1, 'Name'],
    [3, 'Address'],
  ]) {
    const times = await sortTimes(tab, column, 4);
    check(
      `${areaFile(largest)}: sorting ${areas[largest].posterCount} rows by ${heading} ` +
        'under 100 ms a click',
      Math.max(...times) < 100,
      times.map((t) => t.toFixed(1)).join(' ms, '),
    );
  }
  await tab.close();
}

const server = await serveFolder(options.site);
const browser = await launchBrowser();
// At least 95 in every category and no layout shift at all.
const goodEnough = (scores) =>
  scores.performance >= 95 &&
  scores.accessibility >= 95 &&
  scores['best-practices'] >= 95 &&
  scores.seo >= 95 &&
  scores.cls === 0;

async function checkLighthouse(server) {
  for (const name of [options.index, ...(areas.length > 0 ? [areaFile(largest)] : [])]) {
    for (const formFactor of ['mobile', 'desktop']) {
      const runs = [await lighthouseScores(server.url(name), formFactor)];
      if (!goodEnough(runs[0])) {
        for (let k = 0; k < 2; ++k) runs.push(await lighthouseScores(server.url(name), formFactor));
      }
      const scores = {};
      for (const category of Object.keys(runs[0]))
        scores[category] = median(runs.map((run) => run[category]));
      const shown = Object.entries(scores)
        .map(([k, v]) => `${k} ${k === 'cls' ? v.toFixed(3) : v}`)
        .join(', ');
      check(
        `Lighthouse ${name} ${formFactor}: ${shown}${runs.length > 1 ? ' (median of 3)' : ''}`,
        goodEnough(scores),
      );
    }
  }
}

try {
  if (!options['lighthouse-only']) {
    const names = pagesToLook(Number(options.sample));
    for (const name of names) await checkPage(browser, server, name, options.shots);
    await checkReachable(browser, server, names);
    await checkPrint(browser, server);
    await checkSorting(browser, server);
  }
  if (options.lighthouse || options['lighthouse-only']) await checkLighthouse(server);
} finally {
  await browser.close();
  await server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
