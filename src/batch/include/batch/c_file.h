#pragma once

#include <cstdio>
#include <memory>

namespace batch {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C stream closed when it goes: the CSV writer writes through stdio, which is lighter in the
// page than iostreams.
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

}  // namespace batch
