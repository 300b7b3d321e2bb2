// Objects served by programs of their own (local servers), and the serving side of such a
// program.
//
// A single-use class gets a process per created object, connected by a socket pair; a multi-use
// class has one process per user and class, which every creator of the user reaches at
// <rendezvous dir>/<CLSID>.sock. Either way the creator's first call asks the server's class
// factory for the object; a program that ends or closes before it answers, or stays silent for
// 60 s (it is then killed), fails the creation with 429. QV_COM_SILENCE_LIMIT, a number of
// seconds (fractions too, from 0.001 to 86400), replaces the 60 s, for the creators and for a
// started server, which ends when its creator has not reached it within that time.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "com/apartment.h"
#include "com/class_factory.h"

namespace com {

// Creates an object of class clsid served by the program at the absolute path program,
// started with -Embedding when needed; 429 from source when it cannot be created, the class
// factory's error unchanged. CreateObject comes here for classes registered as local servers.
Ptr<IDispatch> create_local_object(const std::string &program, const Guid &clsid, Instancing instancing,
                                   const std::string &source);

// The serving side: the classes a program offers, served over the connection its creator gave
// it, until no peer holds an object of the program any more. A peer whose connection closes
// releases everything it held, so a dead client ends its server.
class LocalServer {
 public:
  // The classes served; each creation runs the class's create (its error reaches the creator).
  explicit LocalServer(std::span<const ClassInfo *const> classes) : classes_(classes.begin(), classes.end()) {}
  // Whether the process was started as a server (QV_COM_SOCKET is set); the variable is taken
  // out of the environment, with QV_COM_CLASS, so that programs the server starts see neither.
  bool embedded();
  // The class the process was started for (QV_COM_CLASS): the first one its creator asks for. A
  // program whose classes live in different apartments enters the one of this class before it
  // serves.
  std::optional<Guid> started_for();
  // Serves; false when the process was not started as a server.
  bool run();

 private:
  std::vector<const ClassInfo *> classes_;
  std::string socket_;
  std::optional<Guid> started_for_;
  bool taken_ = false;
};

// The main of a server program: -RegServer and -UnregServer write and remove the registration
// of its classes (0, or 1 when the settings failed); a start by the layer serves them in an
// apartment of that kind until the server ends (0), any other start answers 2.
int serve_classes(int argc, const char *const *argv, std::span<const ClassInfo *const> classes,
                  ApartmentKind kind = ApartmentKind::single);

}  // namespace com
