// QVTagEditor: the tag editor. Each object of QVTagEditor.TagEditor runs in a process of its
// own, which ends once its client released it.
#include "server/CQVTagEditorApp.h"

int main(int argc, char **argv) {
  tageditor::CQVTagEditorApp app;
  return app.InitInstance(argc, argv);
}
