// The interfaces of the test classes in libComTestLib.so.
#pragma once

#include <string>

#include "com/enumerator.h"
#include "com/events.h"
#include "com/member_table.h"

namespace comtest {

using com::Ptr;
using com::Variant;

// A holder of values by key, with one property of the three kinds and members that show how
// arguments arrive.
class IHolder : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{FEFB5395-A299-43B4-BCC5-FCF0C9C1C71F}")
  // The default member: the value kept under key.
  virtual Variant get_Item(const Variant &key) = 0;
  virtual void put_Item(const Variant &key, const Variant &value) = 0;
  virtual void putref_Item(const Variant &key, Ptr<com::IDispatch> object) = 0;
  virtual int32_t get_Count() = 0;
  virtual Ptr<com::IEnumVariant> get_NewEnum() = 0;
  // One property with get, let and set; Tag says which kind stored it last.
  virtual Variant get_Value() = 0;
  virtual void put_Value(const Variant &value) = 0;
  virtual void putref_Value(Ptr<com::IDispatch> object) = 0;
  virtual std::string get_LastKind() = 0;
  // Answers what came as value (Missing when it was omitted) and its VarType as text.
  virtual std::string Describe(const Variant &value) = 0;
  // Adds 1 to number and appends "!" to text, both the caller's variables.
  virtual void Bump(int32_t &number, std::string &text) = 0;
  virtual int32_t Sum(int32_t a, int32_t b, int32_t c) = 0;
  // Raises number with source and description.
  virtual void Fail(int32_t number, const std::string &source, const std::string &description) = 0;
  // Calls other.Fail late-bound with the three, so that its error passes through this call.
  virtual void Relay(const Variant &other, int32_t number, const std::string &source,
                     const std::string &description) = 0;
};

// What the notifier raises.
class INotifierEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{30D8B3F9-ADD1-4DEA-80ED-6AB0BF9D9519}")
  // DISPID 1.
  virtual Variant Changed(const std::string &name, bool &cancel, Variant &answer) = 0;
  // DISPID 2.
  virtual void Closed() = 0;
};

class INotifier : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{1B812BC3-9A68-42DE-A7D9-BF4C21729B62}")
  // Fires Changed with name and the caller's cancel and answer (by reference); answers what the
  // last sink answered.
  virtual Variant Notify(const std::string &name, bool &cancel, Variant &answer) = 0;
  virtual void Close() = 0;
};

}  // namespace comtest
