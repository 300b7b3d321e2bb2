// The editor object of QVTagEditor.TagEditor: its possible lists and nested flag, which survive
// between calls, and the editing methods, each of which opens the application's table session,
// runs the tag sheet modally and closes the session again. A client that keeps the tag's data
// itself answers the sheet's HostDataRequest events through the one connection point.
#pragma once

#include <string>
#include <vector>

#include "com/class_factory.h"
#include "com/events.h"
#include "com/object.h"
#include "interfaces/tag_editor.h"
#include "qvcfg.h"
#include "server/CEditorInstanceMutex.h"

namespace tageditor {

class CTagEditor final : public com::Object<CTagEditor, qv::ITagEditor, com::IConnectionPointContainer> {
 public:
  // guard: the instance guard that tells whether another editor runs.
  explicit CTagEditor(const CEditorInstanceMutex &guard = CEditorInstanceMutex::instance());
  ~CTagEditor() override;

  com::HResult Create(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                      const std::string &domain, const std::string &type) override;
  com::HResult Edit(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                    com::Variant &result) override;
  com::HResult SetNested(int32_t flag) override;
  com::HResult SetPossibleDomains(const com::Variant &list) override;
  com::HResult SetPossibleTypes(const com::Variant &list) override;
  com::HResult EditHostedTag(const std::string &qorv, const std::string &qvapp, const std::string &tag) override;
  com::HResult EditHostedRecords(const std::string &qorv, const std::string &qvapp, const std::string &tag) override;
  com::HResult EditEx(const std::string &qorv, const std::string &qvapp, const std::string &tag, int32_t parent,
                      com::Variant &result) override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override;

  // Raises HostDataRequest at every connected sink in connection order; data is what the last
  // one left in it. Nothing happens without a sink.
  void Fire_HostDataRequest(int32_t code, com::Variant &data, const std::string &context);

  // The session of an editing call: 0, or the failing status (the session is then closed).
  int32_t OpenSession(const std::string &qorv, const std::string &qvapp);
  void CloseSession();

  int32_t nested() const { return nested_; }
  QVCFG_SESS *session() const { return session_; }
  const std::vector<std::string> &possible_domains() const { return possible_domains_; }
  const std::vector<std::string> &possible_types() const { return possible_types_; }

 private:
  enum class Method { create, edit_ex, hosted_tag, hosted_records };
  struct Call {
    Method method;
    std::string qorv, qvapp, tag;
    std::string domain{}, type{};  // Create's presets
    int32_t parent = 0;            // EditEx's window
  };
  // Opens the session, runs the sheet and closes the session: the sheet's end code, or the
  // session's failing status.
  struct Outcome {
    int32_t status = 0;
    int32_t end_code = 0;
  };
  Outcome EditingCall(const Call &call);
  void ReportSessionFailure(Method method, int32_t status) const;

  const CEditorInstanceMutex &guard_;
  com::ConnectionPoints points_;
  int32_t nested_ = 0;
  QVCFG_SESS *session_ = nullptr;
  std::vector<std::string> possible_domains_, possible_types_;
};

// The class as the program serves it: single use, one process per object.
extern const com::ClassInfo tag_editor_class;

}  // namespace tageditor
