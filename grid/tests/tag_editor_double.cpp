// qvtageditordouble: the tag editor as the grid's tests see it, a single-use local server that
// the tests register in their private settings only (-RegServer) under the tag editor's ProgIDs.
// It appends each call to the file QV_TAG_EDITOR_LOG names, one line a call, and answers Edit
// with the next line of the file QV_TAG_EDITOR_ANSWERS names (kept in <file>.pos):
//   ok       a Boolean of raw value 1, as the tag editor answers a sheet closed with OK
//   true     Basic's True (-1)
//   one      the number 1
//   cancel   a Boolean of raw value 0 (the sheet closed without OK)
//   two      a Boolean of raw value 2
//   empty    nothing set
//   fail     Edit raises 5
//   create   creates the tag through a server object of its own, then answers ok
// No line left answers cancel.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/local_server.h"
#include "interfaces/cdb_data.h"
#include "interfaces/fields.h"
#include "interfaces/qorv_tree.h"

namespace tageditordouble {
namespace {

void log_call(const std::string &call) {
  const char *path = std::getenv("QV_TAG_EDITOR_LOG");
  if (path == nullptr) return;
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = call + "\n";
  [[maybe_unused]] ssize_t wrote = ::write(fd, line.data(), line.size());
  ::close(fd);
}

std::string next_answer() {
  const char *path = std::getenv("QV_TAG_EDITOR_ANSWERS");
  if (path == nullptr) return "cancel";
  const std::string position_file = std::string(path) + ".pos";
  int taken = 0;
  std::ifstream(position_file) >> taken;
  std::ifstream answers(path);
  std::string line;
  for (int i = 0; i <= taken; ++i) {
    if (!std::getline(answers, line)) return "cancel";
  }
  std::ofstream(position_file, std::ios::trunc) << taken + 1;
  return line;
}

std::string joined(const com::Variant &list) {
  if (!list.is_array()) return "(" + std::to_string(list.vartype()) + ")";
  std::vector<std::string> items;
  const com::Array &array = list.array();
  for (int32_t k = array.lbound(); k <= array.ubound(); ++k) items.push_back(com::CStr(array.get({k})));
  return std::to_string(array.lbound()) + ":" + com::Join(items, ",");
}

class ITagEditorDouble : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6B0D7E52-9C1F-4E37-9A2B-57E1C0A4D913}")
  virtual void SetPossibleDomains(const com::Variant &list) = 0;
  virtual void SetPossibleTypes(const com::Variant &list) = 0;
  virtual void Edit(const std::string &qorv, const std::string &qvapp, const std::string &tag, com::Variant &result) = 0;
};

QV_COM_TABLE(ITagEditorDouble, QV_COM_METHOD(ITagEditorDouble, SetPossibleDomains, 1),
             QV_COM_METHOD(ITagEditorDouble, SetPossibleTypes, 2), QV_COM_METHOD(ITagEditorDouble, Edit, 3))

class TagEditorDouble final : public com::Object<TagEditorDouble, ITagEditorDouble> {
 public:
  void SetPossibleDomains(const com::Variant &list) override {
    check_texts(list);
    domains_ = list;
    log_call("SetPossibleDomains " + joined(list));
  }
  void SetPossibleTypes(const com::Variant &list) override {
    check_texts(list);
    types_ = list;
    log_call("SetPossibleTypes " + joined(list));
  }
  void Edit(const std::string &qorv, const std::string &qvapp, const std::string &tag, com::Variant &result) override {
    const std::string answer = next_answer();
    log_call("Edit " + tag + " " + answer);
    if (answer == "fail") com::raise(com::err::invalid_call);
    if (answer == "create") create(qorv, qvapp, tag);
    if (answer == "ok" || answer == "create") result.assign(com::Variant::boolean(1));
    if (answer == "true") result.assign(com::Variant(true));
    if (answer == "one") result.assign(com::Variant(int32_t{1}));
    if (answer == "cancel") result.assign(com::Variant::boolean(0));
    if (answer == "two") result.assign(com::Variant::boolean(2));
  }

 private:
  // As the real editor takes them: an array of texts, else E_UNEXPECTED.
  static void check_texts(const com::Variant &list) {
    if (!list.is_array() || list.array().element_type() != com::VarType::String) com::raise(-2147418113);
  }
  // The tag, of the last possible domain and the first possible type, written by a server.
  void create(const std::string &qorv, const std::string &qvapp, const std::string &tag) {
    const com::Variant server = com::CreateObject("QorvCDBServer.cQorv6");
    com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server.object());
    data->put_Qorv(qorv);
    // The tag services work in the application the server has open.
    std::string application = qvapp;
    com::query<qv::IQorvTree>(server.object())->OpenQvapp(application);
    com::Ptr<qv::ITagAttributes> attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
    attributes->put_TagName(tag);
    const com::Array &domains = domains_.array(), &types = types_.array();
    attributes->put_Domain(com::CStr(domains.get({domains.ubound()})));
    if (types.ubound() >= types.lbound()) attributes->put_TypeName(com::CStr(types.get({types.lbound()})));
    std::string name = tag, text = attributes->get_AttributeText(), message;
    bool edit = false;
    if (!data->CreateTag(name, text, edit, message)) log_call("CreateTag failed: " + message);
  }

  com::Variant domains_, types_;
};

const com::ClassInfo tag_editor_double{{.clsid = com::Guid::of("{6B0D7E53-9C1F-4E37-9A2B-57E1C0A4D913}"),
                                        .description = "Tag editor double of the grid's tests",
                                        .progid = "QVTagEditor.TagEditor.1",
                                        .version_independent_progid = "QVTagEditor.TagEditor",
                                        .server = com::Server::local,
                                        .instancing = com::Instancing::single_use},
                                       &com::create_object<TagEditorDouble>};

}  // namespace
}  // namespace tageditordouble

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&tageditordouble::tag_editor_double};
  return com::serve_classes(argc, argv, classes);
}
