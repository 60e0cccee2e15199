#pragma once

#include <dbus/dbus.h>

namespace accessibility::atspi {

// Stands in front of at-spi2's bridge on the accessibility bus and answers
// itself the calls the bridge would mishandle; any program in the session
// may send them (at-spi2-core 2.46 to 2.56):
// - the text of a unit the bridge does not know, at a negative offset: ATK
//   hands it back unanswered and the bridge then aborts the program;
//   refused with D-Bus's invalid-arguments error;
// - the extents of an empty or reversed range, which ATK refuses with a
//   critical warning: answered as for a range with no place (an empty box
//   at -1,-1);
// - matches in an order the bridge does not sort by, which it answers with
//   none and a warning: answered with none;
// - word that an object is embedded in another program's socket, which
//   at-spi2-core 2.56 answers by sending every object of its type to the
//   caller for its place, blocking, and aborts on the first that is not the
//   one named: refused, as nothing of this program is a plug in another's
//   socket.
// - the address of the bridge's private socket, on which a client would
//   call the program directly, past this guard (libatspi asks for it and
//   moves there): answered with none, so that every client stays on the
//   bus, and no socket is made. What is asked there is answered as the
//   bridge would, but for the calls above, and one hop further. The caller
//   is still taken on as the bridge's own answer takes it on (its first
//   client turns its events and its cache on), so that a client that comes
//   before any other has listened finds the cache there.
// Installed once the bridge is connected; it stays with the connection, as
// the bridge does.
void guardTheBridge(DBusConnection* bus);

// How the bridge takes a client on, by its unique bus name.
using TakeClientOn = void (*)(const char* busName);

// The guard's answer to a call, or null where the bridge is to answer it.
// takeClientOn, where there is one, takes on the caller that asks for the
// program's address.
DBusMessage* answerInFrontOfTheBridge(DBusMessage* call, TakeClientOn takeClientOn = nullptr);

} // namespace accessibility::atspi
