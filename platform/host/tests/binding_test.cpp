// Binding the host's namespace: paths, names in any case, properties, schema and commits.
#include "com/array.h"
#include "com/basic.h"
#include "com/enumerator.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"
#include "namespace_fixture.h"

namespace {

using hosttest::application;
using hosttest::installation;
using hosttest::sample;

class Binding : public com::testing::ComTest {
 protected:
  // Written anew for each test, so a commit in one is not seen by the next.
  void SetUp() override { hosttest::write_fixture_namespace(); }

  // Lists the children through the COM enumerator rather than by index, so the order checked is
  // the one an enumerating client sees.
  static std::vector<std::string> child_names(const com::Ptr<qv::IADs> &object) {
    std::vector<std::string> names;
    com::Ptr<com::IEnumVariant> children = com::query<qv::IADsContainer>(object)->get_NewEnum();
    com::Variant items;
    int32_t fetched = 0;
    // One call asks for up to 100 items; fetched says how many came, and a longer list would be
    // cut there.
    children->Next(100, items, fetched);
    for (int32_t i = 0; i < fetched; ++i) {
      names.push_back(com::query<qv::IADs>(items.array().get({i}).object())->get_Name());
    }
    return names;
  }
  // Also checks that the array starts at element 0, which the texts alone would not show.
  static std::vector<std::string> strings(const com::Variant &list) {
    EXPECT_EQ(0, list.array().lbound());
    return list.array().strings();
  }
};

// Each path is bound in some spelling, and name, class, path and parent must come back as stored.
// A namespace's root has an empty parent, while the parent of its direct child is the root's path
// with both slashes.
TEST_F(Binding, PathsNameObjectsInAnyCaseAndObjectsAnswerInTheirStoredCase) {
  struct Case {
    const char *path, *name, *class_name, *ads_path, *parent;
  } cases[] = {
      {"HALDREXNS://", "HALDREXNS:", "Namespace", "HALDREXNS://", ""},
      {"haldrexns://", "HALDREXNS:", "Namespace", "HALDREXNS://", ""},
      {"PelloryNS://", "PELLORYNS:", "Namespace", "PELLORYNS://", ""},
      {"HALDREXNS://workspaces", "Workspaces", "Workspaces", "HALDREXNS://Workspaces", "HALDREXNS://"},
      {"Haldrexns://WORKSPACES/sample/quorvane/sampleapp", "SampleApp", "Qvapp",
       "HALDREXNS://Workspaces/Sample/Quorvane/SampleApp", "HALDREXNS://Workspaces/Sample/Quorvane"},
  };
  for (const Case &c : cases) {
    com::Ptr<qv::IADs> object = host::bind_object(c.path);
    EXPECT_EQ(c.name, object->get_Name()) << c.path;
    EXPECT_EQ(c.class_name, object->get_Class()) << c.path;
    EXPECT_EQ(c.ads_path, object->get_ADsPath()) << c.path;
    EXPECT_EQ(c.parent, object->get_Parent()) << c.path;
  }
}

TEST_F(Binding, APathThatNamesNothingRaises432NamingIt) {
  // Covers an empty path, a namespace without its slashes, an unknown namespace, a missing child,
  // an empty part in the middle, a trailing slash, and Schema without a class.
  for (const char *path : {"", "HALDREXNS:", "FOO://x", "HALDREXNS://Missing", "HALDREXNS://Workspaces//Sample",
                           "HALDREXNS://Workspaces/", "HALDREXNS://Schema"}) {
    try {
      host::bind_object(path);
      // Reached only if bind_object did not raise.
      ADD_FAILURE() << path << " was bound";
    } catch (const com::Error &error) {
      EXPECT_EQ(432, error.number()) << path;
      // The description must quote the path exactly as given, so the empty path has to appear as
      // two quotes.
      EXPECT_NE(std::string::npos, error.description().find(std::string("\"") + path + "\"")) << error.description();
    }
  }
}

TEST_F(Binding, ContainersListTheirChildrenInFileOrderAndLeavesHaveNone) {
  com::Ptr<qv::IADs> root = host::bind_object("HALDREXNS://");
  EXPECT_EQ(2, com::query<qv::IADsContainer>(root)->get_Count());
  // The schema is no child of the root.
  EXPECT_EQ((std::vector<std::string>{"Workspaces", "Tag_Explorers"}), child_names(root));
  EXPECT_EQ((std::vector<std::string>{"SampleApp"}), child_names(host::bind_object(installation)));
  com::Ptr<qv::IADs> leaf = host::bind_object(application);
  // A leaf still answers as a container, with a count of 0, so callers need no special case for
  // it.
  EXPECT_EQ(0, com::query<qv::IADsContainer>(leaf)->get_Count());
  EXPECT_TRUE(child_names(leaf).empty());
  EXPECT_EQ(0, com::query<qv::IADsContainer>(host::bind_object("PELLORYNS://"))->get_Count());
}

TEST_F(Binding, PropertiesAreStringsByAnyCaseOfTheirNameAndAbsentOnesEmpty) {
  com::Ptr<qv::IADs> object = host::bind_object(installation);
  EXPECT_EQ("/opt/qorv", com::CStr(object->Get("qorvdir")));
  EXPECT_EQ(com::VarType::String, object->Get("ServerIP").type());
  // Reading an absent property gives Empty and does not raise, so a caller can tell it from a
  // stored text by its type.
  EXPECT_TRUE(object->Get("RefPath").is_empty());
  EXPECT_TRUE(object->Get("@").is_empty());
}

TEST_F(Binding, TheSchemaOfAClassListsItsPropertiesFromElementZero) {
  com::Ptr<qv::IADs> object = host::bind_object(application);
  EXPECT_EQ("HALDREXNS://Schema/Qvapp", object->get_Schema());
  com::Ptr<qv::IADsClass> schema = com::query<qv::IADsClass>(host::bind_object(object->get_Schema()));
  ASSERT_TRUE(schema);
  EXPECT_EQ((std::vector<std::string>{"QvappDir"}), strings(schema->get_MandatoryProperties()));
  EXPECT_EQ((std::vector<std::string>{"TreeDomainView", "DisplayName"}), strings(schema->get_OptionalProperties()));
  // The class of this object has no properties described. Its schema must still bind and answer
  // two empty arrays instead of raising.
  com::Ptr<qv::IADsClass> undescribed =
      com::query<qv::IADsClass>(host::bind_object(host::bind_object(sample)->get_Schema()));
  EXPECT_TRUE(strings(undescribed->get_MandatoryProperties()).empty());
  EXPECT_TRUE(strings(undescribed->get_OptionalProperties()).empty());
}

TEST_F(Binding, PutKeepsATextUntilSetInfoCommitsIt) {
  com::Ptr<qv::IADs> object = host::bind_object(application);
  object->Put("TreeDomainView", com::Variant(int32_t{2}));
  EXPECT_EQ("2", com::CStr(object->Get("treedomainview")));
  // A second object bound to the same path reads the stored state, so it shows that Put alone has
  // written nothing.
  EXPECT_TRUE(host::bind_object(application)->Get("TreeDomainView").is_empty());
  object->SetInfo();
  EXPECT_EQ("2", com::CStr(host::bind_object(application)->Get("TreeDomainView")));
  object->Put("QvappDir", com::Variant("/elsewhere"));
  // Reloads the object and drops the uncommitted Put, so the stored directory is back.
  object->GetInfo();
  EXPECT_EQ("/apps/sample", com::CStr(object->Get("QvappDir")));
}

TEST_F(Binding, PutRefusesWhatTheFileCannotHold) {
  com::Ptr<qv::IADs> object = host::bind_object(application);
  // Put itself must refuse these names, before any SetInfo: empty, with an equals sign or a line
  // break, opening with a hash or a bracket, a lone at sign, or with blanks at either end.
  for (const char *name : {"", "a=b", "#note", "[x", "@", " lead", "trail\t", "two\nlines"}) {
    EXPECT_COM_ERROR(com::err::invalid_call, object->Put(name, com::Variant("v")));
  }
  EXPECT_COM_ERROR(com::err::invalid_call, object->Put("Note", com::Variant("two\r\nlines")));
  // Commits after the refusals to show that no refused value stayed behind in the object.
  object->SetInfo();
  EXPECT_TRUE(host::bind_object(application)->Get("Note").is_empty());
}

}  // namespace
