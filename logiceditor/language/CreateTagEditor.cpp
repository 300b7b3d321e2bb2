/*
 * Creates the tag editor object and passes the new tag to it, turning exceptions into status codes
 * so that callers need only test the result.
 */
#include "CreateTagEditor.h"

#include <exception>

#include "com/create.h"
#include "com/error.h"
#include "interfaces/tag_editor.h"

namespace exprit {

int32_t CreateTagInEditor(const std::string &qorv, const std::string &qvapp, const std::string &name,
                          const std::string &domain, const std::string &type) {
  try {
    com::Ptr<qv::ITagEditor> editor = com::create<qv::ITagEditor>(qv::tag_editor_version_independent_progid);
    return editor->Create(qorv, qvapp, name, domain, type);
  } catch (const com::Error &error) {
    return error.code();
  } catch (const std::exception &) {
    // Other standard exceptions carry no status of their own, so they become E_FAIL.
    return com::E_FAIL;
  }
}

}  // namespace exprit
