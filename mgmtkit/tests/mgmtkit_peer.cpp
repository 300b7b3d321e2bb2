// A client of the security library in a process of its own:
//   mgmtkit_peer add <app> <admin password> <prefix> <count>
//       adds the users <prefix>1 .. <prefix><count> through Pellory.AdminDataLib;
//   mgmtkit_peer read <app> <admin password> <user> <password> <stop file>
//       reads the user's password in a loop until the stop file exists, and checks that
//       operator.dat is a whole file of pairs each time; prints the number of reads;
//   mgmtkit_peer hold <app> <admin password> <user> <marker file>
//       adds the user and stops just before the new operator.dat is renamed into place, after
//       writing the marker, until it is killed.
// The exit status is 0 when every step answered as it should.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "com/create.h"
#include "files/file_update.h"
#include "interfaces/admin.h"
#include "objects/CAdminDataLib.h"

namespace {

bool exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }

std::string read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A whole operator.dat: pairs of lines, each ended.
bool whole_file(const std::string &bytes) {
  size_t lines = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    ++lines;
    at = end + 2;
  }
  return lines % 2 == 0 && lines > 0;
}

bool succeeded(const com::Ptr<com::IDispatch> &result) {
  com::Ptr<qv::IAdminRetVal> ret = com::query<qv::IAdminRetVal>(result);
  return ret && ret->get_Success() == 1;
}

int add(qv::IAdminDataLib &lib, const std::string &admin, const std::string &prefix, int count) {
  for (int i = 1; i <= count; ++i) {
    com::Ptr<com::IDispatch> result;
    lib.AddUser(admin, prefix + std::to_string(i), "pw" + std::to_string(i), result);
    if (!succeeded(result)) return 1;
  }
  return 0;
}

int read(qv::IAdminDataLib &lib, const std::string &app, const std::string &admin, const std::string &user,
         const std::string &password, const std::string &stop) {
  long reads = 0;
  do {
    std::string answer;
    lib.DecryptUserPassword(admin, user, answer);
    if (answer != password || !whole_file(read_bytes(app + "/admin/operator.dat"))) return 1;
    ++reads;
  } while (!exists(stop));
  std::printf("%ld\n", reads);
  return 0;
}

class HoldBeforeRename : public mgmtkit::UpdateEnv {
 public:
  explicit HoldBeforeRename(std::string marker) : marker_(std::move(marker)) {}
  void BeforeRename(const std::string &temporary_path) override {
    std::ofstream(marker_) << temporary_path;
    for (;;) ::pause();
  }

 private:
  std::string marker_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return 2;
  const std::string mode = argv[1], app = argv[2], admin = argv[3];
  try {
    if (mode == "hold" && argc == 6) {
      HoldBeforeRename hold(argv[5]);
      mgmtkit::SetUpdateEnv(&hold);
      com::Ptr<mgmtkit::CAdminDataLib> lib = com::make<mgmtkit::CAdminDataLib>();
      lib->put_QvappDir(app);
      com::Ptr<com::IDispatch> result;
      lib->AddUser(admin, argv[4], "held", result);
      return 1;
    }
    com::Ptr<qv::IAdminDataLib> lib = com::create<qv::IAdminDataLib>("Pellory.AdminDataLib");
    lib->put_QvappDir(app);
    if (mode == "add" && argc == 6) return add(*lib, admin, argv[4], std::atoi(argv[5]));
    if (mode == "read" && argc == 7) return read(*lib, app, admin, argv[4], argv[5], argv[6]);
  } catch (const com::Error &error) {
    std::fprintf(stderr, "mgmtkit_peer: error %d: %s\n", error.number(), error.description().c_str());
    return 1;
  }
  return 2;
}
