// Named mutexes shared by the processes of one user, as the system's instance guards and its
// serialised file copies use them. A name is a file of the run-time directory's "mutex"
// directory, held through open-file-description locks, so that a holder that dies, or whose
// object ends, holds nothing.
#pragma once

#include <cstdint>
#include <string>

namespace com {

class NamedMutex {
 public:
  enum class Wait { held, abandoned, timeout };
  static constexpr uint32_t infinite = 0xFFFFFFFF;

  // Creates or opens the mutex of that name, not owned. Raises com::Error (5) for a name that is
  // not one file-name component (empty, ".", "..", holding '/' or NUL, over 255 bytes) and when
  // the run-time directory or the mutex file cannot be used.
  explicit NamedMutex(const std::string &name);
  ~NamedMutex();
  NamedMutex(const NamedMutex &) = delete;
  NamedMutex &operator=(const NamedMutex &) = delete;

  // Whether another object, of this process or another live one, held the name when this one
  // was made (what the system reports as error 183).
  bool already_existed() const { return already_existed_; }

  // Takes ownership within ms milliseconds (infinite: no limit): held; abandoned when the last
  // owner ended without releasing it (it is then owned all the same); timeout. An owner that
  // waits again answers held.
  Wait wait(uint32_t ms);
  // Gives up ownership; does nothing when this object does not own it.
  void release();

 private:
  int fd_ = -1;
  bool already_existed_ = false;
  bool owned_ = false;
};

}  // namespace com
