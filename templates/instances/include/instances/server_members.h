// The public members of the server's default interface that the instance services define.
#pragma once

namespace templatelib {

// Adds them to the server's member table, once however often it is called; before the first
// server is made, as the library does when it is loaded.
void RegisterInstanceServerMembers();

}  // namespace templatelib
