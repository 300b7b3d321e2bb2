/*
 * Checks an instantiated object and the list that holds such objects, each through late-bound
 * calls and through a typed interface on the same object. The first tests cover values that do not
 * simply read back as written: the application path, the data flags and the node class. The last
 * one follows objects through adding, lookup, enumeration and removal by InstanceID. Unlike a list
 * that answers Nothing, this one raises on a missed lookup by either route.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/create.h"
#include "com/enumerator.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "interfaces/templatelib_instances.h"

namespace {

class InstantiatedObjects : public com::testing::ComTest {
 protected:
  // Created first because shared_ is initialised from it, in declaration order.
  com::Variant object_ = com::CreateObject("TemplateLib.IObject");
  com::Ptr<qv::IAOIObject> shared_ = com::query<qv::IAOIObject>(com::object_of(object_));
};

TEST_F(InstantiatedObjects, AWindowsDirectoryIsUpperCasedAndANativeOneKeepsItsCase) {
  struct Case {
    const char *given, *stored;
  };
  // Drive and UNC paths are stored in upper case, while a path starting with a slash keeps its
  // case, as file names on such systems may differ by case alone. Each path is written by both
  // routes, since both setters must apply the rule.
  for (const Case &c : {Case{"c:\\apps\\plant", "C:\\APPS\\PLANT"},
                        Case{"\\\\host\\share\\plant", "\\\\HOST\\SHARE\\PLANT"},
                        Case{"/tmp/x/Plant", "/tmp/x/Plant"}}) {
    SCOPED_TRACE(c.given);
    com::let(object_, "Qvapp", std::string(c.given));
    EXPECT_EQ(com::CStr(com::get(object_, "Qvapp")), c.stored);
    shared_->put_Qvapp(c.given);
    EXPECT_EQ(shared_->get_Qvapp(), c.stored);
  }
}

TEST_F(InstantiatedObjects, TheDataFlagsReadFalseUntilTheInstancesAreThere) {
  // Both flags are set to true while InstanceDataAvailable is still false, so they read false.
  // Setting that one flag turns both true without writing them again: the values were kept and
  // only hidden.
  com::let(object_, "InstanceTVarDataAvailable", true);
  shared_->put_OPCItemDataAvailable(true);
  EXPECT_FALSE(com::CBool(com::get(object_, "InstanceTVarDataAvailable")));
  EXPECT_FALSE(shared_->get_OPCItemDataAvailable());
  com::let(object_, "InstanceDataAvailable", true);
  EXPECT_TRUE(com::CBool(com::get(object_, "InstanceTVarDataAvailable")));
  EXPECT_TRUE(shared_->get_OPCItemDataAvailable());
  EXPECT_TRUE(shared_->get_InstanceDataAvailable());
}

TEST_F(InstantiatedObjects, TheNodeClassFollowsTheKindGivenOrTheTemplatesOwn) {
  const std::vector<std::string> classes{"NC_CFGOBJ_INSTANCE", "NC_FILEOBJ_INSTANCE", "NC_APPOBJ_INSTANCE",
                                         "NC_GROUPOBJ_INSTANCE", "NC_MACROOBJ_INSTANCE"};
  com::Variant app_object = com::CreateObject("TemplateLib.AOObject");
  // The template's own type is set to a group so that the call without a kind, further down, has a
  // result that can be told from the other kinds.
  com::let(app_object, "ObjectType", int32_t{qv::AOGroup});
  com::set(object_, "AppObject", app_object);
  for (int32_t kind = 0; kind < 5; ++kind) {
    // Kinds 0 to 4 select the class names in the order listed, whatever the template's type is;
    // kind 3, for example, gives NC_GROUPOBJ_INSTANCE.
    EXPECT_EQ(com::CStr(com::call(object_, "ReturnInstantiatedNodeClass", kind)), classes[static_cast<size_t>(kind)]);
  }
  // An unknown kind gives an empty name rather than an error, and does not fall back to the
  // template's type.
  EXPECT_EQ(com::CStr(com::call(object_, "ReturnInstantiatedNodeClass", int32_t{9})), "");
  EXPECT_EQ(com::CStr(com::call(object_, "ReturnInstantiatedNodeClass")), "NC_GROUPOBJ_INSTANCE");
  // A numeric string is accepted as a kind: "1" selects the second name.
  com::Variant given(std::string("1"));
  EXPECT_EQ(shared_->ReturnInstantiatedNodeClass(given), "NC_FILEOBJ_INSTANCE");
  EXPECT_TRUE(com::same_object(shared_->get_AppObject(), com::object_of(app_object)));
  EXPECT_TRUE(com::query<qv::IAOObject>(shared_->get_AppObject()));
}

TEST_F(InstantiatedObjects, AnObjectOwnsItsInstancesFromTheStart) {
  com::Variant instances = com::get(object_, "Instances");
  EXPECT_EQ(com::CLng(com::get(instances, "Count")), 0);
  // Added through the late-bound list and counted through the typed one, which shows that both
  // getters hand out the same list.
  com::call(instances, "Add", std::string("P1"), int32_t{1}, std::string(""), std::string(""), int32_t{0});
  EXPECT_EQ(shared_->get_Instances()->get_Count(), 1);
  EXPECT_EQ(com::CStr(com::get(object_, "ParentInstanceID")), "");
  EXPECT_EQ(com::CLng(com::get(object_, "ParentInstanceNumber")), 0);
}

TEST_F(InstantiatedObjects, ObjectsAreKeyedByInstanceIDAndEveryMissedLookupRaises) {
  com::Variant list = com::CreateObject("TemplateLib.IObjects");
  com::Variant app_object = com::CreateObject("TemplateLib.AOObject");
  com::Variant added = com::call(list, "Add", std::string("{ID-1}"), std::string("Pump"), std::string("c:\\plant"),
                                 app_object, std::string("{PARENT}"), int32_t{2}, true);
  // Add applies the same upper-casing to the path as the property setter does.
  EXPECT_EQ(com::CStr(com::get(added, "Qvapp")), "C:\\PLANT");
  EXPECT_EQ(com::CLng(com::get(added, "ParentInstanceNumber")), 2);
  EXPECT_TRUE(com::CBool(com::get(added, "InstanceDataAvailable")));
  EXPECT_TRUE(com::same_object(com::object_of(com::get(added, "AppObject")), com::object_of(app_object)));

  // {id-1} equals {ID-1} when case is ignored, so the second Add raises 457 and the count stays at
  // 1.
  EXPECT_EQ(error_of([&] {
              com::call(list, "Add", std::string("{id-1}"), std::string("Other"), std::string(""), app_object,
                        std::string(""), int32_t{1}, false);
            }),
            457);
  EXPECT_EQ(com::CLng(com::get(list, "Count")), 1);
  // A missing key raises 5. An integer is a position, and 2 lies beyond the single entry, so it
  // raises 9.
  EXPECT_EQ(error_of([&] { com::call_default(list, std::string("{ID-2}")); }), 5);
  EXPECT_EQ(error_of([&] { com::call_default(list, int32_t{2}); }), 9);
  EXPECT_EQ(error_of([&] { com::call(list, "Remove", std::string("{ID-2}")); }), 5);

  auto shared = com::query<qv::IAOIObjects>(com::object_of(list));
  ASSERT_TRUE(shared);
  com::Ptr<qv::IAOObject> template_object = com::query<qv::IAOObject>(com::object_of(app_object));
  com::Ptr<qv::IAOIObject> second = shared->Add("{ID-2}", "Valve", "/apps/Plant", template_object, "", 1, false);
  // The pointer handed to Add must still refer to the same template object after the call.
  EXPECT_TRUE(com::same_object(template_object, com::object_of(app_object)));
  EXPECT_EQ(second->get_Qvapp(), "/apps/Plant");
  EXPECT_EQ(shared->get_Item(com::Variant("{id-2}"))->get_InstanceBaseName(), "Valve");
  EXPECT_EQ(error_of([&] { shared->get_Item(com::Variant("{ID-3}")); }), 5);
  EXPECT_EQ(error_of([&] { shared->Remove(com::Variant(int32_t{3})); }), 9);

  std::vector<std::string> ids;
  com::for_each(list, [&](const com::Variant &item) { ids.push_back(com::CStr(com::get(item, "InstanceID"))); });
  // Enumeration follows the order of adding.
  EXPECT_EQ(ids, (std::vector<std::string>{"{ID-1}", "{ID-2}"}));
  shared->Remove(com::Variant("{ID-1}"));
  EXPECT_EQ(shared->get_Count(), 1);
}

}  // namespace
