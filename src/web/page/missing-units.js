'use strict';

// The calculation refuses one input at a time, the first in its order. The page shows refusals
// inline, so it marks every unit list left without a unit at once, each with the calculation's
// own message for it; the first stays the one refused, with the focus.

// The lists the calculation refuses for want of a unit, in its order: each refused list is given
// its first unit in turn until the calculation refuses no list.
function missingUnitRefusals(calculate, inputs, outcome) {
  const refusals = [];
  const units = [...inputs.units];
  for (let current = outcome; current.refused && current.refused.kind === 'unit';) {
    const { index } = current.refused;
    if (units[index] !== 0) break;  // refused with a unit chosen: not for want of one
    refusals.push({ index, message: current.message });
    units[index] = 1;
    current = calculate({ ...inputs, units });
  }
  return refusals;
}

// The lists after the first get an error of their own under them; clearError takes them away.
function markMissingUnits(view, calculate, inputs, outcome) {
  for (const { index, message } of missingUnitRefusals(calculate, inputs, outcome).slice(1)) {
    const name = UNIT_LISTS[index];
    const list = control(view, name);
    const error = document.createElement('div');
    error.className = 'error also';
    error.id = `${view.error}-${name}`;
    error.textContent = message;
    list.closest('.field').after(error);
    list.setAttribute('aria-invalid', 'true');
    list.setAttribute('aria-describedby', error.id);
  }
}
