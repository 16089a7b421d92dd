'use strict';

// What the page shows of a batch beside its files: the rows in a table, filtered by how each
// ended and sorted by a column; a header that lacks columns in the page's own words; and the
// columns a table may have, listed from the batch's own tables (acceptedColumns of the batch's
// module).

// The filter's choices, by the kind of row each shows (none: every row).
const ROW_FILTERS = [
  { kind: null, label: 'все' },
  { kind: 'refused', label: 'не подобраны' },
  { kind: 'failed', label: 'не проходят проверку' },
];
// The table's columns: a row's field, whether it sorts as a number, the heading of a column that
// is none of the batch's result columns, whose headings are the batch's own (the module's
// resultTitles), the field a cell's title shows, and whether the column is there only for a
// table that gives it. The size and the nozzle are those of the elevator to install, the nozzle
// the one to bore; the computed nozzle is its cell's title.
const RESULT_COLUMNS = [
  { key: 'line', title: 'Строка', number: true },
  { key: 'name', title: 'Наименование' },
  { key: 'address', title: 'Адрес', onlyGiven: true },
  { key: 'status' },
  { key: 'size' },
  { key: 'nozzle', number: true, hint: 'computedNozzle' },
  { key: 'warnings' },
];

const formatCount = (count) => new Intl.NumberFormat('ru-RU').format(count);

const quoted = (text) => `«${text}»`;

// A header without some column the sizing reads, named by their Russian names; the page's list of
// columns shows what it may call them.
function missingColumnsText(result) {
  const shared = result.sharedPressureUnit === undefined ? '' :
    ` (${quoted(result.sharedPressureUnit)} может заменить обе единицы давления)`;
  const header = result.header.length > 0 ? ` В заголовке: ${result.header.map(quoted).join(', ')}.` : '';
  return `Ошибка в таблице, строка ${result.line}: в заголовке нет столбцов: ` +
    `${result.missing.map(quoted).join(', ')}${shared}.${header} ` +
    'Какие названия читаются, показано в разделе «Какие столбцы читаются».';
}

// The page reads a table as UTF-8 when its start reads so.
function notUtf8Text(result) {
  return `Ошибка в таблице, строка ${result.line}, столбец ${result.notUtf8Column}: текст не в ` +
    'UTF-8, хотя начало таблицы в UTF-8. Сохраните всю таблицу в UTF-8 или в Windows-1251.';
}

// A figure written with a decimal comma or point, as the outputs write it; empty sorts last.
function sortValue(row, column) {
  const text = row[column.key];
  if (!column.number) return text;
  return text === '' ? NaN : Number(String(text).replace(',', '.'));
}

function compareBy(column, direction) {
  const collator = new Intl.Collator('ru', { numeric: true, sensitivity: 'base' });
  return (a, b) => {
    const x = sortValue(a, column);
    const y = sortValue(b, column);
    const xEmpty = x === '' || Number.isNaN(x);
    const yEmpty = y === '' || Number.isNaN(y);
    if (xEmpty || yEmpty) return xEmpty - yEmpty || a.line - b.line;
    const order = column.number ? x - y : collator.compare(x, y);
    return direction * order || a.line - b.line;
  };
}

// The table of a run's rows under the batch's summary.
class BatchResults {
  constructor(titles) {
    this.allColumns = RESULT_COLUMNS.map((column) => ({
      ...column,
      title: column.title ?? titles[column.key],
      hintTitle: column.hint && titles[column.hint],
    }));
    this.columns = this.allColumns;
    this.box = byId('batch-results');
    this.body = byId('batch-table').tBodies[0];
    this.rest = byId('batch-rest');
    this.filter = 0;
    this.sort = { column: 0, direction: 1 };
    this.table = null;
    this.makeFilter();
  }

  makeFilter() {
    const choices = byId('batch-filter');
    this.filterInputs = ROW_FILTERS.map((filter, index) => {
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = 'batch-filter';
      input.value = filter.kind ?? 'all';
      input.checked = index === this.filter;
      input.addEventListener('change', () => {
        this.filter = index;
        this.render();
      });
      const label = document.createElement('label');
      const count = document.createElement('span');
      count.className = 'count';
      label.append(input, ` ${filter.label} `, count);
      choices.append(label);
      return { input, count };
    });
  }

  makeHeadings() {
    const row = byId('batch-table').tHead.rows[0];
    row.replaceChildren();
    this.headings = this.columns.map((column, index) => {
      const heading = document.createElement('th');
      heading.scope = 'col';
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = column.title;
      button.addEventListener('click', () => {
        const same = this.sort.column === index;
        this.sort = { column: index, direction: same ? -this.sort.direction : 1 };
        this.render();
      });
      heading.append(button);
      row.append(heading);
      return heading;
    });
  }

  hide() {
    this.box.hidden = true;
    this.table = null;
    this.body.replaceChildren();
  }

  show(table) {
    this.table = table;
    this.columns = this.allColumns.filter((column) => !column.onlyGiven || table[column.key]);
    this.sort = { column: 0, direction: 1 };
    this.makeHeadings();
    const { passed, failed, refused } = table.counts;
    const counts = [passed + failed + refused, refused, failed];
    this.filterInputs.forEach(({ count }, index) => {
      count.textContent = `(${formatCount(counts[index])})`;
    });
    this.counts = counts;
    this.box.hidden = false;
    this.render();
  }

  render() {
    const { kind } = ROW_FILTERS[this.filter];
    const rows = this.table.rows.filter((row) => (kind === null ? row.first : row.kind === kind));
    const column = this.columns[this.sort.column];
    rows.sort(compareBy(column, this.sort.direction));
    this.headings.forEach((heading, index) => {
      const sorted = index === this.sort.column;
      heading.setAttribute('aria-sort',
        sorted ? (this.sort.direction > 0 ? 'ascending' : 'descending') : 'none');
    });
    this.body.replaceChildren(...rows.map((row) => this.rowElement(row)));
    const hidden = this.counts[this.filter] - rows.length;
    this.rest.textContent = rows.length === 0 ? 'Таких строк нет.' :
      (hidden > 0 ? `Показаны первые ${formatCount(rows.length)}; ещё ${formatCount(hidden)} — ` +
        'в файлах результата.' : '');
  }

  rowElement(row) {
    const element = document.createElement('tr');
    element.className = row.kind;
    for (const column of this.columns) {
      const cell = document.createElement('td');
      cell.dataset.title = column.title;
      cell.className = column.key;
      cell.textContent = String(row[column.key]);
      if (column.hint && row[column.hint] !== '') cell.title = `${column.hintTitle}: ${row[column.hint]}`;
      element.append(cell);
    }
    return element;
  }
}

// «Какие столбцы читаются»: every column the sizing reads with every name it may have, and every
// unit with its spellings, as the core's tables give them.
function showAcceptedColumns(accepted) {
  const names = byId('accepted-names');
  names.replaceChildren(...accepted.columns.filter((column) => !column.onlyChecked).flatMap(
    (column) => {
      const term = document.createElement('dt');
      term.textContent = column.russianName[0].toUpperCase() + column.russianName.slice(1);
      const description = document.createElement('dd');
      description.textContent = column.names.join(', ');
      return [term, description];
    }));
  byId('accepted-units').replaceChildren(...accepted.units.map((spellings) => {
    const item = document.createElement('li');
    item.textContent = spellings.join(', ');
    return item;
  }));
}
