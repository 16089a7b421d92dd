#pragma once

#include <string>

namespace saving {

// The operating system's reason for an error number in words, in English whatever the user's
// language: "No space left on device".
std::string SystemReason(int error);

}  // namespace saving
