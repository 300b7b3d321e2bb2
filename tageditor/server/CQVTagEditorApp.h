// The program QVTagEditor: its command line and the serving of its one class.
#pragma once

namespace tageditor {

class CQVTagEditorApp {
 public:
  // -RegServer and -UnregServer (after "-" or "/", any case, alone on the rest of the line)
  // write and remove the registration: 0, or 1 when the settings failed. -Embedding and
  // -Automation serve the class until its object is released: 0, or 2 when the layer gave
  // the process nothing to serve. Anything else ends at once with 2.
  int InitInstance(int argc, const char *const *argv);
};

}  // namespace tageditor
