#include "saving/unfinished_name.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace saving {
namespace {

// A save's hidden file and folder and a final name being copied, for a few saves at once.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kMostPath = 4096;

struct Slot {
  std::atomic<bool> taken{false};   // by a living UnfinishedName
  std::atomic<bool> listed{false};  // its path and kind complete, for a handler to read
  UnfinishedName::Kind kind = UnfinishedName::Kind::File;
  char path[kMostPath] = {};
};

std::array<Slot, kSlots> slots;

void RemoveListed(UnfinishedName::Kind kind) {
  for (Slot& slot : slots) {
    if (!slot.listed.load() || slot.kind != kind) continue;
    if (kind == UnfinishedName::Kind::File) {
      ::unlink(slot.path);
    } else {
      ::rmdir(slot.path);
    }
  }
}

}  // namespace

UnfinishedName::UnfinishedName(const std::string& path, Kind kind) {
  if (path.size() >= kMostPath) return;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    Slot& slot = slots[index];
    if (slot.taken.exchange(true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.kind = kind;
    slot.listed.store(true);
    slot_ = static_cast<int>(index);
    return;
  }
}

UnfinishedName::~UnfinishedName() {
  if (slot_ < 0) return;
  Slot& slot = slots[static_cast<std::size_t>(slot_)];
  slot.listed.store(false);
  slot.taken.store(false);
}

void RemoveUnfinishedNames() {
  // A folder can go only once it is empty.
  RemoveListed(UnfinishedName::Kind::File);
  RemoveListed(UnfinishedName::Kind::Folder);
}

}  // namespace saving
