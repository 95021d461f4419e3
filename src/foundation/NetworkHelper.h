#pragma once
#include <QString>

// Hardware address ("AA:BB:CC:DD:EE:FF") of the first interface, in the
// order the system lists them, that is up, running and not a loop-back;
// empty when none qualifies. Sent as the machine id at login.
QString getMacAddress();
