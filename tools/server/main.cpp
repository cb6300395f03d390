// practice_server: a stand-in for the simulation server (see README.md).
#include <csignal>
#include <iostream>

#include "practice/options.h"
#include "practice/server.h"

namespace {

practice::Server* gServer = nullptr;

void OnSignal(int) {
  if (gServer) gServer->RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
  practice::ServerOptions options;
  std::string error;
  if (!practice::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "practice_server: " << error << "\n" << practice::UsageText();
    // Exit code 2 marks bad arguments; 1 marks a failed start.
    return 2;
  }
  if (options.help) {
    std::cout << practice::UsageText();
    return 0;
  }
  practice::Server server(options, std::cout);
  if (!server.Start()) return 1;
  // Set before the handlers are installed, so a signal that reaches OnSignal finds the server.
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Writing to a socket the player has closed then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  return server.Run();
}
