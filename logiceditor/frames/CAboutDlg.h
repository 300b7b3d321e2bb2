// The About box: the program's version and the installation and application directories the
// editor works on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/form.h"
#include "forms/intrinsic.h"

namespace exprit {

class CAboutDlg : public forms::Form {
 public:
  CAboutDlg(std::string install_dir, std::string app_dir);

  forms::Label lblVersion{*this, "lblVersion"};  // 1019
  forms::Label lblQorv{*this, "lblQorv"};        // 1021
  forms::Label lblQvapp{*this, "lblQvapp"};      // 1022
  forms::Label txtQorv{*this, "txtQorv"};        // 1013
  forms::Label txtQvapp{*this, "txtQvapp"};      // 1012
  forms::CommandButton cmdOK{*this, "cmdOK"};

 protected:
  void design() override;
  void Form_Load() override;
  std::optional<int32_t> cancel_answer() const override { return 1; }

 private:
  std::string install_dir_, app_dir_;
};

}  // namespace exprit
