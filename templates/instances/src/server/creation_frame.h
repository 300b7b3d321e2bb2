// What the creating operations share: the frame that undoes their work in progress on the way
// out, and the steps each of them takes alike.
#pragma once

#include <string>
#include <vector>

#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "operation_steps.h"

namespace templatelib {

// The instance recordsets a creating operation opened are closed and the generation tree it
// built released on every way out; an error raised in the operation also ends its action and
// raises EndFeedBack before it passes on, so that a failure leaves no action open and no
// recordset locked.
class CreationFrame {
 public:
  explicit CreationFrame(AOObjectServer &server) : server_(server) {}
  ~CreationFrame();

  // The tree to release: any node of it.
  void hold(const com::Ptr<AOIObject> &node) { tree_ = node; }
  void open_recordsets(const std::string &Qvapp);
  // Closes the recordsets when this frame opened them and has not closed them yet.
  void close_recordsets();
  // The operation's result; an error it raises passes on after the recordsets are closed, the
  // action ended and EndFeedBack raised.
  template <class Operation>
  auto run(Operation &&operation) -> decltype(operation()) {
    try {
      return operation();
    } catch (const com::Error &) {
      unwind();
      throw;
    }
  }

  CreationFrame(const CreationFrame &) = delete;
  CreationFrame &operator=(const CreationFrame &) = delete;

 private:
  void unwind();

  AOObjectServer &server_;
  com::Ptr<AOIObject> tree_;
  bool recordsets_open_ = false;
};

// Raises BeginFeedBack with the creating action when the caller wants it.
void BeginCreationFeedBack(AOObjectServer &server, bool wanted);

// The child templates of G's template in its container's tree, in the order they are read.
std::vector<com::Ptr<qv::I_AOObject>> ChildTemplates(AOObjectServer &server, const com::Ptr<AOIObject> &G);

// Adds G's current instance, as evaluated, to the object's instance list and answers the list's
// entry for its key.
com::Ptr<qv::I_Instance> AddToInstanceList(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<AOIObject> &G);

}  // namespace templatelib
