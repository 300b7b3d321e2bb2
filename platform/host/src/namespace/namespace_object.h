// The objects that binding hands out: a namespace object (IADs and IADsContainer) with the
// properties read when it was bound, and a class of the schema (IADsClass and IADs).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/object.h"
#include "interfaces/namespace_objects.h"
#include "namespace_model.h"

namespace host::ns {

class NamespaceObject final : public com::Object<NamespaceObject, qv::IADs, qv::IADsContainer> {
 public:
  NamespaceObject(const Model &model, size_t node);

  std::string get_Name() override;
  std::string get_Class() override { return class_; }
  std::string get_ADsPath() override { return path_text(scheme_, names_); }
  std::string get_Parent() override;
  std::string get_Schema() override;
  com::Variant Get(const std::string &name) override;
  void Put(const std::string &name, const com::Variant &value) override;
  void GetInfo() override;
  void SetInfo() override;

  int32_t get_Count() override;
  com::Ptr<com::IEnumVariant> get_NewEnum() override;

 private:
  using Values = std::vector<std::pair<std::string, std::string>>;
  void read(const Model &model, size_t node);
  // The node of this object in the namespace as it is now; 432 when it is gone.
  size_t current_node(const Model &model) const;

  std::string scheme_;
  std::vector<std::string> names_;
  std::string class_;
  Values values_, pending_;
};

class SchemaClass final : public com::Object<SchemaClass, qv::IADsClass, qv::IADs> {
 public:
  SchemaClass(const Model &model, std::string class_name);

  com::Variant get_MandatoryProperties() override { return mandatory_; }
  com::Variant get_OptionalProperties() override { return optional_; }

  std::string get_Name() override { return class_name_; }
  std::string get_Class() override { return "Class"; }
  std::string get_ADsPath() override;
  std::string get_Parent() override;
  std::string get_Schema() override { return {}; }
  // A class holds no properties of its own.
  com::Variant Get(const std::string &) override { return {}; }
  void Put(const std::string &name, const com::Variant &value) override;
  void GetInfo() override {}
  void SetInfo() override {}

 private:
  std::string class_name_;
  com::Variant mandatory_, optional_;
};

}  // namespace host::ns
