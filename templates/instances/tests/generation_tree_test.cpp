// The nodes of a generation tree: what a new node holds, the template it is given, how children
// are added and numbered, and how a tree is taken apart.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "com/create.h"
#include "generation_fixture.h"
#include "interfaces/string_processing.h"
#include "settings/settings.h"

namespace {

using generationtest::error_of;
using generationtest::references;
using templatelib::AOIObject;

// Builds AOIObject nodes directly and checks the state they report. com::make gives a
// free-standing node; AddChild on a node gives a child with its template, its handle and settings
// taken from the parent, and enters it in the parent's Children collection. That collection is
// keyed by template and counted from 1, while FindChildInstance goes by instance ID. The nodes
// share the fixture's handle_, so the reference count of that one object shows in the last test
// how many nodes are still alive.
class GenerationTree : public generationtest::GenerationTest {};

TEST_F(GenerationTree, ANewNodeReadsItsInitialValues) {
  com::Ptr<AOIObject> node = com::make<AOIObject>();
  EXPECT_EQ(node->get_Instance(), 1);
  EXPECT_EQ(node->get_NumberOfInstances(), 0);
  EXPECT_TRUE(com::create<qv::IGuidLib>("QorvLibrary.cGuidLib")->IsGuid(node->get_InstanceID()));
  EXPECT_NE(node->get_InstanceID(), com::make<AOIObject>()->get_InstanceID());
  EXPECT_FALSE(node->get_Parent());
  EXPECT_FALSE(node->get_AppObject());
  EXPECT_FALSE(node->get_GenerateHandle());
  EXPECT_FALSE(node->get_Server());
  EXPECT_EQ(node->get_Children()->get_Count(), 0);
  EXPECT_EQ(node->get_Variables()->get_Count(), 0);
  EXPECT_EQ(node->get_ContainerID(), "");
  EXPECT_EQ(node->get_Qvapp(), "");
  EXPECT_EQ(node->get_GeneratedFileOwner(), qv::AOFileOwnedByAO);
}

// Paths written with backslashes read back in upper case, server and drive names included; a path
// with forward slashes keeps its letters.
TEST_F(GenerationTree, DirectoriesAreKeptAsTheLibraryStoresThem) {
  com::Ptr<AOIObject> node = com::make<AOIObject>();
  node->put_Qvapp("c:\\apps\\plant1");
  node->put_Qorv("\\\\server\\qorv");
  EXPECT_EQ(node->get_Qvapp(), "C:\\APPS\\PLANT1");
  EXPECT_EQ(node->get_Qorv(), "\\\\SERVER\\QORV");
  // Upper-casing a native directory would name another one.
  node->put_Qvapp("/srv/apps/Plant1");
  EXPECT_EQ(node->get_Qvapp(), "/srv/apps/Plant1");
}

class UnregisteredService : public GenerationTree, public ::testing::WithParamInterface<const char *> {};

TEST_P(UnregisteredService, NoNodeIsMadeWithoutEachServiceObject) {
  // Root and template are made while the classes are still registered; once the key is removed,
  // the root itself could not be created.
  com::Ptr<AOIObject> root = make_root();
  auto pump = make_template("Pump");
  settings::Changes changes;
  changes.remove_key(com::classes_key(GetParam()));
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  EXPECT_EQ(error_of([] { com::make<AOIObject>(); }), 429);
  EXPECT_EQ(error_of([&] { root->AddChild(pump, handle_); }), 429);
  EXPECT_EQ(root->get_Children()->get_Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachOfTheFour, UnregisteredService,
                         ::testing::Values("QorvCDBObjects.cRecordPath", "QorvLibrary.cGuidLib",
                                           "QorvLibrary.CStringProcessing", "QorvLibrary.cFileRoutines"));

// Handing a record template to a node rewrites the template's own property values. In the two
// RecordField texts {% becomes $Asc(123) and %} becomes $Asc(125), the character codes of the
// braces, so {%A%} reads $Asc(123)A$Asc(125). {Name}, without percent signs, is untouched, and so
// is TablePath.
TEST_F(GenerationTree, ARecordTemplatesLiteralBracesAreEscapedInTheTemplateItself) {
  auto record = make_template("Tank");
  record->get_Properties()->Add("RecordFieldValues", "DESC=Tank {%A%} {Name}");
  record->get_Properties()->Add("RecordFieldAttributes", "DESC={%L%}");
  record->get_Properties()->Add("TablePath", "ALARMS/SHARED/{%X%}");
  com::make<AOIObject>()->putref_AppObject(record);
  auto value_of = [&](const char *name) { return record->get_Properties()->get_Item(com::Variant(name))->get_Value(); };
  EXPECT_EQ(value_of("RecordFieldValues"), "DESC=Tank $Asc(123)A$Asc(125) {Name}");
  EXPECT_EQ(value_of("RecordFieldAttributes"), "DESC=$Asc(123)L$Asc(125)");
  EXPECT_EQ(value_of("TablePath"), "ALARMS/SHARED/{%X%}");

  // The same property on a separate-file template keeps its text: the rewriting depends on the
  // template's kind, not on the property's name alone.
  auto file = make_template("Report", qv::AOQorvFile);
  file->get_Properties()->Add("RecordFieldValues", "DESC={%A%}");
  file->get_Properties()->Add("InstanceText", "{%A%}");
  com::make<AOIObject>()->putref_AppObject(file);
  EXPECT_EQ(file->get_Properties()->get_Item(com::Variant("RecordFieldValues"))->get_Value(), "DESC={%A%}");
  EXPECT_EQ(file->get_Properties()->get_Item(com::Variant("InstanceText"))->get_Value(), "{%A%}");
}

// partial has one of the two texts and bare has neither. A missing property raises nothing, and
// the text that is there is still escaped.
TEST_F(GenerationTree, ARecordTemplateWithoutItsTextsIsStoredWithoutError) {
  auto partial = make_template("Tank");
  partial->get_Properties()->Add("RecordFieldValues", "{%A%}");
  com::Ptr<AOIObject> node = com::make<AOIObject>();
  node->putref_AppObject(partial);
  EXPECT_EQ(node->get_AppObject(), com::Ptr<qv::I_AOObject>(partial));
  EXPECT_EQ(partial->get_Properties()->get_Item(com::Variant("RecordFieldValues"))->get_Value(), "$Asc(123)A$Asc(125)");
  auto bare = make_template("Bare");
  node->putref_AppObject(bare);
  EXPECT_EQ(node->get_AppObject(), com::Ptr<qv::I_AOObject>(bare));
}

TEST_F(GenerationTree, TheRootReadsItsFixedInstanceID) {
  com::Ptr<AOIObject> root = make_root();
  root->put_InstanceID("{STORED}");
  EXPECT_EQ(root->get_InstanceID(), "AObjectInstancesRoot");
  com::Ptr<AOIObject> child = root->AddChild(make_template("Pump"), handle_);
  child->put_InstanceID("{STORED}");
  EXPECT_EQ(child->get_InstanceID(), "{STORED}");
}

// Directories and Server come down from the parent, template and handle from the arguments.
// ContainerID depends on the template's kind: the application object Station becomes its own
// container, {Station} in place of the root's {TOP}, and the record Pump below it takes over
// {Station}.
TEST_F(GenerationTree, AChildTakesItsParentsSettings) {
  com::Ptr<AOIObject> root = make_root();
  root->put_ContainerID("{TOP}");
  auto server = com::make<templatelib::AOObjectServer>();
  root->putref_Server(server);
  auto station = make_template("Station", qv::AOApplicationObject);
  auto pump = make_template("Pump");
  auto other = com::make<generationtest::RecordingValues>();
  com::Ptr<AOIObject> container = root->AddChild(station, other, com::Variant("{GIVEN}"));
  EXPECT_EQ(container->get_Parent(), root);
  EXPECT_EQ(container->get_AppObject(), com::Ptr<qv::I_AOObject>(station));
  EXPECT_EQ(container->get_GenerateHandle(), com::Ptr<qv::IGeneratedValues>(other));
  EXPECT_EQ(container->get_Qvapp(), "C:\\APPS\\PLANT1");
  EXPECT_EQ(container->get_Qorv(), "C:\\QORV");
  EXPECT_EQ(container->get_ContainerID(), "{Station}");
  EXPECT_EQ(container->get_InstanceID(), "{GIVEN}");
  EXPECT_EQ(container->get_Server(), server);
  com::Ptr<AOIObject> record = container->AddChild(pump, handle_);
  EXPECT_EQ(record->get_ContainerID(), "{Station}");
  EXPECT_EQ(record->get_Server(), server);
  // The key is the template's ID, not the instance ID {GIVEN}, and its letter case does not
  // matter.
  EXPECT_EQ(root->get_Children()->get_Item(com::Variant("{STATION}")), container);
  EXPECT_EQ(root->get_Children()->get_Item(com::Variant(int32_t{1})), container);
  // Pump sits below the container, so the root's collection has no such key. An unknown key raises
  // 5, a position past the end 9.
  EXPECT_EQ(error_of([&] { root->get_Children()->get_Item(com::Variant("{Pump}")); }), 5);
  EXPECT_EQ(error_of([&] { root->get_Children()->get_Item(com::Variant(int32_t{2})); }), 9);
}

TEST_F(GenerationTree, TwoChildrenOfOneTemplateAreMadeButOneIsKept) {
  com::Ptr<AOIObject> root = make_root();
  auto pump = make_template("Pump");
  com::Ptr<AOIObject> first = root->AddChild(pump, handle_);
  // The key for Pump is already taken. The second node is still returned, as a node of its own,
  // but the collection goes on holding the first, so a returned pointer does not prove that the
  // node is in the tree.
  com::Ptr<AOIObject> second = root->AddChild(pump, handle_);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(root->get_Children()->get_Count(), 1);
  EXPECT_EQ(root->get_Children()->get_Item(com::Variant(int32_t{1})), first);
  root->get_Children()->Remove(com::Variant("{nothing}"));
  root->get_Children()->Remove(com::Variant("{PUMP}"));
  EXPECT_EQ(root->get_Children()->get_Count(), 0);
}

TEST_F(GenerationTree, ANodeIsReturnedAsFarAsItWasSetUp) {
  com::Ptr<AOIObject> root = make_root();
  auto children = com::make<templatelib::AOIObjects>();
  // Without a parent the setup stops early: a node comes back, but it has no template and no entry
  // in the collection. A null template passed to AddChild raises error 91 instead, and the root
  // gains no child.
  com::Ptr<AOIObject> orphan = children->Add(make_template("Pump"), nullptr);
  ASSERT_TRUE(orphan);
  EXPECT_FALSE(orphan->get_AppObject());
  EXPECT_EQ(children->get_Count(), 0);
  EXPECT_EQ(error_of([&] { root->AddChild(nullptr, handle_); }), 91);
  EXPECT_EQ(root->get_Children()->get_Count(), 0);
}

TEST_F(GenerationTree, DepthCountsTheLevelsBelowTheRoot) {
  com::Ptr<AOIObject> root = make_root();
  com::Ptr<AOIObject> station = root->AddChild(make_template("Station", qv::AOApplicationObject), handle_);
  com::Ptr<AOIObject> pump = station->AddChild(make_template("Pump"), handle_);
  EXPECT_EQ(station->ReturnDepth(), 0);
  EXPECT_EQ(pump->ReturnDepth(), 1);
  EXPECT_EQ(error_of([] { com::make<AOIObject>()->ReturnDepth(); }), 91);
}

// Zero asks for the next number, 4 to 5, while 9 is set as it stands. At INT_MAX the next number
// would overflow: error 6 is raised and the number stays as it was.
TEST_F(GenerationTree, InstanceNumbersMoveOnOrAreSet) {
  com::Ptr<AOIObject> node = make_root()->AddChild(make_template("Pump"), handle_);
  node->put_Instance(4);
  node->SetInstanceNumber(0);
  EXPECT_EQ(node->get_Instance(), 5);
  node->SetInstanceNumber(9);
  EXPECT_EQ(node->get_Instance(), 9);
  node->put_Instance(INT_MAX);
  EXPECT_EQ(error_of([&] { node->SetInstanceNumber(0); }), 6);
  EXPECT_EQ(node->get_Instance(), INT_MAX);
}

TEST_F(GenerationTree, AChildStartsAtOneWithoutVariables) {
  com::Ptr<AOIObject> root = make_root();
  auto pump = make_template("Pump");
  com::Ptr<AOIObject> node = root->AddChild(pump, handle_);
  add_variable(node->get_Variables(), "Tag", "P1");
  node->put_Instance(3);
  node->ResetInstance();
  EXPECT_EQ(node->get_Instance(), 1);
  EXPECT_EQ(node->get_Variables()->get_Count(), 0);
}

TEST_F(GenerationTree, ADescendantIsFoundByInstanceIDDepthFirst) {
  com::Ptr<AOIObject> root = make_root();
  com::Ptr<AOIObject> a = root->AddChild(make_template("A", qv::AOApplicationObject), handle_, com::Variant("{a}"));
  com::Ptr<AOIObject> b = root->AddChild(make_template("B", qv::AOApplicationObject), handle_, com::Variant("{b}"));
  // {X} is given twice, below a and below b. The search from the root comes to a's branch first
  // and returns deep, letter case aside. Started from deep it finds nothing, since the starting
  // node itself is not compared.
  com::Ptr<AOIObject> deep = a->AddChild(make_template("C"), handle_, com::Variant("{X}"));
  b->AddChild(make_template("D"), handle_, com::Variant("{X}"));
  EXPECT_EQ(root->FindChildInstance("{B}"), b);
  EXPECT_EQ(root->FindChildInstance("{x}"), deep);
  EXPECT_FALSE(root->FindChildInstance("{none}"));
  EXPECT_FALSE(deep->FindChildInstance("{X}"));
}

// Three levels below the root, three children each: 1 + 3 + 9 + 27 nodes, each holding the
// shared handle once.
com::Ptr<AOIObject> grow(const com::Ptr<AOIObject> &node, int levels, const com::Ptr<qv::IGeneratedValues> &handle,
                         const std::function<com::Ptr<templatelib::AOObject>(const std::string &)> &make) {
  com::Ptr<AOIObject> last = node;
  if (levels == 0) return last;
  for (int i = 0; i < 3; ++i) {
    // The three names differ by i because a node keeps one child for each template; with equal
    // names, two of the three would drop out of the tree.
    last = grow(node->AddChild(make("T" + std::to_string(levels) + "_" + std::to_string(i)), handle), levels - 1,
                handle, make);
  }
  return last;
}

TEST_F(GenerationTree, ReleasingATreeFreesEveryNode) {
  auto make = [](const std::string &name) { return make_template(name, qv::AOApplicationObject); };
  uint32_t before = references(handle_);
  for (bool from_the_deepest : {false, true}) {
    com::Ptr<AOIObject> root = make_root();
    com::Ptr<AOIObject> deepest = grow(root, 3, handle_, make);
    EXPECT_EQ(references(handle_), before + 40);
    if (from_the_deepest) {
      // As the server keeps a chain: only its last node, which it releases.
      root.reset();
      // With the root pointer gone, the release has to reach the other 39 nodes from this last
      // leaf, up through the parents and down their other branches.
      deepest->ReleaseTree();
      deepest.reset();
    } else {
      deepest.reset();
      root->ReleaseTree();
      root.reset();
    }
    EXPECT_EQ(references(handle_), before) << from_the_deepest;
  }
}

}  // namespace
