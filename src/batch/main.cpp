#include <cstdio>

#include "batch/options.h"
#include "batch/run.h"

// Whatever reaches the top ends the program with a message, not an abort.
int main(int argc, char* argv[]) try {
  const batch::Command command = batch::ParseCommandLine(argc, argv);
  switch (command.action) {
    case batch::Command::Action::Help:
      std::fputs(batch::Usage().c_str(), stdout);
      return batch::kAllSized;
    case batch::Command::Action::Version:
      std::printf("%s %s\n", batch::kProgramName, ELEVATOR_VERSION);
      return batch::kAllSized;
    case batch::Command::Action::UsageError:
      std::fprintf(stderr, "%s: %s\nTry '%s --help' for more.\n", batch::kProgramName,
                   command.error.c_str(), batch::kProgramName);
      return batch::kUsageError;
    case batch::Command::Action::Run:
      break;
  }
  return batch::RunBatch(command.options);
} catch (...) {
  std::fprintf(stderr, "%s: %s\n", batch::kProgramName, batch::CurrentFailure().c_str());
  return batch::kInputOrOutputError;
}
