/*
 * Holds the style sheet and the table sorter that a page carries inside itself, each as one text
 * constant. PageHead writes the style into the head, and PageFoot writes the script it is handed
 * behind the footer, so the table's rows exist by the time the script runs. The two meet in the
 * markup of the sortable table: the buttons and the aria-sort that the script sets are what the
 * arrow rules match. Both are raw literals: a backslash reaches the browser as written, and a
 * closing parenthesis directly followed by a double quote would end the text early.
 */
#include "exporter/page/html_assets.h"

namespace exporter {

// Colours come from the variables on :root, so the dark scheme swaps their values and leaves the
// rules alone. Sortable rows are grids rather than table rows because the size containment that
// content-visibility brings has no effect on internal table boxes; heading and body line up
// because their rows share the same seven tracks at the same width. The least widths of the
// tracks, 3.25 + 7.5 + 6.25 + 6.5 + 5 + 5.5 + 5, make the table's min-width of 39rem, so a new
// column changes both. A chart row's middle track is the 100% that a bar's inline width refers to.
const std::string_view kPageStyle = R"(
:root{--bg:#f5f7fa;--fg:#1b1f24;--card:#fff;--line:#d3d9e0;--muted:#4d5660;--head:#12355b;--head-fg:#fff;--head-muted:#dbe6f2;--bar:#2f6db5;--th:#eef2f6;--link:#1a4f8f;--accent:#b35c00}
@media (prefers-color-scheme:dark){:root{--bg:#101317;--fg:#e4e8ec;--card:#1a1f26;--line:#363f4a;--muted:#aeb7c1;--head:#0c2440;--head-fg:#fff;--head-muted:#c6d6e8;--bar:#5d9de3;--th:#242b34;--link:#93c5ff;--accent:#ffb363}}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;color:var(--fg);background:var(--bg)}
a{color:var(--link)}
header{background:var(--head);color:var(--head-fg);padding:1rem 1.25rem}
header h1{margin:0 0 .25rem;font-size:1.6rem;overflow-wrap:anywhere}
header p{margin:.15rem 0;color:var(--head-muted);max-width:62rem}
header a{color:var(--head-fg)}
main{max-width:62rem;margin:0 auto;padding:.5rem 1rem 2rem}
section{background:var(--card);border:1px solid var(--line);border-radius:6px;margin:1rem 0;padding:.75rem 1rem}
h2{margin:.25rem 0 .5rem;font-size:1.25rem}
h2.part{margin:1.5rem 0 0}
h3{margin:.25rem 0 .4rem;font-size:1.1rem;overflow-wrap:anywhere}
.facts,.more{margin:.2rem 0;color:var(--muted)}
.bars{list-style:none;margin:.4rem 0 .6rem;padding:0;max-width:46rem}
.row{display:grid;grid-template-columns:38% 1fr 4.5rem;align-items:center;gap:.5rem;min-height:1.6rem;color:inherit;text-decoration:none}
.bl{overflow:hidden;text-overflow:ellipsis;white-space:nowrap;text-align:right;font-size:13px}
.bb{display:block;height:.85rem;justify-self:start;background:var(--bar);border-radius:2px}
.bv{font-size:13px;font-variant-numeric:tabular-nums}
a.row:hover .bb,a.row:focus .bb{background:var(--accent)}
a.row:hover .bl,a.row:focus .bl{text-decoration:underline}
a.row:focus-visible,.table-wrap:focus-visible,th button:focus-visible{outline:2px solid var(--link);outline-offset:2px}
main>section.area{content-visibility:auto;contain-intrinsic-size:auto 14rem}
.bars>li{content-visibility:auto;contain-intrinsic-size:auto 1.6rem}
.table-wrap{overflow:auto;max-height:80vh;border:1px solid var(--line);border-radius:4px;-webkit-overflow-scrolling:touch}
table.sortable{display:block;min-width:39rem;font-variant-numeric:tabular-nums}
table.sortable thead{display:block;position:sticky;top:0;z-index:1;background:var(--th)}
table.sortable tbody{display:block}
table.sortable tr{display:grid;grid-template-columns:3.25rem minmax(7.5rem,2fr) 6.25rem minmax(6.5rem,1.4fr) 5rem 5.5rem 5rem}
table.sortable tbody tr{content-visibility:auto;contain-intrinsic-size:auto 2rem}
th,td{padding:.3rem .5rem;border-bottom:1px solid var(--line);text-align:left;overflow-wrap:anywhere}
th{align-self:end;overflow-wrap:normal}
.n{text-align:right}
th button{font:inherit;font-weight:600;color:inherit;background:none;border:0;padding:.1rem 0;min-height:24px;cursor:pointer;text-align:inherit}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
footer{max-width:62rem;margin:0 auto;padding:0 1rem 2rem;color:var(--muted);font-size:.9rem}
@media (max-width:40rem){body{font-size:14px}header{padding:.75rem .9rem}header h1{font-size:1.3rem}main{padding:.25rem .5rem 1.5rem}section{padding:.5rem .6rem}th,td{padding:.25rem .35rem}.row{gap:.4rem}}
)";

// Works on items, the rows' texts in their first order, and shown, where shown[k] is the item now
// in row k. readRows must finish before sortBy writes a cell, or later reads would take sorted
// texts for original ones. A heading's class n makes its keys numbers: "1,234" becomes 1234, an
// empty cell -1. Ties fall back to the first order in both directions, so descending is not
// ascending reversed: values 5, 7, 5 give items 0, 2, 1 ascending and 1, 0, 2 descending. Orders
// are kept under names such as "2a", so rows must not be added or removed later.
const std::string_view kSortScript = R"(
(function () {
  var collator = null;
  function key(text, numeric) {
    if (!numeric) return text;
    return text === '' ? -1 : Number(text.replace(/,/g, ''));
  }
  /* The order for a column and direction, worked out at its first click and kept. */
  function orderFor(state, column, numeric, ascending) {
    var name = column + (ascending ? 'a' : 'd');
    if (state.orders[name]) return state.orders[name];
    if (!numeric && !collator) collator = new Intl.Collator(undefined, { sensitivity: 'base' });
    var keys = state.items.map(function (item) { return key(item.texts[column], numeric); });
    var order = state.items.map(function (item, k) { return k; });
    order.sort(function (a, b) {
      var by = numeric ? keys[a] - keys[b] : collator.compare(keys[a], keys[b]);
      if (!ascending) by = -by;
      return by !== 0 ? by : a - b;
    });
    return (state.orders[name] = order);
  }
  /* The rows stay where they are and take the texts of the sorted order: rewriting a text
     out of view costs nothing until it is shown, where moving a thousand rows would lay
     every one of them out again. */
  function sortBy(table, state, heading, column) {
    var numeric = heading.classList.contains('n');
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    var cells = heading.parentNode.cells;
    for (var c = 0; c < cells.length; c++) cells[c].removeAttribute('aria-sort');
    heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var order = orderFor(state, column, numeric, ascending);
    var rows = table.tBodies[0].rows;
    for (var k = 0; k < order.length; k++) {
      if (state.shown[k] === order[k]) continue;
      var texts = state.items[order[k]].texts, row = rows[k].cells;
      for (c = 0; c < row.length; c++) {
        if (row[c].firstChild) row[c].firstChild.data = texts[c];
        else row[c].textContent = texts[c];
      }
      state.shown[k] = order[k];
    }
  }
  /* Every row's texts, in the order of the area report (the rows' first order): read a
     few rows at a time while the page is idle (reading changes nothing, so nothing is laid
     out again), and what is left at the first click. */
  function readRow(table, state) {
    var row = table.tBodies[0].rows[state.items.length];
    state.shown.push(state.items.length);
    state.items.push({ texts: Array.prototype.map.call(row.cells, function (cell) { return cell.textContent; }) });
  }
  function readRows(table, state) {
    while (state.items.length < table.tBodies[0].rows.length) readRow(table, state);
  }
  function readWhileIdle(table, state) {
    requestIdleCallback(function (deadline) {
      var rows = table.tBodies[0].rows.length;
      while (state.items.length < rows && deadline.timeRemaining() > 4) readRow(table, state);
      if (state.items.length < rows) readWhileIdle(table, state);
    });
  }
  Array.prototype.forEach.call(document.querySelectorAll('table.sortable'), function (table) {
    var state = { items: [], shown: [], orders: {} };
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (heading, column) {
      var button = document.createElement('button');
      button.type = 'button';
      while (heading.firstChild) button.appendChild(heading.firstChild);
      heading.appendChild(button);
      button.addEventListener('click', function () {
        readRows(table, state);
        sortBy(table, state, heading, column);
      });
    });
    if (window.requestIdleCallback) readWhileIdle(table, state);
  });
})();
)";

}  // namespace exporter
