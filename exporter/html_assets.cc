#include "exporter/html_assets.h"

namespace exporter {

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
.row{display:grid;grid-template-columns:minmax(4rem,15rem) minmax(2rem,1fr) minmax(3.5rem,auto);align-items:center;gap:.5rem;min-height:1.6rem;color:inherit;text-decoration:none}
.bl{overflow:hidden;text-overflow:ellipsis;white-space:nowrap;text-align:right;font-size:13px}
.bt{display:block;height:.85rem}
.bb{display:block;height:100%;background:var(--bar);border-radius:2px}
.bv{font-size:13px;font-variant-numeric:tabular-nums}
a.row:hover .bb,a.row:focus .bb{background:var(--accent)}
a.row:hover .bl,a.row:focus .bl{text-decoration:underline}
a.row:focus-visible,.table-wrap:focus-visible,th button:focus-visible{outline:2px solid var(--link);outline-offset:2px}
.table-wrap{overflow:auto;max-height:80vh;border:1px solid var(--line);border-radius:4px;-webkit-overflow-scrolling:touch}
table{border-collapse:separate;border-spacing:0;width:100%;font-variant-numeric:tabular-nums}
th,td{padding:.3rem .5rem;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
td{white-space:nowrap}
td.nm{white-space:normal;overflow-wrap:anywhere;min-width:7.5rem}
td.ad{white-space:normal;overflow-wrap:anywhere;min-width:6rem}
th{background:var(--th);position:sticky;top:0;z-index:1;vertical-align:bottom}
.n{text-align:right}
th button{font:inherit;font-weight:600;color:inherit;background:none;border:0;padding:.1rem 0;min-height:24px;cursor:pointer;text-align:inherit}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
footer{max-width:62rem;margin:0 auto;padding:0 1rem 2rem;color:var(--muted);font-size:.9rem}
@media (max-width:40rem){body{font-size:14px}header{padding:.75rem .9rem}header h1{font-size:1.3rem}main{padding:.25rem .5rem 1.5rem}section{padding:.5rem .6rem}th,td{padding:.25rem .35rem}.row{grid-template-columns:minmax(3rem,10rem) minmax(2rem,1fr) minmax(3rem,auto);gap:.4rem}}
)";

const std::string_view kSortScript = R"(
(function () {
  var collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: false });
  function key(cell, numeric) {
    var text = cell.textContent;
    if (!numeric) return text;
    return text === '' ? -1 : Number(text.replace(/,/g, ''));
  }
  function sortBy(table, heading, column) {
    var numeric = heading.classList.contains('n');
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    var cells = heading.parentNode.cells;
    for (var c = 0; c < cells.length; c++) cells[c].removeAttribute('aria-sort');
    heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var items = Array.prototype.map.call(body.rows, function (row) {
      return { row: row, key: key(row.cells[column], numeric), rank: key(row.cells[0], true) };
    });
    items.sort(function (a, b) {
      var order = numeric ? a.key - b.key : collator.compare(a.key, b.key);
      if (!ascending) order = -order;
      return order !== 0 ? order : a.rank - b.rank;
    });
    var rows = document.createDocumentFragment();
    items.forEach(function (item) { rows.appendChild(item.row); });
    body.appendChild(rows);
  }
  Array.prototype.forEach.call(document.querySelectorAll('table.sortable'), function (table) {
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (heading, column) {
      var button = document.createElement('button');
      button.type = 'button';
      while (heading.firstChild) button.appendChild(heading.firstChild);
      heading.appendChild(button);
      button.addEventListener('click', function () { sortBy(table, heading, column); });
    });
  });
})();
)";

}  // namespace exporter
