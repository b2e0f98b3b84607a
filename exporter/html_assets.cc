#include "exporter/html_assets.h"

namespace exporter {

const std::string_view kPageStyle = R"(
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;color:#1b1f24;background:#f5f7fa}
header{background:#12355b;color:#fff;padding:1rem 1.25rem}
header h1{margin:0 0 .25rem;font-size:1.6rem}
header p{margin:.15rem 0;color:#d6e2f0}
main{max-width:62rem;margin:0 auto;padding:.5rem 1rem 2rem}
section{background:#fff;border:1px solid #d8dde3;border-radius:6px;margin:1rem 0;padding:.75rem 1rem}
h2{margin:.25rem 0 .5rem;font-size:1.25rem}
h3{margin:1rem 0 .4rem;font-size:1rem;color:#3c4550}
.facts{margin:.2rem 0;color:#5b6470}
.chart{display:block;width:100%;height:auto;max-width:36rem}
.chart .label,.chart .value{font-size:13px;fill:#1b1f24}
.chart .bar{fill:#2f6db5}
.chart a:hover .bar,.chart a:focus .bar{fill:#d9822b}
.table-wrap{overflow-x:auto;-webkit-overflow-scrolling:touch}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
th,td{padding:.3rem .55rem;border-bottom:1px solid #e3e7ec;text-align:left;white-space:nowrap}
th{background:#eef2f6;position:sticky;top:0}
.n{text-align:right}
th button{font:inherit;font-weight:600;color:inherit;background:none;border:0;padding:0;cursor:pointer}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
footer{max-width:62rem;margin:0 auto;padding:0 1rem 2rem;color:#5b6470;font-size:.85rem}
@media (max-width:40rem){body{font-size:14px}header h1{font-size:1.3rem}section{padding:.5rem .6rem}th,td{padding:.25rem .4rem}}
)";

const std::string_view kSortScript = R"(
(function () {
  function cellKey(row, column, numeric) {
    var text = row.cells[column].textContent;
    return numeric ? (text === '' ? -1 : Number(text)) : text.toLowerCase();
  }
  function sortBy(table, heading, column) {
    var numeric = heading.classList.contains('n');
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    Array.prototype.forEach.call(heading.parentNode.cells, function (other) {
      other.removeAttribute('aria-sort');
    });
    heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = cellKey(a, column, numeric), y = cellKey(b, column, numeric);
      var order = numeric ? x - y : x.localeCompare(y);
      if (!ascending) order = -order;
      return order !== 0 ? order : cellKey(a, 0, true) - cellKey(b, 0, true);
    });
    rows.forEach(function (row) { body.appendChild(row); });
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
