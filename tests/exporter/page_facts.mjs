// What the page checks measure inside a page, as functions run in the browser: each
// returns plain facts, and page_check.mjs holds them to what a visitor needs.

// Widths, chart labels, numbers, the head and anything a hostile name could have made.
export function layoutFacts() {
  const facts = {
    wideTables: [],
    rows: 0,
    rowsOutOfView: [],
    labels: 0,
    cutLabels: 0,
    badLabels: [],
    smallestLabel: Infinity,
    ungrouped: [],
  };
  const width = window.innerWidth;
  facts.pageOverflow = document.documentElement.scrollWidth - width;
  for (const wrap of document.querySelectorAll('.table-wrap')) {
    const table = wrap.querySelector('table');
    if (table.scrollWidth > wrap.clientWidth + 1)
      facts.wideTables.push(table.scrollWidth - wrap.clientWidth);
    const box = wrap.getBoundingClientRect();
    const right = Math.min(box.left + wrap.clientWidth, width);
    for (const row of table.tBodies[0].rows) {
      facts.rows++;
      const name = row.cells[1].getBoundingClientRect();
      const messages = row.cells[2].getBoundingClientRect();
      if (name.left < box.left - 0.5 || messages.right > right + 0.5) {
        facts.rowsOutOfView.push(row.cells[1].textContent);
      }
    }
  }
  for (const label of document.querySelectorAll('.bars .bl')) {
    facts.labels++;
    const list = label.closest('.bars').getBoundingClientRect();
    const box = label.getBoundingClientRect();
    const bar = label.nextElementSibling.getBoundingClientRect();
    const style = getComputedStyle(label);
    facts.smallestLabel = Math.min(facts.smallestLabel, parseFloat(style.fontSize));
    const cut = label.scrollWidth > label.clientWidth + 0.5;
    if (cut) facts.cutLabels++;
    if (
      box.left < list.left - 0.5 ||
      box.right > bar.left + 0.5 ||
      (cut && style.textOverflow !== 'ellipsis')
    ) {
      facts.badLabels.push(label.textContent);
    }
  }
  for (const cell of document.querySelectorAll('td.n, .bv')) {
    if (!/^(\d{1,3}(,\d{3})*(\.\d\d)?)?$/.test(cell.textContent))
      facts.ungrouped.push(cell.textContent);
  }
  for (const paragraph of document.querySelectorAll('.facts')) {
    const long = paragraph.textContent.replace(/\d{4}-\d\d-\d\d/g, '').match(/\d{4,}/);
    if (long) facts.ungrouped.push(long[0]);
  }
  const description = document.querySelector('meta[name="description"]');
  facts.description = description ? description.content : '';
  facts.boardName = (
    document.querySelector('header .board a') || document.querySelector('h1')
  ).textContent;
  facts.scripts = document.scripts.length;
  // What the page uses a script for: a sortable table or the index's filter.
  facts.scripted = document.querySelectorAll('table.sortable, .filter').length > 0;
  // Elements no name may become; korvastat's own charts and the filter's box excepted.
  facts.foreign = document.querySelectorAll(
    'img,iframe,object,embed,svg:not(.chart),math,form,input:not(.filter input),b,i,u,s',
  ).length;
  facts.handlers = [...document.querySelectorAll('*')].filter((element) =>
    [...element.attributes].some((a) => a.name.startsWith('on')),
  ).length;
  const time = document.querySelector('footer time');
  facts.generated = time ? time.getAttribute('datetime') : '';
  facts.generatedText = time ? time.textContent : '';
  const period = document.querySelector('.period');
  facts.period = period ? period.textContent : '';
  facts.periods = document.querySelectorAll('.period').length;
  facts.areaStarts = [...document.querySelectorAll('.facts')].map((p) => p.textContent);
  return facts;
}

// How far the heading row of the first scrolling table sits below the top of its box once
// the box is scrolled half-way (null for no table that scrolls).
export async function stickyOffset() {
  const wrap = document.querySelector('.table-wrap');
  if (!wrap || wrap.scrollHeight <= wrap.clientHeight) return null;
  wrap.scrollTop = (wrap.scrollHeight - wrap.clientHeight) / 2;
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const offset =
    wrap.querySelector('thead').getBoundingClientRect().top - wrap.getBoundingClientRect().top;
  wrap.scrollTop = 0;
  return offset;
}

// The relative luminance of the page's background (0 black, 1 white).
export function backgroundLuminance() {
  const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
  const linear = (c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// What a visitor without the script reaches: the index's links to the area pages from its
// table of areas, or an area page's heading and the names of its table in order.
export function reachableFacts() {
  return {
    h1: document.querySelector('h1').textContent,
    links: [...document.querySelectorAll('#areas tbody a')].map((a) => [
      a.textContent,
      a.getAttribute('href'),
    ]),
    names: [...document.querySelectorAll('td.nm')].map((cell) => cell.textContent),
  };
}
