// The pages the forms' tests show: the generator's page of three prompts and an author's
// property page with its own OK and Cancel and a script that would change a field.
#pragma once

#include <string>

#include "objects/prompt_page.h"

namespace templatelib::testing {

inline std::string generated_page() {
  return objects::prompt_page("", {{"Tag", objects::prompt_text_box, "Tag name"},
                                   {"Kind", 1, "Kind of point", {"Analog", "Digital", "Text"}},
                                   {"Alarm", objects::prompt_check_box, "Alarm on", {"Off", "On"}}});
}

inline constexpr const char *pump_page =
    "<html><head><title>Pump</title>"
    "<script>document.getElementById('mode').value = 'manual';</script></head>"
    "<body onload=\"document.forms[0].AOHTML_Mode.value='manual'\"><h2>Pump</h2><form>"
    "<p>Size <input name=AOHTML_Size value=10></p>"
    "<p>Mode <select id=mode name=AOHTML_Mode><option>auto<option>manual</select></p>"
    "<p><input type=button name=OK value=OK> <input type=button name=Cancel value=Cancel></p>"
    "</form></body></html>";

}  // namespace templatelib::testing
