#pragma once
#include <string>

// What the Open command makes of a file, from its first word alone.
enum class EAnimationKind { k2D, k3D, kNeither };

// Reads the first word (at most 11 characters) and compares it exactly with
// "2DA:" and "3DA:". A file that cannot be opened, or is empty, is neither.
EAnimationKind DecideAnimationKind(const std::string& path);
