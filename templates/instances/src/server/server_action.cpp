// The frame every instance operation of the server runs in: the server action with its queued
// work, the last error, how an error reaches the user or the caller, the configuration database
// server it writes through, the progress events and the tag settings of the record writes.
#include <functional>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/prompt.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The event ids of __AOObjectServer.
constexpr com::DispId provide_feedback_event = 1;
constexpr com::DispId end_feedback_event = 2;
constexpr com::DispId begin_feedback_event = 3;

// A step of the action's end: one that fails must not keep the next from running.
void each_step(const std::function<void()> &step) {
  try {
    step();
  } catch (const com::Error &) {
  }
}

}  // namespace

void AOObjectServer::BeginServerAction() {
  if (ServerActionCount != 0) return;
  if (!TagSettingsSetByClient) {
    AttributeModFlags = 0;
    TagEdit = 0;
  }
  ServerActionCount = 1;
}

void AOObjectServer::EndServerAction() {
  RequestedInstanceNumber = 0;
  SuppressEOFMessages = false;
  --ServerActionCount;
  if (ServerActionCount <= 0) {
    ServerActionCount = 0;
    if (!TagSettingsSetByClient) {
      AttributeModFlags = 0;
      TagEdit = 0;
    }
    each_step([this] {
      if (LastErrorNumber == 0) FlushRecordDeletes();
    });
    each_step([this] { ClearRecordDeleteQueue(); });
    each_step([this] {
      if (LastErrorNumber == 0) FlushFileRewrites();
    });
    each_step([this] { ClearFileRewriteQueue(); });
    each_step([this] { ClearPendingQueue(); });
  }
  each_step([this] { GeneratedValues->Reset(); });
  each_step([this] { RaiseEndFeedBack(); });
}

void AOObjectServer::ClearLastError() {
  LastErrorNumber = 0;
  LastErrorDescription.clear();
  LastErrorSource.clear();
  SuppressEOFMessages = false;
}

void AOObjectServer::SetLastError(int32_t Number, const std::string &Description, const std::string &Source) {
  LastErrorNumber = Number;
  LastErrorDescription = Description;
  LastErrorSource = Source;
  ServerActionCount = 0;
  AttributeModFlags = 0;
  TagEdit = 0;
}

void AOObjectServer::ReportError(const std::string &Description, const std::string &Source, int32_t Number) {
  if (SilentMode) {
    com::Error error(Number, Source, Description);
    if (ClientReportedError && !*ClientReportedError) *ClientReportedError = error;
    throw error;
  }
  com::prompt::msgbox(Description, com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib");
}

void AOObjectServer::ConnectCDBServer() {
  if (!CDBServer) CDBServer = com::create<qv::IAppObjWrite>("QorvCDBServer.cQorv6");
}

void AOObjectServer::SetInstanceDetails(const com::Ptr<AOIObject> &G, const com::Ptr<qv::I_Instance> &Ins) {
  Ins->put_InstanceBaseName(G->EvaluateInstanceBaseName());
  Ins->put_InstanceDescription(G->EvaluateInstanceDescription());
  Ins->put_InstanceDisabled(G->EvaluateInstanceDisabled() ? com::vb_true : com::vb_false);
  Ins->put_InstanceKey(G->EvaluateInstanceKey());
  Ins->put_InstanceNumber(G->get_Instance());
}

bool AOObjectServer::RaiseProvideFeedback(const std::string &Description) {
  int16_t cancel = com::vb_false;
  com::Variant args[] = {com::Variant(Description), com::Variant(std::string()), com::Variant::ref_boolean(cancel)};
  points_.point(qv::AOObjectServerEvents::iid)->fire(provide_feedback_event, args);
  return cancel == com::vb_false;
}

void AOObjectServer::RaiseBeginFeedBack(int32_t &ServerAction) {
  // The sinks get a reference, but the operation goes on with its own value.
  int32_t told = ServerAction;
  com::Variant args[] = {com::Variant::ref(told)};
  points_.point(qv::AOObjectServerEvents::iid)->fire(begin_feedback_event, args);
}

void AOObjectServer::RaiseEndFeedBack() { points_.point(qv::AOObjectServerEvents::iid)->fire(end_feedback_event, {}); }

}  // namespace templatelib
