// Node classes of the configuration tree (QorvContextMenus.QorvNodeClass): a keyword with named
// text properties, kept in the machine settings under the node-class key:
//
//   <key>\<keyword>               the class, with its values Caption, ClosedIcon and OpenedIcon
//   <key>\<keyword>\Properties    one string value per property, in stored order
//   <key>\<keyword>\Icons         image keys by node name: "<name>.Closed", "<name>.Opened"
//
// The only hive is 2, the machine's; another is refused with 5.
#pragma once

#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"

namespace qv {

inline constexpr int32_t machine_hive = 2;

class INodeProperty : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{51C5BD91-D2CB-4A55-8E0E-E23961D21D96}")
  virtual std::string get_Name() = 0;
  // The default member.
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &value) = 0;
};

class INodeProperties : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3722BA01-6FC9-43C1-82A9-0060F187492E}")
  // The default member: by name in any case (5 when there is none) or by 1-based position (9
  // outside 1 to Count).
  virtual com::Ptr<INodeProperty> get_Item(const com::Variant &index) = 0;
  // Adds a property at the end; 457 when one of that name (in any case) is there.
  virtual com::Ptr<INodeProperty> Add(const std::string &name, const std::string &value) = 0;
  // Removes a property by name or position, with the errors of Item.
  virtual void Remove(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

class INodeClass : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5DDFBEE8-8CDA-4B41-8BA4-D04EDAF81457}")
  // Reads the class keyword from key of the hive, replacing what the object held; 5 when the
  // hive is not 2, the class is not there or the settings cannot be read.
  virtual void Load(int32_t hive, const std::string &key, const std::string &keyword) = 0;
  // The keyword the class was loaded under; "" before a load.
  virtual std::string get_Keyword() = 0;
  virtual com::Ptr<INodeProperties> get_Properties() = 0;
  // Writes the properties under key of the hive, as they now are: values of removed properties
  // go. 5 for another hive or a class never loaded, or when the settings refuse a name or value;
  // 75 when the settings cannot be written (the old ones are kept).
  virtual void Save(int32_t hive, const std::string &key) = 0;
  // The text of the class's folder nodes: its value "Caption"; "" when it has none.
  virtual std::string get_Caption() = 0;
  // The image key of a closed (opened) node of that name: the value "<name>.Closed"
  // ("<name>.Opened") of the class's Icons key, the name in any case, else its value
  // "ClosedIcon" ("OpenedIcon"); "" when neither is there.
  virtual std::string ClosedIcon(const std::string &name) = 0;
  virtual std::string OpenedIcon(const std::string &name) = 0;
};

// Every node class under a key (QorvContextMenus.QorvNodeClasses), as they were at the load.
class INodeClasses : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{9A3C5E1F-7B24-4D86-A0E9-3F5C7D2B1A48}")
  // Loads the class of each subkey of key of the hive; 5 when the hive is not 2 or the settings
  // cannot be read.
  virtual void Load(int32_t hive, const std::string &key) = 0;
  // The class of that keyword, in any case; 5 when it was not loaded.
  virtual com::Ptr<INodeClass> Item(const std::string &keyword) = 0;
  virtual int32_t get_Count() = 0;
};

}  // namespace qv
