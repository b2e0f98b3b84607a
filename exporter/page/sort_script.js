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
  /* A click on the column the table is sorted by reverses it; a click on another column
     sorts numbers largest first and texts from A. */
  function sortBy(table, state, heading, column) {
    var numeric = heading.classList.contains('n');
    var now = heading.getAttribute('aria-sort');
    var ascending = now ? now !== 'ascending' : !numeric;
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
