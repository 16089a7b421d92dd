'use strict';

// What heads the report and the printout: the object, when the engineer names one, and the time.

// Characters no file name may hold on one system or another, and what ends a name badly on
// Windows; a long name is cut so the whole file name stays well within every system's limit.
const UNSAFE_IN_FILE_NAME = /[\u0000-\u001f\u007f<>:"/\\|?*]+/g;
const MOST_OBJECT_CHARACTERS = 80;

function objectOf(view) {
  return control(view, 'object').value.trim();
}

function fileNamePart(object) {
  const safe = object.replace(UNSAFE_IN_FILE_NAME, '_').replace(/\s+/g, ' ');
  return [...safe].slice(0, MOST_OBJECT_CHARACTERS).join('').replace(/[\s.]+$/, '');
}

// The desktop's name, with the object between the sheet's name and the time when there is one.
function objectReportName(stem, object, now) {
  const part = fileNamePart(object);
  return reportName(part ? `${stem} ${part}` : stem, now);
}

// The printout's heading follows the tab shown; the time is that of the printing, or of the last
// run when the browser prints without telling the page.
function headPrintout(views) {
  const shown = views.find((view) => !byId(view.form).closest('[role="tabpanel"]').hidden);
  const object = objectOf(shown);
  const printed = byId('printed-object');
  printed.textContent = object ? `${printed.dataset.label}${object}` : '';
  const now = new Intl.DateTimeFormat(LANGUAGES, { dateStyle: 'long', timeStyle: 'short' });
  byId('printed-at').textContent = `${byId(shown.tab).textContent} — ${now.format(new Date())}`;
}

// Who made the calculation and who checked it, typed once for both tabs and remembered with the
// inputs.
const SIGNERS = { doneBy: 'done-by', checkedBy: 'checked-by' };

function signers() {
  return Object.fromEntries(Object.entries(SIGNERS).map(([name, id]) => [name, byId(id).value.trim()]));
}

function rememberSigners() {
  const stored = storedState().signers || {};
  for (const [name, id] of Object.entries(SIGNERS)) {
    if (typeof stored[name] === 'string') byId(id).value = stored[name];
    byId(id).addEventListener('input', () => storeState({ signers: signers() }));
  }
}

// What dates and signs the batch's calculation sheets, as a report is dated and signed.
function sheetsDated() {
  const now = new Date();
  return { ...reportDateAndTime(now), created: Math.floor(now.getTime() / 1000), ...signers() };
}

// The printout's signature block: the names typed on the lines to sign, or the lines alone.
function signPrintout() {
  const typed = signers();
  byId('printed-done-by').textContent = typed.doneBy;
  byId('printed-checked-by').textContent = typed.checkedBy;
}

function setUpPrintout(views) {
  rememberSigners();
  const head = () => {
    headPrintout(views);
    signPrintout();
  };
  window.addEventListener('beforeprint', head);
  for (const id of Object.values(SIGNERS)) byId(id).addEventListener('input', head);
  for (const view of views) {
    byId(view.form).addEventListener('input', head);
    byId(view.form).addEventListener('submit', head);
    byId(view.tab).addEventListener('click', head);
  }
  head();
}
