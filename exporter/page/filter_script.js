(function () {
  /* The index's filter: a box above the table of areas that keeps the rows whose title
     holds what is typed. Without the script the jump list by first letter does the
     same with plain links. */
  var box = document.querySelector('.filter');
  var table = document.getElementById('areas');
  if (!box || !table) return;
  var label = document.createElement('label');
  label.textContent = 'Filter the areas: ';
  var input = document.createElement('input');
  input.type = 'search';
  input.autocomplete = 'off';
  label.appendChild(input);
  var said = document.createElement('span');
  said.className = 'note';
  said.setAttribute('aria-live', 'polite');
  box.appendChild(label);
  box.appendChild(document.createTextNode(' '));
  box.appendChild(said);
  var rows = table.tBodies[0].rows;
  var texts = null;
  input.addEventListener('input', function () {
    if (!texts) {
      texts = Array.prototype.map.call(rows, function (row) {
        return row.cells[0].textContent.toLowerCase();
      });
    }
    var wanted = input.value.trim().toLowerCase();
    var shown = 0;
    for (var k = 0; k < rows.length; k++) {
      var keep = texts[k].indexOf(wanted) >= 0;
      rows[k].hidden = !keep;
      if (keep) shown++;
    }
    said.textContent = wanted ? shown + ' of ' + rows.length + ' areas' : '';
  });
})();
