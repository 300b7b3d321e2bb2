// IAOServer over a recording double of the default interface: what each member hands on, what
// comes back to the caller, and the errors.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "foreign_template.h"
#include "interfaces/templatelib.h"
#include "interfaces/templatelib_instances.h"
#include "templatelib/AOServerInterface.h"

namespace servertest {
namespace {

namespace dispid = qv::ao_server_dispid;

// A default interface that writes down each call ("dispid:arg|arg..."; by-reference arguments
// as "&value", objects as "<object>") and answers with the test's script.
class RecordingServer final : public com::Object<RecordingServer, qv::I_AOObjectServer> {
 public:
  using Script = std::function<com::Variant(com::DispId, std::span<com::Variant>)>;

  // The line is written before the script runs, so calls holds the arguments as they arrived, even
  // where the script changes them. Three arguments "A", a reference to "M" and a null object are
  // logged as "id:A|&M|<Nothing>". The flags in the second parameter are not recorded, so no test
  // here can tell a method call from a property access.
  com::Variant Invoke(com::DispId id, uint16_t, std::span<com::Variant> args) override {
    calls += std::to_string(id) + ":";
    for (size_t i = 0; i < args.size(); ++i) {
      // deref gives the value behind a reference; whether it was one must still be asked of
      // args[i].
      const com::Variant value = args[i].deref();
      calls += (i > 0 ? "|" : "") + std::string(args[i].is_ref() ? "&" : "") +
               (value.is_object() ? (value.is_nothing() ? "<Nothing>" : "<object>") : com::CStr(value));
    }
    calls += "\n";
    return script ? script(id, args) : com::Variant();
  }
  // The pointer leads into this object, to its member shared_, so it is good only as long as the
  // object lives.
  com::IUnknown *find_interface(const com::Guid &wanted) { return wanted == qv::IAOServer::iid ? &shared_ : nullptr; }

  // Reports the end of the object through a flag the test owns; the flag must therefore outlive
  // the object.
  ~RecordingServer() override {
    if (ended != nullptr) *ended = true;
  }

  std::string calls;
  Script script;
  bool silent_mode = false;
  bool *ended = nullptr;

 private:
  // Takes the object's identity, the default interface it forwards to and the silent_mode field.
  // Setting SilentMode through it changes that field without a call to Invoke.
  templatelib::AOServerInterface shared_{*unknown(), *static_cast<qv::I_AOObjectServer *>(this), silent_mode};
};

// double_ must stay declared before server_, whose initializer queries it. Both hold the same
// object, so it ends only when both have let go.
class Forwarding : public com::testing::ComTest {
 protected:
  static std::string call_of(com::DispId id, const std::string &args) { return std::to_string(id) + ":" + args + "\n"; }
  static com::Ptr<qv::IAOObject> new_template(const std::string &name) {
    auto ao = com::create<qv::IAOObject>("TemplateLib.AOObject");
    ao->put_ClassName(name);
    return ao;
  }

  com::Ptr<RecordingServer> double_ = com::make<RecordingServer>();
  com::Ptr<qv::IAOServer> server_ = com::query<qv::IAOServer>(double_);
};

// The empty argument stands first for CreateIObject ("|A|Pump...") and second for
// AddObjectInstances ("A||2|..."). The null object of the second call must arrive as an object
// holding nothing, logged as "<Nothing>", not as a missing argument.
TEST_F(Forwarding, TheCreatingMembersPassAnEmptyInstallationDirectory) {
  double_->script = [](com::DispId, std::span<com::Variant>) { return com::Variant("{I}"); };
  std::string parent_path;
  bool feedback = true;
  EXPECT_EQ("{I}", server_->CreateIObject("A", "Pump", "", com::Variant(3), parent_path, feedback));
  EXPECT_EQ("{I}", server_->AddObjectInstances("A", 2, nullptr, "{I}", "Pump", feedback));
  EXPECT_EQ(call_of(dispid::CreateIObject, "|A|Pump||3|&|&True") +
                call_of(dispid::AddObjectInstances, "A||2|<Nothing>|{I}|Pump|&True"),
            double_->calls);
}

// Covers two ways a change can be kept from the caller. ReturnChildren's member is sent as a
// reference ("&M"), yet the caller's string stays "M" after the server assigns to it. The syntax
// is sent as a plain value, so replacing it cannot reach the caller at all.
TEST_F(Forwarding, ByValueArgumentsStayTheCallersAndByReferenceOnesTakeTheServersChanges) {
  double_->script = [](com::DispId id, std::span<com::Variant> args) {
    if (id == dispid::ReturnChildren) args[3].assign(com::Variant("changed"));
    if (id == dispid::QualifiedObjectNameFromInstanceID) {
      // Replaces the element of the argument array, while assign on the next line writes through
      // the reference: syntax stays 2 and number goes from 2 to 7.
      args[2] = com::Variant(0);
      args[3].assign(com::Variant(7));
      return com::Variant("Group(2)");
    }
    // Only the first of the three flags is changed, so the test also shows that index 5 belongs to
    // instances.
    if (id == dispid::GetIObject) args[5].assign(com::Variant(false));
    return com::Variant(com::Ptr<com::IDispatch>());
  };
  std::string member = "M";
  server_->ReturnChildren("A", "{C}", "{P}", member);
  EXPECT_EQ("M", member);
  int32_t syntax = qv::AOINInstanceArray;
  com::Variant number(2);
  EXPECT_EQ("Group(2)", server_->QualifiedObjectNameFromInstanceID("A", "{I}", syntax, number));
  EXPECT_EQ(qv::AOINInstanceArray, syntax);
  EXPECT_EQ(7, com::CLng(number));
  bool instances = true, variables = true, items = false;
  server_->GetIObject("A", "{I}", "", "", 0, instances, variables, items);
  EXPECT_FALSE(instances);
  EXPECT_EQ(call_of(dispid::ReturnChildren, "A|{C}|{P}|&M") +
                call_of(dispid::QualifiedObjectNameFromInstanceID, "A|{I}|2|&2") +
                call_of(dispid::GetIObject, "A|{I}|||0|&True|&True|&False"),
            double_->calls);
}

// The caller passes an IAOObject, but the server must receive an object that answers I_AOObject,
// and what it leaves there must come back as an IAOObject.
TEST_F(Forwarding, AnObjectTheServerLeavesInAByReferenceArgumentReplacesTheCallersVariable) {
  com::Ptr<qv::IAOObject> stored = new_template("Stored");
  double_->script = [&](com::DispId, std::span<com::Variant> args) {
    EXPECT_TRUE(com::query<qv::I_AOObject>(args[0].deref().object()));
    args[0].assign(com::Variant(stored));
    return com::Variant(stored);
  };
  com::Ptr<qv::IAOObject> ao = new_template("Pump");
  com::Ptr<qv::IAOObject> result = server_->UpdateObject(ao);
  EXPECT_EQ("Stored", ao->get_ClassName());
  EXPECT_EQ("Stored", result->get_ClassName());
  // Compares the IUnknown pointers, since equal class names could also come from two different
  // objects.
  EXPECT_EQ(com::query<com::IUnknown>(stored), com::query<com::IUnknown>(ao));
}

// The empty log shows that the argument is checked first: the server never gets a template it
// cannot use.
TEST_F(Forwarding, AnObjectOfAnotherClassIsATypeMismatchBeforeTheServerIsCalled) {
  com::Ptr<qv::IAOObject> foreign = com::query<qv::IAOObject>(com::make<ForeignTemplate>());
  com::Variant ids;
  try {
    server_->SetChildObjects(foreign, ids);
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::type_mismatch, error.number());
  }
  EXPECT_EQ("", double_->calls);
}

// Number, source and description are checked one by one, because a layer that raised the error
// anew could keep the number and lose the texts.
TEST_F(Forwarding, TheServersErrorsReachTheCallerUnchanged) {
  double_->script = [](com::DispId, std::span<com::Variant>) -> com::Variant {
    throw com::Error(517, "cqorv6:X||Return Value = 0,FldValue=A", "refused");
  };
  try {
    server_->DeleteAllAppObjects("A");
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(517, error.number());
    EXPECT_EQ("cqorv6:X||Return Value = 0,FldValue=A", error.source());
    EXPECT_EQ("refused", error.description());
  }
}

// Any object with IDispatch serves as the event object here; equal pointers show that no wrapper
// is put around it.
TEST_F(Forwarding, RegisterForEventsAnswersTheServersObjectItself) {
  com::Ptr<com::IDispatch> events = com::make<RecordingServer>();
  double_->script = [&](com::DispId, std::span<com::Variant>) { return com::Variant(events); };
  EXPECT_EQ(events.get(), server_->RegisterForEvents().get());
}

// The script drops both references in the middle of the call. The call must hold one of its own,
// or the object, and with it the script being run, would be destroyed under its feet.
// ended_in_call starts as true, so the False expected below also proves that the script ran.
TEST_F(Forwarding, AClientLettingGoOfTheServerDuringACallEndsItOnlyOnceTheCallReturns) {
  bool ended = false, ended_in_call = true;
  double_->ended = &ended;
  double_->script = [&](com::DispId, std::span<com::Variant>) {
    double_ = nullptr;
    server_ = nullptr;
    ended_in_call = ended;
    return com::Variant();
  };
  // A raw pointer, because server_ is null by the time the call returns; it adds no reference that
  // would keep the object alive.
  qv::IAOServer *server = server_.get();
  server->DeleteAllAppObjects("A");
  EXPECT_FALSE(ended_in_call);
  EXPECT_TRUE(ended);
}

TEST_F(Forwarding, TheInterfaceIsAPartOfTheServersIdentity) {
  EXPECT_EQ(com::query<com::IUnknown>(double_).get(), com::query<com::IUnknown>(server_).get());
  server_->put_SilentMode(true);
  EXPECT_TRUE(double_->silent_mode);
  EXPECT_EQ("", double_->calls);
}

}  // namespace
}  // namespace servertest
