// A new cTagAttributes holding the attributes of an attribute text, for the records that carry
// the attributes of the tags their values name.
#pragma once

#include <string>

#include "interfaces/fields.h"

namespace objects {

com::Ptr<qv::ITagAttributes> new_tag_attributes(const std::string &text);

}  // namespace objects
