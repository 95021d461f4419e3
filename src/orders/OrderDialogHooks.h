#pragma once
// Registers the cancel view and the amend dialog behind the hooks of the
// order bridges below this library (the program entry and the shell driver
// call it at start); unregisterOrderDialogs takes them out again.
namespace orderdialogs {

void registerOrderDialogs();
void unregisterOrderDialogs();

} // namespace orderdialogs
