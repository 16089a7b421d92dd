'use strict';

// What the page keeps of its engineer between visits: each tab's inputs as typed, its units and
// its object, and the decimal separator chosen. It stays in the browser's storage, which also
// works for a page opened from a disk; nothing leaves the computer. A browser that refuses storage
// only forgets.

const STORAGE_KEY = 'elevator-sizer';
// The separators that go with a decimal mark chosen against the browser's language: a Russian
// table's and an English one's.
const SEPARATOR_PAIRS = { ',': { decimal: 0x2c, thousands: 0xa0 }, '.': { decimal: 0x2e, thousands: 0x2c } };

function storedState() {
  try {
    return JSON.parse(localStorage.getItem(STORAGE_KEY)) || {};
  } catch {
    return {};
  }
}

function storeState(change) {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify({ ...storedState(), ...change }));
  } catch {
    // Refused or full: the page goes on without remembering.
  }
}

// The form's own inputs and lists by name: a list by the text of its entry, which stays right
// when the list gains entries.
const namedControls = (form) => [...form.elements].filter((e) => e.name && e.matches('input, select'));

function formValues(form) {
  return Object.fromEntries(namedControls(form).map((e) => [e.name, e.value]));
}

function applyFormValues(form, values) {
  for (const element of namedControls(form)) {
    const value = values[element.name];
    if (typeof value !== 'string') continue;
    if (element.matches('select') && ![...element.options].some((o) => o.value === value)) continue;
    element.value = value;
  }
}

// A figure written with one decimal mark, rewritten with the other; any other text stays as typed.
function withDecimalMark(text, from, to) {
  const plain = new RegExp(`^(\\s*[-+]?\\d*)${from === '.' ? '\\.' : from}(\\d+\\s*)$`);
  return text.replace(plain, `$1${to}$2`);
}

// A form remembered as it is typed and run, restored when the page opens, and brought back to its
// defaults by «Сбросить»: what the page wrote into it before anything was restored.
class RememberedForm {
  constructor(view, key) {
    this.form = byId(view.form);
    this.key = key;
    this.defaults = formValues(this.form);
    applyFormValues(this.form, storedState()[key] || {});
    for (const event of ['input', 'change', 'submit']) this.form.addEventListener(event, () => this.save());
    byId(view.reset).addEventListener('click', () => {
      applyFormValues(this.form, this.defaults);
      clearOutcome(view);
      this.save();
    });
  }

  save() {
    storeState({ [this.key]: formValues(this.form) });
  }

  rewriteFigures(from, to) {
    for (const [name, value] of Object.entries(this.defaults)) {
      this.defaults[name] = withDecimalMark(value, from, to);
    }
    for (const input of this.form.querySelectorAll('input[inputmode="decimal"]')) {
      input.value = withDecimalMark(input.value, from, to);
    }
    this.save();
  }
}

function clearOutcome(view) {
  showOutcome(view, { lines: [], warnings: [], stop: 'none', install: [] });
}

const decimalMark = (separators) => String.fromCodePoint(separators.decimal);

function separatorsFor(mark, browser) {
  return { ...(mark === decimalMark(browser) ? browser : SEPARATOR_PAIRS[mark]) };
}

// The separators the page reads and writes figures with: the browser's language's until the
// engineer chooses the other decimal mark, then those of that mark, remembered.
function chosenSeparators(browser) {
  const stored = storedState().separator;
  return separatorsFor(stored in SEPARATOR_PAIRS ? stored : decimalMark(browser), browser);
}

// «Десятичный разделитель: запятая / точка». `separators` is changed in place, so every reader of
// the forms sees the choice at once, and the figures in the forms follow it.
function offerSeparatorChoice(separators, browser, rememberedForms) {
  for (const radio of document.querySelectorAll('input[name="decimal"]')) {
    radio.checked = radio.value === decimalMark(separators);
    radio.addEventListener('change', () => {
      const from = decimalMark(separators);
      Object.assign(separators, separatorsFor(radio.value, browser));
      storeState({ separator: radio.value });
      for (const form of rememberedForms) form.rewriteFigures(from, radio.value);
    });
  }
}
