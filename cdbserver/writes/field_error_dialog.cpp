/*
 * Moves the resource object into the dialog's state, then reads the three captions through that
 * member.
 */
#include "writes/field_error_dialog.h"

#include <utility>

#include "sessions/resource_strings.h"

namespace cdbserver {

FieldErrorDialog::FieldErrorDialog(com::Variant store) : store_(std::move(store)) {
  TakeResourceStrings(store_, {{1038, &captions_.form}, {1014, &captions_.ok}, {1015, &captions_.cancel}});
}

}  // namespace cdbserver
