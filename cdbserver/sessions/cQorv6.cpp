// The server object's life: what it makes when it starts and releases when it ends, and the
// members of its default interface.
#include "sessions/cQorv6.h"

#include <cstdlib>

#include "com/create.h"
#include "com/late_binding.h"
#include "forms/form.h"
#include "sessions/CfgStore.h"
#include "sessions/asap_mode.h"
#include "sessions/record_arrays.h"
#include "sessions/resume_next.h"
#include "writes/deep_copy.h"

namespace cdbserver {

using com::Variant;

cQorv6::cQorv6() {
  ASAPMode = ReadASAPMode();
  ClearPendingEvents();
  CfgControl = cfg_store().QvCfg7();
  Subscribe();
  try {
    Strings = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
    Files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
    SparePath = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    EventHub = com::create<qv::IQorvEventHub>(qv::event_hub_progid);
    WorkPath = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    Guids = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib");
    // The control's answer is not looked at: a name the library does not know leaves the
    // value the control wrote.
    for (const CfgConstantName &constant : cfg_constant_names) {
      com::call(CfgControl, "GetDefineValue", constant.name, Variant::ref(Constants.*constant.value));
    }
    TagAttributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  } catch (const com::Error &) {
    // The object is not made, so its handler may not be reached any more.
    Unsubscribe();
    throw;
  }
}

cQorv6::~cQorv6() {
  ResumeNext([&] { CloseSession(); });
  ResumeNext([&] { Unsubscribe(); });
  CfgControl = Variant();
  Strings.reset();
  TagAttributes.reset();
  SparePath.reset();
  Files.reset();
  WorkPath.reset();
  EventHub.reset();
  ResumeNext([] { forms::unload_all(com::module_name()); });
}

std::string cQorv6::get_Qorv() {
  if (Files->FileExists(InstallDir + "\\" + "qvbuild.id")) return InstallDir;
  const char *qorv = std::getenv("QORV");
  return qorv != nullptr ? qorv : "";
}

void cQorv6::put_Qorv(const std::string &directory) {
  // Compared exactly: the same directory in another letter case is stored again and reopens
  // the session.
  if (Files->FileExists(directory + "\\" + "qvbuild.id") && directory != InstallDir) {
    InstallDir = directory;
    CloseSession();
  }
}

com::Ptr<com::IDispatch> cQorv6::get_SessionHandle() { return CfgControl.object(); }

Variant cQorv6::MergeRecords(Variant &records, Variant &records2) { return MergeRecordArrays(records, records2); }

const com::ClassInfo cqorv6_class{
    {.clsid = com::Guid::of("{D34BE139-22FF-4D74-BAC1-8350C8DC5A8E}"),
     .description = "QorvCDBServer.cQorv6",
     .progid = "QorvCDBServer.cQorv6.1",
     .version_independent_progid = "QorvCDBServer.cQorv6",
     .server = com::Server::local,
     .instancing = com::Instancing::single_use,
     .typelib = com::Guid::of("{BB264314-532A-4D56-943F-5B60F6E5DD2A}"),
     .appid = com::Guid::of("{7282B501-7450-4EF2-AFAE-23B183D1E44C}"),
     .appid_name = "QorvCDBServer",
     .executable = "QorvCDBServer"},
    &com::create_object<cQorv6>};

}  // namespace cdbserver
