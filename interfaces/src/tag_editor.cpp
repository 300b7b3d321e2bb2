/*
 * Gives the tag editor interface and its event interface their dispatch tables, and a typed proxy
 * each for calls that leave through a remote object. A call on a proxy goes straight to forward,
 * which is told the interface member by a compile-time pointer and gets the arguments in declared
 * order. The proxies add no state, checks or conversions of their own.
 */
#include "interfaces/tag_editor.h"

#include "com/typed_proxy.h"

namespace qv {

// The required counts leave out the trailing result: Edit takes qorv, qvapp, tag and result but
// requires 3, and EditEx, with parent added, requires 4 of its 5.
QV_COM_TABLE(ITagEditor,
             QV_COM_METHOD(ITagEditor, Create, 1),
             QV_COM_METHOD(ITagEditor, Edit, 2, com::required(3)),
             QV_COM_METHOD(ITagEditor, SetNested, 3),
             QV_COM_METHOD(ITagEditor, SetPossibleDomains, 4),
             QV_COM_METHOD(ITagEditor, SetPossibleTypes, 5),
             QV_COM_METHOD(ITagEditor, EditHostedTag, 6),
             QV_COM_METHOD(ITagEditor, EditHostedRecords, 7),
             QV_COM_METHOD(ITagEditor, EditEx, 8, com::required(4)))

QV_COM_TABLE(ITagEditorEvents,
             QV_COM_METHOD(ITagEditorEvents, HostDataRequest, 1))

namespace {

using Text = const std::string &;

class TagEditorProxy final : public com::TypedProxy<ITagEditor> {
 public:
  using TypedProxy::TypedProxy;
  com::HResult Create(Text qorv, Text qvapp, Text tag, Text domain, Text type) override {
    return forward<&ITagEditor::Create>(qorv, qvapp, tag, domain, type);
  }
  // The result goes on as the caller's own reference, since the HResult return has no room for the
  // edited value.
  com::HResult Edit(Text qorv, Text qvapp, Text tag, com::Variant &result) override {
    return forward<&ITagEditor::Edit>(qorv, qvapp, tag, result);
  }
  com::HResult SetNested(int32_t flag) override { return forward<&ITagEditor::SetNested>(flag); }
  com::HResult SetPossibleDomains(const com::Variant &list) override {
    return forward<&ITagEditor::SetPossibleDomains>(list);
  }
  com::HResult SetPossibleTypes(const com::Variant &list) override {
    return forward<&ITagEditor::SetPossibleTypes>(list);
  }
  com::HResult EditHostedTag(Text qorv, Text qvapp, Text tag) override {
    return forward<&ITagEditor::EditHostedTag>(qorv, qvapp, tag);
  }
  com::HResult EditHostedRecords(Text qorv, Text qvapp, Text tag) override {
    return forward<&ITagEditor::EditHostedRecords>(qorv, qvapp, tag);
  }
  com::HResult EditEx(Text qorv, Text qvapp, Text tag, int32_t parent, com::Variant &result) override {
    return forward<&ITagEditor::EditEx>(qorv, qvapp, tag, parent, result);
  }
};

class TagEditorEventsProxy final : public com::TypedProxy<ITagEditorEvents> {
 public:
  using TypedProxy::TypedProxy;
  void HostDataRequest(int32_t code, com::Variant &data, Text context) override {
    forward<&ITagEditorEvents::HostDataRequest>(code, data, context);
  }
};

}  // namespace

// The proxy classes are local to this file, so these lines are what makes them reachable for their
// interfaces.
QV_COM_PROXY(ITagEditor, TagEditorProxy)
QV_COM_PROXY(ITagEditorEvents, TagEditorEventsProxy)

bool detail::tag_editor_proxies() { return true; }

}  // namespace qv
