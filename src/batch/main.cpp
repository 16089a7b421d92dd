#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "batch/options.h"
#include "batch/run.h"
#include "batch/translation.h"
#include "saving/wording.h"

namespace {

// The catalogues beside the program in the build tree, where its tests run it, else the
// installed ones.
std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path beside =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "locale";
  if (!error && std::filesystem::is_directory(beside, error)) return beside.string();
  return ELEVATOR_LOCALE_DIR;
}

// Only the messages follow the locale: numbers and texts are read and written the same under any.
// They are UTF-8 whatever the locale's characters, as the program's other texts are, the system's
// own (its reasons for a failed call) among them.
void SpeakTheUsersLanguage() {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(batch::kProgramName, CatalogueFolder().c_str());
  bind_textdomain_codeset(batch::kProgramName, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
  textdomain(batch::kProgramName);
  saving::SetTranslation([](const char* english) { return batch::_(english); });
}

}  // namespace

// Whatever reaches the top ends the program with a message, not an abort.
int main(int argc, char* argv[]) try {
  SpeakTheUsersLanguage();
  const batch::Command command = batch::ParseCommandLine(argc, argv);
  switch (command.action) {
    case batch::Command::Action::Help:
      std::fputs(batch::Usage().c_str(), stdout);
      return batch::kAllSized;
    case batch::Command::Action::Version:
      std::printf("%s %s\n", batch::kProgramName, ELEVATOR_VERSION);
      return batch::kAllSized;
    case batch::Command::Action::UsageError:
      std::fprintf(stderr, "%s: %s\n", batch::kProgramName, command.error.c_str());
      std::fprintf(stderr, batch::_("Try '%s --help' for more.\n"), batch::kProgramName);
      return batch::kUsageError;
    case batch::Command::Action::Run:
      break;
  }
  return batch::RunBatch(command.options);
} catch (...) {
  std::fprintf(stderr, "%s: %s\n", batch::kProgramName, batch::CurrentFailure().c_str());
  return batch::kInputOrOutputError;
}
