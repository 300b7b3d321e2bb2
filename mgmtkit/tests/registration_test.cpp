/*
 * Checks what registration writes to the machine settings and what unregistration removes, how
 * clients reach the classes by ProgID and late binding, and when the Verbose setting is read and
 * written. The tests expect the classes to be registered before they begin. They read the settings
 * directly, and they call the registration entries in the library file that the registered class
 * itself names, so the class key has to exist before an entry can be run.
 */
#include <dlfcn.h>

#include "admin_fixture.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "objects/admin_classes.h"
#include "settings/settings.h"

namespace mgmtkit::testing {
namespace {

class SecurityRegistration : public AdminFixture {
 protected:
  static bool has_key(const std::string &path) {
    settings::Key key;
    return settings::open_key(settings::Scope::machine, path, key) == settings::Status::ok;
  }
  // A missing key and a missing value both give nullopt, which differs from a value that is
  // present but empty.
  static std::optional<std::string> value(const std::string &path, const char *name) {
    settings::Key key;
    if (settings::open_key(settings::Scope::machine, path, key) != settings::Status::ok) return std::nullopt;
    return key.value(name);
  }
  // Runs the library's own registration entry, as comreg does.
  static int run_entry(const char *name) {
    std::optional<std::string> library =
        value("Software\\Classes\\CLSID\\{BA2CB938-C99F-11D1-AF87-00C04FD8E2D5}\\InprocServer32", "@");
    // -1 stands for an unregistered class, a library that does not load or an entry that is not
    // exported; the entries themselves answer 0 on success.
    if (!library) return -1;
    void *handle = dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return -1;
    auto entry = reinterpret_cast<int (*)()>(dlsym(handle, name));
    return entry != nullptr ? entry() : -1;
  }
};

TEST_F(SecurityRegistration, RegistrationWritesTheClassesAndAdminAppAndUnregistrationRemovesThem) {
  const std::string data_lib = "Software\\Classes\\CLSID\\{BA2CB938-C99F-11D1-AF87-00C04FD8E2D5}";
  const std::string ret_val = "Software\\Classes\\CLSID\\{9AFDD575-E389-11D1-AFAE-00C04FD8E2D5}";
  EXPECT_EQ(value(data_lib, "@"), "Haldrex Quorvane AdminDataLib Class");
  EXPECT_EQ(value(data_lib + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_TRUE(has_key(data_lib + "\\Programmable"));
  EXPECT_EQ(value(data_lib + "\\TypeLib", "@"), mgmtkit_typelib.text());
  EXPECT_EQ(value(ret_val, "@"), "Haldrex Quorvane AdminRetVal Class");
  EXPECT_EQ(value("Software\\Classes\\Pellory.AdminDataLib\\CurVer", "@"), "Pellory.AdminDataLib.1");
  EXPECT_EQ(value("Software\\Classes\\Pellory.AdminRetVal\\CurVer", "@"), "Pellory.AdminRetVal.1");
  // The value must exist and be empty; an absent one would give nullopt and fail.
  EXPECT_EQ(value(admin_app_key, "Path"), "");
  EXPECT_EQ(value(admin_app_key, "Verbose"), "OFF");

  // One value is altered and one is added that registration does not write, to see what
  // registering again does to a key already in use.
  settings::Changes changes;
  changes.set_value(admin_app_key, "Verbose", "ON");
  changes.set_value(admin_app_key, "Stale", "x");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  ASSERT_EQ(run_entry("qvcom_register_server"), 0);
  EXPECT_EQ(value(admin_app_key, "Verbose"), "OFF");
  // The added value is gone, so registering replaces the whole key and does not merge into it.
  EXPECT_EQ(value(admin_app_key, "Stale"), std::nullopt);
}

TEST_F(SecurityRegistration, UnregistrationRemovesEverythingItWrote) {
  // The path has to be read before the entry runs, because unregistering deletes the key that
  // holds it.
  std::optional<std::string> library =
      value("Software\\Classes\\CLSID\\{BA2CB938-C99F-11D1-AF87-00C04FD8E2D5}\\InprocServer32", "@");
  ASSERT_TRUE(library);
  void *handle = dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  auto unregister = reinterpret_cast<int (*)()>(dlsym(handle, "qvcom_unregister_server"));
  ASSERT_NE(unregister, nullptr);
  ASSERT_EQ(unregister(), 0);
  // Both class keys, the ProgIDs with and without their version, and the key of the admin
  // application.
  for (const char *key : {"Software\\Classes\\CLSID\\{BA2CB938-C99F-11D1-AF87-00C04FD8E2D5}",
                          "Software\\Classes\\CLSID\\{9AFDD575-E389-11D1-AFAE-00C04FD8E2D5}",
                          "Software\\Classes\\Pellory.AdminDataLib", "Software\\Classes\\Pellory.AdminDataLib.1",
                          "Software\\Classes\\Pellory.AdminRetVal", "Software\\Classes\\Pellory.AdminRetVal.1",
                          admin_app_key}) {
    EXPECT_FALSE(has_key(key)) << key;
  }
  EXPECT_EQ(error_of([] { com::CreateObject("Pellory.AdminDataLib"); }), com::err::cannot_create);
}

TEST_F(SecurityRegistration, ClientsReachTheClassesByProgIdAndLateBinding) {
  write_admin(admin_text());
  com::Variant lib = com::CreateObject("Pellory.AdminDataLib");
  com::let(lib, "QvappDir", app_.path());
  EXPECT_EQ(com::CStr(com::get(lib, "QvappDir")), app_.path());
  EXPECT_EQ(com::CLng(com::call(lib, "VerifyAdminPassword", "SECRET")), 1);
  // Passed by reference, so that AddUser can put its result object in place of Nothing.
  com::Variant result = com::Variant::nothing();
  com::call(lib, "AddUser", password, "Operator1", "pw", com::Variant::ref(result));
  EXPECT_EQ(com::CLng(com::get(result, "Success")), 1);
  EXPECT_EQ(com::CStr(com::get(result, "Description")), "Success");
  // Starts at 5, so the 0 checked below must come from the call.
  com::Variant type = int16_t{5};
  com::call(lib, "GetVerificationType", password, com::Variant::ref(type));
  EXPECT_EQ(com::CInt(type), 0);

  com::Ptr<com::IDispatch> object = lib.object();
  EXPECT_EQ(object->GetIDOfName("QorvDir"), 24);
  // Names are looked up without regard to case. Late-bound clients call by these numbers, so they
  // must stay fixed.
  EXPECT_EQ(object->GetIDOfName("getsecurity"), 23);
  com::Ptr<com::ISupportErrorInfo> info = com::query<com::ISupportErrorInfo>(object);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(qv::IAdminDataLib::iid.text()), com::S_OK);
  // Error information is promised for IAdminDataLib only; another interface answers S_FALSE and
  // raises no error.
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(qv::IAdminRetVal::iid.text()), com::S_FALSE);
  com::Ptr<com::IConnectionPointContainer> points = com::query<com::IConnectionPointContainer>(object);
  ASSERT_TRUE(points);
  // The object is a connection point container, but asking it for this interface raises an error.
  EXPECT_EQ(error_of([&] { points->FindConnectionPoint(qv::IAdminDataLib::iid.text()); }),
            com::error_number(com::CONNECT_E_NOCONNECTION));
}

TEST_F(SecurityRegistration, VerboseIsReadAtCreationAndWrittenOnlyToAnExistingKey) {
  EXPECT_EQ(lib_->get_Verbose(), 0);
  // The key is missing, so the write fails, but the object has already taken the new value:
  // get_Verbose then answers 1. The key is not created on the way.
  EXPECT_EQ(error_of([&] { lib_->put_Verbose(1); }), com::E_FAIL);
  EXPECT_EQ(lib_->get_Verbose(), 1);
  EXPECT_FALSE(has_key(verbose_key));

  settings::Changes changes;
  // The setting is the default value of a key of its own, apart from the Verbose value that
  // registration writes under admin_app_key.
  changes.set_value(verbose_key, "@", "ON");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  // A new object is needed, because the setting is read when the object is made.
  com::Ptr<CAdminDataLib> created = com::make<CAdminDataLib>();
  EXPECT_EQ(created->get_Verbose(), 1);
  created->put_Verbose(0);
  EXPECT_EQ(value(verbose_key, "@"), "OFF");
  EXPECT_EQ(com::make<CAdminDataLib>()->get_Verbose(), 0);
  // -3 is written as ON, so the argument need not be exactly 1.
  created->put_Verbose(-3);
  EXPECT_EQ(value(verbose_key, "@"), "ON");
}

}  // namespace
}  // namespace mgmtkit::testing
