#pragma once
// The task manager: a full-screen list of the loaded programs with their
// memory and command shares, opened by ESC, from which the user ends the
// interpreter, closes a program by its number or switches the statistics.
namespace kemt {

class Machine;

// Shows the list and acts on one key; returns into the step that opened it,
// which then ends. A repair of all windows is due afterwards.
void taskManager(Machine& machine);

}  // namespace kemt
