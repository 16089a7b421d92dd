'use strict';

// The page's behaviour: it reads the form, hands it to the core compiled from the program's own
// C++, and shows what the core answers. It decides nothing about the sizing itself.

// The unit lists in the core's order of its lists; the names are the batch table's column names,
// as the inputs' fields are (core.inputs()).
const UNIT_LISTS = ['p_in_unit', 'p_out_unit', 'load_unit', 'resistance_unit'];
// The panel's title when a size was chosen and a check failed: the verdict alone would say it fits.
const FAILED_DESIGN = 'Подобранный элеватор не проходит проверку';
const MIME_XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
const MIME_CSV = 'text/csv';

// The browser's language, as its user has set it; the default of Intl can differ from it (a
// headless browser keeps its own).
const LANGUAGES = navigator.languages;

const byId = (id) => document.getElementById(id);

// The two calculations' forms: which of the core's readings of its inputs they hold (the ids of
// core.inputs() are the fields' names) and where their outcome goes.
const SIZING = {
  form: 'form', reading: 'sizing', result: 'result', warnings: 'warnings', panel: 'warnings-panel',
  error: 'error', report: 'report', reset: 'reset', tab: 'tab-sizing', heading: 'warnings-heading',
  install: 'install', requiredHead: 'required-head',
};
const CHECK = {
  form: 'check-form', reading: 'check', result: 'check-result', warnings: 'check-warnings',
  panel: 'check-warnings-panel', error: 'check-error', report: 'check-report', reset: 'check-reset',
  tab: 'tab-check', requiredHead: 'check-required-head',
};

const control = (view, name) => byId(view.form).elements.namedItem(name);

// The browser's separators, as the window takes LC_NUMERIC's: ru gives a comma and a no-break
// space, en a point and a comma.
function browserSeparators() {
  const parts = new Intl.NumberFormat(LANGUAGES).formatToParts(12345.6);
  const part = (type, fallback) => (parts.find((p) => p.type === type) || { value: fallback }).value;
  return { decimal: part('decimal', '.').codePointAt(0), thousands: part('group', ' ').codePointAt(0) };
}

function defaultText(pointed, separators) {
  return pointed.replace('.', String.fromCodePoint(separators.decimal));
}

// The texts in the core's order of its inputs, empty for an input the form does not hold; a form
// without a list gives it as not chosen, and the core reads none.
function formInputs(view, separators) {
  return {
    texts: view.inputs.map((input) => (control(view, input.id) ? control(view, input.id).value : '')),
    units: UNIT_LISTS.map((name) => (control(view, name) ? control(view, name).selectedIndex : 0)),
    decimal: separators.decimal,
    thousands: separators.thousands,
    object: objectOf(view),
    ...signers(),
  };
}

function pageInputs(separators) {
  return formInputs(SIZING, separators);
}

function clearError(view) {
  byId(view.error).textContent = '';
  for (const extra of byId(view.form).querySelectorAll('.error.also')) extra.remove();
  for (const input of byId(view.form).querySelectorAll('[aria-invalid]')) {
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }
}

// A refusal stands right under the input it is about, which takes the focus with its text
// selected, ready to be typed over; a fault stands above the buttons.
function showError(view, outcome) {
  const error = byId(view.error);
  let input = null;
  if (outcome.refused) {
    const refused = outcome.refused;
    input = control(view, refused.kind === 'unit' ? UNIT_LISTS[refused.index] : refused.id);
    input.closest('.field').after(error);
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', view.error);
  } else {
    byId(view.form).querySelector('.commands').before(error);
  }
  error.textContent = outcome.message;
  if (input) {
    input.focus();
    if (input.select) input.select();
  }
}

const lineElements = (texts) => texts.map((text) => {
  const line = document.createElement('div');
  line.className = 'line';
  line.textContent = text;
  return line;
});

// A sizing that chose a size its checks then fail reads as one failed design: its verdict, the
// last line, is marked as a warning and described by the panel's title, which says so.
function showVerdict(view, outcome) {
  if (!view.heading) return;
  const heading = byId(view.heading);
  heading.dataset.title = heading.dataset.title || heading.textContent;
  const failed = outcome.stop === 'none' && outcome.fittingSizes > 0 && outcome.warnings.length > 0;
  heading.textContent = failed ? FAILED_DESIGN : heading.dataset.title;
  const verdict = byId(view.result).lastElementChild;
  if (failed && verdict) {
    verdict.classList.add('verdict', 'failed');
    verdict.setAttribute('aria-describedby', view.heading);
  }
}

// Each size near the throat, the one to install marked, with its figures and failed checks.
function candidateElements(candidates) {
  return candidates.map((candidate) => {
    const block = document.createElement('div');
    block.className = candidate.chosen ? 'candidate chosen' : 'candidate';
    const checks = document.createElement('ul');
    checks.replaceChildren(...candidate.warnings.map((text) => {
      const item = document.createElement('li');
      item.textContent = text;
      return item;
    }));
    block.replaceChildren(...lineElements(candidate.lines), checks);
    return block;
  });
}

// The elevator to install, when the sizing has one: marked as failed when it fails its checks,
// whatever the verdict's size does; why the verdict's size is not it; every size near the throat.
function showInstall(view, outcome) {
  if (!view.install) return;
  const lines = outcome.install || [];
  const install = byId(view.install);
  const shown = install.querySelector('.result');
  shown.classList.remove('stale');
  shown.replaceChildren(...lineElements(lines));
  const chosen = (outcome.candidates || []).find((candidate) => candidate.chosen);
  if (chosen && chosen.warnings.length > 0) shown.firstElementChild.classList.add('failed');
  const verdictSize = byId('verdict-size');
  verdictSize.textContent = outcome.verdictSizeLine || '';
  verdictSize.hidden = !outcome.verdictSizeLine;
  byId('candidate-list').replaceChildren(...candidateElements(outcome.candidates || []));
  install.hidden = lines.length === 0;
}

// The head the elevator needs, under the lines of every complete calculation: a sheet states it
// whether or not the head at hand reaches it.
function showRequiredHead(view, requiredHead) {
  const line = byId(view.requiredHead);
  line.textContent = requiredHead ? `${line.dataset.label}${requiredHead}${line.dataset.unit}` : '';
  line.hidden = !requiredHead;
}

function showOutcome(view, outcome) {
  clearError(view);
  showRequiredHead(view, outcome.requiredHead);
  const result = byId(view.result);
  result.classList.remove('stale');
  result.replaceChildren(...lineElements(outcome.lines));
  byId(view.warnings).replaceChildren(...outcome.warnings.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  byId(view.panel).hidden = outcome.warnings.length === 0;
  showVerdict(view, outcome);
  showInstall(view, outcome);
  if (outcome.stop !== 'none') showError(view, outcome);
}

// Every unit list without a unit is marked at once.
function runAndShow(view, calculate, inputs) {
  const outcome = calculate(inputs);
  showOutcome(view, outcome);
  markMissingUnits(view, calculate, inputs, outcome);
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const pad = (n) => String(n).padStart(2, '0');

// As the desktop names it: the sheet's name and the local time to the second.
function reportName(stem, now) {
  return `${stem} ${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())} ` +
    `${pad(now.getHours())}-${pad(now.getMinutes())}-${pad(now.getSeconds())}.xlsx`;
}

// The date and the time of the report's date line: the browser's short date and its time with
// seconds.
function reportDateAndTime(now) {
  return {
    date: new Intl.DateTimeFormat(LANGUAGES, { dateStyle: 'short' }).format(now),
    time: new Intl.DateTimeFormat(LANGUAGES, { timeStyle: 'medium' }).format(now),
  };
}

function fillLists(core, view) {
  UNIT_LISTS.forEach((name, list) => {
    const select = control(view, name);
    if (!select) return;
    select.replaceChildren(...core.unitEntries(list).map((entry) => new Option(entry)));
    select.selectedIndex = 0;
  });
}

// Figures shown for other inputs than those now in the form are greyed until the next run.
function markStaleOnChange(view) {
  const stale = () => {
    byId(view.result).classList.add('stale');
    if (view.install) byId(view.install).querySelector('.result').classList.add('stale');
  };
  byId(view.form).addEventListener('input', stale);
  byId(view.form).addEventListener('change', stale);
}

// The report runs the calculation again, shows its outcome as a run does, and downloads the
// workbook; one that cannot be written says why where a fault stands.
function offerReport(view, writeReport, separators) {
  byId(view.report).addEventListener('click', () => {
    const now = new Date();
    const { date, time } = reportDateAndTime(now);
    const written = writeReport(formInputs(view, separators), date, time, Math.floor(now.getTime() / 1000));
    showOutcome(view, written.outcome);
    if (written.workbook) {
      download(written.workbook, objectReportName(written.stem, objectOf(view), now), MIME_XLSX);
    } else {
      showError(view, { refused: null, message: written.error });
    }
  });
}

// A form starts with the default of each input its calculation must have or whose empty text has a
// figure, if it has one; an optional input without one, the check's design load, starts empty. A
// field whose empty text has a figure shows it greyed when empty.
function writeDefaults(view, separators) {
  for (const input of view.inputs) {
    const reading = input[view.reading];
    const starts = reading === 'required' || (reading === 'optional' && input.emptyHasFigure);
    const field = control(view, input.id);
    if (!field) continue;
    if (starts && input.defaultText) field.value = defaultText(input.defaultText, separators);
    if (input.emptyText) field.placeholder = defaultText(input.emptyText, separators);
  }
}

function setUpSizing(core, separators) {
  SIZING.inputs = core.inputs();
  fillLists(core, SIZING);
  writeDefaults(SIZING, separators);

  byId('form').addEventListener('submit', (event) => {
    event.preventDefault();
    runAndShow(SIZING, core.size, pageInputs(separators));
  });
  offerReport(SIZING, core.report, separators);
  markStaleOnChange(SIZING);
}

function setUpCheck(core, separators) {
  CHECK.inputs = core.inputs();
  fillLists(core, CHECK);
  control(CHECK, 'size').replaceChildren(...core.sizeNames().map((name) => new Option(name)));
  writeDefaults(CHECK, separators);
  byId('check-form').addEventListener('submit', (event) => {
    event.preventDefault();
    runAndShow(CHECK, core.check, formInputs(CHECK, separators));
  });
  offerReport(CHECK, core.checkReport, separators);
  markStaleOnChange(CHECK);
}

// The two calculations as tabs: a click or the arrow keys choose one, Tab then goes into it.
function setUpTabs() {
  const tabs = [...document.querySelectorAll('[role="tab"]')];
  const choose = (chosen) => {
    for (const tab of tabs) {
      const selected = tab === chosen;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      byId(tab.getAttribute('aria-controls')).hidden = !selected;
    }
    chosen.focus();
  };
  tabs.forEach((tab, index) => {
    tab.addEventListener('click', () => choose(tab));
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (step) choose(tabs[(index + step + tabs.length) % tabs.length]);
    });
  });
}

function batchSummary(result) {
  if (result.failure !== undefined) return `Подбор прерван: ${result.failure}. Таблицу можно выбрать снова.`;
  if (result.missing !== undefined) return missingColumnsText(result);
  if (result.notUtf8Column !== undefined) return notUtf8Text(result);
  if (result.error !== undefined) {
    return result.line !== undefined ? `Ошибка в таблице, строка ${result.line}: ${result.error}` :
      `Ошибка в таблице: ${result.error}`;
  }
  // The program's notes after its summary: the columns it copies, the rows above the header.
  const notes = [
    result.copied.length > 0 ? `Не читаются, переписаны как есть: ${result.copied.join(', ')}` : '',
    result.skipped ?? '',
  ].filter((note) => note !== '').map((note) => `. ${note[0].toUpperCase()}${note.slice(1)}`);
  return `Строк: ${result.rows}, подобрано: ${result.sized - result.checksFailed}, ` +
    `не проходит проверку: ${result.checksFailed}, отказов: ${result.rows - result.sized}` +
    notes.join('');
}

function offerBatchFile(id, bytes, name, type) {
  const link = byId(id);
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.hidden = false;
}

setUpBatch();
startPageCore().then((core) => {
  const browser = browserSeparators();
  const separators = chosenSeparators(browser);
  setUpTabs();
  setUpSizing(core, separators);
  setUpCheck(core, separators);
  offerSeparatorChoice(separators, browser, [
    new RememberedForm(SIZING, 'sizing'), new RememberedForm(CHECK, 'check')]);
  setUpPrintout([SIZING, CHECK]);
  document.body.dataset.ready = 'true';
  performance.mark('elevator-sizer-ready');
  showAcceptedColumns(core.acceptedColumns());
});
