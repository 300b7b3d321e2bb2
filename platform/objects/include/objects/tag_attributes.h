// The attributes of one tag and their one text form:
//
//   TAGNAME=T1,TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDIMEN=,TAGDESCR=Tank%2C level,TAGPERWHEN=,
//   TAGCHGBITS=OFF,TAGDEFAULT=0,TAGMSGLEN=
//
// all nine items always, in this order, values escaped over ",=", the type by its name and the
// change-bits flag as ON or OFF. Reading takes the items by name in any order and letter case,
// passes over unknown ones and leaves missing ones empty.
//
// The difference text of proposed attributes against existing ones: one item per attribute that
// differs, the name left out, in the order above, each "<column>=<existing><><proposed>", joined
// by "," with values escaped over ",=", and "" when nothing differs:
//
//   TAGDIMEN=10<>20,TAGDESCR=A<>B
//
// Values compare without trailing blanks (the object table pads them), the domain and the type
// in any letter case (the server writes them in upper case), the message length by its leading
// decimal number (0 when it has none).
//
// Type numbers: DIGITAL 1, ANALOG 2, LONGANA 3, FLOAT 4 and MESSAGE 5, as the tag types key list
// has them; any other type name (a structure type) gets the next free number when the process
// first meets it, so a number always gives its name back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace objects {

struct TagAttributes {
  std::string name, domain, type, dimension, description, persist_when, default_value, message_length;
  bool change_bits = false;

  std::string text() const;
  static TagAttributes from_text(std::string_view text);
  // These attributes, proposed, against the existing ones.
  std::string difference(const TagAttributes &existing) const;
};

// The number of a type name (compared in upper case); 0 for an empty name.
int32_t tag_type_number(std::string_view type_name);
// The name of a type number, or "" for a number no type has.
std::string tag_type_name(int32_t number);

}  // namespace objects
