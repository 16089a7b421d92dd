#pragma once

#include <string>
#include <string_view>

namespace saving {

// What a save puts in the destination folder under a hidden name while it is not finished: the
// file itself on its way to a name that replaces another, or the private folder a library writes
// in.
enum class Hidden { File, Folder };

// ".<name>.<process id>-<random letters>.part" (a file) or ".saving" (a folder): named after the
// file the user asked for, so a user who meets one knows what it was, with `name` cut at a
// character's boundary where the whole would pass the file system's limit of 255 bytes.
std::string HiddenName(std::string_view name, Hidden kind);

// Removes from `folder` what saves of this user ended by a kill or a power cut left there: only
// names of HiddenName's pattern and kind, of this user, whose process is gone and whose lock nobody
// holds. Never fails: a leftover that cannot go stays for the next time.
void RemoveStaleSaves(const std::string& folder);

}  // namespace saving
