#pragma once
// Everything the program registers before its start sequence: how the web
// views draw on this machine (WebRendering), the chart
// bridge factory of the session manager, the creators of the quote column's
// symbol header and order panel, the ticker's history dialog, the option
// page's table, the workspace's views and the order bridges' dialogs. The
// lower libraries reach these through hooks; the process entry, the shell
// driver and the program's end-to-end tests all call this one function, so
// they start the same program.
namespace programparts {

void registerProgramParts();

} // namespace programparts
