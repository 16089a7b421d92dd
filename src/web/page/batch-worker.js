'use strict';

// Runs the batch program's reading, sizing and writing on a table off the page's thread, so the
// page stays responsive and can show the progress. Loaded after the core's script, in one blob;
// the page sends the core's compiled module with the table.
self.onmessage = async ({ data }) => {
  const core = await instantiateCore(data.module);
  const result = core.batch(data.table, (share) => self.postMessage({ progress: share }));
  const transfer = [result.csv, result.workbook].filter(Boolean).map((bytes) => bytes.buffer);
  self.postMessage({ result }, transfer);
};
