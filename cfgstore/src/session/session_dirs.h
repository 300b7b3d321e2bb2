// The two directories of a session in the form the library works with. Each directory given
// to an opening is normalised (every '\' becomes '/') and compared, without regard to case,
// with the one of the previous opening, so that callers that open and close a session around
// every operation do not convert the same directory again.
#pragma once

#include <cstdint>

// Directory texts hold at most this many characters (and a terminator).
inline constexpr int32_t SESSION_DIR_SIZE = 128;

// A directory argument copied into its buffer with '\' turned into '/'; false when it does not
// fit (it is refused, never cut).
bool session_dir_normalise(const char* given, char (&normalised)[SESSION_DIR_SIZE]);

// What one of the two directories remembers between openings.
struct RememberedDir {
    bool set;
    char normalised[SESSION_DIR_SIZE];
    char local[SESSION_DIR_SIZE];
};

// The local form of a directory: the remembered one when normalised equals the remembered
// normalised text (any case), else the conversion of given, which is then remembered with
// normalised; *converted tells which happened. Null when the local form does not fit.
const char* session_dir_local(RememberedDir& remembered, const char* given,
                              const char* normalised, bool* converted);

// The local directory of a share path, in a process-wide buffer (null when it does not fit).
// This platform has no shares of its own, so every text keeps its place and only takes the
// native separators: a "//host/share/..." text names a mounted path as it stands.
const char* cfg_local_share_path(const char* directory);
