#pragma once
// Command line of the player and the interrupt that ends its main loop.

#include <atomic>

// True while the main loop should run; SIGINT clears it.
extern std::atomic<bool> gLoop;

// Applies the options in order: server address and port (to the connection),
// team name, uniform number, beam position and test mode (to the world model).
// "--help" prints the help text and exits with status 0.
void ReadOptions(int argc, char* argv[]);
void PrintHelp();
// SIGINT handler: ends the main loop after the current receive and cycle.
void handler(int sig);
