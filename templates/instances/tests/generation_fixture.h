// Generation trees for tests: templates with variables, nodes below a root, and a generated-values
// stand-in that records the instance numbers it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/create.h"
#include "com/error.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "instances/AOIObject.h"
#include "interfaces/template_data.h"
#include "model/AOObject.h"
#include "templatelib/ao_constants.h"

namespace generationtest {

// Answers "<text form>#<instance>" and remembers each question; raises 53 for a text form it
// was told to fail.
class RecordingValues final : public com::Object<RecordingValues, qv::IGeneratedValues> {
 public:
  struct Question {
    std::string text_form;
    int32_t instance;
    bool operator==(const Question &) const = default;
  };

  std::string Value(const std::string &text_form, int32_t instance, const com::Variant &) override {
    values.push_back({text_form, instance});
    if (text_form == failing) com::raise(53, "RecordingValues");
    return text_form + "#" + std::to_string(instance);
  }
  bool EndOfData(const std::string &text_form, int32_t instance, const com::Variant &) override {
    ends.push_back({text_form, instance});
    return instance > last_instance;
  }
  void Reset() override {}

  std::vector<Question> values, ends;
  std::string failing;
  int32_t last_instance = 3;
};

// The references held on an object besides the caller's.
template <class I>
uint32_t references(const com::Ptr<I> &object) {
  object->AddRef();
  return object->Release();
}

class GenerationTest : public com::testing::ComTest {
 protected:
  // A template of that class and kind, its ID "{<class>}".
  static com::Ptr<templatelib::AOObject> make_template(const std::string &class_name,
                                                       int32_t type = qv::AOQorvRecord) {
    com::Ptr<templatelib::AOObject> made = com::make<templatelib::AOObject>();
    made->put_ClassName(class_name);
    made->put_ID("{" + class_name + "}");
    made->put_ObjectType(type);
    return made;
  }

  // A data source of that kind and static flag; its text form tells the variable by name.
  static com::Ptr<qv::ITemplateReplication> data_source(const std::string &name, int32_t kind, int16_t is_static = 0) {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(kind);
    source->put_Static(is_static);
    source->put_Prefix(name);
    return source;
  }

  // Adds a variable to a set, ID "{<name>}", and gives back the set's own copy.
  static com::Ptr<qv::I_AOTVariable> add_variable(const com::Ptr<qv::I_AOTVariables> &set, const std::string &name,
                                                  const std::string &value, int32_t kind = 0, int16_t is_static = 0) {
    set->Add(name, com::Variant("{" + name + "}"), com::Variant(value), data_source(name, kind, is_static), nullptr, "");
    return set->TVarByName(name);
  }

  static std::string text_form_of(const com::Ptr<qv::I_AOTVariable> &variable) {
    return variable->get_DataSource()->get_TextForm();
  }

  // A root node of the root template, with the handle.
  com::Ptr<templatelib::AOIObject> make_root() {
    com::Ptr<templatelib::AOIObject> made = com::make<templatelib::AOIObject>();
    made->putref_AppObject(root_template_);
    made->putref_GenerateHandle(handle_);
    made->put_Qvapp("c:\\apps\\plant1");
    made->put_Qorv("c:\\qorv");
    return made;
  }

  com::Ptr<templatelib::AOObject> root_template_ = make_template(templatelib::template_root, qv::AOGroup);
  com::Ptr<RecordingValues> handle_ = com::make<RecordingValues>();
};

// The number of the error an action raises, 0 when it raises none.
template <class F>
int32_t error_of(F &&action) {
  try {
    action();
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}

}  // namespace generationtest
