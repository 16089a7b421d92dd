#pragma once

namespace batch {

// From now on SIGINT, SIGTERM and SIGHUP end the run as they would, but first erase the progress
// line from the terminal and remove the files a save has not finished (see saving::UnfinishedName).
// A signal ignored at start, as nohup ignores SIGHUP, stays ignored: the user asked for that.
// SIGXFSZ, a file-size limit reached, is ignored, so the write that passes it fails and says so.
void EndCleanlyOnSignals();

}  // namespace batch
