// What the handling of refused record writes asks of the tag attribute dialog: the thread's
// frmTagAttributes, or a stand-in that a test gives the server.
#pragma once

#include <string>

#include "com/variant.h"

namespace templatelib {

class TagAttributesDialog {
 public:
  virtual ~TagAttributesDialog() = default;
  virtual void SetTagDefinition(const std::string &tag_name, const std::string &difference) = 0;
  // Shows the dialog modally, without an owner, until it is answered.
  virtual void ShowModal() = 0;
  virtual com::Variant get_ButtonPushed() const = 0;
  virtual com::Variant get_AttributeModRules() const = 0;
  virtual bool get_ApplyToAll() const = 0;
};

}  // namespace templatelib
