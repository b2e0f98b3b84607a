// What the page checks and the page benchmark share: a small web server on 127.0.0.1 for
// a folder of pages, headless Chromium driven through puppeteer-core, and the browser's
// memory, load times and sort times as a visitor's browser sees them.
import { createServer } from 'node:http';
import { readFile, readdir } from 'node:fs/promises';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Serves `folder` on a free port of 127.0.0.1, gzip-compressed when the browser asks for
// it, as a web server set up for a site of static pages would.
export async function serveFolder(folder) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    try {
      let body = await readFile(file);
      const headers = { 'content-type': type(file), 'cache-control': 'no-cache' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipSync(body);
        headers['content-encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: (name) => `http://127.0.0.1:${server.address().port}/${name}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function type(file) {
  if (/\.html?$/i.test(file)) return 'text/html; charset=utf-8';
  if (/\.json$/i.test(file)) return 'application/json';
  return 'application/octet-stream';
}

export function findChromium() {
  for (const folder of (process.env.PATH || '/usr/bin').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return null;
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-extensions',
      '--disable-dev-shm-usage',
    ],
  });
}

// The proportional memory (PSS) of the browser's process and all its children, in MB:
// what the browser as a whole holds, shared pages counted once.
export function browserMemoryMb(browser) {
  const root = browser.process().pid;
  const children = new Map();
  for (const entry of readdirSyncSafe('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = readText(`/proc/${entry}/stat`);
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let kb = 0;
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop();
    const rollup = readText(`/proc/${pid}/smaps_rollup`) || '';
    const match = /^Pss:\s+(\d+) kB/m.exec(rollup);
    if (match) kb += Number(match[1]);
    pending.push(...(children.get(pid) || []));
  }
  return kb / 1024;
}

function readText(file) {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return null;
  }
}
function readdirSyncSafe(folder) {
  try {
    return readdirSync(folder);
  } catch {
    return [];
  }
}

// Opens `url` in a new tab and waits for its load event; the time from the start of the
// navigation to the end of the load event, in ms, as the page itself measured it.
export async function loadTime(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  return page.evaluate(() => {
    const [navigation] = performance.getEntriesByType('navigation');
    return navigation.loadEventEnd;
  });
}

// Waits as a visitor does between the page showing and a first click: until the page's
// idle work is done, and half a second.
export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(() => resolve())));
  await new Promise((resolve) => setTimeout(resolve, 500));
}

// Clicks the heading button of `column` in the page's first sortable table, `times`
// times, and gives each click's time until the frame that shows it is painted, in ms (a
// task posted from the frame's animation callback runs once that frame is out).
export async function sortTimes(page, column, times) {
  return page.evaluate(
    async (columnIndex, count) => {
      const table = document.querySelector('table.sortable');
      const button = table.tHead.rows[0].cells[columnIndex].querySelector('button');
      const painted = () =>
        new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      const result = [];
      for (let k = 0; k < count; ++k) {
        await painted();
        const start = performance.now();
        button.click();
        await painted();
        result.push(performance.now() - start);
      }
      return result;
    },
    column,
    times,
  );
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export async function pageFiles(folder, index) {
  const stem = index.replace(/\.html?$/i, '');
  return (await readdir(folder)).filter((name) => name.startsWith(`${stem}-area-`));
}
