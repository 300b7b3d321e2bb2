// The errors of the common controls' keyed collections.
#include "forms/image_list.h"

#include "com/error.h"

namespace forms {

void raise_element_not_found() { throw com::Error(35601, com::default_source(), "Element not found"); }

void raise_key_not_unique() { throw com::Error(35602, com::default_source(), "Key is not unique in collection"); }

}  // namespace forms
