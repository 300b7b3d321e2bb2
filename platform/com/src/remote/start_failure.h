// Thrown where a server cannot be reached or started at all; the creation answers 429 from the
// class's name.
#pragma once

namespace com::remote {

struct StartFailure {};

}  // namespace com::remote
