// TemplateLib.AOTVariable: one template variable in memory (see I_AOTVariable), with the shared
// interface IAOTVariable and the library-internal members the reader, writer and import use.
#pragma once

#include <string>
#include <vector>

#include "com/facet.h"
#include "com/object.h"
#include "interfaces/string_processing.h"
#include "interfaces/templatelib.h"
#include "model/AOProperties.h"

namespace templatelib {

// The data-source kind whose one value is a constant.
inline constexpr int32_t constant_data_source = 5;
// The scope of a constant that belongs to its application.
inline constexpr int32_t application_scope = 2;

// Whether the variable is an application constant: its data source of the constant kind with
// the application's scope.
bool IsApplicationConstant(qv::I_AOTVariable &variable);

class AOTVariable final : public com::Object<AOTVariable, qv::I_AOTVariable> {
 public:
  // Makes the data source, the presentation and the string-processing object (429 when one of
  // them cannot be made).
  AOTVariable();

  std::string get_Name() override { return name_; }
  void put_Name(const std::string &name) override { name_ = name; }
  std::string get_ID() override { return id_; }
  void put_ID(const std::string &id) override { id_ = id; }
  std::string get_Value() override;
  void put_Value(const std::string &value) override;
  com::Ptr<qv::ITemplatePresentation> get_Presentation() override { return presentation_; }
  void put_Presentation(const com::Ptr<qv::ITemplatePresentation> &presentation) override;
  void putref_Presentation(const com::Ptr<qv::ITemplatePresentation> &presentation) override {
    put_Presentation(presentation);
  }
  com::Ptr<qv::ITemplateReplication> get_DataSource() override { return data_source_; }
  void put_DataSource(const com::Ptr<qv::ITemplateReplication> &data_source) override;
  void putref_DataSource(const com::Ptr<qv::ITemplateReplication> &data_source) override {
    put_DataSource(data_source);
  }
  std::string get_Description() override { return description_; }
  void put_Description(const std::string &description) override { description_ = description; }
  bool ValidName(const std::string &name, std::string &error_message) override;
  int32_t get_VariableDataSource() override { return data_source_->get_Kind(); }
  void put_VariableDataSource(int32_t kind) override;
  com::Ptr<qv::I_AOProperties> get_Properties() override { return properties_; }
  int32_t get_VariablePromptPresentation() override { return presentation_->get_Kind(); }
  void put_VariablePromptPresentation(int32_t kind) override;
  void Update(com::Ptr<com::IDispatch> &server) override;
  std::string get_Qvapp() override { return qvapp_; }
  void put_Qvapp(const std::string &qvapp) override { qvapp_ = qvapp; }
  void Delete(com::Ptr<com::IDispatch> &server) override;

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOTVariable::iid ? &shared_ : nullptr;
  }

  // Library-internal members.
  const com::Variant &NameBeforeImport() const { return name_before_import_; }
  void SetNameBeforeImport(const com::Variant &name) { name_before_import_ = name; }
  // The property list from the two settings objects: exactly the keys of the current kinds.
  void SettingsToProperties();
  // The property list back into the two settings objects; 5 for a key the list lacks, 13 or 6
  // for a number key that does not convert.
  void PropertiesToSettings();
  // Gives the property list exactly these names: kept ones in place with their values, missing
  // ones added at the end with "".
  void SyncPropertyNames(const std::vector<std::string> &names);

 private:
  struct Shared final : com::Facet<qv::IAOTVariable> {
    explicit Shared(AOTVariable &variable) : Facet(*variable.unknown()), v_(variable) {}
    std::string get_Name() override { return v_.get_Name(); }
    void put_Name(const std::string &name) override { v_.put_Name(name); }
    std::string get_ID() override { return v_.get_ID(); }
    void put_ID(const std::string &id) override { v_.put_ID(id); }
    std::string get_Value() override { return v_.get_Value(); }
    void put_Value(const std::string &value) override { v_.put_Value(value); }
    com::Ptr<qv::ITemplatePresentation> get_Presentation() override { return v_.get_Presentation(); }
    void put_Presentation(const com::Ptr<qv::ITemplatePresentation> &presentation) override {
      v_.put_Presentation(presentation);
    }
    com::Ptr<qv::ITemplateReplication> get_DataSource() override { return v_.get_DataSource(); }
    void put_DataSource(const com::Ptr<qv::ITemplateReplication> &data_source) override {
      v_.put_DataSource(data_source);
    }
    std::string get_Description() override { return v_.get_Description(); }
    void put_Description(const std::string &description) override { v_.put_Description(description); }
    bool ValidName(const std::string &name, std::string &error_message) override {
      return v_.ValidName(name, error_message);
    }
    int32_t get_VariableDataSource() override { return v_.get_VariableDataSource(); }
    void put_VariableDataSource(int32_t kind) override { v_.put_VariableDataSource(kind); }
    com::Ptr<qv::IAOProperties> get_Properties() override;
    int32_t get_VariablePromptPresentation() override { return v_.get_VariablePromptPresentation(); }
    void put_VariablePromptPresentation(int32_t kind) override { v_.put_VariablePromptPresentation(kind); }
    void Update(com::Ptr<qv::IAOServer> &server) override;
    std::string get_Qvapp() override { return v_.get_Qvapp(); }
    void put_Qvapp(const std::string &qvapp) override { v_.put_Qvapp(qvapp); }
    void Delete(com::Ptr<qv::IAOServer> &server) override;
    AOTVariable &v_;
  };

  // The server given, else a new template server for this call.
  static com::Variant server_for(const com::Ptr<com::IDispatch> &server);

  std::string name_, id_, stored_value_;
  com::Ptr<qv::ITemplateReplication> data_source_;
  com::Ptr<qv::ITemplatePresentation> presentation_;
  std::string description_;
  com::Ptr<qv::IStringProcessing> strings_;
  std::string qvapp_;
  com::Variant name_before_import_;
  com::Ptr<AOProperties> properties_ = com::make<AOProperties>();
  Shared shared_{*this};
};

}  // namespace templatelib
